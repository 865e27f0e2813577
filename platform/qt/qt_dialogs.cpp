// The modal windows: message boxes, dialogs built from templates, and the file dialogs.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTreeView>
#include <QValidator>
#include <cmath>
#include <map>

#include "platform/app.h"
#include "platform/dialog.h"
#include "platform/file.h"
#include "platform/frame.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_file_types.h"
#include "platform/qt/qt_pictures.h"
#include "platform/qt/qt_window_system.h"

namespace {
QString Utf8(const std::string& text) { return QString::fromStdString(text); }
QString Utf8(const char* text) { return QString::fromUtf8(text ? text : ""); }

// Modal windows belong to the window on top: another modal window, else the main frame.
QWidget* ModalParent() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (CFrameWnd* main = AfxGetMainWnd(); main && main->m_native) return static_cast<QWidget*>(main->m_native);
  return QApplication::activeWindow();
}

// Gives the activation back to the window under a modal window that closed, as window managers do.
void ReturnActivation(QWidget* parent) {
  if (parent && parent->isVisible()) parent->activateWindow();
}

constexpr UINT ES_AUTOHSCROLL = 0x0080;
constexpr UINT ES_NUMBER = 0x2000;

bool AllDigits(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A number field as classic edit controls have it: typed characters other than digits are refused;
// pasted text is taken as it is (the value exchange then complains).
class DigitsOnlyTyping : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
      const QString text = key->text();
      if (text.isEmpty() || !text.at(0).isPrint()) return false;
      // Alt with a key is a mnemonic, never typing (Qt's field would take the letter).
      if (AllDigits(text) && !(key->modifiers() & Qt::AltModifier)) return false;
      QApplication::beep();
      return true;
    }
    if (event->type() == QEvent::InputMethod) {
      const QString text = static_cast<QInputMethodEvent*>(event)->commitString();
      if (!text.isEmpty() && !AllDigits(text)) {
        QApplication::beep();
        return true;
      }
    }
    return false;
  }
};

// A field without horizontal scrolling takes only what it can show whole, as classic edit controls
// do: an edit (typed, pasted or dropped) that would not fit is refused, with a beep.
class FitsTheField : public QValidator {
 public:
  explicit FitsTheField(QLineEdit* edit) : QValidator(edit), m_edit(edit) {
    connect(edit, &QLineEdit::inputRejected, edit, [edit] {
      if (edit->isVisible()) QApplication::beep();
    });
  }
  State validate(QString& input, int&) const override { return Fits(m_edit, input) ? Acceptable : Invalid; }

  // Whether the field shows `text` whole, with the cursor after it, measured as the field paints.
  static bool Fits(const QLineEdit* edit, const QString& text) {
    QStyleOptionFrame panel;
    panel.initFrom(edit);
    panel.rect = edit->contentsRect();
    panel.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, edit) : 0;
    panel.midLineWidth = 0;
    panel.state |= QStyle::State_Sunken;
    const QRect contents =
        edit->style()->subElementRect(QStyle::SE_LineEditContents, &panel, edit).marginsRemoved(edit->textMargins());
    constexpr int kTextMargin = 2;  // the field's own space on either side of the text
    const QFontMetrics metrics(edit->font());
    // The text's own first and last glyphs may reach past its advance.
    const int overhang = text.isEmpty() ? 0
                                        : std::max(0, -metrics.leftBearing(text.front())) +
                                              std::max(0, -metrics.rightBearing(text.back()));
    const int cursor = 1;
    return metrics.horizontalAdvance(text) + overhang + cursor <= contents.width() - 2 * kTextMargin;
  }

 private:
  QLineEdit* m_edit;
};

class QtDialogWindow : public QDialog {
 public:
  QtDialogWindow(CDialog& dialog, QWidget* parent) : QDialog(parent), m_dialog(dialog) {}
  // Esc and the title bar's close button.
  void reject() override { m_dialog.OnCancel(); }
  void accept() override { m_dialog.OnOK(); }

 private:
  CDialog& m_dialog;
};

