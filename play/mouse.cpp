// The mouse on the board: the buttons' routing by mode, and in play clicks that walk the man, pick a
// crate and push it to a clicked cell. A walk is a queue of play steps, one taken per tick.
#include "platform/misc.h"
#include "play/vek_view.h"

namespace {
bool CellAtPoint(CPoint p, int& x, int& y) {
  if (p.x < 0 || p.y < 0) return false;
  x = p.x / CELL_PIXELS;
  y = p.y / CELL_PIXELS;
  return InsideGrid(x, y);
}

CRect CellRect(int cell) {
  const int x = cell / BOARD_ROWS * CELL_PIXELS, y = cell % BOARD_ROWS * CELL_PIXELS;
  return {x, y, x + CELL_PIXELS, y + CELL_PIXELS};
}

// The arrow key whose play step goes this way.
UINT KeyOf(StepDirection d) { return VK_LEFT + static_cast<UINT>(d); }
}  // namespace

void CVekView::OnLButtonDown(UINT nFlags, CPoint point) {
  int x = 0, y = 0;
  if (m_bEditMode) {
    m_bDragPainting = true;
    if (CellAtPoint(point, x, y)) {
      MoveCursorAndPaint(x, y);
      RedrawCursorCells();
    }
  } else if (m_bPlaying && !m_bReplay) {
    EndWalk();
    if (CellAtPoint(point, x, y)) PlayClick(x, y);
  }
  CView::OnLButtonDown(nFlags, point);
}

void CVekView::OnLButtonUp(UINT nFlags, CPoint point) {
  m_bDragPainting = false;
  CView::OnLButtonUp(nFlags, point);
}

void CVekView::OnRButtonDown(UINT nFlags, CPoint point) {
  if (!m_bEditMode && m_bPlaying && !m_bReplay) {
    EndWalk();
    DropPick();
  }
  CView::OnRButtonDown(nFlags, point);
}

// A double click on a crate picks it: the second press leaves the crate the first one picked.
void CVekView::OnLButtonDblClk(UINT nFlags, CPoint point) {
  int x = 0, y = 0;
  if (!m_bEditMode && m_bPlaying && !m_bReplay && CellAtPoint(point, x, y) && CellIndex(x, y) == m_pickedCell) return;
  OnLButtonDown(nFlags, point);
}

// Any other key or click stops the man's walk; the pick stays.
void CVekView::OnOtherInput() { EndWalk(); }

void CVekView::OnMouseMove(UINT nFlags, CPoint point) {
  int x = 0, y = 0;
  if (m_bEditMode && m_bDragPainting && (nFlags & MK_LBUTTON) && CellAtPoint(point, x, y)) DragCursorTo(x, y);
  CView::OnMouseMove(nFlags, point);
}

void CVekView::PlayClick(int x, int y) {
  const int cell = CellIndex(x, y);
  const BoardCell man{m_manX, m_manY};
  if (cell == m_pickedCell) {
    DropPick();
  } else if (IsCrate(m_board[cell])) {
    PickCrate(cell);
  } else if (m_pickedCell != NO_PICK) {
    const BoardCell crate{m_pickedCell / BOARD_ROWS, m_pickedCell % BOARD_ROWS};
    if (const auto path = FindPush(m_board, man, crate, {x, y})) {
      DropPick();
      StartWalk(*path);
    } else if (m_bSound) {
      MessageBeep(3);
    }
  } else if (IsOpen(m_board[cell])) {
    if (const auto path = FindWalk(m_board, man, {x, y})) StartWalk(*path);
    else if (m_bSound) MessageBeep(3);
  }
}

void CVekView::PickCrate(int cell) {
  DropPick();
  m_pickedCell = cell;
  const CRect r = CellRect(cell);
  InvalidateRect(&r, false);
}

void CVekView::DropPick() {
  if (m_pickedCell == NO_PICK) return;
  const CRect r = CellRect(m_pickedCell);
  m_pickedCell = NO_PICK;
  InvalidateRect(&r, false);
}

void CVekView::StartWalk(const StepPath& path) {
  // The player has moved on: a hint asked for the position he leaves is no use.
  EndPlayHelp();
  m_walk = path;
  m_walkNext = 0;
}

// Called by the tick before it draws, so each step shows in the tick that made it. A step waits for
// the same gate as a key; the walk ends at its last step, at a step that did not move the man, and
// at a step the tick must announce (a solved level, a passed limit).
void CVekView::TakeWalkStep() {
  if (m_walkNext >= m_walk.size() || !m_bInputReady || !m_bPlaying || m_bEditMode || m_bReplay) return;
  const std::int32_t steps = m_steps;
  PlayStep(KeyOf(m_walk[m_walkNext++]));
  if (m_walkNext == m_walk.size() || m_steps == steps || m_bSolvedPending || m_bOverLimit) EndWalk();
}

void CVekView::EndWalk() {
  m_walk.clear();
  m_walkNext = 0;
}

void CVekView::EndMouseAction() {
  EndWalk();
  DropPick();
}
