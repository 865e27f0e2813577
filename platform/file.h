// Byte access to files with the framework's file errors, and the open and save file dialogs.
// The byte access is file.cpp (vek_platform_core); the dialogs and ReportError, which need a window
// system, are file_dialog.cpp (vek_platform).
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

class CFileException {
 public:
  enum Cause { none, genericException, fileNotFound, badPath, tooManyOpenFiles, accessDenied, invalidFile,
               removeCurrentDir, directoryFull, badSeek, hardIO, sharingViolation, lockViolation, diskFull,
               endOfFile };
  CFileException(Cause cause, std::filesystem::path path, int osError = 0)
      : m_cause(cause), m_strFileName(std::move(path)), m_lOsError(osError) {}

  // The standard text for the cause, with the file's name in it.
  std::string ErrorMessage() const;
  // Shows that text in a message window with the stop icon.
  void ReportError() const;
  static Cause CauseFromErrno(int error);

  Cause m_cause;
  std::filesystem::path m_strFileName;
  int m_lOsError;
};

// A file opened by path. Errors throw CFileException; reading past the end returns fewer bytes.
class CFile {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareExclusive = 0x0010,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
  };
  enum SeekPosition { begin = 0, current = 1, end = 2 };

  CFile() = default;
  CFile(const std::filesystem::path& path, UINT flags) { Open(path, flags); }
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;
  ~CFile();

  // Throws on failure. No other process may hold the file open through this framework meanwhile.
  void Open(const std::filesystem::path& path, UINT flags);
  std::size_t Read(void* buffer, std::size_t count);
  void Write(const void* buffer, std::size_t count);
  std::uint64_t Seek(std::int64_t offset, SeekPosition from);
  std::uint64_t SeekToEnd() { return Seek(0, end); }
  void SeekToBegin() { Seek(0, begin); }
  std::uint64_t GetLength() const;
  // Cuts the file to `length` bytes.
  void SetLength(std::uint64_t length);
  // Pushes written bytes to the disk.
  void Flush();
  void Close();
  bool IsOpen() const { return m_fd >= 0; }
  const std::filesystem::path& GetFilePath() const { return m_path; }

 private:
  [[noreturn]] void Throw(int error) const;
  int m_fd = -1;
  std::filesystem::path m_path;
};

// Reads a whole file; throws CFileException when it cannot be opened or read.
std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path);
// Reads at most `limit` bytes from the start of a file, up to its end: the length the system reports
// is not trusted. Throws CFileException when it cannot be opened or read.
std::vector<std::uint8_t> ReadFileStart(const std::filesystem::path& path, std::size_t limit);
// Replaces a file only whole: writes a temporary file beside it, then renames it into place. On
// failure the earlier file stays as it was, the temporary one is removed, and CFileException is thrown.
void WriteWholeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

struct FileFilter {
  std::string name;
  std::string pattern;
};
// "Name|*.a|Other|*.*||" as its choices.
std::vector<FileFilter> ParseFileFilter(const std::string& filter);

class CFileDialog {
 public:
  CFileDialog(bool openFileDialog, const char* defaultExtension, const char* fileName, UINT flags,
              const char* filter, void* parent = nullptr);
  // Starts in the current directory unless told otherwise. Returns IDOK when a path was chosen.
  int DoModal();
  std::filesystem::path GetPathName() const { return m_path; }

  bool m_bOpenFileDialog;
  std::string m_defaultExtension;
  std::string m_fileName;
  UINT m_flags;
  std::vector<FileFilter> m_filters;
  std::optional<std::filesystem::path> m_initialDir;
  std::filesystem::path m_path;  // set by the window system
};

enum : UINT { OFN_HIDEREADONLY = 0x4 };