class QtDialogHost : public CDialogHost {
 public:
  explicit QtDialogHost(QtDialogWindow* window) : m_window(window) {}
  void Add(int id, QWidget* control) {
    if (id >= 0 && !m_controls.count(id)) m_controls[id] = control;
  }
  std::string GetItemText(int id) override {
    QWidget* control = Control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text().toStdString();
    if (auto* label = qobject_cast<QLabel*>(control)) return label->text().toStdString();
    if (auto* button = qobject_cast<QPushButton*>(control)) return button->text().toStdString();
    return {};
  }
  void SetItemText(int id, const std::string& text) override {
    QWidget* control = Control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setText(Utf8(text));
    else if (auto* label = qobject_cast<QLabel*>(control)) label->setText(Utf8(text));
    else if (auto* button = qobject_cast<QPushButton*>(control)) button->setText(Utf8(text));
  }
  void FocusAndSelectAll(int id) override {
    QWidget* control = Control(id);
    if (!control) return;
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
  }
  void End(int result) override {
    if (m_window) m_window->done(result);
  }

 private:
  QWidget* Control(int id) const {
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second.data();
  }
  QPointer<QtDialogWindow> m_window;
  std::map<int, QPointer<QWidget>> m_controls;
};
}  // namespace

QString DialogFontFamily(const char* templateFont) {
  const QString name = Utf8(templateFont);
  if (name == QStringLiteral("宋体")) {
    // The classic Chinese serif face: a CJK family, a serif (Song/Ming) one when the system has it.
    const QStringList families = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    for (const QString& family : families)
      for (const char* hint : {"Serif", "Song", "Ming", "宋", "明"})
        if (family.contains(QString::fromUtf8(hint), Qt::CaseInsensitive)) return family;
    for (const QString& family : families)
      if (!family.contains("Mono", Qt::CaseInsensitive)) return family;
    if (!families.isEmpty()) return families.first();
  }
  return QApplication::font().family();
}

QFont DialogFont(const DialogDef& def) {
  QFont font(DialogFontFamily(def.fontName));
  font.setPointSize(def.fontPoints > 0 ? def.fontPoints : QApplication::font().pointSize());
  return font;
}

DialogBaseUnits DialogBaseUnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  DialogBaseUnits units;
  units.x = static_cast<int>(std::lround(metrics.horizontalAdvance(letters) / 52.0));
  units.y = metrics.height();
  return units;
}

QRect DialogUnitsToPixels(const DialogBaseUnits& units, int x, int y, int width, int height) {
  auto px = [&](int v) { return static_cast<int>(std::lround(v * units.x / 4.0)); };
  auto py = [&](int v) { return static_cast<int>(std::lround(v * units.y / 8.0)); };
  return QRect(px(x), py(y), px(width), py(height));
}

namespace {
// A message box is at least as wide as its title bar needs. The window manager draws that bar, in a
// font and with buttons of its own, so the room is generous: the caption in a bold title font and a
// fifth more, and beside it room for the window's icon and five buttons, each a line high and wider.
void WidenForCaption(QMessageBox& box) {
  QFont title = QApplication::font("QMdiSubWindowTitleBar");
  title.setBold(true);
  const int caption = QFontMetrics(title).horizontalAdvance(box.windowTitle()) * 6 / 5;
  const int button = QFontMetrics(QApplication::font()).height() + 6;
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(caption + 6 * button, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}
}  // namespace

namespace {
// The style's icon of a message box, crisp at the screen's scale (Qt's own is smoothed up from 32
// pixels at 1.5 and 2). The box keeps its kind of icon.
void ShowCrispIcon(QMessageBox& box) {
  QStyle::StandardPixmap which;
  switch (box.icon()) {
    case QMessageBox::Critical: which = QStyle::SP_MessageBoxCritical; break;
    case QMessageBox::Question: which = QStyle::SP_MessageBoxQuestion; break;
    case QMessageBox::Warning: which = QStyle::SP_MessageBoxWarning; break;
    case QMessageBox::Information: which = QStyle::SP_MessageBoxInformation; break;
    default: return;
  }
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
  if (!label) return;
  QStyle* style = box.style();
  const int size = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
  label->setPixmap(CrispStyleIcon(style->standardIcon(which, nullptr, &box), size, box.devicePixelRatioF()));
}
}  // namespace

int CQtWindowSystem::RunMessageBox(const std::string& text, const std::string& caption, UINT type) {
  QPointer<QWidget> parent = ModalParent();
  QPointer<QMessageBox> box = new QMessageBox(parent);
  box->setWindowTitle(Utf8(caption));
  box->setTextFormat(Qt::PlainText);
  box->setText(Utf8(text));
  switch (type & MB_ICONMASK) {
    case MB_ICONSTOP: box->setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box->setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box->setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box->setIcon(QMessageBox::Information); break;
    default: box->setIcon(QMessageBox::NoIcon); break;
  }
  ShowCrispIcon(*box);
  QPushButton* ok = box->addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
  QPushButton* cancel = (type & MB_TYPEMASK) == MB_OKCANCEL ? box->addButton(QStringLiteral("取消"), QMessageBox::RejectRole) : nullptr;
  box->setDefaultButton(ok);
  // Esc and the close button: Cancel when there is one, else OK.
  box->setEscapeButton(cancel ? cancel : ok);
  WidenForCaption(*box);
  box->exec();
  int result = IDOK;
  if (box) {
    if (cancel && box->clickedButton() == cancel) result = IDCANCEL;
    delete box;
  }
  ReturnActivation(parent);
  return result;
}

int CQtWindowSystem::RunDialog(CDialog& dialog) {
  const DialogDef* def = dialog.Template();
  if (!def) return IDCANCEL;
  QPointer<QWidget> parent = ModalParent();
  QPointer<QtDialogWindow> window = new QtDialogWindow(dialog, parent);
  window->setObjectName(QString("vekDialog%1").arg(def->id));
  window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint);
  window->setWindowTitle(Utf8(def->title));
  const QFont font = DialogFont(*def);
  window->setFont(font);
  const DialogBaseUnits units = DialogBaseUnitsOf(font);
  window->setFixedSize(DialogUnitsToPixels(units, 0, 0, def->width, def->height).size());

