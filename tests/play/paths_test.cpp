// The mouse's route searches alone: walks over open cells, and pushes of one crate by the fewest
// pushes, then the fewest steps.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "play/paths.h"
#include "tests/support/bench.h"

namespace {

// A route played out by the rules of a play step: walk into an open cell, push a crate into an open
// cell beyond it; anything else fails the test. Gives the board after it and counts the pushes.
struct Played {
  std::string board;
  BoardCell man;
  int steps = 0, pushes = 0;
};

Played PlayOut(BoardGrid board, BoardCell man, const StepPath& path) {
  const BoardGrid start = board;
  const auto underMan = [&](BoardCell c) {
    const TileCode t = start[CellIndex(c.x, c.y)];
    return t == TILE_GOAL || t == TILE_CRATE_ON_GOAL ? TILE_GOAL : TILE_FLOOR;
  };
  Played out{"", man};
  for (StepDirection d : path) {
    const int dx = d == StepDirection::Left ? -1 : d == StepDirection::Right ? 1 : 0;
    const int dy = d == StepDirection::Up ? -1 : d == StepDirection::Down ? 1 : 0;
    const BoardCell next{out.man.x + dx, out.man.y + dy}, beyond{out.man.x + 2 * dx, out.man.y + 2 * dy};
    EXPECT_TRUE(InsideGrid(next.x, next.y) && next.x > 0) << "step " << out.steps << " leaves the grid";
    TileCode& n = board[CellIndex(next.x, next.y)];
    if (IsCrate(n)) {
      EXPECT_TRUE(InsideGrid(beyond.x, beyond.y) && beyond.x > 0 && IsOpen(board[CellIndex(beyond.x, beyond.y)]))
          << "step " << out.steps << " pushes into a blocked cell";
      board[CellIndex(beyond.x, beyond.y)] += 2;
      n -= 2;
      ++out.pushes;
    } else {
      EXPECT_TRUE(IsOpen(n)) << "step " << out.steps << " walks into tile " << n;
    }
    board[CellIndex(out.man.x, out.man.y)] = underMan(out.man);
    board[CellIndex(next.x, next.y)] = TILE_MAN_UP;
    out.man = next;
    ++out.steps;
  }
  out.board = BoardPicture(board);
  return out;
}

// The man is the cell holding 6 in these pictures.
BoardCell ManOf(const BoardGrid& grid) {
  for (int i = 0; i < BOARD_CELLS; ++i)
    if (grid[i] == TILE_MAN_UP) return {i / BOARD_ROWS, i % BOARD_ROWS};
  return {};
}

TEST(Paths, AWalkIsAShortestOneOverOpenCells) {
  const struct {
    const char* name;
    std::initializer_list<const char*> rows;
    BoardCell to;
    int steps;  // -1: no walk
  } cases[] = {
      {"straight along a room", {"1111111", "1622231", "1111111"}, {5, 1}, 4},
      {"round a wall", {"111111", "162121", "122221", "111111"}, {4, 1}, 5},
      {"the shorter of two ways round", {"1111111", "1222221", "1212121", "1262221", "1111111"}, {3, 1}, 3},
      {"not through a crate", {"111111", "162421", "111111"}, {4, 1}, -1},
      {"not over another man", {"111111", "162621", "111111"}, {4, 1}, -1},
      {"round a crate where there is room", {"111111", "162421", "122221", "111111"}, {4, 1}, 5},
      {"onto a goal", {"11111", "16231", "11111"}, {3, 1}, 2},
      {"not onto a wall", {"11111", "16221", "11111"}, {4, 1}, -1},
      {"not onto a crate", {"11111", "16241", "11111"}, {3, 1}, -1},
      {"not into column 0", {"22222", "26221", "11111"}, {0, 1}, -1},
      {"to where he stands", {"1111", "1621", "1111"}, {1, 1}, 0},
  };
  for (const auto& c : cases) {
    const BoardGrid board = GridFromRows(c.rows);
    const BoardCell man = ManOf(board);
    const std::optional<StepPath> path = FindWalk(board, man, c.to);
    if (c.steps < 0) {
      EXPECT_FALSE(path) << c.name;
      continue;
    }
    ASSERT_TRUE(path) << c.name;
    const Played played = PlayOut(board, man, *path);
    EXPECT_EQ(played.steps, c.steps) << c.name;
    EXPECT_EQ(played.pushes, 0) << c.name;
    EXPECT_EQ(played.man, c.to) << c.name;
  }
}

TEST(Paths, APushTakesTheCrateRoundACornerWithTheManChangingSides) {
  // The crate goes right twice, then down twice: between the two runs the man walks round it from
  // its left side to the side above.
  const BoardGrid board = GridFromRows({"1111111", "1222221", "1642221", "1111221", "1111221", "1111111"});
  const std::optional<StepPath> path = FindPush(board, {1, 2}, {2, 2}, {4, 4});
  ASSERT_TRUE(path);
  const Played played = PlayOut(board, {1, 2}, *path);
  EXPECT_EQ(played.board, BoardPicture(GridFromRows({"1111111", "1222221", "1222221", "1111621", "1111421", "1111111"})));
  EXPECT_EQ(played.pushes, 4);
  EXPECT_EQ(played.steps, 2 + 2 + 2) << "two pushes, round the crate in two steps, two pushes";
}

TEST(Paths, APushTakesTheFewestPushesThenTheFewestSteps) {
  // The crate blocks the corridor between the man and the cells right of it. Two pushes take it onto
  // the goal once the man has gone all the way round (16 steps); pushing it right twice first, walking
  // round through the niche above and pushing it back four times would take 10 steps but 6 pushes.
  const BoardGrid board = GridFromRows(
      {"11111111", "12222221", "12111121", "12111121", "12112221", "13642221", "11111111"});
  const std::optional<StepPath> path = FindPush(board, {2, 5}, {3, 5}, {1, 5});
  ASSERT_TRUE(path);
  const Played played = PlayOut(board, {2, 5}, *path);
  EXPECT_EQ(played.pushes, 2);
  EXPECT_EQ(played.steps, 16 + 2);
  EXPECT_EQ(played.board, BoardPicture(GridFromRows(
                              {"11111111", "12222221", "12111121", "12111121", "12112221", "15622221", "11111111"})));
}

TEST(Paths, ImpossiblePushesFindNothing) {
  const struct {
    const char* name;
    std::initializer_list<const char*> rows;
    BoardCell crate, to;
  } cases[] = {
      {"a crate in a corner", {"11111", "14221", "12261", "11111"}, {1, 1}, {3, 1}},
      {"the man cannot get behind it", {"111111", "124621", "111111"}, {2, 1}, {4, 1}},
      {"another crate in the way", {"1111111", "1644221", "1111111"}, {2, 1}, {5, 1}},
      {"onto a wall", {"111111", "164221", "111111"}, {2, 1}, {5, 1}},
      {"onto another crate", {"111111", "164241", "111111"}, {2, 1}, {4, 1}},
      {"into column 0", {"22222", "24622", "11111"}, {1, 1}, {0, 1}},
      {"no crate picked", {"111111", "162221", "111111"}, {3, 1}, {4, 1}},
  };
  for (const auto& c : cases) {
    const BoardGrid board = GridFromRows(c.rows);
    EXPECT_FALSE(FindPush(board, ManOf(board), c.crate, c.to)) << c.name;
  }
}

TEST(Paths, ThePushOfACrateOntoItsOwnCellIsEmptyAndTheMansCellIsFreeForIt) {
  const BoardGrid board = GridFromRows({"111111", "162421", "111111"});
  EXPECT_EQ(FindPush(board, {1, 1}, {3, 1}, {3, 1}), StepPath{});
  // Onto the man's cell: he would have to get behind the crate, and the corridor has no way round.
  EXPECT_FALSE(FindPush(board, {1, 1}, {3, 1}, {1, 1}));
  const BoardGrid room = GridFromRows({"111111", "122221", "126421", "111111"});
  const std::optional<StepPath> path = FindPush(room, {2, 2}, {3, 2}, {2, 2});
  ASSERT_TRUE(path) << "the man's own cell can take the crate once he leaves it";
  EXPECT_EQ(PlayOut(room, {2, 2}, *path).pushes, 1);
}

}  // namespace
