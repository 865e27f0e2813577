/*
 * Exchanges the dialogs' numbers with their fields, then checks the range.
 */
#include "play/dialogs.h"

#include "board/catalogue.h"
#include "board/step_limits.h"

void CSelectLevelDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_LEVEL_NUMBER, m_levelNumber);
  // Level numbers start at 1; OnSelectLevel subtracts 1 for the index.
  DDV_MinMaxInt(pDX, m_levelNumber, 1, BUILTIN_LEVEL_COUNT);
}

void CMaxStepsDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_MAX_STEPS, m_maxSteps);
  DDV_MinMaxInt(pDX, m_maxSteps, MIN_DIALOG_STEP_LIMIT, MAX_DIALOG_STEP_LIMIT);
}
