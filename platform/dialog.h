// Modal dialogs built from templates, and the value exchange of an integer field with its range test.
#pragma once
#include <optional>
#include <string>

#include "platform/cmd_target.h"
#include "platform/resources.h"

class CWnd;

// What a window system offers a running dialog: its controls' texts, focus, and the end.
class CDialogHost {
 public:
  virtual ~CDialogHost() = default;
  virtual std::string GetItemText(int id) = 0;
  virtual void SetItemText(int id, const std::string& text) = 0;
  // Focus on a control with all its text selected.
  virtual void FocusAndSelectAll(int id) = 0;
  virtual void End(int result) = 0;
};

class CDataExchange {
 public:
  CDataExchange(CDialogHost* host, bool saveAndValidate) : m_host(host), m_bSaveAndValidate(saveAndValidate) {}
  // Puts the focus back on the field that failed and marks the exchange failed.
  void Fail(int controlId);
  CDialogHost* m_host;
  bool m_bSaveAndValidate;
  bool m_failed = false;
  int m_lastControl = -1;
};

// One signed decimal number, blanks and tabs around it; nothing else. At most 31 characters are read.
std::optional<int> ParseDialogInteger(const std::string& text);

void DDX_Text(CDataExchange* pDX, int controlId, int& value);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minValue, int maxValue);

class CDialog : public CCmdTarget {
 public:
  explicit CDialog(UINT templateId, CWnd* parent = nullptr) : m_templateId(templateId), m_pParent(parent) {}
  int DoModal();
  const DialogDef* Template() const { return AfxFindDialog(m_templateId); }

  // For the window system, during the modal run.
  virtual bool OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  void EndDialog(int result);
  bool UpdateData(bool saveAndValidate = true);
  CDialogHost* m_host = nullptr;

 protected:
  virtual void DoDataExchange(CDataExchange* /*pDX*/) {}
  UINT m_templateId;
  CWnd* m_pParent;
};
