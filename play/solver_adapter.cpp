/*
 * Turns the view's grids into solver positions, runs a bounded search on them and copies the
 * verdict into plain structs, so callers need no solver type. The hint and the level check share
 * one kind of budget: a fixed node count and the deadline of the task's control, whose cancel flag
 * goes along. The dead-push test stands apart: it builds its tables once from a goal map and then
 * answers for one board after another.
 */
#include "play/solver_adapter.h"

#include <algorithm>
#include <optional>

#include "solver/solver.h"

namespace {
// Search nodes a hint or a check may keep (about 50 bytes each).
constexpr std::size_t HELP_STATES = 4'000'000;

solver::Budget BudgetOf(const CTaskControl& control) { return {HELP_STATES, control.Deadline()}; }

StepDirection DirectionOf(int dx, int dy) {
  // dx is tested first, so dy decides only when dx is 0: (0, -1) gives Up, as y grows downwards.
  if (dx < 0) return StepDirection::Left;
  if (dx > 0) return StepDirection::Right;
  return dy < 0 ? StepDirection::Up : StepDirection::Down;
}
}  // namespace

HintAnswer SearchHint(const PlayPosition& position, int stepsLeft, const CTaskControl& control, const LevelSolution* known) {
  HintAnswer answer;
  // With a limit of 300 and 301 steps taken, stepsLeft is -1 and no search is run; 0 still goes to
  // the solver.
  if (stepsLeft < 0) {
    answer.kind = HintAnswer::Unsolvable;
    return answer;
  }
  // The man's cell is not passed on, so the board must carry his tile.
  const solver::PlayPosition p{position.board, position.goalMap};
  std::optional<solver::KnownSolution> guide;
  if (known) guide = solver::KnownSolution{solver::StartOf(known->layout), known->moves};
  const solver::Answer found = solver::SolveWithin(p, stepsLeft, BudgetOf(control), &control.CancelFlag(), guide ? &*guide : nullptr);
  switch (found.verdict) {
    case solver::Verdict::Solved:
      // If the moves hold no first push, the answer keeps its default kind, OutOfTime, just as for
      // Undecided.
      if (const std::optional<solver::FirstPush> push = solver::FirstPushOf(p, found.moves)) {
        answer.kind = HintAnswer::Push;
        answer.crate = {push->crateX, push->crateY};
        answer.direction = DirectionOf(push->dx, push->dy);
        answer.steps = static_cast<int>(found.moves.size());
      }
      break;
    case solver::Verdict::Unsolvable: answer.kind = HintAnswer::Unsolvable; break;
    case solver::Verdict::Undecided: break;
  }
  return answer;
}

LevelCheck CheckLevel(const BoardGrid& layout, int maxSteps, const CTaskControl& control) {
  const solver::Answer found = solver::CheckLevel(layout, maxSteps, BudgetOf(control), &control.CancelFlag());
  LevelCheck check;
  switch (found.verdict) {
    case solver::Verdict::Solved:
      check.kind = LevelCheck::Solved;
      check.steps = static_cast<int>(found.moves.size());
      check.proven = found.provenShortest;
      break;
    case solver::Verdict::Unsolvable: check.kind = LevelCheck::Unsolvable; break;
    case solver::Verdict::Undecided: check.lowerBound = found.lowerBound; break;
  }
  return check;
}

struct DeadPushTest::Tables {
  explicit Tables(const solver::PlayPosition& start) : test(start) {}
  solver::DeadTest test;
};

DeadPushTest::DeadPushTest(const BoardGrid& goalMap)
    : m_goalMap(goalMap), m_tables(std::make_unique<Tables>(solver::PlayPosition{goalMap, goalMap})) {}

// Defined here because unique_ptr can destroy Tables only where the type is complete.
DeadPushTest::~DeadPushTest() = default;

std::vector<int> DeadPushTest::StuckCrates(const BoardGrid& board, int pushed) const {
  std::vector<int> cells;
  for (const solver::Cell& c : m_tables->test.DeadCrates(board)) cells.push_back(CellIndex(c.x, c.y));
  // Crates stuck before this push were warned about at theirs.
  if (std::find(cells.begin(), cells.end(), pushed) == cells.end()) return {};
  return cells;
}
