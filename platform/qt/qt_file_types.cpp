#include "platform/qt/qt_file_types.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>

namespace {
class NameOnlyFileTypes : public QFileIconProvider {
 public:
  QIcon icon(const QFileInfo& info) const override {
    if (info.isDir()) return QFileIconProvider::icon(Folder);
    if (info.isFile()) {
      const QIcon themed = QIcon::fromTheme(TypeByName(info).iconName());
      if (!themed.isNull()) return themed;
    }
    return QFileIconProvider::icon(File);
  }

  QString type(const QFileInfo& info) const override {
    // Folders, links and the rest are named from what the folder listing already knows.
    if (!info.isFile()) return QFileIconProvider::type(info);
    const QMimeType mime = TypeByName(info);
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
  }

 private:
  QMimeType TypeByName(const QFileInfo& info) const {
    return m_types.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
  }
  QMimeDatabase m_types;
};
}  // namespace

void TellFileTypesByName(QFileDialog& dialog) {
  // The dialog does not own its provider; one serves every dialog for the life of the program.
  static NameOnlyFileTypes* const provider = new NameOnlyFileTypes();
  dialog.setIconProvider(provider);
}
