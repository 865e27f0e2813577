// The files the level tool reads (a level set, a saved game, a text collection, the built-in
// catalogue) as one list of levels, read with the game's own formats.
#pragma once
#include <cstdint>
#include <filesystem>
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

struct LevelSource {
  enum Kind { LevelSet, SavedGame, Text, Builtin } kind = LevelSet;
  std::vector<SourceLevel> levels;
};

// Reads a file the game can open; nothing, with the reason in `error`, when it cannot be read or
// is none of those files.
std::optional<LevelSource> ReadLevelSource(const std::filesystem::path& path, std::string& error);

// The 100 built-in levels with their stored solutions.
LevelSource BuiltinLevels();

// The levels as a level-set file.
std::vector<std::uint8_t> LevelSetBytes(const std::vector<SourceLevel>& levels);

// The levels in the notation, one block each.
std::string LevelsAsText(const std::vector<SourceLevel>& levels);
