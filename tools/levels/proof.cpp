#include "tools/levels/proof.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <optional>

#include "board/history.h"
#include "board/rules.h"
#include "solver/solver.h"

namespace {
// The most nodes the solver keeps for one level (about half a gigabyte).
constexpr std::size_t MOST_NODES = 12'000'000;

std::optional<StepDirection> DirectionOf(char letter) {
  switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'l': return StepDirection::Left;
    case 'u': return StepDirection::Up;
    case 'r': return StepDirection::Right;
    case 'd': return StepDirection::Down;
    default: return std::nullopt;
  }
}
}  // namespace

// Played by the game's own step on the game's board, as its keys play.
bool SolutionSolves(const BoardGrid& layout, std::string_view moves, int maxSteps) {
  if (static_cast<int>(moves.size()) > maxSteps) return false;
  BoardGrid board = layout;
  const BoardGrid goals = GoalMapOf(layout);
  std::int32_t x = 0, y = 0;
  if (!FindMan(board, x, y) && !moves.empty()) return false;
  BoardCell man{x, y};
  for (char letter : moves) {
    const std::optional<StepDirection> d = DirectionOf(letter);
    if (!d) return false;
    const StepOutcome step = Step(board, man, *d, {});
    if (step.kind == StepKind::Blocked) return false;
    ApplyStep(board, step);
    RestoreGoals(board, goals);
    man = step.man;
  }
  return RestoreGoals(board, goals);
}

Proof ProveLevel(const BoardGrid& layout, int maxSteps, double budgetSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                               std::chrono::duration<double>(std::max(budgetSeconds, 0.0)));
  // The search is complete up to the limit: when it ends without a solution, there is none.
  const solver::Answer answer = solver::CheckLevel(layout, maxSteps, {MOST_NODES, deadline});
  switch (answer.verdict) {
    case solver::Verdict::Solved: return {Proof::Solved, answer.moves, static_cast<int>(answer.moves.size())};
    case solver::Verdict::Unsolvable: return {Proof::NoSolution, {}, maxSteps + 1};
    case solver::Verdict::Undecided: break;
  }
  return {Proof::Undecided, {}, answer.lowerBound};
}

std::int32_t LimitFromSolution(int steps) {
  const int tens = (steps * 5 + 39) / 40;  // steps × 1.25 / 10, rounded up
  return std::clamp(tens * 10, 10, MAX_DIALOG_STEP_LIMIT);
}
