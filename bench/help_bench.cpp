// The solver's help in the game: a hint from the start of every built-in level of up to 8 crates and
// from every position along the stored solutions of levels 1-20 (median and worst, one core), the
// dead-push test after a push, and the game tick while a hint is searched on another thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/headless_game.h"
#include "play/solver_adapter.h"
#include "solver/geometry.h"
#include "solver/solver.h"

namespace {
using Clock = std::chrono::steady_clock;

// The game in play, and the position on its board as the hint is given it.
struct Game : HeadlessGame {
  using HeadlessGame::HeadlessGame;
  PlayPosition Position() { return {view().m_board, view().m_goalMap, {view().m_manX, view().m_manY}}; }
};

UINT KeyOf(char c) {
  switch (c | 0x20) {
    case 'l': return VK_LEFT;
    case 'u': return VK_UP;
    case 'r': return VK_RIGHT;
    default: return VK_DOWN;
  }
}

int Crates(int level) {
  int n = 0;
  for (int i = 0; i < BOARD_CELLS; ++i) n += IsCrate(g_builtinLevels[level * BOARD_CELLS + i]);
  return n;
}

// The level's own solution, as the game hands it to the hint; nothing for the search alone.
std::optional<LevelSolution> KnownOf(int level, bool guided) {
  if (!guided) return std::nullopt;
  return LevelSolution{g_levelMap, g_builtinSolutions[level]};
}

// Seconds one hint takes with the game's budget; also whether it found a push.
// With `guided`, the search is given the level's own solution as the game gives it.
double TimeHint(const PlayPosition& p, int stepsLeft, bool& found, int* kind = nullptr, const LevelSolution* known = nullptr) {
  const char* budget = std::getenv("VEK_HINT_MS");
  CTaskControl control(Clock::now() + std::chrono::milliseconds(budget ? std::atoi(budget) : HINT_BUDGET_MS));
  const Clock::time_point start = Clock::now();
  const HintAnswer answer = SearchHint(p, stepsLeft, control, known);
  found = answer.kind == HintAnswer::Push;
  if (kind) *kind = answer.kind;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void Report(benchmark::State& state, std::vector<double> seconds, int missed) {
  std::sort(seconds.begin(), seconds.end());
  state.counters["hints"] = static_cast<double>(seconds.size());
  state.counters["median_ms"] = seconds.empty() ? 0 : seconds[seconds.size() / 2] * 1000;
  state.counters["worst_ms"] = seconds.empty() ? 0 : seconds.back() * 1000;
  state.counters["missed"] = missed;
  state.counters["over_200ms"] = static_cast<double>(std::count_if(seconds.begin(), seconds.end(), [](double t) { return t > 0.2; }));
}

void BM_HintFromEveryStartOfUpTo8Crates(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<double> seconds;
    int missed = 0;
    for (int level = 0; level < BUILTIN_LEVEL_COUNT; ++level) {
      if (Crates(level) > 8) continue;
      Game game(level);
      bool found = false;
      int kind = 0;
      const std::optional<LevelSolution> known = KnownOf(level, state.range(0) != 0);
      seconds.push_back(TimeHint(game.Position(), g_stepLimit, found, &kind, known ? &*known : nullptr));
      missed += !found;
      if (std::getenv("VEK_BENCH_EACH"))
        std::fprintf(stderr, "level %d: %.3f s%s\n", level + 1, seconds.back(), found ? "" : kind == HintAnswer::Unsolvable ? " (unsolvable!)" : " (none)");
    }
    Report(state, seconds, missed);
  }
}
// Argument 0: the search alone; 1: given the level's solution.
BENCHMARK(BM_HintFromEveryStartOfUpTo8Crates)->Arg(0)->Arg(1)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

void BM_HintAlongStoredSolutionsOf1To20(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<double> seconds;
    int missed = 0;
    for (int level = 0; level < 20; ++level) {
      Game game(level);
      CVekView& v = game.view();
      double worst = 0;
      int levelMissed = 0;
      const std::optional<LevelSolution> known = KnownOf(level, state.range(0) != 0);
      for (const char* c = g_builtinSolutions[level]; *c; ++c) {
        bool found = false;
        seconds.push_back(TimeHint(game.Position(), g_stepLimit - v.m_steps, found, nullptr, known ? &*known : nullptr));
        worst = std::max(worst, seconds.back());
        levelMissed += !found;
        v.PlayStep(KeyOf(*c));
      }
      missed += levelMissed;
      if (std::getenv("VEK_BENCH_EACH")) std::fprintf(stderr, "level %d: worst %.3f s, %d missed\n", level + 1, worst, levelMissed);
    }
    Report(state, seconds, missed);
  }
}
BENCHMARK(BM_HintAlongStoredSolutionsOf1To20)->Arg(0)->Arg(1)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

