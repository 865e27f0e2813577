// The hot paths of play: one play step, one tick with its cell redraw, a full board redraw, and the
// searches behind a click.
#include <benchmark/benchmark.h>

#include "bench/headless_game.h"
#include "play/paths.h"

namespace {

// The man walks left and right on level 1's start row; the history top is wound back so it never fills.
void BM_PlayStep(benchmark::State& state) {
  HeadlessGame game;
  CVekView& view = game.view();
  UINT key = VK_LEFT;
  for (auto _ : state) {
    view.OnKeyDown(key, 1, 0);
    view.m_bInputReady = true;
    g_historyTop -= 3;
    --view.m_steps;
    key = key == VK_LEFT ? VK_RIGHT : VK_LEFT;
  }
}
BENCHMARK(BM_PlayStep);

void BM_Tick(benchmark::State& state) {
  HeadlessGame game;
  CVekView& view = game.view();
  view.OnKeyDown(VK_LEFT, 1, 0);
  int n = 0;
  for (auto _ : state) {
    view.OnTimer(GAME_TIMER_ID);
    if (++n % 4096 == 0) game.ws.invalidations.clear();
  }
}
BENCHMARK(BM_Tick);

void BM_RedrawBoard(benchmark::State& state) {
  HeadlessGame game;
  CVekView& view = game.view();
  int n = 0;
  for (auto _ : state) {
    view.RedrawBoard();
    if (++n % 4096 == 0) game.ws.invalidations.clear();
  }
}
BENCHMARK(BM_RedrawBoard);

// A click with level 1's first crate picked: the crate to the far goal, nine pushes round the room.
void BM_FindPushLevelOne(benchmark::State& state) {
  LoadBuiltinLevel(0);
  for (auto _ : state) benchmark::DoNotOptimize(FindPush(g_levelMap, {5, 3}, {5, 5}, {8, 3}));
}
BENCHMARK(BM_FindPushLevelOne);

// The largest open room: a crate from one corner of the floor to the other, the man at the far side.
void BM_FindPushOpenRoom(benchmark::State& state) {
  BoardGrid room{};
  for (int x = 0; x < BOARD_COLUMNS; ++x)
    for (int y = 0; y < BOARD_ROWS; ++y)
      room[CellIndex(x, y)] = x == 0 || y == 0 || x == BOARD_COLUMNS - 1 || y == BOARD_ROWS - 1 ? TILE_WALL : TILE_FLOOR;
  room[CellIndex(2, 2)] = TILE_CRATE;
  room[CellIndex(12, 10)] = TILE_MAN_UP;
  for (auto _ : state) benchmark::DoNotOptimize(FindPush(room, {12, 10}, {2, 2}, {11, 9}));
}
BENCHMARK(BM_FindPushOpenRoom);

}  // namespace

BENCHMARK_MAIN();
