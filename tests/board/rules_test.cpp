// The rules of a step and of a take-back on small boards drawn as pictures: what a step changes, what it
// records, and that taking the record back restores every tile.
#include "board/rules.h"
#include "tests/support/bench.h"

namespace {

// Runs the move rules on small pictures and compares the results as pictures again. Step and Turn
// compute an outcome from a constant grid; ApplyStep then writes it, RestoreGoals repaints goals
// from a separate map, and TakeBack reverses the move from its record alone. An outcome is applied
// to a copy of the grid it was computed from. The record below plays the previous move, which a
// blocked step must hand back unchanged; its column 4 occurs in no record the cases expect from a
// walk or push.
constexpr MoveRecord kEarlierRecord = {{4, 2, TILE_MAN_DOWN}, {4, 3, TILE_FLOOR}, {4, 4, TILE_GOAL}};

using Rows = std::vector<std::string>;

// The rows of a picture as the bench draws boards: digits, then 'a' for code 10 on.
BoardGrid Grid(const Rows& rows) {
  // Cells beyond the picture stay 0, the same code as a drawn '0', so a small picture is
  // surrounded by outside.
  BoardGrid grid{};
  for (std::size_t y = 0; y < rows.size(); ++y)
    for (std::size_t x = 0; x < rows[y].size(); ++x) {
      const char c = rows[y][x];
      grid[static_cast<std::size_t>(CellIndex(static_cast<int>(x), static_cast<int>(y)))] = c >= 'a' ? 10 + (c - 'a') : c - '0';
    }
  return grid;
}

struct StepCase {
  const char* name;
  Rows before;
  StepDirection direction;
  StepKind kind;
  Rows after;         // once the goals are restored
  MoveRecord record;  // what the step leaves
  Rows goals = {};    // the goal map, where the man covers a goal
};

// Derives the goal map from the start picture: "164321" gives a goal at column 3 and floor
// elsewhere, walls included. A man standing on a goal hides it, so such a case must supply its own
// map.
BoardGrid GoalsOf(const StepCase& c) {
  if (!c.goals.empty()) return Grid(c.goals);
  BoardGrid goals = Grid(c.before);
  for (TileCode& t : goals) t = ShowsGoal(t) ? TILE_GOAL : TILE_FLOOR;
  return goals;
}

// With two men on the board the result depends on which one FindMan reports. The "12661" case
// needs the one at column 3; the man at column 2 would have floor on his left and walk.
BoardCell ManOf(const BoardGrid& board) {
  std::int32_t x = -1, y = -1;
  FindMan(board, x, y);
  return {x, y};
}

std::vector<StepCase> StepCases() {
  using enum StepDirection;
  // A walk marks "no crate" with column 0 alone; row and tile keep the previous record's values,
  // here 4 and TILE_GOAL.
  const CellChange noCrate = {0, kEarlierRecord.crateTo.y, kEarlierRecord.crateTo.tile};
  return {
      {"walk onto floor", {"11111", "16221", "11111"}, Right, StepKind::Walk, {"11111", "12a21", "11111"},
       {{1, 1, TILE_MAN_UP}, {2, 1, TILE_FLOOR}, noCrate}},
      {"walk onto a goal, which the man then covers", {"11111", "16321", "11111"}, Right, StepKind::Walk,
       {"11111", "12a21", "11111"}, {{1, 1, TILE_MAN_UP}, {2, 1, TILE_GOAL}, noCrate}},
      {"walk off a goal, which shows again", {"11111", "1b221", "11111"}, Right, StepKind::Walk,
       {"11111", "13a21", "11111"}, {{1, 1, 11}, {2, 1, TILE_FLOOR}, noCrate}, {"11111", "13221", "11111"}},
      {"walk up a column", {"111", "121", "161", "111"}, Up, StepKind::Walk, {"111", "161", "121", "111"},
       {{1, 2, TILE_MAN_UP}, {1, 1, TILE_FLOOR}, noCrate}},
      {"push onto floor", {"111111", "164221", "111111"}, Right, StepKind::Push, {"111111", "12a421", "111111"},
       {{1, 1, TILE_MAN_UP}, {2, 1, TILE_CRATE}, {3, 1, TILE_FLOOR}}},
      {"push onto a goal", {"111111", "164321", "111111"}, Right, StepKind::Push, {"111111", "12a521", "111111"},
       {{1, 1, TILE_MAN_UP}, {2, 1, TILE_CRATE}, {3, 1, TILE_GOAL}}},
      {"push off a goal, the man covering it", {"111111", "165221", "111111"}, Right, StepKind::Push,
       {"111111", "12a421", "111111"}, {{1, 1, TILE_MAN_UP}, {2, 1, TILE_CRATE_ON_GOAL}, {3, 1, TILE_FLOOR}}},
      {"push down", {"111", "161", "141", "121", "111"}, Down, StepKind::Push, {"111", "121", "181", "141", "111"},
       {{1, 1, TILE_MAN_UP}, {1, 2, TILE_CRATE}, {1, 3, TILE_FLOOR}}},
      {"blocked by a wall: he only turns", {"1111", "1621", "1111"}, Left, StepKind::Blocked, {"1111", "1c21", "1111"},
       kEarlierRecord},
      {"blocked by the outside", {"1111", "1601", "1111"}, Right, StepKind::Blocked, {"1111", "1a01", "1111"},
       kEarlierRecord},
      {"blocked by a crate against a wall", {"1111", "1641", "1111"}, Right, StepKind::Blocked,
       {"1111", "1a41", "1111"}, kEarlierRecord},
      {"blocked by a crate behind a crate", {"111111", "164421", "111111"}, Right, StepKind::Blocked,
       {"111111", "1a4421", "111111"}, kEarlierRecord},
      {"blocked by another man", {"11111", "12661", "11111"}, Left, StepKind::Blocked, {"11111", "126c1", "11111"},
       kEarlierRecord},
      {"column 0 names no cell, so it is never entered", {"2621", "1111"}, Left, StepKind::Blocked, {"2c21", "1111"},
       kEarlierRecord},
      {"nor is a crate pushed into it", {"2461", "1111"}, Left, StepKind::Blocked, {"24c1", "1111"}, kEarlierRecord},
      {"the top row's next cell up is off the grid", {"1161", "1121"}, Up, StepKind::Blocked, {"1161", "1121"},
       kEarlierRecord},
  };
}

TEST(StepRule, WalksPushesAndBlockedStepsOnPictureBoards) {
  for (const StepCase& c : StepCases()) {
    SCOPED_TRACE(c.name);
    const BoardGrid before = Grid(c.before);
    const BoardCell man = ManOf(before);
    const StepOutcome step = Step(before, man, c.direction, kEarlierRecord);
    EXPECT_EQ(step.kind, c.kind);
    const BoardCell expectedMan = c.kind == StepKind::Blocked ? man : Neighbour(man, c.direction);
    EXPECT_EQ(step.man, expectedMan);
    EXPECT_EQ(PackCellChange(step.record.manFrom), PackCellChange(c.record.manFrom));
    EXPECT_EQ(PackCellChange(step.record.manTo), PackCellChange(c.record.manTo));
    EXPECT_EQ(PackCellChange(step.record.crateTo), PackCellChange(c.record.crateTo));

    BoardGrid board = before;
    ApplyStep(board, step);
    // Copied before the goals are repainted, so that the count below sees only what ApplyStep
    // wrote.
    const BoardGrid applied = board;
    RestoreGoals(board, GoalsOf(c));
    EXPECT_EQ(BoardPicture(board), BoardPicture(Grid(c.after)));

    // The cells it names are exactly the cells that changed.
    int differing = 0;
    for (int i = 0; i < BOARD_CELLS; ++i) differing += before[static_cast<std::size_t>(i)] != applied[static_cast<std::size_t>(i)];
    int named = 0;
    for (int i = 0; i < step.changedCount; ++i) {
      const CellChange& changed = step.changed[static_cast<std::size_t>(i)];
      // A listed change counts only if its tile differs from the start. Pushing "164221" right
      // alters columns 1, 2 and 3, so both counts are 3; the man facing up at the top edge keeps
      // code 6, so both are 0.
      named += before[static_cast<std::size_t>(CellIndex(changed.x, changed.y))] != changed.tile;
    }
    EXPECT_EQ(named, differing);

    // A blocked step still carries the previous move's record, and taking that back would write to
    // cells this step never touched.
    if (c.kind == StepKind::Blocked) continue;
    // Taking the record back restores every tile, the goals the step uncovered included.
    TakeBack(board, step.record, ManFrame::AsRecorded);
    EXPECT_EQ(BoardPicture(board), BoardPicture(before));
  }
}

// Calls Turn directly, without going through Step: the man goes from code 6 to 8 in place, and the
// previous record's entry survives.
TEST(StepRule, ARefusedStepOnlyTurnsTheMan) {
  const BoardGrid before = GridFromRows({"11111", "16221", "11111"});
  const StepOutcome turn = Turn(before, {1, 1}, StepDirection::Down, kEarlierRecord);
  EXPECT_EQ(turn.kind, StepKind::Blocked);
  BoardGrid board = before;
  ApplyStep(board, turn);
  EXPECT_EQ(BoardPicture(board), BoardPicture(GridFromRows({"11111", "18221", "11111"})));
  EXPECT_EQ(PackCellChange(turn.record.manTo), PackCellChange(kEarlierRecord.manTo));
}

// The record keeps the man's old tile, code 7. ManFrame::First puts him back as 6, the first frame
// of the same facing, while AsRecorded gives 7 again.
TEST(TakeBackRule, UndoShowsTheFirstFrameAndReplayTheFrameRecorded) {
  // The man faced up in his second frame and walked right.
  const BoardGrid before = GridFromRows({"11111", "17221", "11111"});
  const StepOutcome step = Step(before, {1, 1}, StepDirection::Right, {});
  const struct {
    ManFrame frame;
    const char* row;
  } cases[] = {{ManFrame::First, "16221"}, {ManFrame::AsRecorded, "17221"}};
  for (const auto& c : cases) {
    BoardGrid board = before;
    ApplyStep(board, step);
    TakeBack(board, step.record, c.frame);
    EXPECT_EQ(BoardPicture(board), BoardPicture(GridFromRows({"11111", c.row, "11111"})));
  }
}

// Each of a record's three changes is judged alone, so a bad one must not stop the others. Row 12
// and column 14 lie just past the 14 by 12 grid, so in that case only the crate at column 3 is
// written: "12221" becomes "12241".
TEST(TakeBackRule, ChangesThatNameNoCellAreSkipped) {
  const BoardGrid start = GridFromRows({"11111", "12221", "11111"});
  const struct {
    const char* name;
    MoveRecord record;
    const char* row;
  } cases[] = {
      {"column 0", {{0, 1, TILE_MAN_UP}, {2, 1, TILE_GOAL}, {0, 1, TILE_CRATE}}, "12321"},
      {"off the grid", {{2, 12, TILE_MAN_UP}, {14, 1, TILE_GOAL}, {3, 1, TILE_CRATE}}, "12241"},
      {"a code outside the table", {{1, 1, TILE_CODE_COUNT}, {2, 1, TILE_GOAL}, {3, 1, NO_TILE}}, "12321"},
  };
  for (const auto& c : cases) {
    BoardGrid board = start;
    TakeBack(board, c.record, ManFrame::First);
    EXPECT_EQ(BoardPicture(board), BoardPicture(GridFromRows({"11111", c.row, "11111"}))) << c.name;
  }
}

// The result of RestoreGoals is the solved test. It asks about goals, not crates: with no goals it
// is true even though two crates stand on plain floor, and a man on a goal does not count as
// filling it.
TEST(GoalRule, SolvedWhenEveryGoalHoldsACrate) {
  const struct {
    const char* name;
    const char* board;
    const char* goals;
    bool solved;
  } cases[] = {
      {"every goal holds a crate", "1655221", "1233221", true},
      {"a goal under the man", "1a5221", "133221", false},
      {"an empty goal", "1653221", "1233221", false},
      {"no goals at all", "1642221", "1222221", true},
  };
  for (const auto& c : cases) {
    BoardGrid board = GridFromRows({c.board});
    EXPECT_EQ(RestoreGoals(board, GridFromRows({c.goals})), c.solved) << c.name;
  }
}

TEST(TileTable, CodesOutsideItBlockAndAreNoMan) {
  for (TileCode t : std::initializer_list<TileCode>{NO_TILE, TILE_CODE_COUNT, 99, 200000}) {
    EXPECT_FALSE(IsTileCode(t));
    EXPECT_FALSE(IsOpen(t) || IsCrate(t) || IsMan(t) || ShowsGoal(t) || IsLayoutTile(t)) << t;
    EXPECT_EQ(TileOf(t).nextFrame, TILE_MAN_UP) << "the tick draws the man over whatever it finds";
    EXPECT_EQ(TileOf(t).pictureId, 0u);
  }
  // Code 14 is neither open nor a crate, so the man can neither enter the cell nor push what is in
  // it.
  const BoardGrid board = GridFromRows({"11111", "16e21", "11111"});  // 'e' is code 14
  EXPECT_EQ(Step(board, {1, 1}, StepDirection::Right, {}).kind, StepKind::Blocked);
}

}  // namespace
