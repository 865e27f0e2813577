/*
 * Keeps the current level in globals that start out as built-in level 0 and are overwritten by
 * copies taken from the tables.
 */
#include "board/catalogue.h"

#include <algorithm>

LevelRecord BuiltinLevel(int n) {
  LevelRecord level;
  level.stepLimit = g_builtinStepLimits[n];
  std::copy_n(g_builtinLevels + n * BOARD_CELLS, BOARD_CELLS, level.levelMap.begin());
  return level;
}

std::int32_t g_levelIndex = 0;
std::int32_t g_stepLimit = BuiltinLevel(0).stepLimit;
BoardGrid g_levelMap = BuiltinLevel(0).levelMap;

LevelRecord CurrentLevel() { return {g_stepLimit, g_levelMap}; }

// Leaves g_levelIndex untouched; LoadBuiltinLevel sets it.
void LoadLevel(const LevelRecord& level) {
  g_stepLimit = level.stepLimit;
  g_levelMap = level.levelMap;
}

void LoadBuiltinLevel(int n) {
  g_levelIndex = n;
  LoadLevel(BuiltinLevel(n));
}