  QtDialogHost host(window);
  QWidget* previousStop = nullptr;
  QWidget* firstStop = nullptr;
  for (const ControlDef& c : def->controls) {
    QWidget* control = nullptr;
    switch (c.kind) {
      case ControlKind::Label:
      case ControlKind::GreyLabel: {
        auto* label = new QLabel(Utf8(c.text), window);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(true);
        label->setEnabled(c.kind == ControlKind::Label);
        control = label;
        break;
      }
      case ControlKind::Edit: {
        auto* edit = new QLineEdit(Utf8(c.text), window);
        if (c.style & ES_NUMBER) edit->installEventFilter(new DigitsOnlyTyping(edit));
        if (!(c.style & ES_AUTOHSCROLL)) edit->setValidator(new FitsTheField(edit));
        control = edit;
        break;
      }
      case ControlKind::Button:
      case ControlKind::DefaultButton: {
        auto* button = new QPushButton(Utf8(c.text), window);
        button->setDefault(c.kind == ControlKind::DefaultButton);
        const int id = c.id;
        QObject::connect(button, &QPushButton::clicked, window, [&dialog, id] {
          if (id == IDOK) dialog.OnOK();
          else if (id == IDCANCEL) dialog.OnCancel();
        });
        control = button;
        break;
      }
      case ControlKind::Icon: {
        auto* label = new QLabel(window);
        const QImage picture = ImageFromPixels(LoadPicture(c.iconId));
        if (!picture.isNull()) {
          const QImage icon = picture.size() == QSize(32, 32) ? picture : picture.scaled(32, 32);
          label->setPixmap(QPixmap::fromImage(ForDevicePixels(icon, window->devicePixelRatioF())));
        }
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        control = label;
        break;
      }
    }
    QRect geometry = DialogUnitsToPixels(units, c.x, c.y, c.width, c.height);
    if (c.kind == ControlKind::Icon) geometry.setSize(QSize(32, 32));
    // A static text too wide for its control in the font in use takes the room it needs to its
    // right, up to the dialog's edge, instead of wrapping into a line its height hides.
    if (c.kind == ControlKind::Label || c.kind == ControlKind::GreyLabel) {
      const int need = QFontMetrics(font).horizontalAdvance(Utf8(c.text));
      geometry.setWidth(std::max(geometry.width(), std::min(need, window->width() - geometry.left())));
    }
    control->setGeometry(geometry);
    if (c.id >= 0) control->setObjectName(QString("vekControl%1").arg(c.id));
    host.Add(c.id, control);
    const bool tabStop = c.kind == ControlKind::Edit || c.kind == ControlKind::Button || c.kind == ControlKind::DefaultButton;
    if (tabStop) {
      control->setFocusPolicy(Qt::StrongFocus);
      if (previousStop) QWidget::setTabOrder(previousStop, control);
      else firstStop = control;
      previousStop = control;
    } else {
      control->setFocusPolicy(Qt::NoFocus);
    }
  }
  if (firstStop) {
    firstStop->setFocus(Qt::TabFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(firstStop)) edit->selectAll();
  }

