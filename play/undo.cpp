// Taking back the last move, once.
#include "board/rules.h"
#include "play/vek_view.h"

void CVekView::OnUndo() {
  // A loaded game may offer its undo at 0 steps; the count stays one a file can hold.
  if (m_steps > 0) --m_steps;
  m_bCanUndo = false;
  // In the editor the man's position is the cursor: the cell it leaves is drawn again below, or its
  // square would stay on the window.
  if (m_bEditMode) {
    m_prevCursorX = m_manX;
    m_prevCursorY = m_manY;
  }
  m_manX = m_lastMove.manFrom.x;
  m_manY = m_lastMove.manFrom.y;
  // The man comes back in the first frame of the facing he had.
  TakeBack(m_board, m_lastMove, ManFrame::First);
  ShowStepsPane();
  g_historyTop -= 3;
  // The tick does not draw the editor's board: its cells are drawn now, so the window shows the board.
  if (m_bEditMode) {
    RedrawCursorCells();
    RedrawCellsOutOfStep();
  }
  EndPlayHelp();
}

void CVekView::OnUpdateUndo(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bCanUndo && !m_bReplay); }
