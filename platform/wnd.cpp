/*
 * Passes window requests on to the registered window system and gives input handlers their
 * defaults. CWnd maps its own timer ids to the system's, and CView keeps an image of its client
 * area that each paint draws into.
 */
#include "platform/wnd.h"

#include "platform/app.h"
#include "platform/background.h"
#include "platform/doc.h"
#include "platform/frame.h"
#include "platform/misc.h"
#include "platform/window_system.h"

CWnd::~CWnd() {
  CancelAllTasks();
  // The timer callbacks hold a plain pointer to this window, so they must stop before it goes.
  for (const auto& [id, systemId] : m_timers) AfxGetWindowSystem().StopTimer(systemId);
}

void CWnd::SetWindowText(const std::string& text) {
  m_title = text;
  AfxGetWindowSystem().SetWindowTitle(*this, text);
}

void CWnd::Invalidate(bool erase) { InvalidateRect(nullptr, erase); }

void CWnd::InvalidateRect(const CRect* rect, bool erase) {
  AfxGetWindowSystem().InvalidateRect(*this, rect ? *rect : GetClientRect(), erase);
}

void CWnd::UpdateWindow() { AfxGetWindowSystem().UpdateWindow(*this); }

UINT CWnd::SetTimer(UINT id, UINT periodMs) {
  // Stops a running timer with the same id first; otherwise its system id would be overwritten and
  // it could no longer be stopped.
  KillTimer(id);
  m_timers[id] = AfxGetWindowSystem().StartTimer(periodMs, [this, id] { OnTimer(id); });
  return id;
}

bool CWnd::KillTimer(UINT id) {
  const auto it = m_timers.find(id);
  if (it == m_timers.end()) return false;
  AfxGetWindowSystem().StopTimer(it->second);
  m_timers.erase(it);
  return true;
}

int CWnd::MessageBox(const std::string& text, const char* caption, UINT type) {
  if (!caption) return AfxMessageBox(text, type);
  const CModalRun modal;
  return AfxGetWindowSystem().RunMessageBox(text, caption, type);
}

void CWnd::OnKeyDown(UINT, UINT, UINT) {}
void CWnd::OnTimer(UINT) {}
void CWnd::OnLButtonDown(UINT, CPoint) {}
void CWnd::OnLButtonUp(UINT, CPoint) {}
void CWnd::OnRButtonDown(UINT, CPoint) {}
void CWnd::OnMouseMove(UINT, CPoint) {}
void CWnd::OnLButtonDblClk(UINT nFlags, CPoint point) { OnLButtonDown(nFlags, point); }
void CWnd::OnOtherInput() {}

CView::~CView() = default;

bool CView::PreCreateWindow() { return true; }

bool CView::Create(CFrameWnd* parent, CCreateContext* context) {
  m_pFrame = parent;
  m_pDocument = context ? context->document : nullptr;
  if (!PreCreateWindow()) return false;
  // The image takes its size here, so the client width and height must be set by the time
  // PreCreateWindow returns.
  m_windowImage = CPixels(m_clientWidth, m_clientHeight, 0xFFD4D0C8u);
  return AfxGetWindowSystem().CreateViewWindow(*parent, *this);
}

void CView::OnInitialUpdate() { Invalidate(true); }

bool CView::OnCmdMsg(UINT id, CmdCode code, CCmdUI* ui) {
  // The view gets the command first, and the document only if the view did not handle it.
  if (OnOwnCommand(id, code, ui)) return true;
  return m_pDocument && m_pDocument->OnCmdMsg(id, code, ui);
}

const CPixels& CView::Paint(const CRect& clip) {
  CDC dc(&m_windowImage);
  // Drawing is limited to the clip, so the rest of the image still holds what earlier paints left
  // there.
  dc.SetClip(clip);
  OnDraw(&dc);
  return m_windowImage;
}
