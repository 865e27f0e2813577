/*
 * Runs modal dialogs and moves integers between fields and variables. UpdateData builds a
 * CDataExchange and passes it to the dialog's DoDataExchange, where DDX_Text transfers a value and
 * DDV_MinMaxInt tests its range. The first failure shows a message, refocuses the field and sets
 * m_failed, so later steps do nothing and OnOK leaves the dialog open.
 */
#include "platform/dialog.h"

#include <climits>

#include "platform/background.h"
#include "platform/misc.h"
#include "platform/window_system.h"

std::optional<int> ParseDialogInteger(const std::string& field) {
  const std::string text = field.substr(0, 31);
  std::size_t i = 0, end = text.size();
  while (i < end && (text[i] == ' ' || text[i] == '\t')) ++i;
  while (end > i && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  const std::size_t first = i;
  bool negative = false;
  if (i < end && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // Blank text or a lone sign holds no number.
  if (i == end) return std::nullopt;
  long long value = 0;
  for (; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    // One past INT_MAX is let through so that -2147483648 can be read; the sign is applied
    // afterwards, and an unsigned 2147483648 is refused below. Stopping here also keeps a long
    // digit string from overflowing value.
    if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < INT_MIN || value > INT_MAX) return std::nullopt;
  // A zero must be written as a zero digit, not as a signed zero.
  if (value == 0 && text[first] != '0') return std::nullopt;
  return static_cast<int>(value);
}

void CDataExchange::Fail(int controlId) {
  if (m_host) m_host->FocusAndSelectAll(controlId);
  m_failed = true;
}

void DDX_Text(CDataExchange* pDX, int controlId, int& value) {
  if (pDX->m_failed) return;
  pDX->m_lastControl = controlId;
  if (!pDX->m_bSaveAndValidate) {
    if (pDX->m_host) pDX->m_host->SetItemText(controlId, AfxFormat("%d", value));
    return;
  }
  // Without a host the text is empty and fails to parse, leaving value untouched.
  const std::optional<int> parsed = ParseDialogInteger(pDX->m_host ? pDX->m_host->GetItemText(controlId) : "");
  if (!parsed) {
    AfxMessageBox(AFX_IDP_PARSE_INT, MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail(controlId);
    return;
  }
  value = *parsed;
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minValue, int maxValue) {
  if (pDX->m_failed || !pDX->m_bSaveAndValidate) return;
  if (value >= minValue && value <= maxValue) return;
  AfxMessageBox(AfxFormatString2(AFX_IDP_PARSE_INT_RANGE, AfxFormat("%ld", static_cast<long>(minValue)),
                                 AfxFormat("%ld", static_cast<long>(maxValue))),
                MB_OK | MB_ICONEXCLAMATION);
  // No control id is passed in, so the range test must directly follow the DDX_Text call for the
  // same field.
  pDX->Fail(pDX->m_lastControl);
}

int CDialog::DoModal() {
  const CModalRun modal;
  return AfxGetWindowSystem().RunDialog(*this);
}

bool CDialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void CDialog::OnOK() {
  if (!UpdateData(true)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int result) {
  if (m_host) m_host->End(result);
}

bool CDialog::UpdateData(bool saveAndValidate) {
  CDataExchange dx(m_host, saveAndValidate);
  DoDataExchange(&dx);
  return !dx.m_failed;
}
