#include "platform/file.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cerrno>
#include <random>

#include "platform/resources.h"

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

CFile::~CFile() {
  if (m_fd >= 0) ::close(m_fd);
}

void CFile::Throw(int error) const { throw CFileException(CFileException::CauseFromErrno(error), m_path, error); }

namespace {
// Files of the kernel's own file systems: regular by their mode, but their size says nothing and a
// read may block or a write act.
bool OnKernelFileSystem(const struct statfs& fs) {
  switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case EFIVARFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
      return true;
    default:
      return false;
  }
}

// Why a file that exists is not one the program reads or writes, or 0: only regular files on a disk.
int NotARegularFile(const struct stat& info, const struct statfs& fs) {
  if (S_ISDIR(info.st_mode)) return EISDIR;
  if (!S_ISREG(info.st_mode) || OnKernelFileSystem(fs)) return EACCES;
  return 0;
}
}  // namespace

void CFile::Open(const std::filesystem::path& path, UINT flags) {
  Close();
  m_path = path;
  // A write past the process's file-size limit must fail like one onto a full disk, not end the
  // program: the limit's signal is ignored once this program writes files at all.
  if (flags & (modeWrite | modeReadWrite)) {
    static const bool ignoringSizeSignal = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
    (void)ignoringSizeSignal;
  }
  // A FIFO, a device or a folder is refused before it is opened: opening one may block for ever or
  // act on the device. A link to a regular file is fine.
  struct stat info {};
  struct statfs fs {};
  if (::stat(path.c_str(), &info) == 0 && ::statfs(path.c_str(), &fs) == 0)
    if (const int why = NotARegularFile(info, fs)) Throw(why);
  int oflags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  switch (flags & 3) {
    case modeWrite: oflags |= O_WRONLY; break;
    case modeReadWrite: oflags |= O_RDWR; break;
    default: oflags |= O_RDONLY; break;
  }
  if (flags & modeCreate) oflags |= O_CREAT | ((flags & modeNoTruncate) ? 0 : O_TRUNC);
  const int fd = ::open(path.c_str(), oflags, 0666);
  if (fd < 0) Throw(errno == ENXIO ? EACCES : errno);  // ENXIO: a FIFO put there meanwhile, with no reader
  // The same test on what was opened, in case the path changed since.
  int why = 0;
  if (::fstat(fd, &info) != 0 || ::fstatfs(fd, &fs) != 0)
    why = errno;
  else
    why = NotARegularFile(info, fs);
  // No sharing: a second open of the same file by this program is refused while the first holds it.
  if (why == 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) why = errno;
  if (why == 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) why = errno;
  if (why != 0) {
    ::close(fd);
    Throw(why);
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

std::vector<std::uint8_t> ReadFileStart(const std::filesystem::path& path, std::size_t limit) {
  CFile file(path, CFile::modeRead);
  std::vector<std::uint8_t> bytes;
  std::size_t got = 0;
  while (got < limit) {
    bytes.resize(std::min(limit, std::max<std::size_t>(2 * got, 64 * 1024)));
    const std::size_t n = file.Read(bytes.data() + got, bytes.size() - got);
    got += n;
    if (n == 0) break;
  }
  bytes.resize(got);
  file.Close();
  return bytes;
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

namespace {
// The file a path names once its links are followed, also when the last one points at nothing yet.
std::filesystem::path FollowLinks(const std::filesystem::path& chosen) {
  std::filesystem::path path = chosen;
  for (int hops = 0;; ++hops) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(path, ec)) return path;
    if (hops == 40) throw CFileException(CFileException::badPath, chosen, ELOOP);
    const std::filesystem::path target = std::filesystem::read_symlink(path, ec);
    if (ec) throw CFileException(CFileException::CauseFromErrno(ec.value()), chosen, ec.value());
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
}

// A name for the temporary file beside `path` that the file system takes, however long the name is:
// the name's start (cut between characters), a random number and ".tmp".
std::filesystem::path TemporaryBeside(const std::filesystem::path& path) {
  constexpr std::size_t kNameMax = 255, kAdded = 12;  // ".", ".", six digits, ".tmp"
  std::string name = path.filename().string();
  if (name.size() + kAdded > kNameMax) {
    std::size_t keep = kNameMax - kAdded;
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    name.resize(keep);
  }
  std::random_device seed;
  std::error_code ec;
  std::filesystem::path temp;
  do {
    temp = path.parent_path() / ("." + name + "." + std::to_string(100000 + seed() % 900000) + ".tmp");
  } while (std::filesystem::exists(std::filesystem::symlink_status(temp, ec)));
  return temp;
}

// Makes the folder's entries (a rename) last.
void SyncFolder(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}
}  // namespace

void WriteWholeFile(const std::filesystem::path& chosen, const std::vector<std::uint8_t>& bytes) {
  std::error_code ec;
  // A link is followed, also one that names no file yet: the file it names is written and the link
  // stays a link.
  const std::filesystem::path path = FollowLinks(chosen);
  // The file being replaced must be one this program could write in place: a regular file, not
  // write-protected and not in use. It stays open, and so held, until the new one has taken its place.
  CFile existing;
  std::filesystem::perms perms = std::filesystem::perms::unknown;
  try {
    existing.Open(path, CFile::modeWrite);
    perms = std::filesystem::status(path, ec).permissions();
  } catch (const CFileException& e) {
    if (e.m_cause != CFileException::fileNotFound) throw CFileException(e.m_cause, chosen, e.m_lOsError);
  }

  // A folder we may not write in (or whose sticky bit keeps another's file) holding a file we may
  // write: the file is written in place, from the whole new content. The trade: a write that fails
  // half-way (a full disk) leaves that file damaged, where the rename would have kept it whole.
  const auto writeInPlace = [&] {
    try {
      existing.Write(bytes.data(), bytes.size());
      existing.SetLength(bytes.size());
      existing.Flush();
      existing.Close();
    } catch (const CFileException& e) {
      throw CFileException(e.m_cause, chosen, e.m_lOsError);
    }
  };

  // The temporary file lives beside the target so the rename stays on one file system.
  const std::filesystem::path temp = TemporaryBeside(path);
  try {
    CFile file(temp, CFile::modeCreate | CFile::modeWrite);
    // The new file keeps the old one's permissions.
    if (perms != std::filesystem::perms::unknown) std::filesystem::permissions(temp, perms, ec);
    file.Write(bytes.data(), bytes.size());
    file.Flush();
    file.Close();
  } catch (const CFileException& e) {
    std::filesystem::remove(temp, ec);
    if (e.m_cause == CFileException::accessDenied && existing.IsOpen()) return writeInPlace();
    // Report the file the user chose, not our temporary name.
    throw CFileException(e.m_cause, chosen, e.m_lOsError);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    std::filesystem::remove(temp, ec);
    if ((error == EACCES || error == EPERM) && existing.IsOpen()) return writeInPlace();
    throw CFileException(CFileException::CauseFromErrno(error), chosen, error);
  }
  SyncFolder(path);
}
