// The program's start on Qt: makes the QApplication and the Qt window system, then runs the application.
#pragma once

class CWinApp;

// Returns the application's exit status (from WinMain).
int RunWithQt(CWinApp& app, int argc, char** argv);
