// The solver help's marks, drawn on the window over the board, never into the surface: the hint's crate
// framed in yellow with an arrow in the cell it goes to, and the crates a dead push left stuck framed
// in red.
#include <cstdlib>

#include "play/vek_view.h"

namespace {
constexpr std::uint32_t BLACK = 0xFF000000u;
constexpr std::uint32_t YELLOW = 0xFFFFD800u;
constexpr std::uint32_t RED = 0xFFE01010u;
constexpr std::uint32_t WHITE = 0xFFFFFFFFu;

// A frame of three bands round a cell: outer, middle (three pixels), inner.
void DrawFrame(CDC* pDC, int cell, std::uint32_t outer, std::uint32_t middle) {
  const int left = cell / BOARD_ROWS * CELL_PIXELS, top = cell % BOARD_ROWS * CELL_PIXELS;
  const struct {
    int inset, width;
    std::uint32_t colour;
  } bands[] = {{0, 1, outer}, {1, 3, middle}, {4, 1, outer}};
  for (const auto& b : bands) {
    const int l = left + b.inset, t = top + b.inset, r = left + CELL_PIXELS - b.inset, bm = top + CELL_PIXELS - b.inset;
    pDC->FillSolidRect({l, t, r, t + b.width}, b.colour);
    pDC->FillSolidRect({l, bm - b.width, r, bm}, b.colour);
    pDC->FillSolidRect({l, t, l + b.width, bm}, b.colour);
    pDC->FillSolidRect({r - b.width, t, r, bm}, b.colour);
  }
}

// A yellow arrowhead with a black edge in cell (x, y), pointing the way the crate goes.
void DrawArrow(CDC* pDC, int x, int y, StepDirection d) {
  for (int py = 0; py < CELL_PIXELS; ++py)
    for (int px = 0; px < CELL_PIXELS; ++px) {
      // u runs along the arrow from its base to its tip, v across it from its middle.
      int u = 0, v = 0;
      switch (d) {
        case StepDirection::Right: u = px; v = py - CELL_PIXELS / 2; break;
        case StepDirection::Left: u = CELL_PIXELS - 1 - px; v = py - CELL_PIXELS / 2; break;
        case StepDirection::Down: u = py; v = px - CELL_PIXELS / 2; break;
        case StepDirection::Up: u = CELL_PIXELS - 1 - py; v = px - CELL_PIXELS / 2; break;
      }
      const auto inside = [&](int base, int tip) { return u >= base && u <= tip && std::abs(v) * 4 <= (tip - u) * 3; };
      std::uint32_t colour = 0;
      if (inside(6, 24)) colour = BLACK;
      if (inside(8, 21)) colour = YELLOW;
      if (colour != 0) pDC->FillSolidRect({x * CELL_PIXELS + px, y * CELL_PIXELS + py, x * CELL_PIXELS + px + 1, y * CELL_PIXELS + py + 1}, colour);
    }
}
}  // namespace

void CVekView::DrawHelpMarks(CDC* pDC) {
  for (int cell : m_deadMarks) DrawFrame(pDC, cell, RED, WHITE);
  if (m_hintMark.crate < 0) return;
  DrawFrame(pDC, m_hintMark.crate, BLACK, YELLOW);
  int x = m_hintMark.crate / BOARD_ROWS, y = m_hintMark.crate % BOARD_ROWS;
  switch (m_hintMark.direction) {
    case StepDirection::Left: --x; break;
    case StepDirection::Up: --y; break;
    case StepDirection::Right: ++x; break;
    case StepDirection::Down: ++y; break;
  }
  if (InsideGrid(x, y)) DrawArrow(pDC, x, y, m_hintMark.direction);
}
