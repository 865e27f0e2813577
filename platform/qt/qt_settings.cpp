#include "platform/qt/qt_settings.h"

#include <sys/mman.h>
#include <unistd.h>

#include <QSettings>
#include <QStandardPaths>
#include <optional>

#include "platform/file.h"

namespace {
enum class Found { Nothing, Bytes, Refused };

// The file's bytes when it is a regular file of at most kMaxBytes. The framework's file opens it
// without blocking and checks what it opened; the length is what a read gives, never what the system
// reports.
Found ReadSane(const QString& path, std::vector<std::uint8_t>& bytes) {
  const std::filesystem::path file = path.toStdString();
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) return Found::Nothing;
  try {
    bytes = ReadFileStart(file, QtSettingsFile::kMaxBytes + 1);
  } catch (const CFileException& e) {
    return e.m_cause == CFileException::fileNotFound ? Found::Nothing : Found::Refused;
  }
  return bytes.size() > QtSettingsFile::kMaxBytes ? Found::Refused : Found::Bytes;
}

// Qt's reader over bytes already read: they are handed to it in an anonymous memory file, so the
// reader never opens the settings file itself.
std::map<QString, QString> Parse(const std::vector<std::uint8_t>& bytes) {
  std::map<QString, QString> values;
  const int fd = ::memfd_create("vek-settings", MFD_CLOEXEC);
  if (fd < 0) return values;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done == bytes.size()) {
    const QSettings reader(QStringLiteral("/proc/self/fd/%1").arg(fd), QSettings::IniFormat);
    for (const QString& key : reader.allKeys()) values[key] = reader.value(key).toString();
  }
  ::close(fd);
  return values;
}
}  // namespace

QString QtSettingsFile::PathFor(const QString& organisation, const QString& application) {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + '/' + organisation + '/' +
         application + QStringLiteral(".conf");
}

QtSettingsFile::QtSettingsFile(QString path) : m_path(std::move(path)) {
  std::vector<std::uint8_t> bytes;
  switch (ReadSane(m_path, bytes)) {
    case Found::Nothing: break;
    case Found::Bytes: m_values = Parse(bytes); break;
    case Found::Refused: m_refused = true; break;
  }
}

QString QtSettingsFile::Value(const QString& key) const {
  const auto it = m_values.find(key);
  return it == m_values.end() ? QString() : it->second;
}

void QtSettingsFile::SetValue(const QString& key, const QString& value) {
  m_values[key] = value;
  m_unsaved[key] = value;
}

void QtSettingsFile::Flush() {
  if (m_refused || m_unsaved.empty()) return;
  // Qt's writer reads the file again to merge: only when it is still one we would read.
  std::vector<std::uint8_t> bytes;
  if (ReadSane(m_path, bytes) == Found::Refused) {
    m_refused = true;
    return;
  }
  QSettings writer(m_path, QSettings::NativeFormat);
  for (const auto& [key, value] : m_unsaved) writer.setValue(key, value);
  writer.sync();
  m_unsaved.clear();
}
