// Solution replay: stepping through a stored solution and playing it automatically.
#include "play/vek_view.h"

void CVekView::OnReplay() {}
void CVekView::OnReplayStart() {}
void CVekView::OnReplayPrev() {}
void CVekView::OnReplayNext() {}
void CVekView::OnReplayEnd() {}
void CVekView::OnReplayStop() {}
void CVekView::ReplayKeyDown(UINT) { m_bInputReady = false; }
void CVekView::OnUpdateReplay(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bReplay && !m_bAutoPlay); }
void CVekView::OnUpdateReplayStepBack(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bCanStepBack && !m_bAutoPlay); }
void CVekView::OnUpdateReplayStepForward(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bCanStepForward && !m_bAutoPlay); }
void CVekView::OnUpdateReplayStop(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bReplay); }
