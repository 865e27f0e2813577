/*
 * Builds a frame window from one resource id and carries commands between the window system and
 * the program's handlers. LoadFrame fills in the menu, accelerators and title before the native
 * window exists, then OnCreate makes the view. Running a command, asking whether it is enabled and
 * refreshing a status pane all go through OnCmdMsg with a different code, so one routing order
 * serves them all. The menu and idle passes send the window system only command states that differ
 * from the last ones sent.
 */
#include "platform/frame.h"

#include <algorithm>

#include "platform/app.h"
#include "platform/doc.h"
#include "platform/file.h"
#include "platform/misc.h"

CFrameWnd::~CFrameWnd() = default;

bool CFrameWnd::LoadFrame(UINT resourceId, CCreateContext* context) {
  m_nIDResource = resourceId;
  CREATESTRUCT& cs = m_createStruct;
  const std::string docString = AfxLoadString(resourceId);
  // The name is the text up to the first line break; without one, find gives npos and substr keeps
  // the whole string.
  cs.name = docString.substr(0, docString.find('\n'));
  if (!PreCreateWindow(cs)) return false;
  m_defaultMenu.LoadMenu(resourceId);
  m_menu = m_defaultMenu.IsNull() ? nullptr : &m_defaultMenu;
  m_accelerators = AfxFindAccelerators(resourceId);
  m_title = cs.name;
  if (!AfxGetWindowSystem().CreateFrameWindow(*this)) return false;
  // Must be set before OnCreate, which takes the view factory from it.
  m_context = context;
  if (OnCreate(cs) == -1) {
    DestroyWindow();
    return false;
  }
  m_created = true;
  SetIdleMessage();
  return true;
}

bool CFrameWnd::PreCreateWindow(CREATESTRUCT&) { return true; }

int CFrameWnd::OnCreate(CREATESTRUCT&) {
  // A frame without a context or a view factory is valid and simply has no view; only a factory
  // that fails gives -1, which makes LoadFrame destroy the window.
  if (!m_context || !m_context->makeView) return 0;
  m_view = m_context->makeView();
  if (!m_view || !m_view->Create(this, m_context)) return -1;
  return 0;
}

void CFrameWnd::OnClose() {
  CWinApp* app = AfxGetApp();
  const bool isMain = app && app->m_pMainWnd == this;
  DestroyWindow();
  if (isMain) AfxGetWindowSystem().QuitMessageLoop(0);
}

void CFrameWnd::DestroyWindow() {
  // The cleared handle makes a second call do nothing, for instance when a window is closed after
  // it was destroyed.
  if (!m_native) return;
  AfxGetWindowSystem().DestroyFrameWindow(*this);
  m_native = nullptr;
}

void CFrameWnd::SetMenu(CMenu* menu) {
  m_menu = menu;
  AfxGetWindowSystem().SetMenuBar(*this, menu ? menu->Def() : nullptr);
}

void CFrameWnd::ShowControlBar(CToolBar* bar, bool show, bool /*delay*/) {
  if (!bar) return;
  bar->m_visible = show;
  AfxGetWindowSystem().SetToolBarVisible(*this, *bar, show);
}

void CFrameWnd::AddBarSet(UINT id, CMenu* menu, CToolBar* toolBar) { m_barSets.push_back({id, menu, toolBar}); }

void CFrameWnd::ShowBarSet(UINT id) {
  const auto shown = std::find_if(m_barSets.begin(), m_barSets.end(), [id](const BarSet& s) { return s.id == id; });
  if (shown == m_barSets.end()) return;
  // Hiding comes before showing, so a toolbar shared by two sets ends up visible.
  for (const BarSet& s : m_barSets)
    if (s.id != id) ShowControlBar(s.toolBar, false, false);
  ShowControlBar(shown->toolBar, true, false);
  SetMenu(shown->menu);
}

void CFrameWnd::CenterWindow() { AfxGetWindowSystem().CenterFrameWindow(*this); }
void CFrameWnd::ShowWindow() { AfxGetWindowSystem().ShowFrameWindow(*this); }

void CFrameWnd::SetMessageText(const std::string& text) {
  if (m_statusBarPtr) m_statusBarPtr->SetPaneText(0, text, true);
}

