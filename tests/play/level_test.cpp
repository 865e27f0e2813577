// Starting levels: new game after start-up, level choice, next level and the sound switch.
#include "board/catalogue.h"
#include "board/history.h"
#include "tests/support/bench.h"

namespace {

// Apart from the catalogue check, which loads level data directly, these tests send keys and
// commands to a Bench and read back its title, panes, view flags and board. Boards are compared as
// text: twelve lines of fourteen characters, one per column, each the cell's tile code, so the 6
// in the fourth line puts the man at x 5, y 3. The level index, step limit and history are globals
// outside the view, so a test can set g_levelIndex itself before it sends a command.
const char* const kLevel1Picture =
    "00000000000000\n"
    "00000000000000\n"
    "00011111110000\n"
    "00012633310000\n"
    "00012221111000\n"
    "00111422221000\n"
    "00122214121000\n"
    "00124212221000\n"
    "00122211111000\n"
    "00111110000000\n"
    "00000000000000\n"
    "00000000000000\n";

TEST(LevelStart, ProgramOpensIdleOnAnEmptyBoard) {
  Bench b;
  ASSERT_TRUE(b.started());
  EXPECT_EQ(b.Title(), "青梧方格");
  EXPECT_EQ(b.Board(), BoardPicture(BoardGrid{}));
  EXPECT_FALSE(b.view().m_bPlaying);
  EXPECT_FALSE(b.State(ID_NEXT_LEVEL).enabled);
  b.Key(VK_RIGHT);
  b.Tick(10);
  EXPECT_EQ(b.Board(), BoardPicture(BoardGrid{})) << "arrows and ticks do nothing before a level starts";
}

TEST(LevelStart, NewGameAfterStartUpPlaysLevelOne) {
  Bench b;
  b.Key('N', MOD_CONTROL);
  EXPECT_EQ(b.Title(), "青梧方格-[第1关]");
  EXPECT_EQ(b.Pane(1), "共90步");
  EXPECT_EQ(b.Pane(2), "");
  EXPECT_EQ(b.Board(), kLevel1Picture);
  EXPECT_EQ(b.view().m_manX, 5);
  EXPECT_EQ(b.view().m_manY, 3);
  // Record 0 fills entries 0 to 2 and begins with the man's starting cell, so before any move the
  // end mark is at index 3 and undo is off.
  EXPECT_EQ(g_historyTop, 3);
  EXPECT_EQ(g_history[3], HISTORY_END_MARK);
  EXPECT_EQ(UnpackCellChange(g_history[0]).x, 5);
  EXPECT_EQ(UnpackCellChange(g_history[0]).y, 3);
  EXPECT_FALSE(b.State(ID_UNDO).enabled);
  EXPECT_FALSE(b.State(ID_FILE_SAVE).enabled);
  EXPECT_TRUE(b.State(ID_NEXT_LEVEL).enabled);
}

TEST(LevelStart, CataloguePinsLevelOneAndTheLimits) {
  LoadBuiltinLevel(0);
  EXPECT_EQ(BoardPicture(g_levelMap), kLevel1Picture);
  EXPECT_EQ(g_stepLimit, 90);
  // The level table runs column by column, twelve rows each: entries 0 to 23 are columns 0 and 1,
  // and entry 24 + y is row y of column 2. Row 5 of the picture has a wall in column 2, so entry
  // 29 is 1.
  for (int i = 0; i < 24; ++i) EXPECT_EQ(g_builtinLevels[i], 0) << "columns 0 and 1 are outside";
  const int column2[] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0};
  for (int y = 0; y < 12; ++y) EXPECT_EQ(g_builtinLevels[24 + y], column2[y]);
  // A few entries of the limit table, including the smallest, the largest and level 13.
  const std::pair<int, int> limits[] = {{1, 90}, {7, 50}, {13, 150}, {74, 1400}, {75, 600}, {100, 800}};
  for (auto [level, limit] : limits) EXPECT_EQ(g_builtinStepLimits[level - 1], limit) << "level " << level;
}

TEST(LevelStart, NextLevelAfterTheLastIsTheFirst) {
  Bench b;
  b.ws.QueueAnswer(TypeAndOk(IDC_LEVEL_NUMBER, "100"));
  ASSERT_TRUE(b.Command(ID_SELECT_LEVEL));
  EXPECT_EQ(b.Title(), "青梧方格-[第100关]");
  EXPECT_EQ(b.Pane(1), "共800步");
  b.Key('N', MOD_ALT);
  EXPECT_EQ(b.Title(), "青梧方格-[第1关]");
  EXPECT_EQ(g_levelIndex, 0);
  EXPECT_EQ(b.Board(), kLevel1Picture);
}

