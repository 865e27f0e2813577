// The board's pixels: the off-screen surface, what the window paints, and what each redraw invalidates.
#include <functional>

#include "platform/pictures/picture_loader.h"
#include "tests/files/temp_folder.h"
#include "tests/support/bench.h"

namespace {

CPixels Cell(const CPixels& image, int x, int y) {
  CPixels cell(CELL_PIXELS, CELL_PIXELS);
  for (int py = 0; py < CELL_PIXELS; ++py)
    for (int px = 0; px < CELL_PIXELS; ++px) cell.At(px, py) = image.At(x * CELL_PIXELS + px, y * CELL_PIXELS + py);
  return cell;
}

CPixels Picture(TileCode tile) {
  CPixels p = AfxGetWindowSystem().LoadPicture(g_tileBitmapIds[static_cast<std::size_t>(tile)]);
  EXPECT_EQ(p.width, CELL_PIXELS);
  return p;
}

const CPixels& Surface(Bench& b) { return *b.view().m_memBitmap.Pixels(); }

// Every cell of the surface shows the picture of the tile the board holds there.
void ExpectSurfaceShowsBoard(Bench& b) {
  for (int x = 0; x < BOARD_COLUMNS; ++x)
    for (int y = 0; y < BOARD_ROWS; ++y)
      ASSERT_TRUE(Cell(Surface(b), x, y) == Picture(b.view().m_board[CellIndex(x, y)])) << "cell " << x << "," << y;
}

// Every cell of the painted window shows the picture of the tile the board holds there.
void ExpectWindowShowsBoard(Bench& b) { EXPECT_EQ(b.WindowCellsOutOfStep(), "") << "cells out of step with\n" << b.Board(); }

TEST(Drawing, TheSurfaceAndThePaintedWindowShowTheBoard) {
  Bench b;
  ExpectSurfaceShowsBoard(b);
  b.Command(ID_FILE_NEW);
  ExpectSurfaceShowsBoard(b);
  EXPECT_TRUE(b.view().WindowImage() == Surface(b)) << "the paint copies the surface unchanged";
  EXPECT_FALSE(b.ws.invalidations.back().erase);
}

TEST(Drawing, AMoveIsDrawnByTheNextTickInItsCellsOnly) {
  Bench b;
  b.StartLevel({"1111111", "1642321", "1111111"}, 50);
  b.Key(VK_RIGHT);
  const CPixels before = Surface(b);
  EXPECT_TRUE(Cell(before, 2, 1) == Picture(TILE_CRATE)) << "the move itself draws nothing";
  b.ws.invalidations.clear();
  b.Tick();
  ExpectSurfaceShowsBoard(b);
  ASSERT_EQ(b.ws.invalidations.size(), 1u);
  EXPECT_EQ(b.ws.invalidations[0].rect, (CRect{30, 30, 120, 60}));
  EXPECT_FALSE(b.ws.invalidations[0].erase);
  EXPECT_TRUE(b.view().WindowImage() == Surface(b));
}

TEST(Drawing, AnUndoIsDrawnByTheNextTick) {
  Bench b;
  b.StartLevel({"1111111", "1642321", "1111111"}, 50);
  b.Keys({VK_RIGHT});
  b.Command(ID_UNDO);
  b.Tick();
  ExpectSurfaceShowsBoard(b);
  EXPECT_TRUE(Cell(b.view().WindowImage(), 2, 1) == Picture(TILE_CRATE));
}

TEST(Drawing, AllThreeEntriesEmptyInvalidatesTheFirstEntrysCellAndOpensTheGate) {
  Bench b;
  b.Command(ID_FILE_NEW);
  b.view().m_lastMove = MoveRecord{{0, 4, 0}, {0, 7, 0}, {0, 0, 0}};
  b.view().m_bInputReady = false;
  const CPixels before = Surface(b);
  b.ws.invalidations.clear();
  b.Tick();
  EXPECT_TRUE(Surface(b) == before);
  ASSERT_EQ(b.ws.invalidations.size(), 1u);
  EXPECT_EQ(b.ws.invalidations[0].rect, (CRect{0, 120, 30, 150}));
  EXPECT_TRUE(b.view().m_bInputReady);
}

TEST(Drawing, RedrawAroundManSkipsWallsAndTheGridsEdge) {
  Bench b;
  b.StartLevel({"6222", "2222"}, 50);
  b.view().m_manX = 0;
  b.view().m_manY = 0;
  // Scribble on the surface, then let the redraw restore the man's block.
  CPixels& surface = *b.view().m_memBitmap.WritablePixels();
  std::fill(surface.data.begin(), surface.data.end(), 0xFF123456u);
  b.view().RedrawAroundMan();
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) {
      const bool redrawn = x <= 1 && y <= 1;
      EXPECT_EQ(Cell(surface, x, y) == Picture(b.view().m_board[CellIndex(x, y)]), redrawn) << x << "," << y;
    }
}

