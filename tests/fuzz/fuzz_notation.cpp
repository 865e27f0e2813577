// Fuzz target: the text notation's reader alone, as fast as it goes, on inputs up to 64 KiB: what it
// reads obeys the layout rules and reads back the same once written, levels are numbered in order,
// a solution is never longer than the longest step limit, the quick count of blocks is room enough,
// and the game's collection reader agrees.
#include "formats/text_level_set.h"
#include "tests/fuzz/reader_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  CheckTextLevels(bytes);
  int levels = 0;
  ReadLevelText(std::string_view(reinterpret_cast<const char*>(data), size), [&](TextLevel&& level) {
    Check(level.number == ++levels);
    Check(level.solution.size() <= static_cast<std::size_t>(TEXT_LEVEL_STEP_LIMIT));
    Check(level.stepLimit >= 1 && level.stepLimit <= TEXT_LEVEL_STEP_LIMIT);
  });
  Check(CountLevelBlocks(std::string_view(reinterpret_cast<const char*>(data), size)) >= static_cast<std::size_t>(levels));
  const TextLevelSetDecoding set = DecodeTextLevelSet(bytes);
  if (set.set) {
    Check(set.set->total == levels && set.set->levels.size() + set.set->skipped.size() == static_cast<std::size_t>(levels));
  } else {
    Check(!set.error.empty());
  }
  return 0;
}
