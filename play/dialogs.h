// The about dialog and the two number dialogs: their classes and the ranges they accept. Their
// templates are resources of shell/.
#pragma once
#include <cstdint>

#include "platform/dialog.h"
#include "play/resource_ids.h"

class CAboutDlg : public CDialog {
 public:
  explicit CAboutDlg(CWnd* parent = nullptr) : CDialog(IDD_ABOUT, parent) {}
};

class CSelectLevelDlg : public CDialog {
 public:
  explicit CSelectLevelDlg(CWnd* parent = nullptr) : CDialog(IDD_SELECT_LEVEL, parent) {}
  std::int32_t m_levelNumber = 1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};

class CMaxStepsDlg : public CDialog {
 public:
  explicit CMaxStepsDlg(CWnd* parent = nullptr) : CDialog(IDD_MAX_STEPS, parent) {}
  std::int32_t m_maxSteps = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};