  dialog.m_host = &host;
  dialog.OnInitDialog();
  if (auto* edit = qobject_cast<QLineEdit*>(firstStop); edit && window->focusWidget() == edit) edit->selectAll();
  const int result = window->exec();
  dialog.m_host = nullptr;
  delete window;
  ReturnActivation(parent);
  return result == IDOK ? IDOK : IDCANCEL;
}

namespace {
// Qt's file dialog keeps its history and last folder in a per-user file of Qt's own, read when the
// dialog is made and written when it goes. While ours is up, that place is one where no file can be
// made (a path under a device), so the game's settings stay the only per-user file it writes.
class QtOwnSettingsTurnedAway {
 public:
  QtOwnSettingsTurnedAway()
      : m_folder(QFileInfo(QSettings(QSettings::NativeFormat, QSettings::UserScope, "QtProject").fileName()).absolutePath()) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
  }
  ~QtOwnSettingsTurnedAway() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder); }
  QtOwnSettingsTurnedAway(const QtOwnSettingsTurnedAway&) = delete;
  QtOwnSettingsTurnedAway& operator=(const QtOwnSettingsTurnedAway&) = delete;

 private:
  QString m_folder;
};

// The file list's sizes and dates as the game's Chinese writes them: Qt's list takes them from the
// system's locale, whatever language the rest of the dialog speaks.
class ChineseFileDetails : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files) return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    const QLocale language;  // the default: Chinese
    if (index.column() == kSizeColumn && !files->isDir(source)) return language.formattedDataSize(files->size(source));
    if (index.column() == kDateColumn) return language.toString(files->lastModified(source), QLocale::ShortFormat);
    return QIdentityProxyModel::data(index, role);
  }

 private:
  static constexpr int kSizeColumn = 1;  // QFileSystemModel's columns: name, size, type, date
  static constexpr int kDateColumn = 3;
};

// The one place a file dialog is made. Neither dialog checks that the named file exists: the
// program opens what was named and says so itself when it is missing.
QFileDialog* MakeFileDialog(const CFileDialog& dialog, QWidget* parent) {
  auto* window = new QFileDialog(parent);
  window->setOption(QFileDialog::DontUseNativeDialog);
  TellFileTypesByName(*window);
  window->setOption(QFileDialog::DontConfirmOverwrite);
  window->setAcceptMode(dialog.m_bOpenFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  window->setFileMode(QFileDialog::AnyFile);
  window->setProxyModel(new ChineseFileDetails(window));
  // In the detailed list the size, type and date are shown whole; the name takes the rest.
  if (auto* list = window->findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
  }
  return window;
}
}  // namespace

int CQtWindowSystem::RunFileDialog(CFileDialog& dialog) {
  const QtOwnSettingsTurnedAway qtSettingsAway;
  QPointer<QWidget> parent = ModalParent();
  QPointer<QFileDialog> window = MakeFileDialog(dialog, parent);
  QStringList filters;
  for (const FileFilter& f : dialog.m_filters) filters << Utf8(f.name);
  if (!filters.isEmpty()) window->setNameFilters(filters);
  // "*.*" means every file, as on the system the filter text comes from; here it would hide the
  // names without a dot, so the list behind that choice is given "*" while its name stays as written.
  QObject::connect(window, &QFileDialog::filterSelected, window, [window, &dialog](const QString& name) {
    for (const FileFilter& f : dialog.m_filters) {
      if (Utf8(f.name) != name || f.pattern != "*.*") continue;
      if (auto* model = window->findChild<QFileSystemModel*>()) model->setNameFilters({QStringLiteral("*")});
    }
  });
  QString suffix = Utf8(dialog.m_defaultExtension);
  if (suffix.startsWith('.')) suffix.remove(0, 1);
  window->setDefaultSuffix(suffix);
  window->setDirectory(dialog.m_initialDir ? QString::fromStdString(dialog.m_initialDir->string()) : QDir::currentPath());
  if (!dialog.m_fileName.empty()) window->selectFile(Utf8(dialog.m_fileName));
  const int accepted = window->exec();
  int result = IDCANCEL;
  if (window) {
    const QStringList chosen = window->selectedFiles();
    if (accepted == QDialog::Accepted && !chosen.isEmpty()) {
      dialog.m_path = std::filesystem::path(QFileInfo(chosen.first()).absoluteFilePath().toStdString());
      result = IDOK;
    }
    delete window;
  }
  ReturnActivation(parent);
  return result;
}
