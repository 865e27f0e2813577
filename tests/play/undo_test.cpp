// Taking back the last move: once, with the cells, the man's facing, the counter and the history top.
#include "board/history.h"
#include "tests/support/bench.h"

namespace {

TEST(Undo, APushOffAGoalComesBackWhole) {
  Bench b;
  b.StartLevel({"1111111", "1652221", "1111111"}, 50);
  const std::string start = b.Board();
  // The push moves the crate from its goal at (2, 1) to (3, 1) and the man from (1, 1) to (2, 1),
  // so undo has to restore three cells and the goal under the crate.
  b.Keys({VK_RIGHT});
  ASSERT_TRUE(b.State(ID_UNDO).enabled);
  b.Key('B', MOD_ALT);
  EXPECT_EQ(b.Board(), start) << "crate on its goal again, the man on the cell he pushed from, facing up";
  EXPECT_EQ(b.view().m_manX, 1);
  EXPECT_EQ(b.view().m_steps, 0);
  EXPECT_EQ(b.Pane(2), "");
  EXPECT_EQ(g_historyTop, 3);
  // The top is back at its starting 3, yet the slot there still holds the move's own entry for the
  // man's start cell.
  EXPECT_EQ(g_history[3], PackCellChange(b.view().m_lastMove.manFrom)) << "undo writes nothing into the history";
  EXPECT_TRUE(b.State(ID_FILE_SAVE).enabled) << "saving stays offered at 0 steps";
  EXPECT_FALSE(b.State(ID_UNDO).enabled) << "only one step can be taken back";
  EXPECT_FALSE(b.Command(ID_UNDO));
}

TEST(Undo, AWalkOntoAGoalShowsTheGoalAgain) {
  Bench b;
  b.StartLevel({"11111", "16321", "11111"}, 50);
  b.Keys({VK_RIGHT});
  // Offset 15 is the start of row 1. The man's code a hides the goal he stands on, so the cell
  // alone no longer tells undo to put a 3 back.
  ASSERT_EQ(b.Board().substr(15, 5), "12a21");
  b.Command(ID_UNDO);
  EXPECT_EQ(b.Board().substr(15, 5), "16321");
  EXPECT_EQ(b.Pane(2), "");
}

TEST(Undo, TheManReturnsInTheFirstFrameOfHisEarlierFacing) {
  Bench b;
  // The crate and the open goal in the last row keep the level unsolved whatever the man does.
  b.StartLevel({"11111", "16221", "11111", "1431"}, 50);
  b.Tick(5);  // the man, facing up, now shows his second frame
  ASSERT_EQ(b.view().m_board[CellIndex(1, 1)], 7);
  b.Key(VK_RIGHT);
  b.Command(ID_UNDO);
  EXPECT_EQ(b.view().m_board[CellIndex(1, 1)], TILE_MAN_UP);
  EXPECT_EQ(b.view().m_board[CellIndex(2, 1)], TILE_FLOOR);
}

TEST(Undo, ABlockedKeyKeepsUndoForTheEarlierMove) {
  Bench b;
  b.StartLevel({"11111", "16211", "11111", "1431"}, 50);
  b.Keys({VK_RIGHT, VK_RIGHT});  // a walk, then a blocked key that turns him
  EXPECT_TRUE(b.State(ID_UNDO).enabled);
  b.Command(ID_UNDO);
  EXPECT_EQ(b.view().m_manX, 1);
  // Undo passes over the blocked key to the walk, and so to the facing before it.
  EXPECT_EQ(b.view().m_board[CellIndex(1, 1)], TILE_MAN_UP);
}

TEST(Undo, IsNotOfferedAfterAResetNorInReplay) {
  Bench b;
  b.Command(ID_FILE_NEW);
  EXPECT_FALSE(b.State(ID_UNDO).enabled);
  b.Keys({VK_LEFT});
  EXPECT_TRUE(b.State(ID_UNDO).enabled);
  b.view().m_bReplay = true;
  EXPECT_FALSE(b.State(ID_UNDO).enabled);
  EXPECT_FALSE(b.Command(ID_UNDO));
  // The count of 1 shows that the refused command took nothing back.
  EXPECT_EQ(b.view().m_steps, 1);
}

}  // namespace
