// The main window: fixed size, two menus and two toolbars switched by mode, the status bar and its clock.
#pragma once
#include "platform/frame.h"

class CMainFrame : public CFrameWnd {
 public:
  CMainFrame();
  ~CMainFrame() override;

  bool PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(CREATESTRUCT& cs) override;
  void OnUpdateClock(CCmdUI* pCmdUI);
  void ShowGameBars();
  void ShowReplayBars();
  static void ClockTimerProc();

  CStatusBar m_statusBar;
  CToolBar m_gameToolBar;
  CToolBar m_replayToolBar;
  CMenu m_gameMenu;
  CMenu m_replayMenu;
  UINT m_clockTimerId = 0;

 protected:
  bool OnOwnCommand(UINT id, CmdCode code, CCmdUI* ui) override;
};
