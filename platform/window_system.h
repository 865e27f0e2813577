// The primitives a window system gives the framework. The framework holds all behaviour (routing,
// enabling, accelerators, value exchange, file errors); a window system only makes real windows,
// runs modal windows and the loop, and turns its events into framework calls.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/dc.h"
#include "platform/resources.h"
#include "platform/types.h"

class CWnd;
class CFrameWnd;
class CView;
class CToolBar;
class CStatusBar;
class CDialog;
class CFileDialog;
struct CBackgroundTask;

struct CommandState {
  bool enabled = true;
  bool checked = false;
  friend bool operator==(const CommandState&, const CommandState&) = default;
};

struct LocalTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

class CWindowSystem {
 public:
  virtual ~CWindowSystem() = default;

  // The frame's native window, made after PreCreateWindow with the frame's creation parameters.
  virtual bool CreateFrameWindow(CFrameWnd& frame) = 0;
  virtual void DestroyFrameWindow(CFrameWnd& frame) = 0;
  // The view, a child filling the frame's client area (the board's size).
  virtual bool CreateViewWindow(CFrameWnd& frame, CView& view) = 0;
  virtual bool CreateToolBarWindow(CFrameWnd& frame, CToolBar& bar) = 0;
  virtual bool CreateStatusBarWindow(CFrameWnd& frame, CStatusBar& bar) = 0;
  virtual void ShowFrameWindow(CFrameWnd& frame) = 0;
  virtual void CenterFrameWindow(CFrameWnd& frame) = 0;
  virtual void SetWindowTitle(CWnd& wnd, const std::string& title) = 0;
  virtual void SetMenuBar(CFrameWnd& frame, const MenuDef* menu) = 0;
  virtual void SetToolBarVisible(CFrameWnd& frame, CToolBar& bar, bool visible) = 0;
  // A pane's text or layout changed; with `now` the window shows it before the loop handles the next
  // input (a window system may paint it together with the rest of the window).
  virtual void StatusPaneChanged(CStatusBar& bar, int index, bool now) = 0;
  // Width in pixels of a text in the status bar's font.
  virtual int StatusTextWidth(const std::string& text) = 0;
  // A command's enabled and checked state as the enabling pass found it (menu items and buttons).
  virtual void CommandStateChanged(UINT id, const CommandState& state) = 0;
  // Marks part of a window for painting; the framework never asks for erasing.
  virtual void InvalidateRect(CWnd& wnd, const CRect& rect, bool erase) = 0;
  // Paints what is invalid now.
  virtual void UpdateWindow(CWnd& wnd) = 0;

  // Timers call back on the user-interface thread; ids are the window system's.
  virtual UINT StartTimer(UINT periodMs, std::function<void()> onTick) = 0;
  virtual void StopTimer(UINT timerId) = 0;

  // Modal windows. Each runs its own loop, in which timers keep firing.
  virtual int RunMessageBox(const std::string& text, const std::string& caption, UINT type) = 0;
  virtual int RunDialog(CDialog& dialog) = 0;
  virtual int RunFileDialog(CFileDialog& dialog) = 0;

  // Runs `work` on the user-interface thread at the loop's next turn, after what runs now.
  virtual void Post(std::function<void()> work) = 0;
  // Runs a task's work off the user-interface thread, then its delivery on that thread, in the loop.
  virtual void RunTask(std::shared_ptr<CBackgroundTask> task) = 0;
  // The pointer over a window: busy (work going on, the window still takes input) or normal.
  virtual void SetBusyPointer(CWnd& wnd, bool busy) = 0;

  virtual void Beep(UINT type) = 0;
  // The busy pointer over the program's windows, or the usual one again.
  virtual void SetBusyCursor(bool busy) = 0;
  // A picture resource decoded to pixels; empty if it cannot be loaded.
  virtual CPixels LoadPicture(UINT id) = 0;
  virtual LocalTime Now() = 0;

  // Per-user settings, scoped by organisation and application.
  virtual void SetSettingsScope(const std::string& organisation, const std::string& application) = 0;
  virtual std::string ReadSetting(const std::string& section, const std::string& key) = 0;
  virtual void WriteSetting(const std::string& section, const std::string& key, const std::string& value) = 0;
  // Stores what was written since the last time, in one go.
  virtual void FlushSettings() = 0;

  virtual int RunMessageLoop() = 0;
  virtual void QuitMessageLoop(int exitCode) = 0;
};

void AfxSetWindowSystem(CWindowSystem* windowSystem);
CWindowSystem& AfxGetWindowSystem();
