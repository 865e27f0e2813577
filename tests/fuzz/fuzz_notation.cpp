// Fuzz target: the text notation's reader alone, as fast as it goes: levels are numbered in order, a
// solution is never longer than the longest step limit, the quick count of blocks is room enough, the
// game's collection reader agrees, and the first levels that fit obey the layout rules and read back
// the same once written (a few an input: each is judged alone, and the rest only slow the run).
#include "formats/text_level_set.h"
#include "tests/fuzz/reader_checks.h"

namespace {
constexpr int ROUND_TRIPS = 4;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  int levels = 0, roundTrips = 0;
  ReadLevelText(text, [&](TextLevel&& level) {
    Check(level.number == ++levels);
    Check(level.solution.size() <= static_cast<std::size_t>(MAX_DIALOG_STEP_LIMIT));
    Check(IsDialogStepLimit(level.stepLimit));
    if (level.misfit != Misfit::None || roundTrips++ >= ROUND_TRIPS) return;
    Check(LayoutMisfit(level.layout) == Misfit::None);
    const std::vector<TextLevel> again = ReadLevelText(WriteLevelText(level.layout, level.stepLimit, level.title, level.solution));
    Check(again.size() == 1 && again[0].layout == level.layout && again[0].stepLimit == level.stepLimit &&
          again[0].solution == level.solution);
  });
  Check(CountLevelBlocks(text) >= static_cast<std::size_t>(levels));
  const TextLevelSetDecoding set = DecodeTextLevelSet(std::span<const std::uint8_t>(data, size));
  if (set.set) {
    Check(set.set->total == levels && set.set->levels.size() + set.set->skipped.size() == static_cast<std::size_t>(levels));
  } else {
    Check(!set.error.empty());
  }
  return 0;
}
