// The game on a Wayland desktop: it runs as an X program when the desktop runs those (XWayland) and
// the user names no platform; on Wayland itself, no request of the compositor's ends it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>

#include "platform/misc.h"
#include "platform/qt/qt_platform_choice.h"
#include "tests/e2e/running_game.h"

namespace {

TEST(PlatformChoice, XOnlyWhenTheDesktopRunsBothAndTheUserNamesNoPlatform) {
  const struct {
    const char *wayland, *display, *platform;
    std::vector<const char*> args;
    bool x;
  } cases[] = {
      {"wayland-0", ":0", nullptr, {"vek"}, true},
      {"wayland-0", ":0", "", {"vek", "game.vek"}, true},
      {"wayland-0", ":0", "wayland", {"vek"}, false},
      {"wayland-0", ":0", "offscreen", {"vek"}, false},
      {"wayland-0", ":0", nullptr, {"vek", "-platform", "wayland"}, false},
      {"wayland-0", ":0", nullptr, {"vek", "--platform", "wayland", "game.vek"}, false},
      {"wayland-0", nullptr, nullptr, {"vek"}, false},
      {"wayland-0", "", nullptr, {"vek"}, false},
      {nullptr, ":0", nullptr, {"vek"}, false},
      {"", ":0", nullptr, {"vek"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.wayland ? c.wayland : "-") + " " + (c.display ? c.display : "-") + " " +
                 (c.platform ? c.platform : "-") + " " + std::to_string(c.args.size()));
    EXPECT_EQ(PreferX11OnWayland(c.wayland, c.display, c.platform, static_cast<int>(c.args.size()), c.args.data()), c.x);
  }
}

// Runs `action` on the next modal window other than `after` once it shows, within `triesLeft` polls
// of 10 ms. Each poll schedules the next one by value, so nothing holds itself alive afterwards.
void PollForModal(QWidget* after, std::function<void(QWidget*)> action, int triesLeft) {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal && modal != after && modal->isVisible()) {
    action(modal);
  } else if (triesLeft > 0) {
    QTimer::singleShot(10, [=] { PollForModal(after, action, triesLeft - 1); });
  } else {
    ADD_FAILURE() << "no modal window came";
  }
}

void OnNextModal(QWidget* after, std::function<void(QWidget*)> action) {
  QTimer::singleShot(10, [=] { PollForModal(after, action, 2000); });
}

bool UnderWeston() { return qEnvironmentVariableIsSet("VEK_UNDER_WESTON"); }

// Whether the X display shows a window of that title within `tries` tenths of a second.
bool XWindowAppears(const QString& title, int tries) {
  for (int i = 0; i < tries; ++i) {
    QProcess search;
    search.start(QStringLiteral("xdotool"), {"search", "--name", title});
    search.waitForFinished(5000);
    if (!search.readAllStandardOutput().trimmed().isEmpty()) return true;
    RunLoop(100);
  }
  return false;
}

TEST(UnderWeston, WithXWaylandTheGameIsAnXProgramUnlessTheUserNamesAPlatform) {
  if (!UnderWeston() || qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs weston with XWayland";
  if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "needs xdotool";
  EnsureApp();
  const QString title = QString::fromUtf8("青梧方格");
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named ? "QT_QPA_PLATFORM=wayland" : "no platform named");
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path());
    env.remove("QT_QPA_PLATFORM");
    if (named) env.insert("QT_QPA_PLATFORM", "wayland");
    QProcess game;
    game.setProcessEnvironment(env);
    game.setProcessChannelMode(QProcess::MergedChannels);
    game.start(QString::fromUtf8(VEK_PROGRAM), {});
    ASSERT_TRUE(game.waitForStarted(5000));
    if (named) {
      RunLoop(1500);
      EXPECT_EQ(game.state(), QProcess::Running) << game.readAll().toStdString();
      EXPECT_FALSE(XWindowAppears(title, 10)) << "an X window although the user named Wayland";
    } else {
      EXPECT_TRUE(XWindowAppears(title, 200)) << "no X window: " << game.readAll().toStdString();
    }
    game.terminate();
    game.waitForFinished(5000);
  }
}

// Qt's own title bar offers to maximise every window; weston then configures it at the screen's
// size, and a window that keeps another size ends the connection and the program. Here each window
// the game shows is maximised and made full screen in turn, and the game goes on.
TEST(UnderWeston, NoWindowOfTheGameEndsItWhenTheCompositorMaximisesIt) {
  if (!UnderWeston()) GTEST_SKIP() << "needs weston";
  EnsureApp();
  ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("wayland"));
  RunningGame g;
  CVekView* view = g.View();
  QTest::keyClick(g.ViewWidget(), Qt::Key_N, Qt::ControlModifier);
  RunLoop(100);
  ASSERT_TRUE(view->m_bPlaying);
  const QSize fitted = g.Window()->size(), board = g.ViewWidget()->size();

  auto toEveryState = [](QWidget* w) {
    for (const Qt::WindowStates state : {Qt::WindowStates(Qt::WindowMaximized), Qt::WindowStates(Qt::WindowFullScreen),
                                         Qt::WindowStates(Qt::WindowNoState)}) {
      w->windowHandle()->setWindowStates(state);
      RunLoop(400);
    }
  };
  toEveryState(g.Window());
  EXPECT_EQ(g.Window()->size(), fitted) << "not back to its own size";
  EXPECT_EQ(g.ViewWidget()->size(), board);
  EXPECT_TRUE(view->m_bPlaying);

  // The level dialog and a message box over it. (Nothing is active on a compositor without a seat:
  // modal windows are found by their showing.)
  bool sawDialog = false, sawBox = false;
  OnNextModal(nullptr, [&](QWidget* dialog) {
    sawDialog = true;
    toEveryState(dialog);
    OnNextModal(dialog, [&](QWidget* box) {
      sawBox = qobject_cast<QMessageBox*>(box) != nullptr;
      toEveryState(box);
      static_cast<QDialog*>(box)->accept();
    });
    AfxMessageBox("试一试", MB_OK | MB_ICONEXCLAMATION);
    static_cast<QDialog*>(dialog)->reject();
  });
  QTest::keyClick(g.ViewWidget(), Qt::Key_G, Qt::AltModifier);
  RunLoop(100);
  EXPECT_TRUE(sawDialog);
  EXPECT_TRUE(sawBox);
  EXPECT_TRUE(view->m_bPlaying);
}

}  // namespace
