// The level editor: entering it, and its keys. The cursor is a brush: every step paints the chosen
// tile into the cell it enters, and choosing a tile paints the cell under the cursor.
#include <cstdlib>

#include "board/catalogue.h"
#include "board/step_limits.h"
#include "play/vek_view.h"

namespace {
}  // namespace

void CVekView::OnEditLevel() {
  m_editTile = m_board[0];
  m_manX = m_manY = 0;
  m_prevCursorX = m_prevCursorY = 0;
  m_bEditMode = true;
  EndPlayHelp();
  EndLevelCheck();
  // Before any level has been played the canvas starts empty; otherwise it is the level in play.
  if (!m_bPlaying) {
    LoadLevel({DEFAULT_STEP_LIMIT, {}});  // all outside
  }
  RedrawBoard();
}

void CVekView::EditKeyDown(UINT key) {
  bool paint = true;
  int x = m_manX, y = m_manY;
  switch (key) {
    case VK_BACK: m_editTile = m_editTile - 1 < 0 ? LAST_LAYOUT_TILE : m_editTile - 1; break;
    case VK_SPACE: m_editTile = m_editTile + 1 > LAST_LAYOUT_TILE ? TILE_OUTSIDE : m_editTile + 1; break;
    case VK_LEFT: --x; break;
    case VK_UP: --y; break;
    case VK_RIGHT: ++x; break;
    case VK_DOWN: ++y; break;
    default: paint = false; break;
  }
  if (paint && InsideGrid(x, y)) MoveCursorAndPaint(x, y);
  RedrawCursorCells();
}

void CVekView::MoveCursorAndPaint(int x, int y) {
  if (x != m_manX || y != m_manY) {
    m_prevCursorX = m_manX;
    m_prevCursorY = m_manY;
    m_manX = x;
    m_manY = y;
  }
  // The cursor is on the grid unless a command moved the man off it meanwhile.
  if (InsideGrid(m_manX, m_manY)) {
    const auto cell = static_cast<std::size_t>(CellIndex(m_manX, m_manY));
    if (g_levelMap[cell] != m_editTile) EndLevelCheck();
    g_levelMap[cell] = m_editTile;
    m_board[cell] = m_editTile;
  }
}

// A drag paints like arrow keys: the cursor steps cell by cell towards the pointer, along the line
// to it, so a fast pointer leaves no gaps.
void CVekView::DragCursorTo(int x, int y) {
  if (!InsideGrid(m_manX, m_manY)) return;
  const int fromX = m_manX, fromY = m_manY;
  const int dx = x - fromX, dy = y - fromY;
  while (m_manX != x || m_manY != y) {
    // Of the two steps that lead on, take the one that keeps the cursor nearer the line.
    const int nx = m_manX + (x > m_manX) - (x < m_manX), ny = m_manY + (y > m_manY) - (y < m_manY);
    const auto offLine = [&](int cx, int cy) { return std::abs((cx - fromX) * dy - (cy - fromY) * dx); };
    const bool stepX = m_manX != x && (m_manY == y || offLine(nx, m_manY) <= offLine(m_manX, ny));
    MoveCursorAndPaint(stepX ? nx : m_manX, stepX ? m_manY : ny);
    RedrawCursorCells();
  }
}

void CVekView::OnUpdateEditLevel(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_bReplay); }
