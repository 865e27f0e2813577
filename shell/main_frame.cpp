/*
 * Builds the main window and keeps its clock running. Creation makes two toolbars, a status bar
 * and two menus, registers one menu and toolbar pair for play and one for replay, and starts a
 * one-second timer; ShowBarSet later picks a pair by its id. The clock pane has a single writer,
 * reached through the command map or from the timer callback, which has to look the window up
 * first.
 */
#include "shell/main_frame.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "board/history.h"
#include "platform/app.h"
#include "platform/misc.h"
#include "platform/window_system.h"
#include "play/resource_ids.h"

namespace {
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_LIMIT, ID_INDICATOR_STEPS, ID_INDICATOR_CLOCK};

// The clock has an update handler but no command handler, hence the null entry.
const CommandMapEntry<CMainFrame> kFrameCommands[] = {
    {ID_INDICATOR_CLOCK, nullptr, &CMainFrame::OnUpdateClock},
};

constexpr UINT kToolBarControlStyle = TBSTYLE_FLAT;
constexpr UINT kGameToolBarStyle = 0x50402834;
constexpr UINT kReplayToolBarStyle = 0x40402834;
constexpr UINT kStatusBarStyle = 0x50008200;

// The widest text each pane can show: the largest step limit a level set holds, the step that
// passes it, the last second of a day. The placeholders alone are too narrow in most fonts.
struct PaneWidestText {
  UINT id;
  std::string text;
};
const PaneWidestText kWidestPaneTexts[] = {
    {ID_INDICATOR_LIMIT, AfxFormat("共%d步", MAX_DIALOG_STEP_LIMIT)},
    {ID_INDICATOR_STEPS, AfxFormat("第%d步", MAX_DIALOG_STEP_LIMIT + 1)},
    {ID_INDICATOR_CLOCK, "23:59:59"},
};

// Each pane as wide as its placeholder or its widest text, whichever is wider, in the bar's font.
void WidenPanesForTheirTexts(CStatusBar& bar) {
  for (const PaneWidestText& widest : kWidestPaneTexts) {
    const int index = bar.CommandToIndex(widest.id);
    if (index < 0) continue;
    const StatusPane& pane = bar.Pane(index);
    // Widths only grow here: a placeholder of 40 pixels with a widest text of 52 gives 52, while
    // 60 stays 60.
    const int width = std::max(pane.width, AfxGetWindowSystem().StatusTextWidth(widest.text));
    bar.SetPaneInfo(index, pane.id, pane.style, width);
  }
}
}  // namespace

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() {
  // A zero id means creation never got as far as starting the timer.
  if (m_clockTimerId) AfxKillGlobalTimer(m_clockTimerId);
  m_gameMenu.DestroyMenu();
  m_replayMenu.DestroyMenu();
}

bool CMainFrame::OnOwnCommand(UINT id, CmdCode code, CCmdUI* ui) {
  return DispatchCommandMap<CMainFrame>(this, kFrameCommands, id, code, ui);
}

bool CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CFrameWnd::PreCreateWindow(cs)) return false;
  cs.cx = 430;
  cs.cy = 458;
  cs.x = 100;
  cs.y = 100;
  // Without the sizing border and maximize box the user cannot resize the window from the size set
  // above.
  cs.style &= ~(WS_THICKFRAME | WS_MAXIMIZEBOX | FWS_ADDTOTITLE);
  cs.style |= WS_DLGFRAME;
  return true;
}

int CMainFrame::OnCreate(CREATESTRUCT& cs) {
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  if (!m_gameToolBar.CreateEx(this, kToolBarControlStyle, kGameToolBarStyle) || !m_gameToolBar.LoadToolBar(IDR_MAINFRAME))
    return -1;
  if (!m_replayToolBar.CreateEx(this, kToolBarControlStyle, kReplayToolBarStyle) || !m_replayToolBar.LoadToolBar(IDR_REPLAY))
    return -1;
  if (!m_statusBar.Create(this, kStatusBarStyle) || !m_statusBar.SetIndicators(kIndicators)) return -1;
  // Panes are looked up by id, so this has to come after SetIndicators has made them.
  WidenPanesForTheirTexts(m_statusBar);
  m_replayMenu.LoadMenu(IDR_REPLAY_MENU);
  if (GetMenu()) m_gameMenu = *GetMenu();
  m_gameToolBar.EnableDocking(CBRS_ALIGN_ANY);
  m_replayToolBar.EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&m_gameToolBar);
  DockControlBar(&m_replayToolBar);
  AddBarSet(IDR_MAINFRAME, &m_gameMenu, &m_gameToolBar);
  AddBarSet(IDR_REPLAY, &m_replayMenu, &m_replayToolBar);
  CenterWindow();
  m_clockTimerId = AfxSetGlobalTimer(1000, &CMainFrame::ClockTimerProc);
  // Pane 0 stretches over the width the other panes leave, which keeps those at the right end.
  m_statusBar.SetPaneInfo(0, ID_SEPARATOR, SBPS_STRETCH, 30);
  return 0;
}

void CMainFrame::OnUpdateClock(CCmdUI* pCmdUI) {
  const CTime now = CTime::GetCurrentTime();
  // Room for eight characters such as 23:59:59 and the terminator; the hour is not padded, so
  // early times read 9:05:07.
  char text[12];
  std::snprintf(text, sizeof text, "%i:%02i:%02i", now.GetHour(), now.GetMinute(), now.GetSecond());
  m_statusBar.SetPaneText(m_statusBar.CommandToIndex(ID_INDICATOR_CLOCK), text, true);
  pCmdUI->Enable(true);
}

void CMainFrame::ClockTimerProc() {
  // The callback is static and gets no window; a tick with no main window, or one of another type,
  // does nothing.
  auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  if (!frame) return;
  CCmdUI ui(ID_INDICATOR_CLOCK);
  ui.m_pOther = &frame->m_statusBar;
  frame->OnUpdateClock(&ui);
}

void CMainFrame::ShowGameBars() { ShowBarSet(IDR_MAINFRAME); }
void CMainFrame::ShowReplayBars() { ShowBarSet(IDR_REPLAY); }
