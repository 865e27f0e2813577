// The mouse on the game's real window, offscreen: level 1 solved by clicks alone, and the editor
// painted by a click and a drag.
#include <gtest/gtest.h>

#include <QTest>

#include "board/catalogue.h"
#include "tests/e2e/running_game.h"

namespace {

QPoint MiddleOf(int x, int y) { return {x * CELL_PIXELS + CELL_PIXELS / 2, y * CELL_PIXELS + CELL_PIXELS / 2}; }

// Runs the loop until the walk under way has ended.
bool WaitForWalk(CVekView* view) {
  for (int waited = 0; waited < 10000; waited += 50) {
    RunLoop(50);
    if (view->m_walk.empty()) return true;
  }
  return false;
}

TEST(Mouse, LevelOneSolvedByClicksAlone) {
  RunningGame g;
  CVekView* view = g.View();
  QTest::keyClick(g.ViewWidget(), Qt::Key_N, Qt::ControlModifier);
  RunLoop(30);
  ASSERT_TRUE(view->m_bPlaying);

  QString announced;
  ModalScript script;
  script.Then(ModalScript::Kind::Message, [&](QWidget* w) {
    announced = w->windowTitle();
    QTest::keyClick(w, Qt::Key_Escape);  // no solution saved
  });
  script.Start(30000);

  // A wrong pick first, dropped by a right click; then each crate and its goal.
  QTest::mouseClick(g.ViewWidget(), Qt::LeftButton, {}, MiddleOf(4, 7));
  RunLoop(30);
  EXPECT_EQ(view->m_pickedCell, CellIndex(4, 7));
  QTest::mouseClick(g.ViewWidget(), Qt::RightButton, {}, MiddleOf(9, 9));
  RunLoop(30);
  EXPECT_EQ(view->m_pickedCell, CVekView::NO_PICK);
  const int moves[][4] = {{5, 5, 8, 3}, {4, 7, 7, 3}, {7, 6, 6, 3}};
  for (const auto& m : moves) {
    QTest::mouseClick(g.ViewWidget(), Qt::LeftButton, {}, MiddleOf(m[0], m[1]));
    RunLoop(30);
    EXPECT_EQ(view->m_pickedCell, CellIndex(m[0], m[1]));
    QTest::mouseClick(g.ViewWidget(), Qt::LeftButton, {}, MiddleOf(m[2], m[3]));
    ASSERT_TRUE(WaitForWalk(view)) << "crate " << m[0] << "," << m[1];
  }
  for (int waited = 0; waited < 3000 && !script.Done(); waited += 50) RunLoop(50);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(announced, QString::fromUtf8("恭喜过关"));
  RunLoop(100);
  EXPECT_EQ(g.Window()->windowTitle(), QString::fromUtf8("青梧方格-[第2关]"));
}

TEST(Mouse, TheEditorPaintsWhereThePointerClicksAndDrags) {
  RunningGame g;
  CVekView* view = g.View();
  QTest::keyClick(g.ViewWidget(), Qt::Key_E, Qt::AltModifier);
  RunLoop(30);
  ASSERT_TRUE(view->m_bEditMode);
  QTest::keyClick(g.ViewWidget(), Qt::Key_Space);  // a wall: the canvas starts outside throughout
  QTest::mouseClick(g.ViewWidget(), Qt::LeftButton, {}, MiddleOf(6, 6));
  QTest::mousePress(g.ViewWidget(), Qt::LeftButton, {}, MiddleOf(2, 2));
  QTest::mouseMove(g.ViewWidget(), MiddleOf(3, 2));
  QTest::mouseMove(g.ViewWidget(), MiddleOf(4, 2));
  QTest::mouseRelease(g.ViewWidget(), Qt::LeftButton, {}, MiddleOf(4, 2));
  QTest::mouseMove(g.ViewWidget(), MiddleOf(4, 5));  // no button held: nothing painted
  RunLoop(30);
  for (const auto& [x, y] : {std::pair{6, 6}, std::pair{2, 2}, std::pair{3, 2}, std::pair{4, 2}})
    EXPECT_EQ(g_levelMap[CellIndex(x, y)], TILE_WALL) << x << "," << y;
  EXPECT_EQ(g_levelMap[CellIndex(4, 3)], TILE_OUTSIDE);
  EXPECT_EQ(view->m_manX, 4);
  EXPECT_EQ(view->m_manY, 2);
}

}  // namespace
