// Saved games and level sets: the view's open, save and save-level commands.
#include "play/vek_view.h"

void CVekView::OnFileSave() {}
void CVekView::OnFileOpen() {}
void CVekView::OnSaveLevel() {}
void CVekView::NextLevelFromSet() {}
void CVekView::OnUpdateFileSave(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bHasMoved && !m_bReplay); }
void CVekView::OnUpdateFileOpen(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_bReplay); }
void CVekView::OnUpdateSaveLevel(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bEditMode && !m_bReplay); }
