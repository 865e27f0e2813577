// The level-set file as bytes: 676-byte level records, one after another, nothing else.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "board/catalogue.h"

constexpr std::size_t LEVEL_RECORD_BYTES = 4 + 4 * BOARD_CELLS;

std::array<std::uint8_t, LEVEL_RECORD_BYTES> EncodeLevelRecord(const LevelRecord& record);

struct LevelRecordDecoding {
  std::optional<LevelRecord> record;
  std::string error;  // why the record cannot be played, when `record` is empty
  int foreignCell = -1;       // then the first cell holding a code that is no tile,
  TileCode foreignCode = 0;   // and that code
};

// Reads the record that `bytes` begin with. A file's final record may be cut short: the bytes it
// lacks are kept from `before`, the level played until now. Tile codes outside 0..13 are refused.
LevelRecordDecoding DecodeLevelRecord(std::span<const std::uint8_t> bytes, const LevelRecord& before);

// The record to read when record `wanted` is asked for in a file of `fileLength` bytes: that one when
// the file reaches beyond its start, else record 0 again (the set wraps around).
std::int32_t LevelRecordInFile(std::int32_t wanted, std::uint64_t fileLength);
