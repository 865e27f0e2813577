/*
 * Holds the one window system the framework calls; it is not owned, and asking before it is set
 * aborts.
 */
#include "platform/window_system.h"

#include <cstdio>
#include <cstdlib>

namespace {
CWindowSystem* g_windowSystem = nullptr;
}

void AfxSetWindowSystem(CWindowSystem* windowSystem) { g_windowSystem = windowSystem; }

CWindowSystem& AfxGetWindowSystem() {
  if (!g_windowSystem) {
    std::fputs("vek: no window system\n", stderr);
    std::abort();
  }
  return *g_windowSystem;
}
