// The solver's proofs of levels 1-60 (up to 8 crates): the backward search that proves each
// optimum, and the forward A* that cross-checks it within two million nodes, as vek-solver
// --measure runs them; and the dead-crate test the game runs after every push.
// Run one proof: vek_bench_solver --benchmark_filter='ProveOptimal/33$'
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>

#include "board/levels_file.h"
#include "solver/search.h"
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

void BM_ProveOptimal(benchmark::State& state) {
  const CatalogueLevel& level = Level(state);
  solver::SolveResult r;
  for (auto _ : state) r = solver::solveBack(level.layout, 60'000'000, level.limit);
  if (!r.solved) state.SkipWithError("not proven");
  state.counters["nodes"] = static_cast<double>(r.nodes);
  state.counters["steps"] = static_cast<double>(r.solution.size());
}

void BM_ForwardAStar(benchmark::State& state) {
  const CatalogueLevel& level = Level(state);
  solver::SolveResult r;
  for (auto _ : state) r = solver::solve(level.layout, 2'000'000, level.limit, 1);
  state.counters["nodes"] = static_cast<double>(r.nodes);
  state.counters["steps"] = r.solved ? static_cast<double>(r.solution.size()) : -r.lowerBound;  // negative: capped, its bound
}

// After each push of level N's stored solution, the crates lost; the time is per push.
void BM_DeadCratesPerPush(benchmark::State& state) {
  const CatalogueLevel& level = Level(state);
  const solver::PlayPosition start = solver::StartOf(level.layout);
  std::vector<BoardGrid> boards;
  {
    const solver::Geometry g(level.layout);
    solver::Position p = solver::startPosition(level.layout);
    for (char c : level.solution) {
      solver::playLetter(g, p, c);
      if (c >= 'A' && c <= 'Z') {
        BoardGrid b = start.goals;
        for (int i = 0; i < BOARD_CELLS; ++i)
          if (g.inner[i]) b[static_cast<std::size_t>(i)] = p.crate[i] ? (g.goal[i] ? TILE_CRATE_ON_GOAL : TILE_CRATE) : (g.goal[i] ? TILE_GOAL : TILE_FLOOR);
        b[static_cast<std::size_t>(p.man)] = TILE_MAN_UP;
        boards.push_back(b);
      }
    }
  }
  std::size_t dead = 0;
  for (auto _ : state)
    for (const BoardGrid& b : boards) dead += solver::DeadCrates({b, start.goals}).size();
  if (dead != 0) state.SkipWithError("a stored solution passes a dead position");
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * boards.size()));
}

}  // namespace

BENCHMARK(BM_ProveOptimal)->DenseRange(1, 60)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ForwardAStar)->DenseRange(1, 60)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeadCratesPerPush)->Arg(1)->Arg(60)->Arg(100)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
