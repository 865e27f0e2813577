// The application: start-up hook, main window, settings and recent files, command line, loop, idle.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/cmd_target.h"
#include "platform/doc.h"

class CFrameWnd;

class CCommandLineInfo {
 public:
  enum Command { FileNew, FileOpen };
  Command m_nShellCommand = FileNew;
  std::filesystem::path m_strFileName;
  // `--open FILE` (what the desktop runs for a file), made full as the name above is: opened by the
  // program's own open command once its window is up. Empty without the option.
  std::filesystem::path m_openAfterStart;
};

// The most recent files first, at most `size` of them.
class CRecentFileList {
 public:
  explicit CRecentFileList(int size) : m_size(size) {}
  void Add(const std::filesystem::path& path);
  void ReadList();
  // Writes the list back, only when it changed since it was read or written.
  void WriteList();
  const std::vector<std::filesystem::path>& Entries() const { return m_entries; }

 private:
  int m_size;
  std::vector<std::filesystem::path> m_entries;
  std::vector<std::filesystem::path> m_stored;  // as the settings hold it
};

class CWinApp : public CCmdTarget {
 public:
  CWinApp();
  ~CWinApp() override;

  virtual bool InitInstance() = 0;
  virtual int ExitInstance();
  // The idle pass: the main frame's toolbar buttons and status panes.
  virtual void OnIdle();

  void SetRegistryKey(const std::string& key);
  void LoadStdProfileSettings(int recentFiles = 4);
  void AddDocTemplate(std::unique_ptr<CSingleDocTemplate> docTemplate);
  void ParseCommandLine(CCommandLineInfo& info);
  bool ProcessShellCommand(const CCommandLineInfo& info);
  void AddToRecentFileList(const std::filesystem::path& path);
  // A whole number kept in the settings beside the recent-file list; written at once.
  int GetProfileInt(const std::string& section, const std::string& entry, int defaultValue);
  void WriteProfileInt(const std::string& section, const std::string& entry, int value);
  // Runs the loop until the main window closes; returns the exit code.
  int Run();
  // Closes the main window, which ends the program (ID_APP_EXIT).
  void OnAppExit();
  // Start-up without a window system of its own: InitInstance, then the loop. Returns the exit status.
  int WinMain(int argc, char** argv);

  bool OnCmdMsg(UINT id, CmdCode code, CCmdUI* ui) override;

  std::string m_pszAppName;
  std::string m_pszRegistryKey;
  CFrameWnd* m_pMainWnd = nullptr;
  std::vector<std::string> m_arguments;
  std::unique_ptr<CRecentFileList> m_pRecentFileList;
  CSingleDocTemplate* DocTemplate() const { return m_template.get(); }

  // The framework's new-document and open-document commands.
  void OnFileNew();
  void OnFileOpen() {}

 private:
  std::unique_ptr<CSingleDocTemplate> m_template;
};

CWinApp* AfxGetApp();
CFrameWnd* AfxGetMainWnd();
// The path from the root, without "." or ".." parts (symbolic links are kept as named): the command
// line's file names, as the original's full-path call makes them.
std::filesystem::path FullPath(const std::filesystem::path& path);
