#include "tools/levels/proof.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "board/history.h"
#include "board/rules.h"
#include "solver/solver.h"

namespace {
// The most nodes the solver keeps for one level (about half a gigabyte).
constexpr std::size_t MOST_NODES = 12'000'000;
}  // namespace

bool SolutionSolves(const BoardGrid& layout, std::string_view moves, int maxSteps) {
  if (static_cast<int>(moves.size()) > maxSteps) return false;
  // Played by the game's own step from the level's start, as the keys would play it.
  const solver::PlayPosition start = solver::StartOf(layout);
  BoardGrid board = start.board;
  BoardCell man;
  if (!FindMan(board, man.x, man.y)) return false;
  MoveRecord last = StartRecord(man, {});
  bool solved = RestoreGoals(board, start.goals);
  for (char letter : moves) {
    // A letter is a direction: a step into a crate pushes it, whichever case it is written in.
    const std::size_t d = std::string_view("lurd").find(static_cast<char>(std::tolower(static_cast<unsigned char>(letter))));
    if (d == std::string_view::npos) return false;
    const StepOutcome step = Step(board, man, STEP_DIRECTIONS[d], last);
    if (step.kind == StepKind::Blocked) return false;
    ApplyStep(board, step);
    man = step.man;
    last = step.record;
    solved = RestoreGoals(board, start.goals);
  }
  return solved;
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
