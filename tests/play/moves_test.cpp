// Walking, pushing, blocked keys, the input gate, the step counter and the move history.
#include "board/history.h"
#include "tests/support/bench.h"

namespace {

// Plays small hand-made levels key by key and checks the board, the last move, the history and the
// input gate. Keys lets ticks pass so that each key is taken, while Key leaves the gate as the key
// left it, which shows the state before the next tick. A picture line is fourteen characters and a
// line break, so substr(15, n) reads the start of row 1; there a is the man facing right and c the
// man facing left.
TEST(Moves, WalkOntoAGoalAndOffAgain) {
  Bench b;
  b.StartLevel({"1111111", "1622231", "1111111"}, 50);
  b.Keys({VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT});
  EXPECT_EQ(b.Board().substr(15, 7), "12222a1") << "the man covers the goal";
  const MoveRecord& m = b.view().m_lastMove;
  // A move record keeps what a cell held before the move, here the bare goal; x 0 in crateTo means
  // that no crate moved.
  EXPECT_EQ(m.manTo.tile, TILE_GOAL);
  EXPECT_EQ(m.crateTo.x, 0);
  b.Key(VK_LEFT);
  EXPECT_EQ(b.Board().substr(15, 7), "1222c31") << "the goal shows again once he leaves it";
  b.Tick();
  EXPECT_EQ(b.Pane(2), "第5步");
  // Record 0 and five moves take three entries each, 18 in all, so the end mark is at index 18.
  EXPECT_EQ(g_historyTop, 3 * 5 + 3);
  EXPECT_EQ(g_history[18], HISTORY_END_MARK);
}

TEST(Moves, PushACrateOffAGoalRecordsWhatTheCellsHeld) {
  Bench b;
  b.StartLevel({"1111111", "1652221", "1111111"}, 50);
  b.Keys({VK_RIGHT});
  EXPECT_EQ(b.Board().substr(15, 7), "12a4221");
  const MoveRecord& m = b.view().m_lastMove;
  // A packed change is x * 10000 + y * 100 + the old tile, so the man leaving (1, 1) with tile 6
  // gives 10106. The first move fills entries 3 to 5 as manFrom, manTo, crateTo.
  EXPECT_EQ(PackCellChange(m.manFrom), 1 * 10000 + 1 * 100 + TILE_MAN_UP);
  EXPECT_EQ(PackCellChange(m.manTo), 2 * 10000 + 1 * 100 + TILE_CRATE_ON_GOAL);
  EXPECT_EQ(PackCellChange(m.crateTo), 3 * 10000 + 1 * 100 + TILE_FLOOR);
  EXPECT_EQ(g_history[3], PackCellChange(m.manFrom));
  EXPECT_EQ(g_history[5], PackCellChange(m.crateTo));
  b.Keys({VK_LEFT});
  EXPECT_EQ(b.Board().substr(15, 7), "1c34221") << "the goal comes back when the man leaves it";
}

TEST(Moves, BlockedKeysTurnTheManAndBeepOnlyWithSound) {
  const struct {
    const char* name;
    const char* row;
    UINT key;
  } cases[] = {
      {"wall", "1621", VK_LEFT},
      {"crate against a wall", "1641", VK_RIGHT},
      {"crate against a crate", "164421", VK_RIGHT},
      {"crate against the outside", "1640", VK_RIGHT},
  };
  for (const auto& c : cases) {
    for (bool sound : {true, false}) {
      Bench b;
      if (!sound) b.Command(ID_SOUND);
      b.StartLevel({"111111", c.row, "111111"}, 50);
      const std::string before = b.Board();
      // Key, not Keys: these levels have no goals, so any arrow key solves them, and a tick would
      // bring the congratulation before the checks.
      b.Key(c.key);
      EXPECT_EQ(b.view().m_steps, 0) << c.name;
      EXPECT_EQ(g_historyTop, 3) << c.name;
      EXPECT_FALSE(b.view().m_bCanUndo) << c.name;
      EXPECT_FALSE(b.view().m_bInputReady) << c.name << ": a blocked key still closes the gate";
      EXPECT_EQ(b.Pane(2), "") << c.name;
      EXPECT_EQ(b.ws.beeps, sound ? std::vector<UINT>{3} : std::vector<UINT>{}) << c.name;
      const TileCode facing = c.key == VK_LEFT ? TILE_MAN_LEFT : TILE_MAN_RIGHT;
      EXPECT_EQ(b.view().m_board[CellIndex(1, 1)], facing) << c.name;
      std::string turned = before;
      turned[15 + 1] = facing == TILE_MAN_LEFT ? 'c' : 'a';
      EXPECT_EQ(b.Board(), turned) << c.name << ": only the man's facing changes";
    }
  }
}

TEST(Moves, ASecondKeyBeforeTheNextTickIsDropped) {
  Bench b;
  // The extra row with a crate and a goal keeps the level unsolved while the man only walks.
  b.StartLevel({"1111111", "1622221", "1111111", "1431"}, 50);
  b.Key(VK_RIGHT);
  b.Key(VK_RIGHT);
  b.Key(VK_LEFT);
  EXPECT_EQ(b.view().m_manX, 2);
  EXPECT_EQ(b.view().m_steps, 1);
  EXPECT_TRUE(b.ws.beeps.empty());
  b.Tick();
  b.Key(VK_RIGHT);
  EXPECT_EQ(b.view().m_manX, 3);
}

TEST(Moves, OtherKeysInPlayDoNothingAndKeepTheGateOpen) {
  Bench b;
  b.StartLevel({"1111", "1621", "1111"}, 50);
  for (UINT key : {UINT{VK_SPACE}, UINT{'A'}, UINT{VK_HOME}, UINT{VK_BACK}}) b.Key(key);
  EXPECT_TRUE(b.view().m_bInputReady);
  EXPECT_EQ(b.Board().substr(15, 4), "1621");
}

TEST(Moves, TheManNeverEntersColumnZeroNorLeavesTheGrid) {
  Bench b;
  // Not closed by walls: the man stands beside column 0 and on the grid's top row.
  b.StartLevel({"2622", "2222", "1431"}, 50);
  b.Keys({VK_LEFT, VK_LEFT, VK_UP});
  EXPECT_EQ(b.view().m_manX, 1) << "column 0 is never entered";
  EXPECT_EQ(b.view().m_manY, 0);
  EXPECT_EQ(b.view().m_steps, 0);
  EXPECT_EQ(b.ws.beeps.size(), 3u);
}

TEST(Moves, ALevelWithoutGoalsIsSolvedByTheFirstKey) {
  Bench b;
  b.StartLevel({"1111", "1621", "1111"}, 50);
  b.ws.QueueAnswer(PressCancel());
  // The wall blocks this key, yet the solved check still runs; the announcement waits for the tick
  // and reports 0 steps.
  b.Key(VK_LEFT);
  EXPECT_TRUE(b.view().m_bSolvedPending);
  b.Tick();
  ASSERT_EQ(b.ws.modals.size(), 1u);
  EXPECT_EQ(b.ws.modals[0].caption, "恭喜过关");
  EXPECT_EQ(b.ws.modals[0].text, "  您用了0步!\n是否储存演示过程");
}

TEST(Moves, HistoryStopsAtItsRoomAndTheGameStaysUsable) {
  Bench b;
  // The limit lies far above the 3100 keys, so no restart cuts the run short.
  b.StartLevel({"1111", "1621", "1221", "1111", "1431"}, 100000);
  int steps = 0;
  for (; steps < 3100; ++steps) {
    b.Key(steps % 2 == 0 ? VK_DOWN : VK_UP);
    b.Tick();
  }
  EXPECT_EQ(b.view().m_steps, 3001) << "record 0, 3001 moves and the end mark fill the history";
  EXPECT_EQ(g_historyTop, HISTORY_CAPACITY - 1);
  EXPECT_EQ(g_history[HISTORY_CAPACITY - 1], HISTORY_END_MARK);
  // After 3001 steps the man is in the lower row: the 50 up keys left fail for lack of room, the
  // 49 down keys at the wall.
  EXPECT_EQ(b.ws.beeps.size(), 3100u - 3001u) << "steps past the room are refused like blocked ones";
  ASSERT_TRUE(b.Command(ID_UNDO));
  b.Tick();
  b.Key(b.view().m_manY == 1 ? VK_DOWN : VK_UP);
  EXPECT_EQ(b.view().m_steps, 3001) << "after an undo there is room for one step again";
}

}  // namespace
