/*
 * Decides from the environment and the command line whether Qt should prefer X11, and passes that
 * on through an environment variable.
 */
#include "platform/qt/qt_platform_choice.h"

#include <cstdlib>
#include <cstring>

namespace {
bool Set(const char* value) { return value && *value; }
}  // namespace

bool PreferX11OnWayland(const char* waylandDisplay, const char* display, const char* qpaPlatform, int argc,
                        const char* const* argv) {
  if (!Set(waylandDisplay) || !Set(display) || Set(qpaPlatform)) return false;
  for (int i = 1; i < argc && argv[i]; ++i)
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) return false;
  return true;
}

void ChooseQtPlatform(int argc, const char* const* argv) {
  // Overwriting is needed because a QT_QPA_PLATFORM that exists but is empty counts as unset.
  if (PreferX11OnWayland(std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY"), std::getenv("QT_QPA_PLATFORM"), argc, argv))
    ::setenv("QT_QPA_PLATFORM", "xcb;wayland", 1);
}
