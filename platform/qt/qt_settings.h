// The game's per-user settings file, in Qt's own format. It is read only when it is a regular file of
// a sane size; anything else (a FIFO, a device, a huge file) leaves the settings empty, quietly, and
// is never written over.
#pragma once
#include <QString>
#include <map>

class QtSettingsFile {
 public:
  // The largest file taken: a recent list of long paths is a few kilobytes.
  static constexpr std::size_t kMaxBytes = 1 << 20;

  // Reads the file at `path` at once.
  explicit QtSettingsFile(QString path);
  // The file of an organisation's application in the user's settings folder, where Qt keeps it too.
  static QString PathFor(const QString& organisation, const QString& application);

  QString Value(const QString& key) const;
  void SetValue(const QString& key, const QString& value);
  // Stores the values set since the last time; nothing when the file was refused.
  void Flush();
  bool Refused() const { return m_refused; }

 private:
  QString m_path;
  bool m_refused = false;
  std::map<QString, QString> m_values, m_unsaved;
};
