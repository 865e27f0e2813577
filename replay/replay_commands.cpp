// Solution replay: stepping through a stored solution and playing it automatically.
// A position is rebuilt from the solved board by taking records back, newest first.
#include "board/catalogue.h"
#include "board/rules.h"
#include "platform/app.h"
#include "platform/frame.h"
#include "play/resource_ids.h"
#include "play/vek_view.h"

namespace {
// The solved board at the solution's last step; only stepping back is offered from there.
void ShowLastStep(CVekView& v) {
  v.m_bCanStepBack = true;
  v.m_bCanStepForward = false;
  v.m_board = g_replayFinalBoard;
  FindMan(v.m_board, v.m_manX, v.m_manY);
  g_historyTop = g_replayHistoryTop;
  v.m_steps = g_replaySteps;
  v.ShowStepsPane(true);
}

}  // namespace

void CVekView::OnReplay() {
  OnReplayStart();
  m_bAutoPlay = true;
}

void CVekView::OnReplayStart() {
  m_bCanStepForward = true;
  m_bCanStepBack = false;
  m_board = g_levelMap;
  FindMan(m_board, m_manX, m_manY);
  g_historyTop = g_replayHistoryTop;
  m_lastMove = StartRecord({m_manX, m_manY}, m_lastMove);
  m_steps = 0;
  ShowStepsPane();
  RedrawBoard();
}

void CVekView::OnReplayNext() {
  const std::int32_t k = m_steps + 1;
  if (k < g_replaySteps) {
    m_steps = k;
    m_bCanStepForward = true;
    m_bCanStepBack = true;
    m_board = g_replayFinalBoard;
    FindMan(m_board, m_manX, m_manY);
    std::int32_t q = g_replayHistoryTop;
    do {
      m_lastMove = ReadMoveRecordBelow(q);
      m_manX = m_lastMove.manFrom.x;
      m_manY = m_lastMove.manFrom.y;
      TakeBack(m_board, m_lastMove, ManFrame::AsRecorded);
      q -= 3;
    } while (q / 3 > k + 1 && q > 3);
    g_historyTop = q;
    ShowStepsPane();
    RedrawAroundMan();
    return;
  }
  // The last step. A solution of no moves is at its last step already at step 0: the counter never
  // runs past the end, and automatic play ends after one step.
  ShowLastStep(*this);
  // From a solution's step k - 1 only the cells around the man change; without moves, the stored
  // board need not match the start layout anywhere.
  if (g_replaySteps > 0)
    RedrawAroundMan();
  else
    RedrawBoard();
  m_bAutoPlay = false;
}

void CVekView::OnReplayPrev() {
  // Stepping back relies on the history top standing at 3 * (step + 1).
  if (m_steps <= 0 || g_historyTop < 6) {
    m_bCanStepForward = true;
    m_bCanStepBack = false;
    RedrawAroundMan();
    return;
  }
  m_bCanStepForward = true;
  m_bCanStepBack = true;
  m_lastMove = ReadMoveRecordBelow(g_historyTop);
  --m_steps;
  m_manX = m_lastMove.manFrom.x;
  m_manY = m_lastMove.manFrom.y;
  TakeBack(m_board, m_lastMove, ManFrame::AsRecorded);
  g_historyTop -= 3;
  ShowStepsPane();
  RedrawAroundMan();
}

void CVekView::OnReplayEnd() {
  ShowLastStep(*this);
  RedrawBoard();
  m_bAutoPlay = false;
}

void CVekView::OnReplayStop() {
  if (m_bAutoPlay) {
    m_bAutoPlay = false;
    return;
  }
  if (m_watchedFrom) {
    ReturnFromWatching();
    return;
  }
  LoadBuiltinLevel(0);
  ResetLevel();
  if (CFrameWnd* frame = AfxGetMainWnd()) frame->ShowBarSet(IDR_MAINFRAME);
}

void CVekView::ReplayKeyDown(UINT key) {
  switch (key) {
    case VK_SPACE: OnReplayStop(); break;
    case VK_LEFT: if (m_bCanStepBack) OnReplayStart(); break;
    case VK_UP: if (m_bCanStepBack) OnReplayPrev(); break;
    case VK_RIGHT: if (m_bCanStepForward) OnReplayEnd(); break;
    case VK_DOWN: if (m_bCanStepForward) OnReplayNext(); break;
    default: break;
  }
  // At most one replay key per tick, also after a command whose redraw let keys in again.
  m_bInputReady = false;
}

void CVekView::OnUpdateReplay(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bReplay && !m_bAutoPlay); }
void CVekView::OnUpdateReplayStepBack(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bCanStepBack && !m_bAutoPlay); }
void CVekView::OnUpdateReplayStepForward(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bCanStepForward && !m_bAutoPlay); }
void CVekView::OnUpdateReplayStop(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bReplay); }
