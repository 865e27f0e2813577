// The game started as the program starts it, on a fresh Qt window system, its window shown and active.
#pragma once
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QToolBar>
#include <QTest>

#include "platform/qt/qt_window_system.h"
#include "play/vek_view.h"
#include "shell/main_frame.h"
#include "shell/vek_app.h"
#include "tests/e2e/test_program.h"

// Starts the game for one test and takes it down again. Construction sets the window system, runs
// InitInstance and waits until the window is exposed and active; the accessors then lead from the
// main frame to its view and to the Qt widgets behind them.
struct RunningGame {
  // Members are built in declaration order, so EnsureApp runs before the window system below is
  // constructed.
  struct Prepared {
    Prepared() { EnsureApp(); }
  } prepared;
  CQtWindowSystem windowSystem;
  CVekApp app;

  RunningGame() {
    AfxSetWindowSystem(&windowSystem);
    app.m_pszAppName = AfxLoadString(AFX_IDS_APP_TITLE);
    if (!app.InitInstance()) {
      ADD_FAILURE() << "the game did not start";
      return;
    }
    if (!QTest::qWaitForWindowExposed(Window(), kWindowShownTimeoutMs)) ADD_FAILURE() << "the window was never shown";
    if (!QTest::qWaitForWindowActive(Window(), kWindowShownTimeoutMs)) ADD_FAILURE() << "the window never became active";
    RunLoop(30);
  }
  ~RunningGame() {
    if (CSingleDocTemplate* t = app.DocTemplate()) t->CloseFrame();
    app.m_pMainWnd = nullptr;
    // Deferred deletes otherwise wait for an event loop; sent here, they run while windowSystem
    // and app still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(app.m_pMainWnd); }
  CVekView* View() const { return dynamic_cast<CVekView*>(Frame()->GetActiveView()); }
  QMainWindow* Window() const { return static_cast<QMainWindow*>(Frame()->m_native); }
  QWidget* ViewWidget() const { return static_cast<QWidget*>(View()->m_native); }
  QToolBar* Bar(CToolBar& bar) const { return static_cast<QToolBar*>(bar.m_native); }
};
