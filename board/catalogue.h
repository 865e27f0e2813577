// The built-in catalogue of 100 levels and the current level's start layout and step limit.
#pragma once
#include <cstdint>

#include "board/tiles.h"

constexpr int BUILTIN_LEVEL_COUNT = 100;
constexpr std::int32_t LEVEL_SET_INDEX = 1000;

// Generated at build time from board/levels.txt.
extern const std::uint8_t g_builtinLevels[BUILTIN_LEVEL_COUNT * BOARD_CELLS];
extern const std::int16_t g_builtinStepLimits[BUILTIN_LEVEL_COUNT];
extern const char* const g_builtinSolutions[BUILTIN_LEVEL_COUNT];

// A step limit and a start layout: one level, as the built-in tables, a level-set record and a text
// collection give it.
struct LevelRecord {
  std::int32_t stepLimit = 0;
  BoardGrid levelMap{};
};

extern std::int32_t g_levelIndex;
extern std::int32_t g_stepLimit;
extern BoardGrid g_levelMap;

// Built-in level n (0..99).
LevelRecord BuiltinLevel(int n);
// The current level: g_stepLimit and g_levelMap.
LevelRecord CurrentLevel();
// Makes `level` the current level; the caller then starts it (or restores a saved game over it).
void LoadLevel(const LevelRecord& level);
// Makes built-in level n (0..99) the current level, with its index; the caller then resets it.
void LoadBuiltinLevel(int n);
