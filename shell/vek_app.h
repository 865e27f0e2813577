// The application: start-up from the single-document template, settings, and the about command.
#pragma once
#include "platform/app.h"

class CVekApp : public CWinApp {
 public:
  CVekApp();
  bool InitInstance() override;
  void OnAppAbout();

 protected:
  bool OnOwnCommand(UINT id, CmdCode code, CCmdUI* ui) override;
};
