// The game's one door to the solver: a hint from a position in play, the crates a push left stuck for
// good, and the check of a painted level. Positions are the view's own grids; answers are plain data.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "board/tiles.h"
#include "platform/background.h"
#include "play/paths.h"

// A position in play: the board (crates and the man's tile), the goal map, and the man's cell.
struct PlayPosition {
  BoardGrid board{};
  BoardGrid goalMap{};
  BoardCell man;
};

// How long a hint may search: the quickest answer the search can give within it.
constexpr unsigned HINT_BUDGET_MS = 2000;

struct HintAnswer {
  enum Kind { Push, Unsolvable, OutOfTime } kind = OutOfTime;
  BoardCell crate;                              // Push: the crate to push next
  StepDirection direction = StepDirection::Up;  // and which way
  int steps = 0;                                // Push: the length of the solution it starts
};

// A level's start layout and the solution it comes with: a guide the search replays before it trusts.
struct LevelSolution {
  BoardGrid layout{};
  std::string moves;
};

// The first push of the shortest solution of at most `stepsLeft` steps the search finds before the
// control says stop; Unsolvable when the search proved there is none within them. With the level's
// solution, a position on its way or near it is answered at once.
HintAnswer SearchHint(const PlayPosition& position, int stepsLeft, const CTaskControl& control,
                      const LevelSolution* known = nullptr);

struct LevelCheck {
  enum Kind { Solved, Unsolvable, Undecided } kind = Undecided;
  int steps = 0;        // Solved: the shortest solution found
  bool proven = false;  // Solved: no solution is shorter
  int lowerBound = 0;   // Undecided: no solution is shorter than this
};

// The solver on a level that keeps the layout rules, for solutions of at most `maxSteps` steps.
LevelCheck CheckLevel(const BoardGrid& layout, int maxSteps, const CTaskControl& control);

// The dead-push test of one level: the squares no crate can leave for a goal, worked out once, then
// for each push the crates it left stuck for good. Built from the goal map (walls, open cells, goals).
class DeadPushTest {
 public:
  explicit DeadPushTest(const BoardGrid& goalMap);
  ~DeadPushTest();
  DeadPushTest(const DeadPushTest&) = delete;
  DeadPushTest& operator=(const DeadPushTest&) = delete;

  const BoardGrid& GoalMap() const { return m_goalMap; }
  // The cells of the crates that can no longer reach a goal (a dead square, a frozen group with a crate
  // off a goal), when the crate pushed to `pushed` is one of them; empty when the push left nothing
  // the test can see.
  std::vector<int> StuckCrates(const BoardGrid& board, int pushed) const;

  struct Tables;

 private:
  BoardGrid m_goalMap;
  std::unique_ptr<Tables> m_tables;
};
