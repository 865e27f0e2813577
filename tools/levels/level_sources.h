// The files the level tool reads (a level set, a saved game, a text collection, the built-in
// catalogue) as one list of levels, read with the game's own formats.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/notation.h"

struct SourceLevel {
  int number = 0;             // 1 for the source's first level
  std::string title;
  std::int32_t stepLimit = 0;
  BoardGrid layout{};
  std::string solution;       // u d l r U D L R, when the source holds one
  Misfit misfit = Misfit::None;
};

// A file checked and held as its bytes; its levels are made one at a time as they are visited, so
// the tool holds the file and what it writes, not every level besides.
struct LevelFile {
  enum Kind { LevelSet, SavedGame, Text, Builtin } kind = LevelSet;
  std::vector<std::uint8_t> bytes;  // empty for the built-in levels
};

// Reads a file the game can open, of at most the size the game reads as a collection; nothing, with
// the reason in `error` (the tool's own words), when it cannot be read or is none of those files.
std::optional<LevelFile> OpenLevelFile(const std::filesystem::path& path, std::string& error);
LevelFile BuiltinLevelFile();

// Every level of a file, in its order.
void ForEachLevel(const LevelFile& file, const std::function<void(const SourceLevel&)>& visit);

struct LevelSource {
  using Kind = LevelFile::Kind;
  static constexpr Kind LevelSet = LevelFile::LevelSet, SavedGame = LevelFile::SavedGame, Text = LevelFile::Text,
                        Builtin = LevelFile::Builtin;
  Kind kind = LevelFile::LevelSet;
  std::vector<SourceLevel> levels;
};
// A file's levels all at once, for small files.
std::optional<LevelSource> ReadLevelSource(const std::filesystem::path& path, std::string& error);
// The 100 built-in levels with their stored solutions.
LevelSource BuiltinLevels();

// A level as a level-set record, and as a block of the notation.
void AppendLevelRecord(std::vector<std::uint8_t>& bytes, const SourceLevel& level);
std::string LevelAsText(const SourceLevel& level);

// The levels as a level-set file, and in the notation, one block each.
std::vector<std::uint8_t> LevelSetBytes(const std::vector<SourceLevel>& levels);
std::string LevelsAsText(const std::vector<SourceLevel>& levels);