// The moves of a push from the position on the view's board that the solution's next push is not and
// that leaves no crate a player can see is lost: the walk to it and the push; empty when there is none.
std::string OtherPush(const CVekView& v, const std::string& next) {
  const solver::Geometry g(v.m_board, v.m_goalMap);
  const solver::Position p = solver::startPosition(v.m_board);
  solver::Position along = p;
  for (char c : next) solver::playLetter(g, along, c);
  std::array<std::int16_t, BOARD_CELLS> dist;
  solver::walkDistances(g, p.crate, p.man, dist);
  const solver::DeadTest dead({v.m_board, v.m_goalMap});
  for (int c : g.cells)
    for (int d = 0; d < 4 && dist[c] >= 0; ++d) {
      const std::string moves = solver::walkPath(g, p.crate, p.man, c) + solver::kPush[d];
      solver::Position q = p;
      bool legal = true;
      for (char m : moves) legal = legal && solver::playLetter(g, q, m);
      if (!legal || q.crate == along.crate) continue;
      BoardGrid board = v.m_goalMap;
      for (int i : g.cells) board[i] = q.crate[i] ? (g.goal[i] ? TILE_CRATE_ON_GOAL : TILE_CRATE) : (g.goal[i] ? TILE_GOAL : TILE_FLOOR);
      if (dead.DeadCrates(board).empty()) return moves;
    }
  return {};
}

// Near a level's solution: halfway along the stored solution of each level from 21 to 60, a push the
// solution does not make next, into no dead position a player could see; then a hint from there (which
// may find the position lost: counted as missed). With argument 1 the level's solution is given as the
// game gives it.
void BM_HintOnePushOffTheSolutionsOf21To60(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<double> seconds;
    int missed = 0;
    for (int level = 20; level < 60; ++level) {
      Game game(level);
      CVekView& v = game.view();
      const std::optional<LevelSolution> known = KnownOf(level, state.range(0) != 0);
      const std::string solution = g_builtinSolutions[level];
      std::size_t i = 0;
      for (; i < solution.size() / 2; ++i) v.PlayStep(KeyOf(solution[i]));
      const std::string other = OtherPush(v, solution.substr(i, solution.find_first_of("UDLR", i) + 1 - i));
      if (other.empty()) continue;
      for (char c : other) v.PlayStep(KeyOf(c));
      bool found = false;
      int kind = 0;
      seconds.push_back(TimeHint(game.Position(), g_stepLimit - v.m_steps, found, &kind, known ? &*known : nullptr));
      missed += !found;
      if (std::getenv("VEK_BENCH_EACH"))
        std::fprintf(stderr, "level %d step %zu: %.3f s%s\n", level + 1, i, seconds.back(), found ? "" : kind == HintAnswer::Unsolvable ? " (lost)" : " (none)");
    }
    Report(state, seconds, missed);
  }
}
BENCHMARK(BM_HintOnePushOffTheSolutionsOf21To60)->Arg(0)->Arg(1)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

// Every push of every stored solution, tested as the warning tests it after the push.
void BM_DeadPushTestAfterAPush(benchmark::State& state) {
  struct Push {
    int level;
    BoardGrid board;
    int pushed;
  };
  std::vector<Push> pushes;
  std::vector<std::unique_ptr<DeadPushTest>> tests;
  for (int level = 0; level < BUILTIN_LEVEL_COUNT; ++level) {
    Game game(level);
    CVekView& v = game.view();
    tests.push_back(std::make_unique<DeadPushTest>(v.m_goalMap));
    for (const char* c = g_builtinSolutions[level]; *c; ++c) {
      v.PlayStep(KeyOf(*c));
      if (*c >= 'A' && *c <= 'Z') pushes.push_back({level, v.m_board, v.m_lastMove.crateTo.x * BOARD_ROWS + v.m_lastMove.crateTo.y});
    }
  }
  std::size_t i = 0;
  for (auto _ : state) {
    const Push& p = pushes[i];
    benchmark::DoNotOptimize(tests[static_cast<std::size_t>(p.level)]->StuckCrates(p.board, p.pushed));
    i = (i + 1) % pushes.size();
  }
  state.counters["pushes"] = static_cast<double>(pushes.size());
}
BENCHMARK(BM_DeadPushTestAfterAPush);

// The tick of level 100 in play, with no search and with a hint searched on a worker thread meanwhile:
// from level 100's start, mirrored so that no solution of its own leads the way, the hint spends its
// whole budget, longer than a run of the benchmark.
void TickWith(benchmark::State& state, bool searching) {
  Game game(99, true);
  const BoardGrid layout = g_levelMap;
  for (int x = 0; x < BOARD_COLUMNS; ++x)
    for (int y = 0; y < BOARD_ROWS; ++y) g_levelMap[CellIndex(x, y)] = layout[CellIndex(BOARD_COLUMNS - 1 - x, y)];
  game.app->m_pMainWnd->ExecuteCommand(ID_FILE_NEW);
  CVekView& view = game.view();
  view.OnKeyDown(VK_LEFT, 1, 0);
  if (searching) view.OnHint();
  int n = 0;
  for (auto _ : state) {
    view.OnTimer(GAME_TIMER_ID);
    if (++n % 4096 == 0) game.ws.invalidations.clear();
  }
  view.EndPlayHelp();
}
void BM_TickWithoutSearch(benchmark::State& state) { TickWith(state, false); }
void BM_TickWhileAHintIsSearched(benchmark::State& state) { TickWith(state, true); }
BENCHMARK(BM_TickWithoutSearch)->MinTime(1.0);
BENCHMARK(BM_TickWhileAHintIsSearched)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
