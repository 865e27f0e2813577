// The level editor: entering it, and its keys.
#include "play/vek_view.h"

void CVekView::OnEditLevel() {}
void CVekView::EditKeyDown(UINT) {}
void CVekView::OnUpdateEditLevel(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_bReplay); }
