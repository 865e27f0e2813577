// The solver's proofs of levels 1-60 (up to 8 crates): the backward search that proves each
// optimum, and the forward A* that cross-checks it within two million nodes, as vek-solver
// --measure runs them. About ten minutes: `make bench-solver`, or one level with
// vek_solver_proofs --benchmark_filter='ProveOptimal/33/'.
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

}  // namespace

BENCHMARK(BM_ProveOptimal)->DenseRange(1, 60)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ForwardAStar)->DenseRange(1, 60)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
