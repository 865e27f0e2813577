// The mouse on the game's real window, offscreen: level 1 solved by clicks alone, and the editor
// painted by a click and a drag.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QWheelEvent>
#include <functional>

#include "board/catalogue.h"
#include "play/paths.h"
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

// The cell the man walks to by the longest way.
BoardCell FarthestWalk(const CVekView* view) {
  BoardCell far{};
  std::size_t longest = 0;
  for (int x = 0; x < BOARD_COLUMNS; ++x)
    for (int y = 0; y < BOARD_ROWS; ++y)
      if (const auto path = FindWalk(view->m_board, {view->m_manX, view->m_manY}, {x, y}); path && path->size() > longest) {
        longest = path->size();
        far = {x, y};
      }
  return far;
}

// Any key or click stops a walk, also those that reach no key or button message of the view: keys
// Qt gives no code of ours, and clicks or wheel turns elsewhere in the window. The pick is kept.
TEST(Mouse, KeysWithoutACodeAndClicksOutsideTheBoardStopAWalk) {
  RunningGame g;
  CVekView* view = g.View();
  QWidget* board = g.ViewWidget();
  QMainWindow* window = g.Window();
  QToolBar* bar = g.Bar(g.Frame()->m_gameToolBar);
  auto key = [&](Qt::Key k) { return [&, k] { QTest::keyClick(board, k); }; };
  auto click = [](QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    return [=] { QTest::mouseClick(w, button, {}, at); };
  };
  const struct {
    const char* what;
    std::function<void()> input;
  } inputs[] = {
      {"Shift", key(Qt::Key_Shift)},
      {"Ctrl", key(Qt::Key_Control)},
      {"Alt", key(Qt::Key_Alt)},
      {"Caps Lock", key(Qt::Key_CapsLock)},
      {"Menu", key(Qt::Key_Menu)},
      {"comma", key(Qt::Key_Comma)},
      {"Print", key(Qt::Key_Print)},
      {"the menu bar beyond its titles", click(window->menuBar(), {window->menuBar()->width() - 4, 8})},
      {"the toolbar beyond its buttons", click(bar, {bar->width() - 4, bar->height() / 2})},
      {"the status bar", click(window->statusBar(), {10, window->statusBar()->height() / 2})},
      {"the middle button on the board", click(board, MiddleOf(9, 9), Qt::MiddleButton)},
      {"the wheel on the board",
       [&] {
         QWheelEvent wheel(QPointF(MiddleOf(9, 9)), QPointF(board->mapToGlobal(MiddleOf(9, 9))), {}, {0, -120},
                           Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
         QApplication::sendEvent(board, &wheel);
       }},
  };
  for (const auto& in : inputs) {
    SCOPED_TRACE(in.what);
    QTest::keyClick(board, Qt::Key_N, Qt::ControlModifier);
    RunLoop(30);
    ASSERT_TRUE(view->m_bPlaying);
    const BoardCell far = FarthestWalk(view);
    QTest::mouseClick(board, Qt::LeftButton, {}, MiddleOf(far.x, far.y));
    RunLoop(120);
    ASSERT_FALSE(view->m_walk.empty());
    in.input();
    EXPECT_TRUE(view->m_walk.empty()) << "the walk goes on";
    const std::int32_t steps = view->m_steps;
    RunLoop(200);
    EXPECT_EQ(view->m_steps, steps);
    EXPECT_FALSE((BoardCell{view->m_manX, view->m_manY} == far));
  }

  // Such input keeps the pick; a double click on a crate picks it.
  QTest::keyClick(board, Qt::Key_N, Qt::ControlModifier);
  RunLoop(30);
  // As the X server's double click reaches a widget: a press and a release, then the double click
  // in place of the second press.
  const QPoint crate = MiddleOf(5, 5);
  QTest::mouseClick(board, Qt::LeftButton, {}, crate);
  QMouseEvent second(QEvent::MouseButtonDblClick, crate, board->mapToGlobal(crate), Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(board, &second);
  QTest::mouseRelease(board, Qt::LeftButton, {}, crate);
  EXPECT_EQ(view->m_pickedCell, CellIndex(5, 5));
  QTest::keyClick(board, Qt::Key_Shift);
  EXPECT_EQ(view->m_pickedCell, CellIndex(5, 5));
  QTest::mouseClick(board, Qt::LeftButton, {}, MiddleOf(5, 5));
  EXPECT_EQ(view->m_pickedCell, CVekView::NO_PICK) << "a single click on the picked crate drops it";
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
