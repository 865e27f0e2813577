/*
 * Passes an update rule's text to its status pane, if any.
 */
#include "platform/cmd_target.h"

#include "platform/bars.h"

void CCmdUI::SetText(const std::string& text) {
  if (m_pOther) m_pOther->SetPaneText(m_nIndex, text, true);
}
