#include "platform/qt/qt_main.h"

#include <QApplication>

#include "platform/app.h"
#include "platform/qt/qt_platform_choice.h"
#include "platform/qt/qt_window_system.h"

int RunWithQt(CWinApp& app, int argc, char** argv, const char* desktopId) {
  // Both live to the end of the process on purpose: the application object is destroyed after we
  // return, and its windows still stop their timers through the window system then.
  static int qtArgc = argc;
  if (!QApplication::instance()) {
    ChooseQtPlatform(argc, argv);
    new QApplication(qtArgc, argv);
  }
  if (desktopId) {
    // The X11 window class is the application's name; the desktop matches either to the entry.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(desktopId));
    QCoreApplication::setApplicationName(QString::fromUtf8(desktopId));
  }
  static CQtWindowSystem* windowSystem = new CQtWindowSystem();
  AfxSetWindowSystem(windowSystem);
  // QApplication takes its own options (-style, -platform, -reverse, ...) out of argv and lowers the
  // count; what is left is the game's command line.
  return app.WinMain(qtArgc, argv);
}
