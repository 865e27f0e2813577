#include "tools/levels/proof.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "board/history.h"
#include "search.hpp"

namespace {
using Clock = std::chrono::steady_clock;

// The solver's first node cap, and its largest (about half a gigabyte of nodes).
constexpr double FIRST_NODES = 20000;
constexpr double MOST_NODES = 12e6;

vekgen::Grid SolverGrid(const BoardGrid& layout) {
  vekgen::Grid grid{};
  for (int x = 0; x < BOARD_COLUMNS; ++x)
    for (int y = 0; y < BOARD_ROWS; ++y)
      grid[static_cast<std::size_t>(y * vekgen::W + x)] = static_cast<std::uint8_t>(layout[static_cast<std::size_t>(CellIndex(x, y))]);
  return grid;
}

double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The solver stops at a node cap, not a clock: it runs with caps that grow as far as `seconds`
// allow, judged by how fast the last run went. The last run's result.
vekgen::SolveResult SearchFor(const vekgen::Grid& grid, int maxSteps, double seconds) {
  const Clock::time_point start = Clock::now();
  double nodes = FIRST_NODES;
  for (;;) {
    const Clock::time_point runStart = Clock::now();
    const vekgen::SolveResult result = vekgen::solve(grid, static_cast<std::size_t>(nodes), maxSteps);
    if (result.solved || !result.exhausted) return result;
    const double runSeconds = std::max(SecondsSince(runStart), 1e-4);
    const double affordable = nodes / runSeconds * (seconds - SecondsSince(start)) * 0.8;
    const double next = std::min({nodes * 8, affordable, MOST_NODES});
    if (next <= nodes) return result;
    nodes = next;
  }
}

// The solver numbers the cells a crate can stand on in a byte; a closed level has at most 120.
bool TooManyCells(const vekgen::Grid& grid) {
  return std::count_if(grid.begin(), grid.end(), [](std::uint8_t t) { return t >= TILE_FLOOR; }) > 127;
}

// True when the moves solve the level within `maxSteps`, each a step the rules allow.
bool Solves(const vekgen::Grid& grid, const std::string& moves, int maxSteps) {
  const vekgen::Geometry geometry(grid);
  vekgen::Position position = vekgen::startPosition(grid);
  for (char letter : moves)
    if (!vekgen::playLetter(geometry, position, letter)) return false;
  return static_cast<int>(moves.size()) <= maxSteps && vekgen::isSolved(geometry, position);
}
}  // namespace

bool SolutionSolves(const BoardGrid& layout, std::string_view moves, int maxSteps) {
  const vekgen::Grid grid = SolverGrid(layout);
  if (static_cast<int>(moves.size()) > maxSteps || TooManyCells(grid)) return false;
  const vekgen::Geometry geometry(grid);
  vekgen::Position position = vekgen::startPosition(grid);
  for (char letter : moves) {
    // A letter is a direction: a step into a crate pushes it, whichever case it is written in.
    const char other = static_cast<char>(std::isupper(static_cast<unsigned char>(letter)) ? std::tolower(letter) : std::toupper(letter));
    if (!vekgen::playLetter(geometry, position, letter) && !vekgen::playLetter(geometry, position, other)) return false;
  }
  return vekgen::isSolved(geometry, position);
}

Proof ProveLevel(const BoardGrid& layout, int maxSteps, double budgetSeconds) {
  const vekgen::Grid grid = SolverGrid(layout);
  if (TooManyCells(grid)) return {};
  // The search is complete up to the limit: when it ends without a solution, there is none.
  const vekgen::SolveResult result = SearchFor(grid, maxSteps, budgetSeconds);
  if (result.solved && Solves(grid, result.solution, maxSteps))
    return {Proof::Solved, result.solution, static_cast<int>(result.solution.size())};
  if (!result.solved && !result.exhausted) return {Proof::NoSolution, {}, maxSteps + 1};
  return {Proof::Undecided, {}, result.lowerBound};
}

std::int32_t LimitFromSolution(int steps) {
  const int tens = (steps * 5 + 39) / 40;  // steps × 1.25 / 10, rounded up
  return std::clamp(tens * 10, 10, MAX_DIALOG_STEP_LIMIT);
}
