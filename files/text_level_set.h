// A text collection of the genre opened as a level set: the levels that fit our board as level
// records, and what the game says about the ones it skips.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "board/notation.h"
#include "files/level_set_format.h"

// Text collections larger than this are not read as one.
constexpr std::size_t MAX_TEXT_COLLECTION_BYTES = 16 * 1024 * 1024;

struct TextLevelSet {
  std::vector<LevelRecord> levels;  // the fitting ones, in the file's order
  std::vector<std::string> solutions;  // the moves each of them carries; empty where none
  std::vector<TextLevel> skipped;
  int total = 0;                    // every level block of the file
};

// Nothing when the bytes are not plain text holding at least one level block.
std::optional<TextLevelSet> DecodeTextLevelSet(std::span<const std::uint8_t> bytes);

// Why levels were skipped, one reason a line with the numbers of its levels: "太宽，超过13列：第2、5关".
std::string SkippedLevelsText(const std::vector<TextLevel>& skipped);
