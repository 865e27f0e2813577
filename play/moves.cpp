// The key handler's routing by mode, and one play step: walk, push or blocked.
#include "platform/misc.h"
#include "play/vek_view.h"

namespace {
struct Direction {
  int dx, dy;
  TileCode facing;
};

bool DirectionOfKey(UINT key, Direction& d) {
  switch (key) {
    case VK_LEFT: d = {-1, 0, TILE_MAN_LEFT}; return true;
    case VK_UP: d = {0, -1, TILE_MAN_UP}; return true;
    case VK_RIGHT: d = {1, 0, TILE_MAN_RIGHT}; return true;
    case VK_DOWN: d = {0, 1, TILE_MAN_DOWN}; return true;
    default: return false;
  }
}

// Column 0 never holds the man or a crate: a record names "no cell" with it, so a step there is blocked.
bool Reachable(int x, int y) { return InsideGrid(x, y) && x > 0; }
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
  Direction d{};
  if (!DirectionOfKey(key, d)) return;
  // The man's own cell must be on the grid too: a layout without a man leaves an old position.
  const int x = m_manX, y = m_manY;
  const int nx = x + d.dx, ny = y + d.dy;
  const int bx = x + 2 * d.dx, by = y + 2 * d.dy;
  const bool manOnGrid = InsideGrid(x, y);
  const TileCode next = manOnGrid && Reachable(nx, ny) ? m_board[CellIndex(nx, ny)] : TILE_WALL;
  const TileCode beyond = manOnGrid && Reachable(bx, by) ? m_board[CellIndex(bx, by)] : TILE_WALL;
  // A loaded game's count need not match its history: the count is held to what a file can store.
  const bool room = HistoryHasRoomForRecord() && m_steps < MAX_RECORDED_STEPS;

  const bool walk = room && IsOpen(next);
  const bool push = room && IsCrate(next) && IsOpen(beyond);
  if (walk || push) {
    m_lastMove.manFrom = {x, y, m_board[CellIndex(x, y)]};
    m_lastMove.manTo = {nx, ny, next};
    if (push) {
      m_lastMove.crateTo = {bx, by, beyond};
      m_board[CellIndex(bx, by)] = beyond + 2;
    } else {
      m_lastMove.crateTo.x = 0;
    }
    m_bCanUndo = true;
    m_board[CellIndex(x, y)] = TILE_FLOOR;
    m_manX = nx;
    m_manY = ny;
    ++m_steps;
  } else if (m_bSound) {
    MessageBeep(3);
  }
  if (InsideGrid(m_manX, m_manY)) m_board[CellIndex(m_manX, m_manY)] = d.facing;
  if (walk || push) PushMoveRecord(m_lastMove);

  ShowStepsPane();

  bool solved = true;
  for (int i = 0; i < BOARD_CELLS; ++i) {
    if (m_goalMap[i] != TILE_GOAL) continue;
    if (m_board[i] == TILE_FLOOR) m_board[i] = TILE_GOAL;
    if (m_board[i] != TILE_CRATE_ON_GOAL) solved = false;
  }
  if (solved) m_bSolvedPending = true;
  if (m_steps > g_stepLimit) m_bOverLimit = true;
  m_bInputReady = false;
  if (m_steps > 0) m_bHasMoved = true;
  if (walk || push) AfterPlayStep(push ? CellIndex(bx, by) : -1);
}
