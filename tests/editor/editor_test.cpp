// The level editor through the program: entering it, the brush keys, the cursor marker, and trying
// the painted level out with New.
#include "board/catalogue.h"
#include "tests/files/file_bytes.h"
#include "tests/files/temp_folder.h"
#include "tests/support/bench.h"

namespace {

const std::initializer_list<const char*> kLevel = {"1111111", "1622431", "1111111"};

std::string Picture(std::initializer_list<const char*> rows) { return BoardPicture(GridFromRows(rows)); }

TEST(Editor, BeforeAnyLevelTheCanvasIsEmptyWithTheLargestLimit) {
  Bench b;
  g_levelMap = GridFromRows(kLevel);
  ASSERT_TRUE(b.Command(ID_EDIT_LEVEL));
  EXPECT_TRUE(b.view().m_bEditMode);
  EXPECT_EQ(BoardPicture(g_levelMap), Picture({}));
  EXPECT_EQ(g_stepLimit, 3000);
  EXPECT_EQ(b.view().m_manX, 0);
  EXPECT_EQ(b.view().m_editTile, TILE_OUTSIDE);
  EXPECT_TRUE(b.State(ID_SAVE_LEVEL).enabled);
}

TEST(Editor, InPlayTheCanvasIsTheLevelsStartAndTheBoardKeepsItsMoves) {
  Bench b;
  b.StartLevel(kLevel, 40);
  b.Keys({VK_RIGHT});
  const std::string shown = b.Board(), title = b.Title(), panes = b.Pane(1) + b.Pane(2);
  b.Command(ID_EDIT_LEVEL);
  EXPECT_EQ(BoardPicture(g_levelMap), Picture(kLevel));
  EXPECT_EQ(g_stepLimit, 40);
  EXPECT_EQ(b.view().m_editTile, TILE_WALL) << "the tile of the top-left cell";
  EXPECT_EQ(b.Board(), shown);
  EXPECT_EQ(b.Title(), title);
  EXPECT_EQ(b.Pane(1) + b.Pane(2), panes);
  b.Tick(10);
  EXPECT_EQ(b.Board(), shown) << "the tick does not animate the man in the editor";
}

// What the game's last step left for the tick to announce is announced over the editor, and the level
// it then starts ends the editor as any level start does.
TEST(Editor, AnAnnouncementTheTickHasNotMadeYetIsMadeOverTheEditor) {
  struct Case {
    const char* what;
    int limit, steps;
    const char* caption;
    std::int32_t levelIndex;  // the level then in play
  } cases[] = {
      {"the crate pushed onto its goal", 40, 3, "恭喜过关", 1},
      {"the step past the limit", 1, 2, "继续努力", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bench b;
    b.StartLevel(kLevel, c.limit);
    for (int i = 1; i < c.steps; ++i) b.Keys({VK_RIGHT});
    b.Key(VK_RIGHT);  // the last step, and no tick before entering
    b.Command(ID_EDIT_LEVEL);
    b.ws.QueueAnswer(PressCancel());  // Esc: no solution saved, and the limit's window closes
    b.Tick();
    ASSERT_EQ(b.ws.modals.size(), 1u);
    EXPECT_EQ(b.ws.modals[0].caption, c.caption);
    EXPECT_FALSE(b.view().m_bEditMode);
    EXPECT_EQ(g_levelIndex, c.levelIndex);
    EXPECT_EQ(b.Board(), BoardPicture(g_levelMap)) << "the level starts afresh";
    EXPECT_EQ(b.view().m_steps, 0);
  }
}

// A solve announced behind the level save's limit dialog goes on to the set's next level while the
// save holds the set open: that level is refused as in use, and the save appends the canvas.
TEST(Editor, ASolveAnnouncedBehindTheLevelSaveKeepsTheSaveWhole) {
  TempFolder folder;
  const std::filesystem::path set = folder / "set.vek";
  WriteBytes(set, LevelRecordBytes(40, GridFromRows(kLevel)));
  Bench b;
  b.ws.QueueAnswer(ChooseFile(set));
  b.Command(ID_FILE_OPEN);
  b.Keys({VK_RIGHT, VK_RIGHT});
  b.Key(VK_RIGHT);  // the solve, and no tick before the editor
  b.Command(ID_EDIT_LEVEL);
  b.ws.QueueAnswer(ChooseFile(set));
  b.ws.QueueAnswer(TypeAndOk(IDC_MAX_STEPS, "30", [&] { b.Advance(GAME_TICK_MS); }));
  b.ws.QueueAnswer(PressCancel());
  b.ws.QueueAnswer(PressOk());
  ASSERT_TRUE(b.Command(ID_SAVE_LEVEL));
  ASSERT_EQ(b.ws.modals.size(), 5u);
  EXPECT_EQ(b.ws.modals[3].caption, "恭喜过关");
  EXPECT_EQ(b.ws.modals[4].text, set.string() + " 正被使用，无法访问。");
  EXPECT_EQ(ReadBytes(set), Joined({LevelRecordBytes(40, GridFromRows(kLevel)), LevelRecordBytes(30, GridFromRows(kLevel))}));
  EXPECT_TRUE(b.view().m_bEditMode) << "no level started";
  EXPECT_EQ(g_stepLimit, 30);
}

TEST(Editor, TheCursorPaintsEveryCellItEntersAndStopsAtTheEdges) {
  Bench b;
  b.Command(ID_EDIT_LEVEL);
  b.Keys({VK_SPACE});  // wall, painted under the cursor at (0, 0)
  b.Keys({VK_LEFT, VK_UP});  // at the edge: nothing
  b.Keys({VK_SPACE, VK_RIGHT, VK_RIGHT});  // floor, then two floor cells to the right
  b.Keys({VK_SPACE, VK_DOWN});  // goal at (2, 0) and (2, 1)
  EXPECT_EQ(b.Board(), Picture({"2230", "0030"}));
  EXPECT_EQ(BoardPicture(g_levelMap), b.Board()) << "the canvas and the board shown get the same cells";
  for (int i = 0; i < 13; ++i) b.Key(VK_RIGHT);  // keys act at once, without waiting for a tick
  for (int i = 0; i < 12; ++i) b.Key(VK_DOWN);
  EXPECT_EQ(b.view().m_manX, 13);
  EXPECT_EQ(b.view().m_manY, 11);
  const std::string atCorner = b.Board();
  b.Keys({VK_RIGHT, VK_DOWN, VK_HOME, 'A'});
  EXPECT_EQ(b.Board(), atCorner);
  EXPECT_EQ(b.view().m_manX, 13);
  EXPECT_EQ(b.view().m_manY, 11);
  EXPECT_EQ(b.view().m_board[CellIndex(13, 11)], TILE_GOAL);
  EXPECT_EQ(b.view().m_board[CellIndex(13, 1)], TILE_GOAL);
  EXPECT_EQ(b.view().m_board[CellIndex(12, 2)], TILE_OUTSIDE) << "cells the cursor never entered stay";
}

TEST(Editor, TheTwoSelectionKeysStepThroughTheTilesAndWrap) {
  struct Case {
    TileCode cornerTile;  // cell (0, 0) when the editor starts
    UINT key;
    TileCode painted;
  } cases[] = {
      {TILE_MAN_UP, VK_SPACE, TILE_OUTSIDE},
      {TILE_OUTSIDE, VK_BACK, TILE_MAN_UP},
      {TILE_WALL, VK_SPACE, TILE_FLOOR},
      {TILE_CRATE_ON_GOAL, VK_BACK, TILE_CRATE},
      {TILE_MAN_RIGHT + 1, VK_SPACE, TILE_OUTSIDE},  // a man's frame above 6
      {TILE_MAN_RIGHT + 1, VK_BACK, TILE_MAN_RIGHT},
  };
  for (const Case& c : cases) {
    Bench b;
    b.StartLevel({"1111", "1621", "1111"}, 40);
    b.view().m_board[0] = c.cornerTile;
    b.Command(ID_EDIT_LEVEL);
    b.Key(c.key);
    EXPECT_EQ(b.view().m_board[0], c.painted) << c.cornerTile << " then key " << c.key;
    EXPECT_EQ(g_levelMap[0], c.painted);
  }
}

TEST(Editor, TheCursorMarkerSitsInTheMiddleOfItsCellOnly) {
  Bench b;
  b.StartLevel(kLevel, 40);
  b.Command(ID_EDIT_LEVEL);
  b.Keys({VK_SPACE, VK_RIGHT});  // floor at (0, 0) and (1, 0); the cursor on (1, 0)
  const CPixels& window = b.view().WindowImage();
  const CPixels& surface = *b.view().m_memBitmap.Pixels();
  int differing = 0;
  for (int y = 0; y < BOARD_HEIGHT_PIXELS; ++y)
    for (int x = 0; x < BOARD_WIDTH_PIXELS; ++x)
      if (window.At(x, y) != surface.At(x, y)) {
        ++differing;
        EXPECT_TRUE(x >= 40 && x < 50 && y >= 10 && y < 20) << x << "," << y;
      }
  EXPECT_GT(differing, 0) << "the marker is drawn";
  b.Command(ID_FILE_NEW);
  b.Idle();
  EXPECT_TRUE(b.view().WindowImage() == *b.view().m_memBitmap.Pixels()) << "no marker after the editor";
}

// Undo in the editor takes the cursor to where the last move started; its square leaves the old cell.
TEST(Editor, AnUndoMovesTheCursorMarkerWithIt) {
  Bench b;
  b.StartLevel(kLevel, 40);
  b.Keys({VK_RIGHT, VK_RIGHT});  // the man from (2, 1) to (3, 1)
  b.Command(ID_EDIT_LEVEL);
  b.Keys({VK_RIGHT, VK_RIGHT, VK_RIGHT});  // the cursor paints the corner's wall along the top row
  ASSERT_TRUE(b.Command(ID_UNDO));
  EXPECT_EQ(b.view().m_manX, 2);
  EXPECT_EQ(b.view().m_manY, 1);
  b.Tick();
  b.Idle();
  const CPixels& window = b.view().WindowImage();
  const CPixels& surface = *b.view().m_memBitmap.Pixels();
  for (int y = 0; y < BOARD_HEIGHT_PIXELS; ++y)
    for (int x = 0; x < BOARD_WIDTH_PIXELS; ++x)
      if (window.At(x, y) != surface.At(x, y)) ASSERT_TRUE(x >= 70 && x < 80 && y >= 40 && y < 50) << "a square at " << x << "," << y;
  EXPECT_NE(window.At(75, 45), surface.At(75, 45)) << "the marker on the man's cell";
}

TEST(Editor, NewTriesOutThePaintedLevel) {
  Bench b;
  b.StartLevel(kLevel, 40);
  b.Command(ID_EDIT_LEVEL);
  // Paint a second man at (3, 1): cursor to (3, 1), then tile 6 from the wall's code 1 by BACKSPACE.
  b.Keys({VK_BACK, VK_BACK});  // (0, 0) painted 0, then 6: a man in the corner
  b.Keys({VK_SPACE, VK_SPACE});  // wall again
  b.Keys({VK_DOWN, VK_RIGHT, VK_RIGHT, VK_RIGHT});  // walls all the way: (0,1), (1,1), (2,1), (3,1)
  b.Keys({VK_BACK, VK_BACK, VK_BACK, VK_BACK, VK_BACK});  // 1 -> 0 -> 6 -> 5 -> 4 -> 3: a goal at (3, 1)
  b.Keys({VK_SPACE, VK_SPACE, VK_SPACE});  // 6: the man at (3, 1)
  EXPECT_EQ(BoardPicture(g_levelMap), Picture({"1111111", "1116431", "1111111"}));
  b.Keys({VK_UP, VK_LEFT, VK_LEFT, VK_LEFT});  // men at (0, 0) .. (3, 0) too
  b.Command(ID_FILE_NEW);
  EXPECT_FALSE(b.view().m_bEditMode);
  EXPECT_EQ(b.Pane(1), "共40步");
  EXPECT_EQ(b.view().m_manX, 3) << "the last man in index order: column 3, row 1 after row 0";
  EXPECT_EQ(b.view().m_manY, 1);
  b.Keys({VK_UP});
  EXPECT_EQ(b.view().m_manY, 1) << "the other men are obstacles";
}

TEST(Editor, ALevelWithoutAManStartsFromTheCursorsLastCell) {
  Bench b;
  b.Command(ID_EDIT_LEVEL);
  b.Keys({VK_SPACE});                     // (0, 0) wall
  b.Keys({VK_SPACE, VK_DOWN, VK_RIGHT});  // floor at (0, 0), (0, 1), (1, 1)
  b.Keys({VK_SPACE, VK_RIGHT});           // goal at (1, 1) and (2, 1)
  b.Command(ID_FILE_NEW);
  EXPECT_EQ(b.view().m_manX, 2);
  EXPECT_EQ(b.view().m_manY, 1);
  b.Tick(5);
  EXPECT_EQ(b.view().m_board[CellIndex(2, 1)], TILE_MAN_UP) << "the tick shows the man where he stands";
  EXPECT_EQ(b.Title(), "青梧方格-[第1关]") << "the editor keeps the level index";
}

TEST(Editor, AClickMovesTheCursorThereAndPaintsTheChosenTile) {
  Bench b;
  b.Command(ID_EDIT_LEVEL);
  b.Keys({VK_SPACE});  // wall at (0, 0)
  b.Click(3, 2);
  EXPECT_EQ(b.view().m_manX, 3);
  EXPECT_EQ(b.view().m_manY, 2);
  EXPECT_EQ(b.view().m_prevCursorX, 0) << "the cell it left is redrawn without the marker";
  b.Keys({VK_SPACE});  // floor, at the clicked cell
  b.Click(5, 2);
  b.Click(5, 2);  // a second click on the cursor paints it again, nothing more
  b.Keys({VK_RIGHT});
  EXPECT_EQ(b.Board(), Picture({"1", "", "0002022"}));
  EXPECT_EQ(BoardPicture(g_levelMap), b.Board());
  // The marker is drawn in the clicked cell, and only there.
  b.Click(8, 5);
  const CPixels& window = b.view().WindowImage();
  const CPixels& surface = *b.view().m_memBitmap.Pixels();
  int differing = 0;
  for (int y = 0; y < BOARD_HEIGHT_PIXELS; ++y)
    for (int x = 0; x < BOARD_WIDTH_PIXELS; ++x) {
      if (window.At(x, y) == surface.At(x, y)) continue;
      ++differing;
      EXPECT_TRUE(x >= 250 && x < 260 && y >= 160 && y < 170) << x << "," << y;
    }
  EXPECT_GT(differing, 0);
}

TEST(Editor, ADragPaintsEveryCellThePointerEntersWithoutGaps) {
  Bench b;
  b.Command(ID_EDIT_LEVEL);
  b.Keys({VK_SPACE});  // wall
  b.Drag({{1, 1}, {2, 1}, {3, 1}, {3, 2}});
  b.Drag({{6, 1}, {10, 3}});  // a fast pointer: the cells between are painted too
  EXPECT_EQ(b.Board(), Picture({"1", "01110011", "0001000111", "00000000011"}));
  EXPECT_EQ(b.view().m_manX, 10);
  EXPECT_EQ(b.view().m_manY, 3);
  const std::string painted = b.Board();
  b.ws.MouseMove({13 * CELL_PIXELS + 5, 11 * CELL_PIXELS + 5});  // no button held
  b.ws.MouseMove({-5, 40});  // off the board
  b.Idle();
  EXPECT_EQ(b.Board(), painted);
  EXPECT_EQ(b.view().m_manX, 10);

  // Space in the middle of a drag chooses the next tile, and the drag goes on with it.
  using Button = CHeadlessWindowSystem::MouseButton;
  b.ws.MouseDown(Button::Left, {1 * CELL_PIXELS + 15, 6 * CELL_PIXELS + 15});
  b.Key(VK_SPACE);
  b.ws.MouseMove({3 * CELL_PIXELS + 15, 6 * CELL_PIXELS + 15});
  b.ws.MouseUp(Button::Left, {3 * CELL_PIXELS + 15, 6 * CELL_PIXELS + 15});
  b.Idle();
  EXPECT_EQ(b.Board().substr(6 * 15, 15), "02220000000000\n");
}

}  // namespace
