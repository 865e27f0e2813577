#include "platform/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "platform/misc.h"
#include "platform/resources.h"
#include "platform/window_system.h"

CFileException::Cause CFileException::CauseFromErrno(int error) {
  switch (error) {
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return accessDenied;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EWOULDBLOCK:
    case ETXTBSY:
    case EBUSY: return sharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return diskFull;
    case EIO: return hardIO;
    case ESPIPE:
    case EINVAL: return badSeek;
    default: return genericException;
  }
}

std::string CFileException::ErrorMessage() const {
  UINT id = AFX_IDP_FILE_GENERIC;
  switch (m_cause) {
    case fileNotFound: id = AFX_IDP_FILE_NOT_FOUND; break;
    case badPath: id = AFX_IDP_FILE_BAD_PATH; break;
    case accessDenied: id = AFX_IDP_FILE_ACCESS_DENIED; break;
    case sharingViolation:
    case lockViolation: id = AFX_IDP_FILE_SHARING; break;
    case diskFull: id = AFX_IDP_FILE_DISK_FULL; break;
    case endOfFile: id = AFX_IDP_FILE_END_OF_FILE; break;
    default: break;
  }
  return AfxFormatString1(id, m_strFileName.string());
}

void CFileException::ReportError() const { AfxMessageBox(ErrorMessage(), MB_OK | MB_ICONSTOP); }

CFile::~CFile() {
  if (m_fd >= 0) ::close(m_fd);
}

void CFile::Throw(int error) const { throw CFileException(CFileException::CauseFromErrno(error), m_path, error); }

void CFile::Open(const std::filesystem::path& path, UINT flags) {
  Close();
  m_path = path;
  int oflags = O_CLOEXEC;
  switch (flags & 3) {
    case modeWrite: oflags |= O_WRONLY; break;
    case modeReadWrite: oflags |= O_RDWR; break;
    default: oflags |= O_RDONLY; break;
  }
  if (flags & modeCreate) oflags |= O_CREAT | ((flags & modeNoTruncate) ? 0 : O_TRUNC);
  const int fd = ::open(path.c_str(), oflags, 0666);
  if (fd < 0) Throw(errno);
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    Throw(EISDIR);
  }
  // No sharing: a second open of the same file by this program is refused while the first holds it.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    Throw(error == EWOULDBLOCK ? EWOULDBLOCK : error);
  }
  m_fd = fd;
}

std::size_t CFile::Read(void* buffer, std::size_t count) {
  std::size_t done = 0;
  auto* out = static_cast<char*>(buffer);
  while (done < count) {
    const ssize_t n = ::read(m_fd, out + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Throw(errno);
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

void CFile::Write(const void* buffer, std::size_t count) {
  std::size_t done = 0;
  const auto* in = static_cast<const char*>(buffer);
  while (done < count) {
    const ssize_t n = ::write(m_fd, in + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Throw(errno);
    }
    if (n == 0) Throw(ENOSPC);
    done += static_cast<std::size_t>(n);
  }
}

std::uint64_t CFile::Seek(std::int64_t offset, SeekPosition from) {
  const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
  const off_t at = ::lseek(m_fd, static_cast<off_t>(offset), whence);
  if (at < 0) Throw(errno);
  return static_cast<std::uint64_t>(at);
}

std::uint64_t CFile::GetLength() const {
  struct stat info {};
  if (::fstat(m_fd, &info) != 0) Throw(errno);
  return static_cast<std::uint64_t>(info.st_size);
}

void CFile::SetLength(std::uint64_t length) {
  if (::ftruncate(m_fd, static_cast<off_t>(length)) != 0) Throw(errno);
}

void CFile::Flush() {
  if (::fsync(m_fd) != 0 && errno != EINVAL) Throw(errno);
}

void CFile::Close() {
  if (m_fd < 0) return;
  const int fd = m_fd;
  m_fd = -1;
  if (::close(fd) != 0 && errno != EINTR) Throw(errno);
}

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path) {
  CFile file(path, CFile::modeRead);
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  for (;;) {
    const std::size_t n = file.Read(chunk, sizeof chunk);
    bytes.insert(bytes.end(), chunk, chunk + n);
    if (n < sizeof chunk) break;
  }
  file.Close();
  return bytes;
}

void WriteWholeFile(const std::filesystem::path& chosen, const std::vector<std::uint8_t>& bytes) {
  std::error_code ec;
  // A link is followed: the file it names is replaced and the link stays a link.
  std::filesystem::path path = chosen;
  if (std::filesystem::is_symlink(chosen, ec)) {
    const std::filesystem::path target = std::filesystem::weakly_canonical(chosen, ec);
    if (!ec) path = target;
  }
  // The file being replaced must be one this program could write in place: not write-protected and
  // not in use. It stays open, and so held, until the new one has taken its place.
  CFile existing;
  std::filesystem::perms perms = std::filesystem::perms::unknown;
  try {
    existing.Open(path, CFile::modeWrite);
    perms = std::filesystem::status(path, ec).permissions();
  } catch (const CFileException& e) {
    if (e.m_cause != CFileException::fileNotFound) throw CFileException(e.m_cause, chosen, e.m_lOsError);
  }

  // The temporary file lives beside the target so the rename stays on one file system.
  std::random_device seed;
  std::filesystem::path temp;
  do {
    temp = path.parent_path() / ("." + path.filename().string() + "." + std::to_string(seed() % 1000000) + ".tmp");
  } while (std::filesystem::exists(temp, ec));
  try {
    CFile file(temp, CFile::modeCreate | CFile::modeWrite);
    // The new file keeps the old one's permissions.
    if (perms != std::filesystem::perms::unknown) std::filesystem::permissions(temp, perms, ec);
    file.Write(bytes.data(), bytes.size());
    file.Flush();
    file.Close();
  } catch (const CFileException& e) {
    std::filesystem::remove(temp, ec);
    // Report the file the user chose, not our temporary name.
    throw CFileException(e.m_cause, chosen, e.m_lOsError);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    std::filesystem::remove(temp, ec);
    throw CFileException(CFileException::CauseFromErrno(error), chosen, error);
  }
  // Make the rename itself last.
  const std::filesystem::path folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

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

int CFileDialog::DoModal() { return AfxGetWindowSystem().RunFileDialog(*this); }
