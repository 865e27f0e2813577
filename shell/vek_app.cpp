/*
 * Starts the program and answers the about, new and open commands. The constructor registers the
 * resources before InitInstance uses their ids for the document template, which ties document,
 * frame and view together.
 */
#include "shell/vek_app.h"

#include "play/vek_view.h"
#include "play/dialogs.h"
#include "shell/main_frame.h"
#include "shell/resources.h"
#include "shell/vek_doc.h"

namespace {
// The view's table lists New and Open as well and sees commands first; these entries have no
// enabling rule.
const CommandMapEntry<CVekApp> kAppCommands[] = {
    {ID_APP_ABOUT, &CVekApp::OnAppAbout, nullptr},
    {ID_FILE_NEW, &CVekApp::OnFileNew, nullptr},
    {ID_FILE_OPEN, &CVekApp::OnFileOpen, nullptr},
};
}  // namespace

CVekApp::CVekApp() { AfxSetResources(&VekResources()); }

bool CVekApp::OnOwnCommand(UINT id, CmdCode code, CCmdUI* ui) {
  return DispatchCommandMap<CVekApp>(this, kAppCommands, id, code, ui);
}

bool CVekApp::InitInstance() {
  SetRegistryKey("Local AppWizard-Generated Applications");
  LoadStdProfileSettings(4);
  AddDocTemplate(std::make_unique<CSingleDocTemplate>(
      IDR_MAINFRAME, [] { return std::make_unique<CVekDoc>(); }, [] { return std::make_unique<CMainFrame>(); },
      [] { return std::make_unique<CVekView>(); }));
  CCommandLineInfo commandLine;
  ParseCommandLine(commandLine);
  if (!ProcessShellCommand(commandLine)) return false;
  m_pMainWnd->ShowWindow();
  m_pMainWnd->UpdateWindow();
  // A file to open waits until the view exists. The cast holds because the template creates a
  // CVekView.
  if (!commandLine.m_openAfterStart.empty()) {
    if (auto* view = static_cast<CVekView*>(m_pMainWnd->GetActiveView())) view->OpenFile(commandLine.m_openAfterStart);
  }
  return true;
}

void CVekApp::OnAppAbout() {
  CAboutDlg about;
  about.DoModal();
}
