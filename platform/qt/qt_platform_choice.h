// Which of Qt's window systems the game asks for on a Linux desktop.
#pragma once

// Whether to run as an X program on a Wayland desktop: when the desktop runs X programs too
// (XWayland: both WAYLAND_DISPLAY and DISPLAY are set) and the user names no platform of Qt's
// (QT_QPA_PLATFORM, -platform). A window of fixed size that centres itself is what X's window
// managers offer; under Wayland a client cannot place itself and Qt's own title bar offers to
// maximise it. Null or empty strings count as unset.
bool PreferX11OnWayland(const char* waylandDisplay, const char* display, const char* qpaPlatform, int argc,
                        const char* const* argv);

// Asks Qt for X (falling back to Wayland) when PreferX11OnWayland says so; before QApplication.
void ChooseQtPlatform(int argc, const char* const* argv);
