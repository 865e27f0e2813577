// The program's start on Qt: makes the QApplication and the Qt window system, then runs the application.
#pragma once

class CWinApp;

// Returns the application's exit status (from WinMain). `desktopId` names the program's desktop entry
// (without ".desktop"): its windows carry it as their Wayland app id and X11 window class.
int RunWithQt(CWinApp& app, int argc, char** argv, const char* desktopId = nullptr);
