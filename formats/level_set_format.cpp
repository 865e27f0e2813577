/*
 * Converts a level record to bytes and back, the step limit first and then one 32-bit tile code
 * per board cell, and picks which record of a file to read.
 */
#include "formats/level_set_format.h"

#include <algorithm>

#include "formats/little_endian.h"
#include "platform/resources.h"

std::array<std::uint8_t, LEVEL_RECORD_BYTES> EncodeLevelRecord(const LevelRecord& record) {
  std::array<std::uint8_t, LEVEL_RECORD_BYTES> out{};
  PutInt32(out.data(), record.stepLimit);
  for (int i = 0; i < BOARD_CELLS; ++i) PutInt32(out.data() + 4 + 4 * i, record.levelMap[static_cast<std::size_t>(i)]);
  return out;
}

LevelRecordDecoding DecodeLevelRecord(std::span<const std::uint8_t> bytes, const LevelRecord& before) {
  // What a cut-short record lacks keeps the bytes of the level before.
  std::array<std::uint8_t, LEVEL_RECORD_BYTES> merged = EncodeLevelRecord(before);
  std::copy_n(bytes.begin(), std::min(bytes.size(), merged.size()), merged.begin());
  LevelRecord record;
  record.stepLimit = GetInt32(merged.data());
  for (int i = 0; i < BOARD_CELLS; ++i) {
    const TileCode tile = GetInt32(merged.data() + 4 + 4 * i);
    // Runs on the merged bytes, so cells kept from `before` are tested too.
    if (!IsTileCode(tile))
      return {std::nullopt, AfxFormat("第%d格的图块代码%d不在0到%d之间", i, tile, LAST_TILE_CODE), i, tile};
    record.levelMap[static_cast<std::size_t>(i)] = tile;
  }
  return {record, {}};
}

// Record 2 starts at byte 1352, so a file of 1352 bytes gives 0 and one of 1353 gives 2. The
// 64-bit product cannot overflow.
std::int32_t LevelRecordInFile(std::int32_t wanted, std::uint64_t fileLength) {
  if (wanted > 0 && static_cast<std::uint64_t>(wanted) * LEVEL_RECORD_BYTES < fileLength) return wanted;
  return 0;
}
