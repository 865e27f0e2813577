/*
 * Exchanges each dialog's number between its control and its member, with range checks that start
 * at 1.
 */
#include "shell/dialogs.h"

#include "board/history.h"

void CSelectLevelDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_LEVEL_NUMBER, m_levelNumber);
  DDV_MinMaxInt(pDX, m_levelNumber, 1, 100);
}

void CMaxStepsDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_MAX_STEPS, m_maxSteps);
  DDV_MinMaxInt(pDX, m_maxSteps, 1, MAX_DIALOG_STEP_LIMIT);
}
