// The window shows the board the game has, on the Qt window system, whatever keys come between two
// ticks: an undo and an arrow key at once, as a quick player or a key macro gives them.
#include <gtest/gtest.h>

#include <QTest>

#include "play/vek_view.h"
#include "tests/e2e/running_game.h"
#include "tests/e2e/test_program.h"

namespace {

// The cells whose painted pixels are not the picture of the tile the board holds.
std::string CellsOutOfStep(RunningGame& g) {
  const QImage shot = g.ViewWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  std::string out;
  for (int x = 0; x < BOARD_COLUMNS; ++x)
    for (int y = 0; y < BOARD_ROWS; ++y) {
      const TileCode tile = g.View()->m_board[CellIndex(x, y)];
      const CPixels picture = AfxGetWindowSystem().LoadPicture(g_tileBitmapIds[static_cast<std::size_t>(tile)]);
      bool same = picture.width == CELL_PIXELS;
      for (int py = 0; same && py < CELL_PIXELS; ++py)
        for (int px = 0; same && px < CELL_PIXELS; ++px)
          same = (shot.pixel(x * CELL_PIXELS + px, y * CELL_PIXELS + py) & 0xFFFFFFu) == (picture.At(px, py) & 0xFFFFFFu);
      if (!same) out += std::to_string(x) + "," + std::to_string(y) + " ";
    }
  return out;
}

TEST(BoardInStep, AnUndoAndAKeyAtOnceLeaveNoCellUndrawn) {
  RunningGame g;
  QWidget* view = g.ViewWidget();
  QTest::keyClick(view, Qt::Key_N, Qt::ControlModifier);
  RunLoop(120);
  for (int i = 0; i < 2; ++i) {  // a walk, then a push
    QTest::keyClick(view, Qt::Key_Down);
    RunLoop(120);
  }
  ASSERT_EQ(g.View()->m_steps, 2);
  QTest::keyClick(view, Qt::Key_B, Qt::AltModifier);
  QTest::keyClick(view, Qt::Key_Left);
  RunLoop(120);
  EXPECT_EQ(g.View()->m_steps, 2) << "the undo, then a walk";
  EXPECT_EQ(CellsOutOfStep(g), "");
}

}  // namespace