void CFrameWnd::SetMessageTextForCommand(UINT id) {
  if (id == 0) {
    SetIdleMessage();
    return;
  }
  SetMessageText(AfxCommandPrompt(id));
}

void CFrameWnd::SetIdleMessage() {
  // The busy text wins over the idle text here, so every return to idle keeps showing it until
  // SetBusyMessage gets an empty string.
  SetMessageText(m_busyMessage.empty() ? AfxLoadString(AFX_IDS_IDLEMESSAGE) : m_busyMessage);
}

void CFrameWnd::SetBusyMessage(const std::string& text) {
  m_busyMessage = text;
  SetIdleMessage();
}

bool CFrameWnd::OnCmdMsg(UINT id, CmdCode code, CCmdUI* ui) {
  if (m_view && m_view->OnCmdMsg(id, code, ui)) return true;
  if (OnOwnCommand(id, code, ui)) return true;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(id, code, ui);
}

CommandState CFrameWnd::QueryCommandState(UINT id) {
  // The first handler that answers the Update decides. If none does, Probe asks whether anyone
  // handles the command: one with a handler but no rule is enabled and unchecked.
  CCmdUI ui(id);
  if (OnCmdMsg(id, CmdCode::Update, &ui)) return {ui.m_enabled, ui.m_checked};
  return {OnCmdMsg(id, CmdCode::Probe, nullptr), false};
}

bool CFrameWnd::ExecuteCommand(UINT id) {
  // The rule is asked again at this moment, because the state last shown on a button or menu item
  // may be out of date.
  if (!QueryCommandState(id).enabled) return false;
  try {
    OnCmdMsg(id, CmdCode::Command, nullptr);
  } catch (const CFileException& e) {
    e.ReportError();
  }
  // True means the command was enabled and sent, not that it succeeded: a file error has been
  // shown to the user by now. Other exceptions pass through to the caller.
  return true;
}

bool CFrameWnd::TranslateAccelerator(UINT key, UINT modifiers) {
  if (!m_accelerators) return false;
  for (const AcceleratorDef& a : m_accelerators->entries) {
    if (a.key != key || a.modifiers != modifiers) continue;
    ExecuteCommand(a.command);
    return true;
  }
  return false;
}

void CFrameWnd::DispatchKeyDown(UINT key, UINT repeat, UINT flags) {
  if (m_view) m_view->OnKeyDown(key, repeat, flags);
}

void CFrameWnd::DispatchOtherInput() {
  if (m_view) m_view->OnOtherInput();
}

void CFrameWnd::UpdateCommandUI(UINT id) {
  const CommandState state = QueryCommandState(id);
  const auto it = m_lastStates.find(id);
  // Idle passes repeat often, so an unchanged state stops here; an id seen for the first time has
  // no entry and is reported.
  if (it != m_lastStates.end() && it->second == state) return;
  m_lastStates[id] = state;
  AfxGetWindowSystem().CommandStateChanged(id, state);
}

void CFrameWnd::OnInitMenuPopup(const PopupDef& popup) {
  for (const MenuItemDef& item : popup.items)
    if (item.id != ID_SEPARATOR) UpdateCommandUI(item.id);
}

void CFrameWnd::OnIdleUpdate() {
  for (CToolBar* bar : m_toolBars) {
    // Buttons of a hidden toolbar are not queried; their states catch up on the first idle pass
    // after it is shown.
    if (!bar->IsVisible() || !bar->Def()) continue;
    for (UINT id : bar->Def()->buttons)
      if (id != ID_SEPARATOR) UpdateCommandUI(id);
  }
  if (!m_statusBarPtr) return;
  for (int i = 0; i < m_statusBarPtr->PaneCount(); ++i) {
    const UINT id = m_statusBarPtr->Pane(i).id;
    if (id == 0) continue;
    CCmdUI ui(id);
    // A pane's handler gets the bar and the pane's index along with the id. The answer skips the
    // state cache, so panes are refreshed on each pass.
    ui.m_pOther = m_statusBarPtr;
    ui.m_nIndex = i;
    OnCmdMsg(id, CmdCode::Update, &ui);
  }
}
