// The real program's start-up and exit on the Qt window system: the command line and the settings store.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "platform/frame.h"
#include "platform/qt/qt_window_system.h"
#include "shell/vek_app.h"
#include "tests/e2e/test_program.h"
#include "tests/files/file_bytes.h"

namespace {

int StartProgram(CVekApp& app, const std::string& argument) {
  std::string program = "vek", file = argument;
  char* argv[] = {program.data(), file.data(), nullptr};
  return app.WinMain(2, argv);
}

TEST(StartUpOnQt, AMissingFileShowsItsMessageAndEndsWithAFailingStatus) {
  EnsureApp();
  CQtWindowSystem windowSystem;
  AfxSetWindowSystem(&windowSystem);
  QTemporaryDir folder;
  const std::string missing = (std::filesystem::path(folder.path().toStdString()) / "gone.vek").string();
  QString shown;
  ModalScript script;
  script.Then(ModalScript::Kind::Message, [&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    shown = box->text();
    EXPECT_EQ(box->windowTitle(), QString::fromUtf8("青梧方格"));
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->accept();
  });
  script.Start();
  int status = 0;
  {
    CVekApp app;
    status = StartProgram(app, missing);
    EXPECT_EQ(app.m_pMainWnd, nullptr) << "no window is left";
  }
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(shown, QString::fromStdString("没有找到 " + missing + "。"));
  EXPECT_NE(status, 0);
}

TEST(StartUpOnQt, TheRecentFileListIsWrittenToTheSettingsStoreAtExit) {
  EnsureApp();
  CQtWindowSystem windowSystem;
  AfxSetWindowSystem(&windowSystem);
  QTemporaryDir folder;
  const std::string named = (std::filesystem::path(folder.path().toStdString()) / "named.vek").string();
  std::ofstream(named) << "x";
  int status = -1;
  {
    CVekApp app;
    // Close the window once the loop runs, as a player would with its close button.
    QTimer::singleShot(300, [&app] {
      if (app.m_pMainWnd) app.m_pMainWnd->OnClose();
    });
    status = StartProgram(app, named);
  }
  EXPECT_EQ(status, 0);
  QSettings settings(QString::fromUtf8("Local AppWizard-Generated Applications"), QString::fromUtf8("青梧方格"));
  EXPECT_EQ(settings.value("Recent File List/File1").toString().toStdString(), named);
}

// `vek --open FILE` as the desktop runs it: the window is up before the file's message shows over it,
// and the game goes on running afterwards; a file that opens shows its level in the title.
TEST(StartUpOnQt, OpenAfterStartShowsItsMessagesOverTheRunningWindow) {
  EnsureApp();
  CQtWindowSystem windowSystem;
  AfxSetWindowSystem(&windowSystem);
  QTemporaryDir folder;
  const std::filesystem::path dir(folder.path().toStdString());
  Bytes damaged = kSignature;  // a saved game cut short after its signature
  damaged.resize(100);
  std::ofstream(dir / "damaged.vek", std::ios::binary).write(reinterpret_cast<const char*>(damaged.data()), 100);
  bool windowUp = false;
  QString shown;
  std::string titleAfter;
  ModalScript script;
  script.Then(ModalScript::Kind::Message, [&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    shown = box->text();
    QWidget* parent = box->parentWidget() ? box->parentWidget()->window() : nullptr;
    windowUp = parent && parent->isVisible() && parent->windowTitle() == QString::fromUtf8("青梧方格");
    box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->accept();
    // Once the message is answered the game runs on; then the player closes it.
    QTimer::singleShot(300, [&titleAfter] {
      CWinApp* app = AfxGetApp();
      if (!app || !app->m_pMainWnd) return;
      titleAfter = static_cast<QWidget*>(app->m_pMainWnd->m_native)->windowTitle().toStdString();
      app->m_pMainWnd->OnClose();
    });
  });
  int status = -1;
  script.Start();
  {
    CVekApp app;
    std::string program = "vek", option = "--open", file = (dir / "damaged.vek").string();
    char* argv[] = {program.data(), option.data(), file.data(), nullptr};
    status = app.WinMain(3, argv);
  }
  EXPECT_TRUE(script.Done());
  EXPECT_TRUE(shown.startsWith(QString::fromStdString((dir / "damaged.vek").string() + " 已损坏，或者不是存档"))) << shown.toStdString();
  EXPECT_TRUE(windowUp) << "the message shows over the game's window";
  EXPECT_EQ(titleAfter, "青梧方格") << "the game runs on as it was";
  EXPECT_EQ(status, 0);
}

}  // namespace
