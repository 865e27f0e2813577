// The solver's quick calls in play: the dead-crate test after every push of a stored solution.
// The proofs of levels 1-60 are in solver_proofs.cpp.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <vector>

#include "board/levels_file.h"
#include "solver/geometry.h"
#include "solver/solver.h"

namespace {

const CatalogueText& Catalogue() {
  static const CatalogueText catalogue = [] {
    CatalogueText c;
    std::string error;
    if (!ReadCatalogueFile(VEK_LEVELS_TXT, c, error)) {
      std::cerr << error << "\n";
      std::abort();
    }
    return c;
  }();
  return catalogue;
}

const CatalogueLevel& Level(const benchmark::State& state) { return Catalogue().levels[static_cast<std::size_t>(state.range(0) - 1)]; }

// The boards after each push of level N's stored solution.
std::vector<BoardGrid> BoardsAfterPushes(const CatalogueLevel& level, const solver::PlayPosition& start) {
  std::vector<BoardGrid> boards;
  const solver::Geometry g(level.layout);
  solver::Position p = solver::startPosition(level.layout);
  for (char c : level.solution) {
    solver::playLetter(g, p, c);
    if (c < 'A' || c > 'Z') continue;
    BoardGrid b = start.goals;
    for (int i = 0; i < BOARD_CELLS; ++i)
      if (g.inner[i]) b[static_cast<std::size_t>(i)] = p.crate[i] ? (g.goal[i] ? TILE_CRATE_ON_GOAL : TILE_CRATE) : (g.goal[i] ? TILE_GOAL : TILE_FLOOR);
    b[static_cast<std::size_t>(p.man)] = TILE_MAN_UP;
    boards.push_back(b);
  }
  return boards;
}

// The crates lost after each push, the test made afresh each time; the time is per push.
void BM_DeadCratesPerPush(benchmark::State& state) {
  const CatalogueLevel& level = Level(state);
  const solver::PlayPosition start = solver::StartOf(level.layout);
  const std::vector<BoardGrid> boards = BoardsAfterPushes(level, start);
  std::size_t dead = 0;
  for (auto _ : state)
    for (const BoardGrid& b : boards) dead += solver::DeadCrates({b, start.goals}).size();
  if (dead != 0) state.SkipWithError("a stored solution passes a dead position");
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * boards.size()));
}

// The same with the level's tables made once, as a game would keep them for a level.
void BM_DeadTestPerPush(benchmark::State& state) {
  const CatalogueLevel& level = Level(state);
  const solver::PlayPosition start = solver::StartOf(level.layout);
  const std::vector<BoardGrid> boards = BoardsAfterPushes(level, start);
  const solver::DeadTest test(start);
  std::size_t dead = 0;
  for (auto _ : state)
    for (const BoardGrid& b : boards) dead += test.DeadCrates(b).size();
  if (dead != 0) state.SkipWithError("a stored solution passes a dead position");
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * boards.size()));
}

}  // namespace

BENCHMARK(BM_DeadCratesPerPush)->Arg(1)->Arg(60)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeadTestPerPush)->Arg(1)->Arg(60)->Arg(100)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
