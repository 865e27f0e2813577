// The Qt window system on a small program of our own: the frame's size and flags, menus, toolbars,
// keys, the enabling pass, status panes, dialogs and message windows, file dialogs and painting.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QElapsedTimer>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "platform/misc.h"
#include "platform/qt/qt_main.h"
#include "tests/e2e/test_program.h"

namespace {

// The expected texts are UTF-8 bytes in this source, while Qt hands back QString, so both sides of
// a comparison must go through this decode first.
QString Utf8(const char* s) { return QString::fromUtf8(s); }

// The cast from m_native is unchecked: the bar's native object must really be a QToolBar. A null
// m_native comes back as null.
QToolBar* ToolBarOf(const CToolBar& bar) { return static_cast<QToolBar*>(bar.m_native); }

// Finds a command's action by its vekCommand property among all descendants of the window, and
// returns null when none has it. The isValid() test matters because a missing property converts to
// 0, so an unrelated action would otherwise match id 0. The first match is enough, since menus and
// toolbars share one action per command.
QAction* ActionOf(QMainWindow* window, UINT id) {
  for (QAction* a : window->findChildren<QAction*>())
    if (a->property("vekCommand").isValid() && a->property("vekCommand").toUInt() == id) return a;
  return nullptr;
}

// Panes are found by object name, "vekPane0" for the first. An index without a pane gives null.
QLabel* Pane(QMainWindow* window, int i) { return window->statusBar()->findChild<QLabel*>(QString("vekPane%1").arg(i)); }

// The index must name an existing title: value() yields a null action when it is out of range, and
// menu() is called on the result unchecked.
QMenu* PopupOf(QMainWindow* window, int index) { return window->menuBar()->actions().value(index)->menu(); }

// A menu's or toolbar's actions as the test compares them: "-" for a separator, else the text.
QStringList Texts(const QList<QAction*>& actions) {
  QStringList out;
  for (QAction* a : actions) out << (a->isSeparator() ? QString("-") : a->text());
  return out;
}

// Drops alpha and brings both pictures to one pixel format. QImage's comparison treats images of
// different formats as unequal even when they look the same.
QImage Opaque(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

// ---- The frame ----

TEST(QtFrame, SizeFitsTheWholeViewBetweenTheBarsAndOnlyTheStyleMakesItResizable) {
  // Each style gets a program of its own. The checks run from the window's flags and limits,
  // through the layout under each toolbar, to its place on the screen.
  struct Case {
    const char* name;
    UINT style;
    bool resizable;
  };
  const Case cases[] = {
      {"fixed, like the game", 0, false},
      {"overlapped", WS_OVERLAPPEDWINDOW, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QtProgram p(c.style);
    QMainWindow* w = p.Window();
    const Qt::WindowFlags flags = w->windowFlags();
    EXPECT_EQ(bool(flags & Qt::WindowMaximizeButtonHint), c.resizable);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    // A fixed window is one whose minimum and maximum sizes are equal, so the same comparison must
    // be true for the fixed style and false for the overlapped one.
    EXPECT_EQ(w->minimumSize() == w->maximumSize(), !c.resizable)
        << w->minimumWidth() << "x" << w->minimumHeight() << " to " << w->maximumWidth() << "x" << w->maximumHeight();
    EXPECT_EQ(w->windowTitle(), Utf8("测试窗"));
    // The device pixel ratio is pinned to 1.0 so that the icon comes out at 32x32 pixels on a
    // scaled screen too.
    EXPECT_EQ(Opaque(w->windowIcon().pixmap(QSize(32, 32), 1.0).toImage()), Opaque(TestIcon()));

    // Taken before any toolbar is switched, so every later comparison is against the size the
    // window opened with.
    const QSize size = w->size();
    // First, second, first: the last pass goes back to the starting toolbar, so a size that
    // changes only on the way back is caught as well.
    for (bool second : {false, true, false}) {
      SCOPED_TRACE(second ? "second toolbar" : "first toolbar");
      p.frame->ShowControlBar(&p.frame->bar, !second, false);
      p.frame->ShowControlBar(&p.frame->bar2, second, false);
      QToolBar* shown = ToolBarOf(second ? p.frame->bar2 : p.frame->bar);
      // Showing and hiding a bar leaves layout work for the event loop. The geometry below is read
      // only after that has run.
      RunLoop(20);
      EXPECT_TRUE(shown->isVisible());
      EXPECT_FALSE(ToolBarOf(second ? p.frame->bar : p.frame->bar2)->isVisible());
      EXPECT_EQ(w->size(), size) << "the window jumps when the toolbars take turns";
      // The view: its full size, inside the window, below the menu bar and the toolbar, above the status bar.
      QWidget* view = p.ViewWidget();
      // The view's rectangle in the window's coordinates, the same ones the bars' geometry() uses,
      // so the edges can be compared directly.
      const QRect area(view->mapTo(w, QPoint(0, 0)), view->size());
      EXPECT_EQ(view->size(), QSize(420, 360));
      EXPECT_TRUE(w->rect().contains(area)) << "view at " << area.x() << "," << area.y();
      // QRect::bottom() is the last row inside the rectangle, not the one after it. A menu bar at
      // row 0 that is 22 high has bottom() 21, so the view may start at 22 at the earliest.
      EXPECT_GE(area.top(), w->menuBar()->geometry().bottom() + 1);
      EXPECT_GE(area.top(), shown->geometry().bottom() + 1);
      EXPECT_LE(area.bottom(), w->statusBar()->geometry().top() - 1);
      // The position checks alone would miss a sibling lying over the view. The visible region
      // equals the full rectangle only if nothing clips or covers it.
      EXPECT_EQ(view->visibleRegion(), QRegion(view->rect()));
    }

    // Centred on the screen.
    const QRect screen = w->screen()->availableGeometry();
    // The frame's geometry includes the title bar and borders. The two pixels allow for centres
    // rounded to whole pixels.
    EXPECT_NEAR(w->frameGeometry().center().x(), screen.center().x(), 2);
    EXPECT_NEAR(w->frameGeometry().center().y(), screen.center().y(), 2);
  }
}

// Runs a whole application from InitInstance to the exit code. The app object keeps the frame, so
// the frame can still be examined after its window has gone.
TEST(QtFrame, ClosingTheWindowRunsOnCloseWhichEndsTheLoop) {
  EnsureApp();
  UseTestResources();
  struct ClosingApp : CWinApp {
    std::unique_ptr<TestFrame> frame;
    bool InitInstance() override {
      frame = std::make_unique<TestFrame>();
      CCreateContext context{nullptr, [] { return std::make_unique<TestView>(); }};
      if (!frame->LoadFrame(IDR_TEST, &context)) return false;
      m_pMainWnd = frame.get();
      frame->ShowWindow();
      QWidget* window = static_cast<QWidget*>(frame->m_native);
      // The close waits for the event loop, which has to run before the timer can fire, so
      // InitInstance finishes first. Naming the window as context cancels the call if the window
      // is destroyed earlier.
      QTimer::singleShot(50, window, [window] { window->close(); });
      return true;
    }
  } app;
  // Laid out as main() receives it: a writable name, then a null pointer that the count of 1
  // leaves out. A string literal could not serve as a char*.
  char name[] = "vek-e2e";
  char* argv[] = {name, nullptr};
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(RunWithQt(app, 1, argv), 0);
  EXPECT_LT(clock.elapsed(), 5000);
  ASSERT_TRUE(app.frame);
  // The native window is destroyed before the C++ frame is. The cleared pointer is what tells the
  // two lifetimes apart.
  EXPECT_EQ(app.frame->m_native, nullptr) << "the window was not destroyed";
  app.frame.reset();
}

// ---- Menus and toolbars ----

TEST(QtMenus, TextsKeepMnemonicsAndShortcutTextsAndBothMenusSwitch) {
  QtProgram p;
  QMainWindow* w = p.Window();
  // popups[i] holds the items under titles[i], so both lists must stay in the same order. A "-"
  // matches a separator, as Texts() writes it.
  struct Expected {
    UINT menu;
    QStringList titles;
    std::vector<QStringList> popups;
  };
  // The part after the tab is the shortcut text shown beside the item. Texts are compared exactly,
  // so the space at the end of "Alt+G " belongs to the expected value.
  const Expected menus[] = {
      {IDR_TEST,
       {Utf8("游戏(&G)"), Utf8("功能(&F)")},
       {{Utf8("新局(&N)\tCtrl+N"), Utf8("打开(&O)...\tCtrl+O"), Utf8("保存(&S)\tCtrl+S"), "-", Utf8("声效(&A)"), "-",
         Utf8("退出(&X)")},
        {Utf8("选择关(&G)\tAlt+G "), Utf8("步数(&M)..."), "-", Utf8("不可用(&U)")}}},
      {IDR_TEST_SECOND,
       {Utf8("演示(&D)"), Utf8("帮助(&H)")},
       {{Utf8("声效(&A)"), "-", Utf8("退出(&X)")}, {Utf8("关于(&A)...")}}},
  };
  // Fetched before the first SetMenu, because the loop needs this pointer to put the main menu
  // back after the second one has been shown.
  CMenu* mainMenu = p.frame->GetMenu();
  for (const Expected& e : {menus[0], menus[1], menus[0]}) {
    SCOPED_TRACE(e.menu);
    p.frame->SetMenu(e.menu == IDR_TEST ? mainMenu : &p.frame->secondMenu);
    const QList<QAction*> titles = w->menuBar()->actions();
    EXPECT_EQ(Texts(titles), e.titles);
    // Bounded by both lists: a missing title has already failed the comparison above and must not
    // lead to an index out of range here.
    for (std::size_t i = 0; i < e.popups.size() && i < std::size_t(titles.size()); ++i)
      EXPECT_EQ(Texts(titles[int(i)]->menu()->actions()), e.popups[i]) << "popup " << i;
  }

  // One action per command, shared by menu and toolbar, and none carries a Qt shortcut.
  QAction* newItem = PopupOf(w, 0)->actions().at(0);
  // Compares the pointers, not the texts: with one shared object, enabling or checking it changes
  // the menu item and the button together.
  EXPECT_EQ(newItem, ToolBarOf(p.frame->bar)->actions().at(0));
  EXPECT_EQ(ActionOf(w, ID_T_SOUND), ToolBarOf(p.frame->bar2)->actions().at(0));
  for (QAction* a : w->findChildren<QAction*>()) EXPECT_TRUE(a->shortcuts().isEmpty()) << a->text().toStdString();
}

TEST(QtToolBars, ButtonsInOrderWithTooltipsAndIconsCutFromTheStrip) {
  QtProgram p;
  QMainWindow* w = p.Window();
  QToolBar* bar = ToolBarOf(p.frame->bar);
  EXPECT_EQ(w->toolBarArea(bar), Qt::TopToolBarArea);
  EXPECT_FALSE(bar->isMovable());
  EXPECT_FALSE(bar->isFloatable());

  const std::vector<UINT> ids = {ID_FILE_NEW, ID_FILE_OPEN, ID_SEPARATOR, ID_T_SOUND, ID_T_LEVEL, ID_SEPARATOR, ID_T_NEVER};
  const QList<QAction*> actions = bar->actions();
  ASSERT_EQ(actions.size(), int(ids.size()));
  // Kept as an allowed colour for the disabled icons below, because a theme's button colour need
  // not be a pure grey.
  const QColor face = QApplication::palette().color(QPalette::Active, QPalette::Button);
  const QImage strip = TestStrip();
  // Counts buttons, not actions, since a separator has no cell in the strip. ID_T_SOUND is action
  // 3 but image 2, so its cell covers x from 40 to 59.
  int image = 0;
  for (int i = 0; i < actions.size(); ++i) {
    SCOPED_TRACE(i);
    QAction* a = actions[i];
    if (ids[std::size_t(i)] == ID_SEPARATOR) {
      EXPECT_TRUE(a->isSeparator());
      continue;
    }
    ASSERT_FALSE(a->isSeparator());
    EXPECT_EQ(a->property("vekCommand").toUInt(), ids[std::size_t(i)]);
    EXPECT_EQ(a->toolTip().toStdString(), AfxCommandTooltip(ids[std::size_t(i)]));
    QWidget* button = bar->widgetForAction(a);
    // A button that took the focus on a click would take the keyboard away from the view.
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);

    // The picture is the strip's cell with the key grey turned transparent: the toolbar shows through.
    const QImage icon = a->icon().pixmap(QSize(20, 22), 1.0, QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(icon.size(), QSize(20, 22));
    int keyPixels = 0;
    for (int y = 0; y < 22; ++y)
      for (int x = 0; x < 20; ++x) {
        const QRgb in = strip.pixel(image * 20 + x, y);
        const bool key = in == qRgb(192, 192, 192);
        // Counts the transparent pixels. The check after the loops makes sure the cell had some,
        // or the transparency would have gone untested.
        keyPixels += key;
        ASSERT_EQ(icon.pixel(x, y), key ? qRgba(0, 0, 0, 0) : in) << "at " << x << "," << y;
      }
    EXPECT_GT(keyPixels, 0);
    // Greyed when disabled: our own picture, in greys only.
    const QImage greyed = a->icon().pixmap(QSize(20, 22), 1.0, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_NE(greyed, icon);
    for (int y = 0; y < 22; ++y)
      for (int x = 0; x < 20; ++x) {
        const QRgb g = greyed.pixel(x, y);
        // Equal red, green and blue make a grey whatever the alpha is, so fully transparent pixels
        // pass too.
        ASSERT_TRUE(g == face.rgba() || (qRed(g) == qGreen(g) && qGreen(g) == qBlue(g))) << "at " << x << "," << y;
      }
    ++image;
  }
}

// ---- The enabling pass and check marks ----

TEST(QtCommands, IdlePassDisablesAndChecksTheSharedActions) {
  QtProgram p;
  QMainWindow* w = p.Window();
  RunLoop(30);
  QAction* never = ActionOf(w, ID_T_NEVER);
  QAction* level = ActionOf(w, ID_T_LEVEL);
  QAction* sound = ActionOf(w, ID_T_SOUND);
  QToolBar* bar = ToolBarOf(p.frame->bar);
  EXPECT_FALSE(never->isEnabled());
  EXPECT_FALSE(bar->widgetForAction(never)->isEnabled());
  EXPECT_TRUE(level->isEnabled());
  // Changes only what the rule reads. The action is expected to follow during the RunLoop below,
  // not at this assignment.
  p.frame->levelEnabled = false;
  RunLoop(30);
  EXPECT_FALSE(level->isEnabled());

  // The sound button: a click runs the command; the check comes from the rule.
  auto* soundButton = qobject_cast<QToolButton*>(bar->widgetForAction(sound));
  ASSERT_TRUE(soundButton);
  // Sound starts off, so three clicks give on, off, on. Comparing the field, the action and the
  // button each time shows a check mark that flips on its own and drifts from the field.
  for (bool expected : {true, false, true}) {
    QTest::mouseClick(soundButton, Qt::LeftButton);
    RunLoop(30);
    EXPECT_EQ(p.frame->sound, expected);
    EXPECT_EQ(sound->isChecked(), expected);
    EXPECT_EQ(soundButton->isChecked(), expected) << "the button shows pressed while checked";
  }
  // A disabled command's button does nothing and never looks checked.
  QTest::mouseClick(bar->widgetForAction(never), Qt::LeftButton);
  EXPECT_FALSE(never->isChecked());

  // Opening a popup runs its items' rules at once (no idle pass needed).
  p.frame->levelEnabled = true;
  // The level action is still disabled from the step above, and no RunLoop stands between setting
  // the field and the check. Only the opening of this popup can have enabled it.
  QMenu* functions = PopupOf(w, 1);
  functions->popup(w->mapToGlobal(QPoint(10, 10)));
  EXPECT_TRUE(level->isEnabled());
  functions->hide();
}

// ---- Keys ----

TEST(QtKeys, KeysReachTheViewWithTheirVirtualKeyCodes) {
  QtProgram p;
  QWidget* view = p.ViewWidget();
  ASSERT_EQ(QApplication::focusWidget(), view);
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    UINT vk;
  };
  // The codes name keys, not characters: A without Shift still gives 'A', and the keypad's Down
  // gives the same 0x28 as the arrow key. Shift+Tab arrives from Qt as Backtab and must come out
  // as 9, like Tab.
  const Case cases[] = {
      {Qt::Key_Left, Qt::NoModifier, 0x25},  {Qt::Key_Up, Qt::NoModifier, 0x26},     {Qt::Key_Right, Qt::NoModifier, 0x27},
      {Qt::Key_Down, Qt::NoModifier, 0x28},  {Qt::Key_Down, Qt::KeypadModifier, 0x28}, {Qt::Key_A, Qt::NoModifier, 'A'},
      {Qt::Key_Z, Qt::ShiftModifier, 'Z'},   {Qt::Key_7, Qt::NoModifier, '7'},      {Qt::Key_Space, Qt::NoModifier, 0x20},
      {Qt::Key_Backspace, Qt::NoModifier, 8}, {Qt::Key_Return, Qt::NoModifier, 0x0D}, {Qt::Key_Escape, Qt::NoModifier, 0x1B},
      {Qt::Key_Tab, Qt::NoModifier, 9},      {Qt::Key_PageUp, Qt::NoModifier, 0x21}, {Qt::Key_PageDown, Qt::NoModifier, 0x22},
      {Qt::Key_End, Qt::NoModifier, 0x23},   {Qt::Key_Home, Qt::NoModifier, 0x24},   {Qt::Key_Delete, Qt::NoModifier, 0x2E},
      {Qt::Key_F1, Qt::NoModifier, 0x70},    {Qt::Key_F12, Qt::NoModifier, 0x7B},    {Qt::Key_Q, Qt::ControlModifier, 'Q'},
      {Qt::Key_Backtab, Qt::ShiftModifier, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vk);
    p.View()->keys.clear();
    // Goes to the current focus widget rather than straight to the view, so a Tab handled as focus
    // navigation would show up as a missing key.
    QTest::keyClick(QApplication::focusWidget(), c.key, c.mods);
    ASSERT_EQ(p.View()->keys.size(), 1u);
    EXPECT_EQ(p.View()->keys[0].key, c.vk);
    EXPECT_EQ(p.View()->keys[0].repeat, 1u);
    EXPECT_EQ(p.View()->keys[0].flags, 0u);
    EXPECT_EQ(QApplication::focusWidget(), view) << "the key moved the focus";
  }
  // Held keys repeat into the view, marked as already down.
  p.View()->keys.clear();
  // The last argument marks the event as an auto-repeat, which keyClick does not do. sendEvent
  // delivers it before returning, so it can live on the stack.
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
  QApplication::sendEvent(view, &repeat);
  ASSERT_EQ(p.View()->keys.size(), 1u);
  EXPECT_EQ(p.View()->keys[0].key, 0x27u);
  // Only this bit is tested; the others may hold anything.
  EXPECT_EQ(p.View()->keys[0].flags & 0x4000u, 0x4000u);
}

TEST(QtMouse, ButtonsAndMovesReachTheViewAtClientCoordinatesWithTheButtonsHeld) {
  QtProgram p;
  QWidget* view = p.ViewWidget();
  // A reference to the view's own log, so events sent later appear in it and clear() empties the
  // original.
  std::vector<TestView::Mouse>& got = p.View()->mouse;
  QTest::mousePress(view, Qt::LeftButton, {}, {10, 20});
  QTest::mouseMove(view, {40, 25});
  QTest::mouseRelease(view, Qt::LeftButton, {}, {40, 25});
  QTest::mouseMove(view, {50, 60});
  QTest::mouseClick(view, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, {100, 101});
  // The flags give the buttons still held after the event: the move at 40,25 carries MK_LBUTTON,
  // the release there carries 0. The right click leaves a single entry, because nothing is
  // expected for its release.
  const std::vector<TestView::Mouse> expected = {
      {'D', MK_LBUTTON, {10, 20}},
      {'M', MK_LBUTTON, {40, 25}},
      {'U', 0, {40, 25}},
      {'M', 0, {50, 60}},
      {'R', MK_RBUTTON | MK_SHIFT | MK_CONTROL, {100, 101}},
  };
  EXPECT_EQ(got, expected);

  // A quick second click comes as a double click (through the window, as the window system sends it):
  // the view gets it as one more press.
  got.clear();
  // Sent to the top-level window, so the point is mapped from the view to window coordinates
  // first.
  QTest::mouseDClick(view->window()->windowHandle(), Qt::LeftButton, {}, view->mapTo(view->window(), QPoint(70, 80)));
  int presses = 0;
  for (const auto& m : got) presses += m.message == 'D';
  // One press from the first click and one from the double click. A count of 1 would mean that the
  // second click was lost.
  EXPECT_EQ(presses, 2);
}

TEST(QtKeys, AcceleratorsTakeTheirKeysEvenFromMenuMnemonics) {
  QtProgram p;
  QWidget* view = p.ViewWidget();
  RunLoop(20);
  // Alt+G is both 游戏(&G)'s mnemonic and an accelerator: the accelerator wins, enabled or not.
  for (bool enabled : {true, false}) {
    SCOPED_TRACE(enabled ? "enabled" : "disabled");
    p.frame->levelEnabled = enabled;
    // Counter and key log start empty in each pass, so the enabled pass cannot lend its result to
    // the disabled one.
    p.frame->levelCount = 0;
    p.View()->keys.clear();
    QTest::keyClick(view, Qt::Key_G, Qt::AltModifier);
    RunLoop(30);
    EXPECT_EQ(p.frame->levelCount, enabled ? 1 : 0);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a popup opened";
    // Holds in the disabled pass too: the accelerator uses up its key even when the command does
    // not run.
    EXPECT_TRUE(p.View()->keys.empty());
  }
  // Ctrl+N runs its command and does not reach the view.
  QTest::keyClick(view, Qt::Key_N, Qt::ControlModifier);
  // Checked without running the event loop, so the command has to run while the key event is being
  // handled.
  EXPECT_EQ(p.frame->newCount, 1);
  EXPECT_TRUE(p.View()->keys.empty());

  // Alt+F has no accelerator: 功能(&F) opens by its mnemonic.
  QTest::keyClick(view, Qt::Key_F, Qt::AltModifier);
  RunLoop(30);
  // The cast gives null both when no popup is open and when the popup is not a menu, so the one
  // assertion below covers both.
  auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_TRUE(popup) << "the mnemonic opened nothing";
  EXPECT_EQ(popup->title(), Utf8("功能(&F)"));
  EXPECT_TRUE(p.View()->keys.empty());
  popup->hide();
}

// ---- Status bar ----

TEST(QtStatusBar, PanesShowTheirTextsAtTheirWidthsAndPromptsFollowTheMouse) {
  QtProgram p;
  QMainWindow* w = p.Window();
  EXPECT_EQ(w->statusBar()->findChildren<QLabel*>().size(), 4);
  EXPECT_EQ(Pane(w, 0)->text(), Utf8("就绪"));
  const QFontMetrics metrics(w->statusBar()->font());
  for (int i = 1; i < 4; ++i) {
    SCOPED_TRACE(i);
    QLabel* pane = Pane(w, i);
    EXPECT_EQ(pane->text().toStdString(), p.frame->status.GetPaneText(i));
    // The comparison i == 3 multiplies the width by 1 or 0: only the clock pane must fit
    // "00:00:00", while for panes 1 and 2 the lower bound is 0.
    EXPECT_GE(pane->contentsRect().width(), metrics.horizontalAdvance(Utf8("00:00:00")) * (i == 3)) << "clipped";
    EXPECT_EQ(pane->frameShadow(), QFrame::Sunken);
  }
  EXPECT_GT(Pane(w, 0)->width(), Pane(w, 3)->width()) << "pane 0 stretches";
  // The last pane may end up to 8 pixels from the bar's right edge, which leaves room for margins.
  EXPECT_LE(std::abs(Pane(w, 3)->geometry().right() - w->statusBar()->width()), 8) << "the panes fill the bar";

  // A text set with `now` is on the pane before the call returns; the pane fits a wide text.
  p.frame->status.SetPaneText(2, "步数: 123", true);
  EXPECT_EQ(Pane(w, 2)->text(), Utf8("步数: 123"));
  // The width is measured from the same text that is set next, so the pane has its new size before
  // the text arrives.
  p.frame->status.SetPaneInfo(1, ID_T_PANE_LIMIT, 0, p.windowSystem.StatusTextWidth("限制: 1000"));
  p.frame->status.SetPaneText(1, "限制: 1000", true);
  EXPECT_GE(Pane(w, 1)->contentsRect().width(), metrics.horizontalAdvance(Utf8("限制: 1000")));

  // The clock pane's rule runs in the idle pass.
  RunLoop(30);
  // The hour may have one digit or two, while minutes and seconds need two: 9:05:07 and 19:05:07
  // both pass.
  EXPECT_TRUE(QRegularExpression("^\\d{1,2}:\\d\\d:\\d\\d$").match(Pane(w, 3)->text()).hasMatch())
      << Pane(w, 3)->text().toStdString();

  // Toolbar buttons and menu items show their prompt in pane 0 while pointed at.
  QWidget* openButton = ToolBarOf(p.frame->bar)->widgetForAction(ActionOf(w, ID_FILE_OPEN));
  // The pointer does not really move; the button just gets the event it would receive, with the
  // position in local, scene and global coordinates. Delivery is immediate, so the prompt can be
  // read on the next line.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), openButton->mapToGlobal(QPointF(5, 5)));
  QApplication::sendEvent(openButton, &enter);
  EXPECT_EQ(Pane(w, 0)->text(), Utf8("打开旧局"));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(openButton, &leave);
  EXPECT_EQ(Pane(w, 0)->text(), Utf8("就绪"));

  QMenu* game = PopupOf(w, 0);
  game->popup(w->mapToGlobal(QPoint(10, 10)));
  RunLoop(20);
  // Index 2 is the save item, after new and open. Making it active stands in for pointing at it.
  game->setActiveAction(game->actions().at(2));
  EXPECT_EQ(Pane(w, 0)->text(), Utf8("保存"));
  EXPECT_TRUE(w->statusBar()->currentMessage().isEmpty()) << "Qt's status tip covers the panes";
  game->hide();
  EXPECT_EQ(Pane(w, 0)->text(), Utf8("就绪"));
}

// ---- Dialogs and message windows ----

TEST(QtDialogs, NumberDialogLaidOutFromDialogUnitsWithValueExchangeMessages) {
  QtProgram p;
  int ticks = 0;
  // The callback holds a reference to the local counter, so the timer has to be stopped before
  // this test returns.
  const UINT timer = p.windowSystem.StartTimer(20, [&] { ++ticks; });
  QClipboard* clipboard = QApplication::clipboard();
  ModalScript script;
  // Set in the first step and used by the later ones. That works because a refused value leaves
  // the dialog, and this field with it, in place.
  QLineEdit* edit = nullptr;
  auto expectMessage = [&](const char* text) {
    // The text pointer is captured by value because it is a parameter of the outer lambda and is
    // gone when that returns. The other captures are locals of the test, which outlive the script.
    return [&, text](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      EXPECT_EQ(box->text(), Utf8(text));
      EXPECT_EQ(box->windowTitle(), Utf8("测试程序"));
      EXPECT_EQ(box->icon(), QMessageBox::Warning);
      ASSERT_EQ(box->buttons().size(), 1);
      EXPECT_EQ(box->buttons()[0]->text(), Utf8("确定"));
      QTest::keyClick(box, Qt::Key_Escape);  // an OK-only box takes Esc as OK
    };
  };
  auto expectFieldSelected = [&](const char* text) {
    return [&, text](QWidget*) {
      EXPECT_EQ(QApplication::focusWidget(), edit);
      EXPECT_EQ(edit->text(), Utf8(text));
      EXPECT_EQ(edit->selectedText(), edit->text());
    };
  };
  script
      .Then(ModalScript::Kind::Dialog,
            [&](QWidget* w) {
              EXPECT_EQ(w->windowTitle(), Utf8("选关"));
              // Dialog units in the template's font: 宋体 10 is a Chinese face.
              const QFont font = w->font();
              EXPECT_EQ(font.pointSize(), 10);
              EXPECT_TRUE(QFontDatabase::writingSystems(font.family()).contains(QFontDatabase::SimplifiedChinese))
                  << font.family().toStdString();
              const QFontMetrics m(font);
              // The base width is the average over the 52 letters, rounded to whole pixels. Four
              // horizontal units make one such width and eight vertical units one text height.
              // With a base of 8 by 16 pixels, the 95 by 55 dialog is 190 by 110.
              const double bx = std::lround(m.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52.0);
              const double by = m.height();
              // The base is a double so that the division keeps its fraction until the rounding:
              // 17 units at a base width of 7 give 29.75, so 30 pixels and not 29.
              auto px = [&](int v) { return int(std::lround(v * bx / 4)); };
              auto py = [&](int v) { return int(std::lround(v * by / 8)); };
              EXPECT_EQ(w->size(), QSize(px(95), py(55)));
              edit = w->findChild<QLineEdit*>();
              ASSERT_TRUE(edit);
              EXPECT_EQ(edit->geometry(), QRect(px(71), py(7), px(17), py(13)));
              // Controls are named after their ids: 1 is the OK button and 2 is Cancel.
              auto* cancel = w->findChild<QPushButton*>("vekControl2");
              auto* ok = w->findChild<QPushButton*>("vekControl1");
              ASSERT_TRUE(cancel && ok);
              EXPECT_EQ(cancel->geometry(), QRect(px(49), py(34), px(39), py(14)));
              EXPECT_EQ(ok->geometry(), QRect(px(7), py(34), px(39), py(14)));
              EXPECT_TRUE(ok->isDefault());
              EXPECT_FALSE(cancel->isDefault());
              const QList<QLabel*> labels = w->findChildren<QLabel*>();
              ASSERT_EQ(labels.size(), 2);
              EXPECT_EQ(labels[0]->text(), Utf8("请选择关数:"));
              EXPECT_EQ(labels[0]->geometry(), QRect(px(27), py(10), px(41), py(9)));
              EXPECT_EQ(labels[1]->pos(), QPoint(px(7), py(7)));
              EXPECT_EQ(Opaque(labels[1]->pixmap().toImage()), Opaque(TestIcon()));
              // Tab order is the table's; the field has the focus with its value selected.
              EXPECT_EQ(edit->nextInFocusChain(), cancel);
              EXPECT_EQ(cancel->nextInFocusChain(), ok);
              EXPECT_EQ(QApplication::focusWidget(), edit);
              EXPECT_EQ(edit->text(), "7");
              EXPECT_EQ(edit->selectedText(), "7");
              // Typed non-digits are refused; pasted text is not filtered.
              QTest::keyClicks(edit, "a-");
              EXPECT_EQ(edit->text(), "7");
              QTest::keyClicks(edit, "3");
              EXPECT_EQ(edit->text(), "3");
              clipboard->setText("x5");
              QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
              EXPECT_EQ(edit->text(), "3x5");
              // Timers keep firing while the dialog is up.
              RunLoop(150);
              // 150 ms has room for about seven ticks of 20 ms. Asking for three leaves slack for
              // a slow machine.
              EXPECT_GE(ticks, 3);
              QTest::keyClick(edit, Qt::Key_Return);
            })
      .Then(ModalScript::Kind::Message, expectMessage("请键入一个整数。"))
      .Then(ModalScript::Kind::Dialog,
            [&](QWidget* w) {
              expectFieldSelected("3x5")(w);
              edit->setText("150");
              // The keypad's Enter must accept the dialog just as Return did in the first step.
              QTest::keyClick(edit, Qt::Key_Enter);
            })
      .Then(ModalScript::Kind::Message, expectMessage("“请填入一个在1和100之间的整数。”"))
      .Then(ModalScript::Kind::Dialog,
            [&](QWidget* w) {
              expectFieldSelected("150")(w);
              // The field comes back with "150" selected, so typing replaces it. Without the
              // selection the text would not become "42".
              QTest::keyClicks(edit, "42");
              QTest::mouseClick(w->findChild<QPushButton*>("vekControl1"), Qt::LeftButton);
            });
  // Has to come before the command, which returns only after the dialog has closed. Nothing after
  // that call could answer the windows.
  script.Start();
  EXPECT_TRUE(p.frame->ExecuteCommand(ID_T_NUMBER));
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(p.frame->numberResult, IDOK);
  EXPECT_EQ(p.frame->numberValue, 42);
  p.windowSystem.StopTimer(timer);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(QtDialogs, EscCancelButtonAndTitleBarCloseCancel) {
  QtProgram p;
  const std::vector<std::pair<const char*, ModalScript::Action>> ways = {
      {"Esc", [](QWidget* w) { QTest::keyClick(w->findChild<QLineEdit*>(), Qt::Key_Escape); }},
      {"Cancel", [](QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>("vekControl2"), Qt::LeftButton); }},
      {"close", [](QWidget* w) { w->close(); }},
  };
  for (const auto& [name, way] : ways) {
    SCOPED_TRACE(name);
    // The previous pass left IDCANCEL here. Without the reset, a pass that set no result would
    // still succeed.
    p.frame->numberResult = 0;
    ModalScript script;
    // The copy under the same name is needed because C++17 does not let a lambda capture a
    // structured binding directly.
    script.Then(ModalScript::Kind::Dialog, [&, way = way](QWidget* w) {
      // 55 lies within the allowed range, so nothing but the cancelling can keep it out of
      // numberValue, which must stay 7.
      w->findChild<QLineEdit*>()->setText("55");
      way(w);
    });
    script.Start();
    p.frame->ExecuteCommand(ID_T_NUMBER);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(p.frame->numberResult, IDCANCEL);
    EXPECT_EQ(p.frame->numberValue, 7) << "a cancelled dialog exchanged its value";
  }
}

TEST(QtDialogs, MessageBoxIconsButtonsAndAnswers) {
  QtProgram p;
  struct Case {
    UINT type;
    QMessageBox::Icon icon;
    QStringList buttons;
    const char* answer;  // "esc", "close", or a button's text
    int result;
  };
  // Esc and closing the window give the same answer: Cancel where there is such a button, and OK
  // where OK is the only one.
  const Case cases[] = {
      {MB_OK | MB_ICONSTOP, QMessageBox::Critical, {Utf8("确定")}, "esc", IDOK},
      {MB_OK | MB_ICONINFORMATION, QMessageBox::Information, {Utf8("确定")}, "close", IDOK},
      {MB_OKCANCEL | MB_ICONQUESTION, QMessageBox::Question, {Utf8("确定"), Utf8("取消")}, "esc", IDCANCEL},
      {MB_OKCANCEL | MB_ICONQUESTION, QMessageBox::Question, {Utf8("确定"), Utf8("取消")}, "close", IDCANCEL},
      {MB_OKCANCEL | MB_ICONEXCLAMATION, QMessageBox::Warning, {Utf8("确定"), Utf8("取消")}, "确定", IDOK},
      {MB_OKCANCEL, QMessageBox::NoIcon, {Utf8("确定"), Utf8("取消")}, "取消", IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    SCOPED_TRACE(c.answer);
    ModalScript script;
    script.Then(ModalScript::Kind::Message, [&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      EXPECT_EQ(box->icon(), c.icon);
      EXPECT_EQ(box->text(), Utf8("正文"));
      EXPECT_EQ(box->windowTitle(), Utf8("标题"));
      QStringList texts;
      for (QAbstractButton* b : box->buttons()) texts << b->text();
      // Both lists are sorted because the order of a box's buttons depends on the platform's
      // style. Only the set of texts matters here.
      texts.sort();
      QStringList expected = c.buttons;
      expected.sort();
      EXPECT_EQ(texts, expected);
      // As a std::string, the comparisons below look at the characters; two const char pointers
      // would compare addresses.
      const std::string answer = c.answer;
      if (answer == "esc") {
        QTest::keyClick(box, Qt::Key_Escape);
      } else if (answer == "close") {
        box->close();
      } else {
        for (QAbstractButton* b : box->buttons())
          if (b->text() == Utf8(c.answer)) QTest::mouseClick(b, Qt::LeftButton);
      }
    });
    script.Start();
    EXPECT_EQ(p.windowSystem.RunMessageBox("正文", "标题", c.type), c.result);
    EXPECT_TRUE(script.Done());
  }
}

// ---- File dialogs ----

TEST(QtFileDialogs, FiltersStartingFolderAndPreselectedName) {
  QtProgram p;
  QTemporaryDir start, current;
  // Creates an empty file to choose. The temporary QFile closes it at the end of the statement.
  QFile(start.filePath("a.vek")).open(QIODevice::WriteOnly);
  // The current folder belongs to the whole process. It is put back at the end, before the
  // temporary folder it points to is removed and before other tests run.
  const QString previous = QDir::currentPath();
  QDir::setCurrent(current.path());
  const QStringList filters = {"VEK Files (*.vek)", "All Files(*.*)"};
  auto checkCommon = [&](QFileDialog* d) {
    EXPECT_TRUE(d->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_TRUE(d->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(d->nameFilters(), filters);
    EXPECT_EQ(d->defaultSuffix(), "vek");
  };

  // Open, in the folder the program names; the chosen file comes back as an absolute path.
  p.frame->fileStart = std::filesystem::path(start.path().toStdString());
  ModalScript open;
  open.Then(ModalScript::Kind::File, [&](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    checkCommon(d);
    EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(d->fileMode(), QFileDialog::AnyFile) << "the program, not the dialog, says a file is missing";
    // Both sides are made canonical because the temporary folder may be reached through a symbolic
    // link, and then equal folders would have different paths.
    EXPECT_EQ(QDir(d->directory()).canonicalPath(), QDir(start.path()).canonicalPath());
    // "All Files(*.*)" lists every file, a name without a dot too; the first choice only .vek files.
    auto* model = d->findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->nameFilters(), QStringList{"*.vek"});
    auto* types = d->findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    // setCurrentIndex alone does not send the activated signals, which Qt keeps for a user's
    // choice, so they are emitted by hand after it.
    const auto choose = [types](int index) {  // as the combo box reports a person's choice
      types->setCurrentIndex(index);
      emit types->activated(index);
      emit types->textActivated(types->itemText(index));
    };
    choose(1);
    EXPECT_EQ(d->selectedNameFilter(), "All Files(*.*)");
    EXPECT_EQ(model->nameFilters(), QStringList{"*"});
    choose(0);
    EXPECT_EQ(model->nameFilters(), QStringList{"*.vek"});
    // Typed as a person would: the name field has the focus.
    d->findChild<QLineEdit*>("fileNameEdit")->setText("a.vek");
    // QFileDialog's accept() is protected, so the slot is called by its name.
    QMetaObject::invokeMethod(d, "accept");
  });
  open.Start();
  p.frame->ExecuteCommand(ID_FILE_OPEN);
  EXPECT_EQ(p.frame->fileResult, IDOK);
  EXPECT_EQ(QFileInfo(QString::fromStdString(p.frame->filePath.string())).canonicalFilePath(),
            QFileInfo(start.filePath("a.vek")).canonicalFilePath());
  EXPECT_TRUE(p.frame->filePath.is_absolute());

  // Open without a folder starts in the current one; cancelling chooses nothing.
  p.frame->fileStart.reset();
  ModalScript cancel;
  cancel.Then(ModalScript::Kind::File, [&](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    EXPECT_EQ(QDir(d->directory()).canonicalPath(), QDir(current.path()).canonicalPath());
    d->reject();
  });
  cancel.Start();
  p.frame->ExecuteCommand(ID_FILE_OPEN);
  EXPECT_EQ(p.frame->fileResult, IDCANCEL);

  // Save: the preselected name, kept as it is, gets the default suffix.
  ModalScript save;
  save.Then(ModalScript::Kind::File, [&](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    checkCommon(d);
    EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
    auto* name = d->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), Utf8("第一关"));
    QMetaObject::invokeMethod(d, "accept");
  });
  save.Start();
  p.frame->ExecuteCommand(ID_FILE_SAVE);
  EXPECT_EQ(p.frame->fileResult, IDOK);
  EXPECT_EQ(QString::fromStdString(p.frame->filePath.string()),
            QDir(QDir(current.path()).canonicalPath()).filePath(Utf8("第一关.vek")));
  QDir::setCurrent(previous);
  EXPECT_TRUE(open.Done() && cancel.Done() && save.Done());
}

// ---- Painting ----

TEST(QtPainting, TheWindowShowsTheViewsPixelsAndRepaintsInvalidPartsNow) {
  QtProgram p;
  QMainWindow* w = p.Window();
  QWidget* view = p.ViewWidget();
  RunLoop(20);
  // Converted to plain ARGB so that pixel() values compare directly with the pattern's 32-bit
  // numbers.
  const QImage shot = w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  const QPoint at = view->mapTo(w, QPoint(0, 0));
  const CPixels& image = p.View()->WindowImage();
  ASSERT_EQ(image.width, 420);
  for (int y = 0; y < 360; ++y)
    for (int x = 0; x < 420; ++x) {
      // Two separate checks: the first reads the window's picture at the view's offset, the second
      // reads the view's own buffer at the same point. Together they show whether painting or
      // copying to the window went wrong.
      ASSERT_EQ(shot.pixel(at.x() + x, at.y() + y), TestView::PatternAt(x, y)) << "at " << x << "," << y;
      ASSERT_EQ(image.At(x, y), TestView::PatternAt(x, y));
    }

  // An invalid part is painted by UpdateWindow before it returns, and only that part.
  CPixels& surface = const_cast<CPixels&>(p.View()->WindowImage());
  // Opaque black over the whole buffer marks what is not repainted: pixels outside the invalid
  // part must still have this value afterwards.
  std::fill(surface.data.begin(), surface.data.end(), 0xFF000000u);
  // Right and bottom lie just outside the rectangle. The last painted pixel is therefore 89,69,
  // while 90,69 and 29,40 must stay black.
  const CRect part{30, 40, 90, 70};
  p.View()->InvalidateRect(&part);
  p.View()->UpdateWindow();
  EXPECT_EQ(surface.At(30, 40), TestView::PatternAt(30, 40));
  EXPECT_EQ(surface.At(89, 69), TestView::PatternAt(89, 69));
  EXPECT_EQ(surface.At(29, 40), 0xFF000000u);
  EXPECT_EQ(surface.At(90, 69), 0xFF000000u);
}

// ---- Small services ----

TEST(QtServices, SettingsByScopeLocalTimeAndABeepThatNeverBlocks) {
  QtProgram p;
  p.windowSystem.SetSettingsScope("Vek Test Org", "Vek Test");
  p.windowSystem.WriteSetting("Recent File List", "File1", "/tmp/第一关.vek");
  EXPECT_EQ(p.windowSystem.ReadSetting("Recent File List", "File1"), "/tmp/第一关.vek");
  // A name that was not written reads as an empty string, and so does a name written under another
  // scope, as the check after the next call shows.
  EXPECT_EQ(p.windowSystem.ReadSetting("Recent File List", "File2"), "");
  p.windowSystem.SetSettingsScope("Vek Test Org", "Other");
  EXPECT_EQ(p.windowSystem.ReadSetting("Recent File List", "File1"), "");

  const QDateTime now = QDateTime::currentDateTime();
  const LocalTime t = p.windowSystem.Now();
  // Only the year and the hour are compared, since the two clocks are read one after the other and
  // the seconds may differ.
  EXPECT_EQ(t.year, now.date().year());
  EXPECT_EQ(t.hour, now.time().hour());

  QElapsedTimer clock;
  clock.start();
  for (int i = 0; i < 3; ++i) p.windowSystem.Beep(MB_ICONEXCLAMATION);
  // The limit covers all three beeps together, so Beep has to return without waiting for a long
  // sound to end.
  EXPECT_LT(clock.elapsed(), 1000);
}

}  // namespace
