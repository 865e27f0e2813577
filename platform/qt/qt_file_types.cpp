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

  // Qt's own names here ("Folder", "VEK File") have no Chinese in its catalogue, so the game names them.
  QString type(const QFileInfo& info) const override {
    if (info.isDir()) return QString::fromUtf8("文件夹");
    const QMimeType mime = info.isFile() ? TypeByName(info) : QMimeType();
    if (mime.isValid() && !mime.isDefault() && !mime.comment().isEmpty()) return mime.comment();
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? QString::fromUtf8("文件") : suffix.toUpper() + QString::fromUtf8(" 文件");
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
