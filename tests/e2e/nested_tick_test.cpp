// The game tick behind the tick's own modal windows, on the Qt window system: the man goes on
// changing frame while the limit box is open, and the box opens once.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <set>

#include "play/vek_view.h"
#include "tests/e2e/running_game.h"
#include "tests/e2e/test_program.h"

namespace {

// The pixels of one board cell as the window paints it.
QImage PaintedCell(QWidget* view, int x, int y) {
  return view->grab(QRect(x * CELL_PIXELS, y * CELL_PIXELS, CELL_PIXELS, CELL_PIXELS)).toImage();
}

TEST(NestedTicks, TheManChangesFrameBehindTheLimitBox) {
  RunningGame g;
  CVekView* view = g.View();
  QTest::keyClick(g.ViewWidget(), Qt::Key_N, Qt::ControlModifier);
  RunLoop(60);
  g_stepLimit = 0;  // the first step passes the limit
  QTest::keyClick(g.ViewWidget(), Qt::Key_Down);

  std::set<TileCode> tiles;
  std::vector<QImage> cells;
  int boxes = 0;
  ModalScript script;
  script.Then(ModalScript::Kind::Message, [&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QString::fromUtf8("继续努力"));
    ++boxes;
    // A second of the box standing open: four frame changes of the man, 250 ms apart.
    for (int i = 0; i < 10; ++i) {
      RunLoop(100);
      tiles.insert(view->m_board[CellIndex(view->m_manX, view->m_manY)]);
      cells.push_back(PaintedCell(g.ViewWidget(), view->m_manX, view->m_manY));
      if (QApplication::activeModalWidget() != box) ++boxes;  // a second box over the first
    }
    box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->accept();
  });
  script.Start();
  RunLoop(2500);
  ASSERT_TRUE(script.Done()) << "the limit box never opened";
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(tiles.size(), 2u) << "both frames of the man's facing";
  const bool painted = std::any_of(cells.begin(), cells.end(), [&](const QImage& c) { return c != cells.front(); });
  EXPECT_TRUE(painted) << "the window shows the frames change";
  EXPECT_EQ(view->m_steps, 0) << "the level restarted after the box";
}

}  // namespace
