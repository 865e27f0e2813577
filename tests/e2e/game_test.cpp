// The game itself on the Qt window system, offscreen: its window, menus, toolbars, keys, board and clock.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include "platform/qt/qt_window_system.h"
#include "play/vek_view.h"
#include "shell/main_frame.h"
#include "shell/vek_app.h"
#include "tests/e2e/running_game.h"
#include "tests/e2e/test_program.h"

namespace {

// Drives a running game through key clicks on the view's widget or direct calls on its frame, then
// reads the outcome from Qt widgets and the view's own fields. Tests that change something while
// the game runs let the event loop turn before they check what depends on it. A modal dialog is
// answered by a script that is started before the key that opens the dialog.
QString Utf8(const char* s) { return QString::fromUtf8(s); }

// A separator becomes "-", so its place in a menu or toolbar is compared along with the texts
// around it.
QStringList Texts(const QList<QAction*>& actions, bool tooltips = false) {
  QStringList out;
  for (QAction* a : actions) out << (a->isSeparator() ? QString("-") : tooltips ? a->toolTip() : a->text());
  return out;
}

using Game = RunningGame;

TEST(Game, FixedWindowShowsTheWholeBoardWithEitherToolbar) {
  Game g;
  QMainWindow* w = g.Window();
  EXPECT_EQ(w->minimumSize(), w->maximumSize());
  EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
  const QSize size = w->size();
  // The game bars come round twice, so the way back from the replay bars is checked too.
  for (bool replay : {false, true, false}) {
    SCOPED_TRACE(replay ? "replay bars" : "game bars");
    if (replay) g.Frame()->ShowReplayBars();
    else g.Frame()->ShowGameBars();
    RunLoop(20);
    QToolBar* shown = g.Bar(replay ? g.Frame()->m_replayToolBar : g.Frame()->m_gameToolBar);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(w->size(), size);
    QWidget* view = g.ViewWidget();
    // The view's rectangle in window coordinates, comparable with the bars' geometry.
    // QRect::bottom() is the last row inside: a toolbar at top 20 and 30 high has bottom 49, so
    // the view may start at 50.
    const QRect area(view->mapTo(w, QPoint(0, 0)), view->size());
    EXPECT_EQ(area.size(), QSize(420, 360));
    EXPECT_GE(area.top(), shown->geometry().bottom() + 1);
    EXPECT_LE(area.bottom(), w->statusBar()->geometry().top() - 1);
    EXPECT_TRUE(w->rect().contains(area));
    // The visible region shrinks wherever something clips or covers the view, so equality means
    // that no part of the board is hidden.
    EXPECT_EQ(view->visibleRegion(), QRegion(view->rect()));
  }
}

TEST(Game, BothMenusInOrderWithMnemonicsAndSeparators) {
  Game g;
  QMenuBar* bar = g.Window()->menuBar();
  // The titles come first, then one list for each title in bar order. The bar is read anew on each
  // call, so the same lambda serves after the bars are switched.
  auto menus = [&] {
    std::vector<QStringList> out;
    out.push_back(Texts(bar->actions()));
    for (QAction* title : bar->actions()) out.push_back(Texts(title->menu()->actions()));
    return out;
  };
  // Before the tab stands the label with its & mnemonic, after it the shortcut. The match is
  // exact: even the blank after "Alt+G" counts.
  const std::vector<QStringList> game = {
      {Utf8("游戏(&G)"), Utf8("功能(&F)"), Utf8("编辑(&E)"), Utf8("帮助(&H)")},
      {Utf8("新局(&N)\tCtrl+N"), Utf8("打开(&O)\tCtrl+O"), Utf8("保存(&S)\tCtrl+S"), "-", Utf8("声效(&A)"), "-", Utf8("退出(&X)")},
      // The solver's help follows the items of old, after a separator.
      {Utf8("悔一步(&B)\tAlt+B"), "-", Utf8("下一关(&N)\tAlt+N"), Utf8("选择关(&G)\tAlt+G "), "-", Utf8("提示(&I)\tAlt+I"),
       Utf8("死推警告(&K)"), Utf8("观看解法(&V)")},
      {Utf8("编辑关(&E)\tAlt+E"), Utf8("保存关(&S)\tAlt+W"), Utf8("检查关(&C)\tAlt+C")},
      {Utf8("关于 Vek(&A)...")},
  };
  const std::vector<QStringList> replay = {
      {Utf8("游戏(&G)"), Utf8("演示(&D)"), Utf8("帮助(&H)")},
      {Utf8("声效(&A)"), "-", Utf8("退出(&X)")},
      {Utf8("过关演示(&D)"), "-", Utf8("回到开始(&T)"), Utf8("上一步(&D)"), Utf8("下一步(&U)"), Utf8("回到结束(&B)"), "-",
       Utf8("停止演示(&S)")},
      {Utf8("关于 Vek(&A)...")},
  };
  EXPECT_EQ(menus(), game);
  g.Frame()->ShowReplayBars();
  EXPECT_EQ(menus(), replay);
  g.Frame()->ShowGameBars();
  EXPECT_EQ(menus(), game);
}

TEST(Game, ToolbarButtonsInOrderWithTooltips) {
  Game g;
  EXPECT_EQ(Texts(g.Bar(g.Frame()->m_gameToolBar)->actions(), true),
            QStringList({Utf8("新局"), Utf8("打开"), Utf8("保存"), "-", Utf8("悔步"), Utf8("下一关"), Utf8("选关"), "-",
                         Utf8("关编辑"), Utf8("存关"), "-", Utf8("声效"), "-", Utf8("关于")}));
  EXPECT_EQ(Texts(g.Bar(g.Frame()->m_replayToolBar)->actions(), true),
            QStringList({Utf8("停止"), "-", Utf8("演示"), Utf8("初始状态"), Utf8("上一步"), Utf8("下一步"), Utf8("终止状态"), "-",
                         Utf8("声效"), "-", Utf8("关于")}));
  for (QAction* a : g.Bar(g.Frame()->m_gameToolBar)->actions()) {
    if (a->isSeparator()) continue;
    EXPECT_FALSE(a->icon().isNull()) << a->toolTip().toStdString();
  }
}

TEST(Game, AltGOpensTheLevelDialogNotTheGamePopup) {
  Game g;
  bool sawDialog = false;
  ModalScript script;
  script.Then(ModalScript::Kind::Dialog, [&](QWidget* w) {
    sawDialog = true;
    EXPECT_EQ(w->windowTitle(), Utf8("青梧方格"));
    // G is also the mnemonic of the first menu title, so Alt+G could open that popup instead of
    // the dialog.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    auto* edit = w->findChild<QLineEdit*>();
    ASSERT_TRUE(edit);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    QTest::keyClick(edit, Qt::Key_Escape);
  });
  script.Start();
  QTest::keyClick(g.ViewWidget(), Qt::Key_G, Qt::AltModifier);
  RunLoop(30);
  EXPECT_TRUE(sawDialog);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST(Game, CtrlNStartsLevelOneAndArrowKeysMoveTheMan) {
  Game g;
  CVekView* view = g.View();
  QTest::keyClick(g.ViewWidget(), Qt::Key_N, Qt::ControlModifier);
  RunLoop(30);
  EXPECT_TRUE(view->m_bPlaying);
  EXPECT_EQ(g.Window()->windowTitle(), Utf8("青梧方格-[第1关]"));
  struct Direction {
    Qt::Key key;
    int dx, dy;
  };
  const Direction directions[] = {{Qt::Key_Down, 0, 1}, {Qt::Key_Right, 1, 0}, {Qt::Key_Up, 0, -1}, {Qt::Key_Left, -1, 0}};
  int moved = 0;
  // Each key starts from where the last one left the man. A blocked key is accepted, so the test
  // needs no knowledge of the level's walls.
  for (const Direction& d : directions) {
    const int x = view->m_manX, y = view->m_manY, steps = view->m_steps;
    QTest::keyClick(g.ViewWidget(), d.key);
    RunLoop(150);
    // An unchanged step count means the way was blocked, and then the man must not have moved
    // either.
    if (view->m_steps == steps) {
      EXPECT_EQ(view->m_manX, x);
      EXPECT_EQ(view->m_manY, y);
      continue;
    }
    ++moved;
    EXPECT_EQ(view->m_steps, steps + 1);
    // Rows grow downwards: Down from (4, 7) must give (4, 8).
    EXPECT_EQ(view->m_manX, x + d.dx) << "key " << d.key;
    EXPECT_EQ(view->m_manY, y + d.dy) << "key " << d.key;
  }
  // Without this, a game that ignored the arrow keys would pass as blocked in all four directions.
  EXPECT_GT(moved, 0) << "no arrow key moved the man";
}

TEST(Game, PaintedBoardEqualsTheOffScreenSurfaceAndTheClockShowsTheTime) {
  Game g;
  QTest::keyClick(g.ViewWidget(), Qt::Key_N, Qt::ControlModifier);
  RunLoop(100);
  const CPixels* surface = g.View()->m_memBitmap.Pixels();
  ASSERT_TRUE(surface);
  // No event loop runs between fetching the surface and this grab, so no timer tick can redraw the
  // board in between.
  const QImage shot = g.ViewWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Sizes must agree first, since the loop below uses the surface's bounds to index the shot. Its
  // mask leaves out the top byte, which holds no colour.
  ASSERT_EQ(shot.width(), surface->width);
  ASSERT_EQ(shot.height(), surface->height);
  for (int y = 0; y < surface->height; ++y)
    for (int x = 0; x < surface->width; ++x)
      ASSERT_EQ(shot.pixel(x, y) & 0xFFFFFFu, surface->At(x, y) & 0xFFFFFFu) << "at " << x << "," << y;

  auto* clock = g.Window()->statusBar()->findChild<QLabel*>("vekPane3");
  ASSERT_TRUE(clock);
  // Only the form is checked: "9:05:07" matches, "9:5:07" does not.
  EXPECT_TRUE(QRegularExpression("^\\d{1,2}:\\d\\d:\\d\\d$").match(clock->text()).hasMatch()) << clock->text().toStdString();
}

}  // namespace
