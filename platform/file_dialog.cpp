// The file dialogs and the message window of a file error: the parts of file access that need a
// window system, kept apart so a program that only reads and writes files links none.
#include "platform/background.h"
#include "platform/file.h"
#include "platform/misc.h"
#include "platform/window_system.h"

void CFileException::ReportError() const { AfxMessageBox(ErrorMessage(), MB_OK | MB_ICONSTOP); }

std::vector<FileFilter> ParseFileFilter(const std::string& filter) {
  std::vector<FileFilter> out;
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = filter.find('|', start);
    if (bar == std::string::npos) break;
    parts.push_back(filter.substr(start, bar - start));
    start = bar + 1;
  }
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty()) break;
    out.push_back({parts[i], parts[i + 1]});
  }
  return out;
}

CFileDialog::CFileDialog(bool openFileDialog, const char* defaultExtension, const char* fileName, UINT flags,
                         const char* filter, void*)
    : m_bOpenFileDialog(openFileDialog),
      m_defaultExtension(defaultExtension ? defaultExtension : ""),
      m_fileName(fileName ? fileName : ""),
      m_flags(flags),
      m_filters(ParseFileFilter(filter ? filter : "")) {}

int CFileDialog::DoModal() {
  const CModalRun modal;
  return AfxGetWindowSystem().RunFileDialog(*this);
}
