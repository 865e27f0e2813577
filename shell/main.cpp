// The program: one application object on the Qt window system.
#include "platform/qt/qt_main.h"
#include "shell/vek_app.h"

int main(int argc, char** argv) {
  CVekApp theApp;
  return RunWithQt(theApp, argc, argv, VEK_APP_ID);
}
