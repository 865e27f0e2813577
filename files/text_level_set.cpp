/*
 * Turns the bytes of a text collection into playable level records and words the reasons for the
 * blocks left out. DecodeTextLevelSet sorts each parsed block by its misfit, and SkippedLevelsText
 * later groups the skipped ones by that same value.
 */
#include "files/text_level_set.h"

#include <string_view>

#include "platform/resources.h"

namespace {
// A reason names at most this many level numbers; the rest it counts.
constexpr std::size_t NUMBERS_PER_REASON = 10;
}  // namespace

std::optional<TextLevelSet> DecodeTextLevelSet(std::span<const std::uint8_t> bytes) {
  if (!IsPlainText(bytes)) return std::nullopt;
  const std::vector<TextLevel> blocks =
      ReadLevelText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  // Only a text without blocks gives nothing; if every block is a misfit, a set still comes back,
  // with empty levels and a nonzero total.
  if (blocks.empty()) return std::nullopt;
  TextLevelSet set;
  set.total = static_cast<int>(blocks.size());
  for (const TextLevel& level : blocks) {
    // Levels and solutions are pushed together, so one index serves both.
    if (level.misfit == Misfit::None) {
      set.levels.push_back({level.stepLimit, level.layout});
      set.solutions.push_back(level.solution);
    } else set.skipped.push_back(level);
  }
  return set;
}

std::string SkippedLevelsText(const std::vector<TextLevel>& skipped) {
  std::string text;
  for (int reason = static_cast<int>(Misfit::TooWide); reason <= static_cast<int>(Misfit::UnknownCode); ++reason) {
    std::vector<int> numbers;
    for (const TextLevel& level : skipped)
      if (static_cast<int>(level.misfit) == reason) numbers.push_back(level.number);
    if (numbers.empty()) continue;
    if (!text.empty()) text += "\n";
    text += MisfitChinese(static_cast<Misfit>(reason));
    text += "：第";
    for (std::size_t i = 0; i < numbers.size() && i < NUMBERS_PER_REASON; ++i)
      text += (i > 0 ? "、" : "") + std::to_string(numbers[i]);
    text += "关";
    // Twelve numbers print as the first ten followed by 等12关, which gives the full count.
    if (numbers.size() > NUMBERS_PER_REASON) text += AfxFormat("等%d关", static_cast<int>(numbers.size()));
  }
  return text;
}
