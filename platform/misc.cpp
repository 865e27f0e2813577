/*
 * Forwards message boxes, the busy pointer, beeps, the clock and timers to the window system, and
 * asks only the current folder of the operating system itself. The busy pointer shares one
 * process-wide count among its objects.
 */
#include "platform/misc.h"

#include <unistd.h>

#include <vector>

#include "platform/app.h"
#include "platform/background.h"
#include "platform/resources.h"

namespace {
std::string AppName() {
  const CWinApp* app = AfxGetApp();
  if (app && !app->m_pszAppName.empty()) return app->m_pszAppName;
  return AfxLoadString(AFX_IDS_APP_TITLE);
}
}  // namespace

int AfxMessageBox(const std::string& text, UINT type) {
  const CModalRun modal;
  return AfxGetWindowSystem().RunMessageBox(text, AppName(), type);
}
int AfxMessageBox(UINT stringId, UINT type) { return AfxMessageBox(AfxLoadString(stringId), type); }

namespace {
int g_waitCursors = 0;
}  // namespace

CWaitCursor::CWaitCursor() {
  // Only the step from 0 to 1 shows the pointer: two nested objects take the count through 0, 1,
  // 2, 1, 0 and make one call each way.
  if (g_waitCursors++ == 0) AfxGetWindowSystem().SetBusyCursor(true);
}

CWaitCursor::~CWaitCursor() {
  if (--g_waitCursors == 0) AfxGetWindowSystem().SetBusyCursor(false);
}

void MessageBeep(UINT type) { AfxGetWindowSystem().Beep(type); }

CTime CTime::GetCurrentTime() { return CTime(AfxGetWindowSystem().Now()); }

std::string GetCurrentDirectoryLimited(std::size_t limit) {
  std::vector<char> buffer(4096);
  // getcwd also fails when the path and its terminating null exceed the buffer.
  if (!::getcwd(buffer.data(), buffer.size())) return {};
  std::string dir(buffer.data());
  if (dir.size() > limit) return {};
  return dir;
}

UINT AfxSetGlobalTimer(UINT periodMs, void (*callback)()) {
  return AfxGetWindowSystem().StartTimer(periodMs, [callback] { callback(); });
}

void AfxKillGlobalTimer(UINT id) { AfxGetWindowSystem().StopTimer(id); }
