// The Qt 6 window system: the framework's windows as Qt widgets, its modal windows as Qt dialogs,
// Qt's event loop as the message loop. Needs a QApplication.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/background.h"
#include "platform/window_system.h"

class QObject;
class QtBell;
class QtSettingsFile;
class QTimer;

class CQtWindowSystem : public CWindowSystem {
 public:
  CQtWindowSystem();
  ~CQtWindowSystem() override;
  CQtWindowSystem(const CQtWindowSystem&) = delete;
  CQtWindowSystem& operator=(const CQtWindowSystem&) = delete;

  bool CreateFrameWindow(CFrameWnd& frame) override;
  void DestroyFrameWindow(CFrameWnd& frame) override;
  bool CreateViewWindow(CFrameWnd& frame, CView& view) override;
  bool CreateToolBarWindow(CFrameWnd& frame, CToolBar& bar) override;
  bool CreateStatusBarWindow(CFrameWnd& frame, CStatusBar& bar) override;
  void ShowFrameWindow(CFrameWnd& frame) override;
  void CenterFrameWindow(CFrameWnd& frame) override;
  void SetWindowTitle(CWnd& wnd, const std::string& title) override;
  void SetMenuBar(CFrameWnd& frame, const MenuDef* menu) override;
  void SetToolBarVisible(CFrameWnd& frame, CToolBar& bar, bool visible) override;
  void StatusPaneChanged(CStatusBar& bar, int index, bool now) override;
  int StatusTextWidth(const std::string& text) override;
  void CommandStateChanged(UINT id, const CommandState& state) override;
  void InvalidateRect(CWnd& wnd, const CRect& rect, bool erase) override;
  void UpdateWindow(CWnd& wnd) override;
  UINT StartTimer(UINT periodMs, std::function<void()> onTick) override;
  void StopTimer(UINT timerId) override;
  int RunMessageBox(const std::string& text, const std::string& caption, UINT type) override;
  int RunDialog(CDialog& dialog) override;
  int RunFileDialog(CFileDialog& dialog) override;
  void Post(std::function<void()> work) override;
  void RunTask(std::shared_ptr<CBackgroundTask> task) override;
  void SetBusyPointer(CWnd& wnd, bool busy) override;
  void Beep(UINT type) override;
  void SetBusyCursor(bool busy) override;
  CPixels LoadPicture(UINT id) override;
  LocalTime Now() override;
  void SetSettingsScope(const std::string& organisation, const std::string& application) override;
  std::string ReadSetting(const std::string& section, const std::string& key) override;
  void WriteSetting(const std::string& section, const std::string& key, const std::string& value) override;
  void FlushSettings() override;
  int RunMessageLoop() override;
  void QuitMessageLoop(int exitCode) override;

  // Extra pixels around a status pane's text, as classic status bars leave.
  static constexpr int kPanePadding = 6;

 private:
  class Hooks;
  std::unique_ptr<Hooks> m_hooks;  // the keyboard filter and the idle pass
  std::map<UINT, QObject*> m_timers;
  UINT m_nextTimerId = 1;
  std::string m_organisation, m_application;
  std::unique_ptr<QtSettingsFile> m_settings;  // the settings file, read once, written on flushing
  QtSettingsFile& Settings();
  bool m_quitRequested = false;
  int m_quitCode = 0;
  std::unique_ptr<QtBell> m_bell;  // made on the first beep
  // Last: its threads are cancelled and joined before the hooks their answers are posted to go.
  std::unique_ptr<CWorkerThreads> m_workers;
};
