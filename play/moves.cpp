// The key handler's routing by mode, and one play step: walk, push or blocked.
#include "board/rules.h"
#include "platform/misc.h"
#include "play/vek_view.h"

namespace {
bool DirectionOfKey(UINT key, StepDirection& d) {
  if (key < VK_LEFT || key > VK_DOWN) return false;
  d = static_cast<StepDirection>(key - VK_LEFT);
  return true;
}
}  // namespace

void CVekView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  EndMouseAction();
  if (m_bEditMode) {
    EditKeyDown(nChar);
  } else if (m_bInputReady) {
    if (m_bReplay) {
      ReplayKeyDown(nChar);
    } else if (m_bPlaying && nChar >= VK_LEFT && nChar <= VK_DOWN) {
      PlayStep(nChar);
    }
  }
  CView::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CVekView::PlayStep(UINT key) {
  StepDirection d{};
  if (!DirectionOfKey(key, d)) return;
  const BoardCell man{m_manX, m_manY};
  // A loaded game's count need not match its history: the count is held to what a file can store.
  const bool room = HistoryHasRoomForRecord() && m_steps < MAX_RECORDED_STEPS;
  const StepOutcome step = room ? Step(m_board, man, d, m_lastMove) : Turn(m_board, man, d, m_lastMove);
  ApplyStep(m_board, step);
  if (step.kind != StepKind::Blocked) {
    m_lastMove = step.record;
    m_bCanUndo = true;
    m_manX = step.man.x;
    m_manY = step.man.y;
    ++m_steps;
    PushMoveRecord(m_lastMove);
  } else if (m_bSound) {
    MessageBeep(3);
  }

  ShowStepsPane();

  if (RestoreGoals(m_board, m_goalMap)) m_bSolvedPending = true;
  if (m_steps > g_stepLimit) m_bOverLimit = true;
  m_bInputReady = false;
  if (m_steps > 0) m_bHasMoved = true;
  if (step.kind != StepKind::Blocked)
    AfterPlayStep(step.kind == StepKind::Push ? CellIndex(step.record.crateTo.x, step.record.crateTo.y) : -1);
}