TEST(LevelStart, LevelChoicePresetsTheCurrentNumber) {
  Bench b;
  // The dialog shows the index plus one, so 41 gives 42, but LEVEL_SET_INDEX falls back to 1.
  const struct {
    int levelIndex;
    const char* shown;
  } cases[] = {{0, "1"}, {41, "42"}, {LEVEL_SET_INDEX, "1"}};
  for (const auto& c : cases) {
    g_levelIndex = c.levelIndex;
    // The answer has to be queued first, because the dialog takes it while the command is still
    // running.
    b.ws.QueueAnswer(DialogCancel());
    b.Command(ID_SELECT_LEVEL);
    ASSERT_FALSE(b.ws.modals.empty());
    EXPECT_EQ(b.ws.modals.back().fieldsShown[IDC_LEVEL_NUMBER], c.shown) << "level index " << c.levelIndex;
  }
  EXPECT_EQ(b.Title(), "青梧方格") << "cancelling starts nothing";
}

TEST(LevelStart, LevelSetTitleAndNewGameLeavesTheEditor) {
  Bench b;
  g_levelIndex = LEVEL_SET_INDEX;
  b.Command(ID_FILE_NEW);
  EXPECT_EQ(b.Title(), "青梧方格-[编辑关]");
  b.view().m_bEditMode = true;
  b.Command(ID_FILE_NEW);
  EXPECT_FALSE(b.view().m_bEditMode);
}

TEST(LevelStart, TwoMenAndTheLastInIndexOrderWins) {
  Bench b;
  // Men stand at (1, 1) and (3, 1). Cell indices grow down a column before going to the next, so
  // (3, 1) comes later and becomes the man who moves; his first step left reaches x 2, next to the
  // other.
  b.StartLevel({"11111", "16261", "14321", "11111"}, 50);
  EXPECT_EQ(b.view().m_manX, 3);
  EXPECT_EQ(b.view().m_manY, 1);
  b.Keys({VK_LEFT});
  EXPECT_EQ(b.view().m_manX, 2);
  b.Keys({VK_LEFT});
  EXPECT_EQ(b.view().m_manX, 2) << "the other man blocks like a wall";
  EXPECT_EQ(b.view().m_board[CellIndex(1, 1)], TILE_MAN_UP);
}

TEST(LevelStart, SoundSwitchFlipsTheFlagAndTheCheckMark) {
  Bench b;
  EXPECT_TRUE(b.State(ID_SOUND).checked);
  b.Command(ID_SOUND);
  EXPECT_FALSE(b.view().m_bSound);
  EXPECT_FALSE(b.State(ID_SOUND).checked);
  b.Command(ID_SOUND);
  EXPECT_TRUE(b.view().m_bSound);
  EXPECT_TRUE(b.State(ID_SOUND).checked);
}

// Column 0 is "no cell" in a move record, so the man never starts there: a man painted in column 0
// is a picture that blocks like a second man, and the window keeps showing the board as he walks.
TEST(LevelStart, ColumnZeroNeverHoldsTheMan) {
  // In the first case the man starts on the floor at (3, 2). Down meets a wall and right a crate
  // with a wall behind it; two steps left and one up bring him to (1, 1), and the last left stops
  // at the painted man in (0, 1).
  struct Case {
    const char* name;
    int lastX, lastY;  // the man's last cell before the level starts
    int manX, manY;
  } cases[] = {
      {"the man's last cell", 3, 2, 3, 2},
      {"the cursor's first cell, moved out of column 0", 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench b;
    b.view().m_manX = c.lastX;
    b.view().m_manY = c.lastY;
    b.StartLevel({"111111", "622231", "122241", "111111"}, 50);
    EXPECT_EQ(b.view().m_manX, c.manX);
    EXPECT_EQ(b.view().m_manY, c.manY);
    b.Keys({VK_DOWN, VK_RIGHT, VK_LEFT, VK_LEFT, VK_UP, VK_LEFT});
    EXPECT_EQ(b.view().m_board[CellIndex(0, 1)], TILE_MAN_UP) << "a picture of a man, blocking like a wall";
    // Five ticks span one change of the man's animation frame, so the comparison also covers a
    // redraw made without a key.
    b.Tick(5);
    EXPECT_EQ(b.WindowCellsOutOfStep(), "");
  }
}

}  // namespace
