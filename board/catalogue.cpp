#include "board/catalogue.h"

#include <algorithm>

namespace {
BoardGrid WidenedLayout(int n) {
  BoardGrid grid{};
  std::copy_n(g_builtinLevels + n * BOARD_CELLS, BOARD_CELLS, grid.begin());
  return grid;
}
}  // namespace

std::int32_t g_levelIndex = 0;
std::int32_t g_stepLimit = g_builtinStepLimits[0];
BoardGrid g_levelMap = WidenedLayout(0);

void LoadBuiltinLevel(int n) {
  g_levelIndex = n;
  for (int i = 0; i < BOARD_CELLS; ++i) g_levelMap[i] = g_builtinLevels[n * BOARD_CELLS + i];
  g_stepLimit = g_builtinStepLimits[n];
}