TEST(Drawing, NothingIsPaintedBeforeTheFirstFullRedraw) {
  Bench b;
  b.view().m_bSurfaceReady = 0;
  const CPixels before = b.view().WindowImage();
  b.view().Paint({0, 0, 420, 360});
  EXPECT_TRUE(b.view().WindowImage() == before);
}

TEST(Drawing, TheEditorsCursorSquareIsOnTheWindowOnly) {
  Bench b;
  b.Command(ID_FILE_NEW);
  b.view().m_bEditMode = true;
  b.view().m_manX = 2;
  b.view().m_manY = 1;
  b.view().Paint({0, 0, 420, 360});
  const CPixels& window = b.view().WindowImage();
  EXPECT_EQ(window.At(70, 40), 0xFF000000u) << "outline";
  EXPECT_EQ(window.At(79, 49), 0xFF000000u) << "outline, right and bottom exclusive";
  EXPECT_EQ(window.At(75, 45), 0xFFFFFFFFu) << "white inside";
  EXPECT_NE(window.At(80, 50), 0xFF000000u);
  EXPECT_TRUE(Cell(Surface(b), 2, 1) == Picture(b.view().m_board[CellIndex(2, 1)])) << "the surface has no cursor";
}

// Undo and replay steps leave their cells to the next tick; whatever key or command comes before it,
// the window shows the board after that tick.
struct StepThenInput {
  const char* name;
  bool replay;  // stepping through the solution of the room, else playing it
  std::function<void(Bench&)> step, input;
};

TEST(Drawing, AfterEveryTickTheWindowShowsTheBoard) {
  // A walk, then two pushes: the crate goes from (3, 1) onto the goal at (5, 1).
  const std::initializer_list<const char*> room = {"1111111", "1624231", "1111111"};
  const auto undo = [](Bench& b) { b.Command(ID_UNDO); };
  const auto key = [](UINT k) { return [k](Bench& b) { b.Key(k); }; };
  const auto command = [](UINT id) { return [id](Bench& b) { b.Command(id); }; };
  const StepThenInput cases[] = {
      {"undo, then a walk back", false, undo, key(VK_LEFT)},
      {"undo, then the same push again", false, undo, key(VK_RIGHT)},
      {"undo, then a key that only turns the man", false, undo, key(VK_UP)},
      {"undo, then new game", false, undo, command(ID_FILE_NEW)},
      {"undo, then the sound switch", false, undo, command(ID_SOUND)},
      {"a step back by key, then by button", true, key(VK_UP), command(ID_REPLAY_PREV)},
      {"a step back by button, then by key", true, command(ID_REPLAY_PREV), key(VK_UP)},
      {"a step back, then a step forward", true, key(VK_UP), command(ID_REPLAY_NEXT)},
      {"a step back, then to the start", true, key(VK_UP), command(ID_REPLAY_START)},
      {"a step back, then to the end", true, key(VK_UP), command(ID_REPLAY_END)},
  };
  for (const StepThenInput& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    Bench b;
    b.StartLevel(room, 50);
    b.Keys({VK_RIGHT, VK_RIGHT});
    if (c.replay) {
      b.ws.QueueAnswer(PressOk());
      b.ws.QueueAnswer(ChooseFile(folder / "solution.vek"));
      b.Keys({VK_RIGHT});
      b.ws.QueueAnswer(ChooseFile(folder / "solution.vek"));
      ASSERT_TRUE(b.Command(ID_FILE_OPEN));
      b.Tick();
    }
    c.step(b);
    c.input(b);
    b.Tick();
    ExpectWindowShowsBoard(b);
    b.Tick(5);  // and so on at the next frame of the man
    ExpectWindowShowsBoard(b);
  }
}

}  // namespace
