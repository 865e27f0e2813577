/*
 * Ties menus and bars to resource definitions and a frame window, leaving native windows to the
 * window system. A bar is built in two steps: CreateEx or Create records the frame and registers
 * the bar's address with it, then LoadToolBar or SetIndicators has the native window made, failing
 * without a frame. A registered bar must therefore outlive the frame's use of it. Pane contents
 * live in m_panes, and the setters report a changed pane by its index.
 */
#include "platform/bars.h"

#include "platform/frame.h"
#include "platform/window_system.h"

bool CMenu::LoadMenu(UINT id) {
  m_def = AfxFindMenu(id);
  return m_def != nullptr;
}

bool CToolBar::CreateEx(CFrameWnd* parent, UINT controlStyle, UINT barStyle, UINT childId) {
  if (!parent) return false;
  m_pFrame = parent;
  m_controlStyle = controlStyle;
  m_barStyle = barStyle;
  m_childId = childId;
  m_visible = (barStyle & WS_VISIBLE) != 0;
  parent->m_toolBars.push_back(this);
  return true;
}

bool CToolBar::LoadToolBar(UINT id) {
  m_def = AfxFindToolBar(id);
  if (!m_def || !m_pFrame) return false;
  return AfxGetWindowSystem().CreateToolBarWindow(*m_pFrame, *this);
}

bool CStatusBar::Create(CFrameWnd* parent, UINT style, UINT /*childId*/) {
  if (!parent) return false;
  m_pFrame = parent;
  m_style = style;
  parent->m_statusBarPtr = this;
  return true;
}

bool CStatusBar::SetIndicators(std::span<const UINT> ids) {
  if (!m_pFrame) return false;
  // Starting from empty lets a repeated call replace the panes instead of appending to them.
  m_panes.clear();
  for (UINT id : ids) {
    StatusPane pane;
    pane.id = id;
    // A separator keeps empty text and width 0 but still takes an index: ids {0, 5} put 5 at index
    // 1.
    if (id != 0) {
      pane.text = AfxLoadString(id);
      pane.width = AfxGetWindowSystem().StatusTextWidth(pane.text);
    }
    m_panes.push_back(pane);
  }
  return AfxGetWindowSystem().CreateStatusBarWindow(*m_pFrame, *this);
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
  if (index < 0 || index >= PaneCount()) return;
  StatusPane& pane = m_panes[static_cast<std::size_t>(index)];
  pane.id = id;
  pane.style = style;
  pane.width = width;
  AfxGetWindowSystem().StatusPaneChanged(*this, index, false);
}

bool CStatusBar::SetPaneText(int index, const std::string& text, bool update) {
  if (index < 0 || index >= PaneCount()) return false;
  // The clock pane is set at every idle pass; an unchanged text costs the window nothing.
  if (m_panes[static_cast<std::size_t>(index)].text == text) return true;
  m_panes[static_cast<std::size_t>(index)].text = text;
  AfxGetWindowSystem().StatusPaneChanged(*this, index, update);
  return true;
}

std::string CStatusBar::GetPaneText(int index) const {
  if (index < 0 || index >= PaneCount()) return {};
  return m_panes[static_cast<std::size_t>(index)].text;
}

int CStatusBar::CommandToIndex(UINT id) const {
  // The first match wins, so id 0 finds the first separator; the -1 for no match is refused by the
  // setters' range tests.
  for (int i = 0; i < PaneCount(); ++i)
    if (m_panes[static_cast<std::size_t>(i)].id == id) return i;
  return -1;
}
