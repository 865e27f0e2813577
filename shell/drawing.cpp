// Board rendering: tile pictures into the off-screen surface, then the changed part of the window.
#include "play/vek_view.h"

bool CVekView::Create(CFrameWnd* parent, CCreateContext* context) {
  const bool created = CView::Create(parent, context);
  m_memDC.CreateCompatibleDC(nullptr);
  m_memBitmap.CreateBitmap(BOARD_WIDTH_PIXELS, BOARD_HEIGHT_PIXELS);
  m_memDC.SelectObject(&m_memBitmap);
  m_bSurfaceReady = 0;
  return created;
}

void CVekView::DrawTile(CDC* pDC, UINT bitmapId, int x, int y) {
  CBitmap picture;
  if (!picture.LoadBitmap(bitmapId & 0xFFFF)) return;
  CDC pictureDC;
  pictureDC.CreateCompatibleDC(pDC);
  pictureDC.SelectObject(&picture);
  pDC->BitBlt(x * CELL_PIXELS, y * CELL_PIXELS, picture.Width(), picture.Height(), &pictureDC, 0, 0);
}

namespace {
UINT PictureOf(TileCode tile) { return TileOf(tile).pictureId; }
CRect CellRect(int x, int y) { return {x * CELL_PIXELS, y * CELL_PIXELS, x * CELL_PIXELS + CELL_PIXELS, y * CELL_PIXELS + CELL_PIXELS}; }
// The rectangle from cell (minX, minY) to cell (maxX, maxY), both included.
CRect CellsRect(int minX, int minY, int maxX, int maxY) {
  return {minX * CELL_PIXELS, minY * CELL_PIXELS, maxX * CELL_PIXELS + CELL_PIXELS, maxY * CELL_PIXELS + CELL_PIXELS};
}
}  // namespace

void CVekView::DrawCell(int x, int y) {
  const auto cell = static_cast<std::size_t>(CellIndex(x, y));
  DrawTile(&m_memDC, PictureOf(m_board[cell]), x, y);
  m_shownBoard[cell] = m_board[cell];
}

// Cells changed since they were drawn, though no record names them: an undo or a replay step whose
// record a key or command replaced before the tick, or a man the record does not name.
bool CVekView::DrawCellsOutOfStep(int& minX, int& minY, int& maxX, int& maxY) {
  bool any = false;
  for (int x = 0; x < BOARD_COLUMNS; ++x)
    for (int y = 0; y < BOARD_ROWS; ++y) {
      if (m_board[CellIndex(x, y)] == m_shownBoard[CellIndex(x, y)]) continue;
      DrawCell(x, y);
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
      any = true;
    }
  return any;
}

void CVekView::RedrawCellsOutOfStep() {
  int minX = BOARD_COLUMNS, minY = BOARD_ROWS, maxX = -1, maxY = -1;
  if (!DrawCellsOutOfStep(minX, minY, maxX, maxY)) return;
  const CRect r = CellsRect(minX, minY, maxX, maxY);
  InvalidateRect(&r, false);
}

void CVekView::RedrawBoard() {
  for (int x = 0; x < BOARD_COLUMNS; ++x)
    for (int y = 0; y < BOARD_ROWS; ++y) DrawCell(x, y);
  m_bSurfaceReady = 1;
  Invalidate(false);
  m_bInputReady = true;
}

void CVekView::RedrawMoveCells() {
  int minX = m_lastMove.manFrom.x, maxX = minX;
  int minY = m_lastMove.manFrom.y, maxY = minY;
  for (const CellChange& c : {m_lastMove.manFrom, m_lastMove.manTo, m_lastMove.crateTo}) {
    if (c.x == 0 || !InsideGrid(c.x, c.y)) continue;
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
    DrawCell(c.x, c.y);
  }
  DrawCellsOutOfStep(minX, minY, maxX, maxY);
  m_bSurfaceReady = 1;
  const CRect r = CellsRect(minX, minY, maxX, maxY);
  InvalidateRect(&r, false);
  m_bInputReady = true;
}

void CVekView::RedrawAroundMan() {
  for (int x = m_manX - 1; x <= m_manX + 1; ++x)
    for (int y = m_manY - 1; y <= m_manY + 1; ++y) {
      if (!InsideGrid(x, y)) continue;
      const TileCode tile = m_board[CellIndex(x, y)];
      if (!TileOf(tile).fixed) DrawCell(x, y);
    }
  m_bSurfaceReady = 1;
  Invalidate(false);
  m_bInputReady = true;
}

void CVekView::RedrawCursorCells() {
  for (const auto& [x, y] : {std::pair{m_manX, m_manY}, std::pair{m_prevCursorX, m_prevCursorY}}) {
    if (!InsideGrid(x, y)) continue;
    DrawCell(x, y);
    m_bSurfaceReady = 1;
    const CRect r = CellRect(x, y);
    InvalidateRect(&r, false);
  }
}

void CVekView::OnDraw(CDC* pDC) {
  if (m_bSurfaceReady == 0) return;
  pDC->BitBlt(0, 0, BOARD_WIDTH_PIXELS, BOARD_HEIGHT_PIXELS, &m_memDC, 0, 0);
  if (m_bEditMode)
    pDC->Rectangle(m_manX * CELL_PIXELS + 10, m_manY * CELL_PIXELS + 10, m_manX * CELL_PIXELS + 20, m_manY * CELL_PIXELS + 20);
  if (m_pickedCell != NO_PICK) DrawPickMark(pDC, m_pickedCell / BOARD_ROWS, m_pickedCell % BOARD_ROWS);
  DrawHelpMarks(pDC);
}

// A frame round the picked crate's cell, black and white so it shows on every tile; like the editor's
// cursor it is drawn on the window only, never into the surface.
void CVekView::DrawPickMark(CDC* pDC, int x, int y) {
  const int left = x * CELL_PIXELS, top = y * CELL_PIXELS;
  const struct {
    int inset;
    int width;
    std::uint32_t colour;
  } bands[] = {{0, 1, 0xFF000000u}, {1, 3, 0xFFFFFFFFu}, {4, 1, 0xFF000000u}};
  for (const auto& b : bands) {
    const int l = left + b.inset, t = top + b.inset, r = left + CELL_PIXELS - b.inset, bm = top + CELL_PIXELS - b.inset;
    pDC->FillSolidRect({l, t, r, t + b.width}, b.colour);
    pDC->FillSolidRect({l, bm - b.width, r, bm}, b.colour);
    pDC->FillSolidRect({l, t, l + b.width, bm}, b.colour);
    pDC->FillSolidRect({r - b.width, t, r, bm}, b.colour);
  }
}
