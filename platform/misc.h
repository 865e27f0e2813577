// The small calls: message windows, the beep, local time, the current folder.
#pragma once
#include <string>

#include "platform/types.h"
#include "platform/window_system.h"

// A message window with the application's name as caption.
int AfxMessageBox(const std::string& text, UINT type = MB_OK);
int AfxMessageBox(UINT stringId, UINT type = MB_OK);
void MessageBeep(UINT type);

// Shows the busy pointer while it lives, for work that keeps the user-interface thread (a long read).
// Nested ones show it once; the last one gone brings the usual pointer back.
class CWaitCursor {
 public:
  CWaitCursor();
  ~CWaitCursor();
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
};

class CTime {
 public:
  static CTime GetCurrentTime();
  int GetHour() const { return m_time.hour; }
  int GetMinute() const { return m_time.minute; }
  int GetSecond() const { return m_time.second; }

 private:
  explicit CTime(LocalTime t) : m_time(t) {}
  LocalTime m_time;
};

// The process's current folder, or an empty string when it is longer than `limit` bytes or unknown.
std::string GetCurrentDirectoryLimited(std::size_t limit);

// A timer not bound to a window; its callback runs on the user-interface thread.
UINT AfxSetGlobalTimer(UINT periodMs, void (*callback)());
void AfxKillGlobalTimer(UINT id);
