/*
 * Sets up and tears down the board view, and holds the solved board, history top and step count
 * that replay restores.
 */
#include "play/vek_view.h"

#include "platform/frame.h"

BoardGrid g_replayFinalBoard{};
std::int32_t g_replayHistoryTop = 0;
std::int32_t g_replaySteps = 0;

CVekView::CVekView() {
  m_clientWidth = BOARD_WIDTH_PIXELS;
  m_clientHeight = BOARD_HEIGHT_PIXELS;
}

CVekView::~CVekView() {
  m_memDC.DeleteDC();
  m_memBitmap.DeleteObject();
}

bool CVekView::PreCreateWindow() { return CView::PreCreateWindow(); }
