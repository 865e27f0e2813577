// A text collection of the genre opened as a level set: the levels that fit our board as level
// records, what the game says about the ones it skips, and why a file is no collection at all.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "board/notation.h"
#include "formats/level_set_format.h"

// Text collections larger than this are not read as one.
constexpr std::size_t MAX_TEXT_COLLECTION_BYTES = 16 * 1024 * 1024;

struct SkippedLevel {
  int number = 0;  // 1 for the file's first level
  Misfit misfit = Misfit::None;
};

struct TextLevelSet {
  std::vector<LevelRecord> levels;  // the fitting ones, in the file's order
  std::vector<std::string> solutions;  // the moves each of them carries; empty where none
  std::vector<SkippedLevel> skipped;
  int total = 0;                    // every level of the file
};

// Why bytes cannot be a collection's text: UTF-16 (by its mark, or ASCII with zero bytes between), or
// the first zero byte or control character, at byte `at` (from 1).
struct NotText {
  enum Kind { Text, Utf16, ZeroByte, ControlCharacter } kind = Text;
  std::size_t at = 0;
  std::uint8_t byte = 0;
};
NotText WhyNotText(std::span<const std::uint8_t> bytes);

struct TextLevelSetDecoding {
  std::optional<TextLevelSet> set;  // when the bytes are text holding at least one level
  std::string error;                // else why not, in the game's words
  NotText notText;                  // why the bytes are no text, when that is why
};

// A name the open dialog offers as a text collection: .txt, .sok or .xsb in any case.
bool NamedAsText(const std::filesystem::path& path);

// Reads a collection of at most MAX_TEXT_COLLECTION_BYTES; memory beyond the bytes: a record per
// fitting level and a few bytes per skipped one.
TextLevelSetDecoding DecodeTextLevelSet(std::span<const std::uint8_t> bytes);

// The reason a file larger than MAX_TEXT_COLLECTION_BYTES is not read.
std::string TextCollectionTooLarge();

// What opening a collection says about the levels it skips ("……跳过了2关：" and a line a reason,
// "太宽，超过13列：第2、5关"), broken into short lines between its parts and list items, so that the
// message window never has to break a line inside one ("8关").
std::string SkippedLevelsMessage(const std::string& path, int total, int played, const std::vector<SkippedLevel>& skipped);
