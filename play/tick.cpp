// The 50 ms game tick: animation and drawing, the two announcements, and automatic replay.
#include "platform/misc.h"
#include "play/vek_view.h"

namespace {
// The counter runs for the life of the program; it wraps instead of overflowing.
std::int32_t Advanced(std::int32_t count) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(count) + 1u); }

}  // namespace

void CVekView::OnTimer(UINT nIDEvent) {
  TakeWalkStep();
  if (m_bPlaying && !m_bEditMode) AnimateAndDraw();
  // The editor's keys draw their own cells; only what a command changed besides is drawn here.
  if (m_bPlaying && m_bEditMode) RedrawCellsOutOfStep();
  if (m_bSolvedPending) AnnounceSolved();
  // While the congratulation window is open (the offer sets m_bSolutionSaved), a nested tick makes no
  // limit announcement: the move that solved the level wins, and the level change clears the flag.
  if (m_bOverLimit && !m_bSolutionSaved) AnnounceOverLimit();
  if (m_bAutoPlay) AdvanceAutoPlay();
  CView::OnTimer(nIDEvent);
}

void CVekView::AnimateAndDraw() {
  m_tickCount = Advanced(m_tickCount);
  if (m_tickCount % 5 == 0 && InsideGrid(m_manX, m_manY)) {
    TileCode& man = m_board[CellIndex(m_manX, m_manY)];
    man = TileOf(man).nextFrame;
  }
  RedrawMoveCells();
}

void CVekView::AnnounceSolved() {
  m_bSolvedPending = false;
  m_bSolutionSaved = true;
  if (MessageBox(AfxFormat("  您用了%d步!\n是否储存演示过程", m_steps), "恭喜过关", MB_OKCANCEL | MB_ICONINFORMATION) == IDOK)
    OnFileSave();
  m_bSolutionSaved = false;
  OnNextLevel();
}

void CVekView::AnnounceOverLimit() {
  m_bOverLimit = false;
  MessageBox("请从新开始!", "继续努力", MB_OK | MB_ICONQUESTION);
  ResetLevel();
}

void CVekView::AdvanceAutoPlay() {
  m_tickCount = Advanced(m_tickCount);
  if (m_tickCount % 3 != 0) return;
  OnReplayNext();
  if (m_bSound) MessageBeep(3);
}
