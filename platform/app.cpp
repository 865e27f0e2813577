/*
 * Runs the application's life from start-up to exit and keeps its recent-file list. The
 * constructor registers the object as the global application; WinMain then stores the arguments,
 * calls InitInstance and, if that succeeds, runs the message loop. ExitInstance writes the recent
 * files back on both paths, and the document template goes last. The list is read from numbered
 * settings and compared with a stored copy, so an unchanged list causes no writes.
 */
#include "platform/app.h"

#include "platform/frame.h"
#include "platform/misc.h"
#include "platform/resources.h"
#include "platform/window_system.h"

namespace {
CWinApp* g_app = nullptr;
constexpr const char* kRecentSection = "Recent File List";
}  // namespace

CWinApp* AfxGetApp() { return g_app; }
CFrameWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

std::filesystem::path FullPath(const std::filesystem::path& path) {
  // With an error code, std::filesystem::absolute reports failure instead of throwing; the path is
  // then normalized as given.
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return (error ? path : absolute).lexically_normal();
}

void CRecentFileList::Add(const std::filesystem::path& path) {
  // Removing an equal path first moves a reopened file to the front without a duplicate: adding C
  // to A, B, C gives C, A, B. Paths are compared by spelling, not by the file they reach.
  std::erase(m_entries, path);
  m_entries.insert(m_entries.begin(), path);
  if (static_cast<int>(m_entries.size()) > m_size) m_entries.resize(static_cast<std::size_t>(m_size));
}

void CRecentFileList::ReadList() {
  m_entries.clear();
  for (int i = 1; i <= m_size; ++i) {
    const std::string value = AfxGetWindowSystem().ReadSetting(kRecentSection, "File" + std::to_string(i));
    if (!value.empty()) m_entries.emplace_back(value);
  }
  m_stored = m_entries;
}

void CRecentFileList::WriteList() {
  if (m_entries == m_stored) return;
  for (int i = 1; i <= m_size; ++i) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    // Slots past the end are written empty to clear older names: with a size of 4 and two entries,
    // File3 and File4 become blank, and ReadList skips blanks.
    AfxGetWindowSystem().WriteSetting(kRecentSection, "File" + std::to_string(i),
                                      k < m_entries.size() ? m_entries[k].string() : std::string());
  }
  AfxGetWindowSystem().FlushSettings();
  m_stored = m_entries;
}

CWinApp::CWinApp() { g_app = this; }

CWinApp::~CWinApp() {
  // Released while g_app still points here, so AfxGetApp() keeps working during the template's
  // teardown.
  m_template.reset();
  if (g_app == this) g_app = nullptr;
}

int CWinApp::ExitInstance() {
  if (m_pRecentFileList) m_pRecentFileList->WriteList();
  return 0;
}

void CWinApp::OnIdle() {
  if (m_pMainWnd) m_pMainWnd->OnIdleUpdate();
}

void CWinApp::SetRegistryKey(const std::string& key) {
  m_pszRegistryKey = key;
  // Uses m_pszAppName as it is now, so the name must be set before this call; WinMain fills an
  // empty one before InitInstance.
  AfxGetWindowSystem().SetSettingsScope(key, m_pszAppName);
}

void CWinApp::LoadStdProfileSettings(int recentFiles) {
  m_pRecentFileList = std::make_unique<CRecentFileList>(recentFiles);
  m_pRecentFileList->ReadList();
}

void CWinApp::AddDocTemplate(std::unique_ptr<CSingleDocTemplate> docTemplate) { m_template = std::move(docTemplate); }

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
  bool named = false;
  for (std::size_t i = 0; i < m_arguments.size(); ++i) {
    const std::string& arg = m_arguments[i];
    // A trailing `--open` without a file fails this test and is skipped below like any other
    // option.
    if (arg == "--open" && i + 1 < m_arguments.size()) {
      info.m_openAfterStart = FullPath(m_arguments[++i]);
      continue;
    }
    // Only the first plain argument becomes the file to open; later ones are dropped.
    if (arg.empty() || arg[0] == '-' || named) continue;  // options of other shell commands are not ours
    info.m_nShellCommand = CCommandLineInfo::FileOpen;
    info.m_strFileName = arg;
    named = true;
  }
}

bool CWinApp::ProcessShellCommand(const CCommandLineInfo& info) {
  if (!m_template) return false;
  if (info.m_nShellCommand == CCommandLineInfo::FileOpen)
    return m_template->OpenDocumentFile(&info.m_strFileName) != nullptr;
  return m_template->OpenDocumentFile(nullptr) != nullptr;
}

void CWinApp::AddToRecentFileList(const std::filesystem::path& path) {
  if (m_pRecentFileList) m_pRecentFileList->Add(path);
}

int CWinApp::Run() {
  const int code = AfxGetWindowSystem().RunMessageLoop();
  const int exitCode = ExitInstance();
  // A nonzero code from the loop wins over ExitInstance's.
  return code != 0 ? code : exitCode;
}

void CWinApp::OnAppExit() {
  if (m_pMainWnd) m_pMainWnd->OnClose();
}

void CWinApp::OnFileNew() {
  if (m_template) m_template->OpenDocumentFile(nullptr);
}

int CWinApp::WinMain(int argc, char** argv) {
  // Skips the program name, and copes with an argc of 0.
  m_arguments.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (m_pszAppName.empty()) m_pszAppName = AfxLoadString(AFX_IDS_APP_TITLE);
  // Stays 1 when InitInstance fails.
  int status = 1;
  if (InitInstance()) {
    status = Run();
  } else {
    ExitInstance();
  }
  // The windows go before the window system that made them does.
  m_template.reset();
  m_pMainWnd = nullptr;
  return status;
}

bool CWinApp::OnCmdMsg(UINT id, CmdCode code, CCmdUI* ui) {
  if (OnOwnCommand(id, code, ui)) return true;
  if (id != ID_APP_EXIT) return false;
  if (code == CmdCode::Command) OnAppExit();
  // An update query for the exit command returns false, while other codes count as handled.
  return code != CmdCode::Update;
}
