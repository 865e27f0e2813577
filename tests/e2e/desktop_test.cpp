// The game's window as a Chinese-speaking user sees it on the Qt window system: texts whole in the
// fonts in use, Qt's own dialogs in Chinese, prompts for greyed items, fields that take only what
// they show, the command line's paths made full, and nothing written or printed beyond the game's own.
#include <gtest/gtest.h>

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <atomic>
#include <functional>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "board/history.h"
#include "platform/frame.h"
#include "platform/qt/qt_bell.h"
#include "platform/qt/qt_window_system.h"
#include "play/dialogs.h"
#include "play/resource_ids.h"
#include "tests/e2e/running_game.h"
#include "tests/e2e/test_program.h"

namespace {

QString Utf8(const char* s) { return QString::fromUtf8(s); }
QString Utf8(const std::string& s) { return QString::fromStdString(s); }

using Game = RunningGame;

QLabel* Pane(QMainWindow* window, int i) { return window->statusBar()->findChild<QLabel*>(QString("vekPane%1").arg(i)); }

// A label shows its text whole: on one line, inside what is left of the label for text.
::testing::AssertionResult ShowsWhole(const QLabel* label) {
  const QFontMetrics metrics(label->font());
  const int need = metrics.horizontalAdvance(label->text()) + std::max(0, label->indent());
  const QRect room = label->contentsRect();
  if (need <= room.width() && metrics.height() <= room.height() && label->sizeHint().width() <= label->width())
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << '"' << label->text().toStdString() << "\" needs " << need << " x "
                                       << metrics.height() << " px, has " << room.width() << " x " << room.height();
}

// The menu item of a command in a popup, found by its prompt's command id.
QAction* ItemOf(QMenu* menu, UINT id) {
  for (QAction* a : menu->actions())
    if (a->property("vekCommand").isValid() && a->property("vekCommand").toUInt() == id) return a;
  return nullptr;
}

void PointAt(QMenu* menu, QAction* item) {
  const QPoint at = menu->actionGeometry(item).center();
  QMouseEvent move(QEvent::MouseMove, at, menu->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(menu, &move);
}

// ---- Status panes ----

TEST(Desktop, EveryPaneShowsItsWidestTextWholeInOrderWithTheFirstStretching) {
  Game g;
  QMainWindow* w = g.Window();
  // Level 74's limit as the level choice shows it, then the widest texts each pane can show.
  ModalScript choose;
  choose.Then(ModalScript::Kind::Dialog, [](QWidget* d) {
    auto* edit = d->findChild<QLineEdit*>();
    edit->selectAll();
    QTest::keyClicks(edit, "74");
    QTest::keyClick(edit, Qt::Key_Return);
  });
  choose.Start();
  g.Frame()->ExecuteCommand(ID_SELECT_LEVEL);
  ASSERT_TRUE(choose.Done());
  RunLoop(30);
  EXPECT_EQ(Pane(w, 1)->text(), Utf8("共1400步"));
  EXPECT_TRUE(ShowsWhole(Pane(w, 1)));

  CStatusBar& bar = g.Frame()->m_statusBar;
  const std::pair<int, std::string> widest[] = {
      {1, "共" + std::to_string(MAX_DIALOG_STEP_LIMIT) + "步"},
      {2, "第" + std::to_string(MAX_DIALOG_STEP_LIMIT + 1) + "步"},
      {3, "23:59:59"},
  };
  for (const auto& [index, text] : widest) {
    SCOPED_TRACE(text);
    bar.SetPaneText(index, text, true);  // on the pane at once, before the clock's next second
    EXPECT_EQ(Pane(w, index)->text(), Utf8(text));
    EXPECT_TRUE(ShowsWhole(Pane(w, index)));
  }
  for (int i = 1; i < 4; ++i)
    EXPECT_LT(Pane(w, i - 1)->geometry().right(), Pane(w, i)->geometry().left()) << "pane " << i << " out of order";
  EXPECT_GT(Pane(w, 0)->width(), Pane(w, 1)->width()) << "pane 0 takes the rest";
  EXPECT_LE(Pane(w, 3)->geometry().right(), w->statusBar()->contentsRect().right());
}

// ---- Dialogs and message windows ----

// Every static text and button text of the dialog on top fits its control.
void ExpectEveryTextFits(QWidget* dialog) {
  const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
  for (QLabel* label : labels) {
    if (label->text().isEmpty()) continue;  // the icon
    EXPECT_TRUE(ShowsWhole(label));
    EXPECT_TRUE(dialog->rect().contains(label->geometry())) << label->text().toStdString() << " leaves the dialog";
  }
  for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
    const int need = QFontMetrics(button->font()).horizontalAdvance(button->text());
    EXPECT_LE(need, button->width()) << button->text().toStdString();
    EXPECT_TRUE(dialog->rect().contains(button->geometry())) << button->text().toStdString() << " leaves the dialog";
  }
  // No two controls overlap.
  const QList<QWidget*> controls = dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (int i = 0; i < controls.size(); ++i)
    for (int j = i + 1; j < controls.size(); ++j)
      EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
          << controls[i]->objectName().toStdString() << " and " << controls[j]->objectName().toStdString();
}

TEST(Desktop, EveryStaticTextOfTheThreeDialogsFitsItsControl) {
  Game g;
  struct Case {
    const char* name;
    std::function<void()> run;
    QStringList texts;
  };
  const Case cases[] = {
      {"about", [] { CAboutDlg().DoModal(); }, {Utf8("青梧方格 1.02版"), Utf8("Email: 请到项目问题跟踪留言"), Utf8("开发组")}},
      {"level", [] { CSelectLevelDlg().DoModal(); }, {Utf8("请选择关数:")}},
      {"step limit", [] { CMaxStepsDlg().DoModal(); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModalScript script;
    script.Then(ModalScript::Kind::Dialog, [&](QWidget* d) {
      QStringList shown;
      for (QLabel* label : d->findChildren<QLabel*>())
        if (!label->text().isEmpty()) shown << label->text();
      EXPECT_EQ(shown, c.texts);
      ExpectEveryTextFits(d);
      QTest::keyClick(d, Qt::Key_Escape);
    });
    script.Start();
    c.run();
    EXPECT_TRUE(script.Done());
  }
}

TEST(Desktop, AMessageBoxIsAtLeastAsWideAsItsCaptionNeeds) {
  Game g;
  for (const char* caption : {"继续努力", "青梧方格", "一个很长很长很长的标题也要完整地显示出来"}) {
    SCOPED_TRACE(caption);
    int width = 0, need = 0;
    ModalScript script;
    script.Then(ModalScript::Kind::Message, [&](QWidget* box) {
      QFont title = QApplication::font("QMdiSubWindowTitleBar");
      title.setBold(true);
      need = QFontMetrics(title).horizontalAdvance(Utf8(caption));
      width = box->width();
      QTest::keyClick(box, Qt::Key_Escape);
    });
    script.Start();
    g.windowSystem.RunMessageBox("请从新开始!", caption, MB_OK | MB_ICONQUESTION);
    EXPECT_TRUE(script.Done());
    // The caption, and beside it the window's icon and a title bar's buttons.
    EXPECT_GE(width, need + 6 * QFontMetrics(QApplication::font()).height()) << "caption needs " << need;
  }
}

// ---- Qt's own file dialogs ----

TEST(Desktop, TheFileDialogsSpeakChinese) {
  Game g;
  QTemporaryDir folder;
  {
    QFile file(folder.filePath("a.vek"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(676, 0));
  }
  ASSERT_TRUE(QDir(folder.path()).mkdir("b"));
  const QString previous = QDir::currentPath();
  QDir::setCurrent(folder.path());
  for (UINT command : {ID_FILE_OPEN, ID_FILE_SAVE}) {
    SCOPED_TRACE(command);
    if (command == ID_FILE_SAVE) {  // saving is offered once a step was made
      QTest::keyClick(g.ViewWidget(), Qt::Key_N, Qt::ControlModifier);
      RunLoop(30);
      for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right}) {
        QTest::keyClick(g.ViewWidget(), key);
        RunLoop(80);
      }
      ASSERT_GT(g.View()->m_steps, 0);
    }
    ModalScript script;
    script.Then(ModalScript::Kind::File, [&](QWidget* w) {
      auto* d = qobject_cast<QFileDialog*>(w);
      const bool open = command == ID_FILE_OPEN;
      EXPECT_EQ(d->windowTitle(), Utf8(open ? "打开" : "另存为"));
      EXPECT_EQ(d->findChild<QLabel*>("lookInLabel")->text(), Utf8("查找范围："));
      EXPECT_EQ(d->findChild<QLabel*>("fileNameLabel")->text(), Utf8("文件名称(&N)："));
      EXPECT_EQ(d->findChild<QLabel*>("fileTypeLabel")->text(), Utf8("文件类型："));
      QStringList buttons;
      for (QPushButton* b : d->findChildren<QPushButton*>()) buttons << b->text();
      EXPECT_TRUE(buttons.contains(Utf8(open ? "打开(&O)" : "保存(&S)"))) << buttons.join('|').toStdString();
      EXPECT_TRUE(buttons.contains(Utf8("取消"))) << buttons.join('|').toStdString();
      // Nothing left in English: no label or button whose text has a Latin word outside the filters.
      for (QLabel* label : d->findChildren<QLabel*>())
        EXPECT_FALSE(label->text().contains(QRegularExpression("[A-Za-z]{3,}"))) << label->text().toStdString();
      for (const QString& b : buttons) EXPECT_FALSE(b.contains(QRegularExpression("[A-Za-z]{3,}"))) << b.toStdString();
      // The file's size and date in the list, written in Chinese too.
      auto* list = d->findChild<QTreeView*>("treeView");
      ASSERT_TRUE(list);
      QAbstractItemModel* model = list->model();
      for (int i = 0; i < 100 && model->rowCount(list->rootIndex()) == 0; ++i) RunLoop(20);
      for (int i = 0; i < 100 && model->rowCount(list->rootIndex()) < 2; ++i) RunLoop(20);
      ASSERT_EQ(model->rowCount(list->rootIndex()), 2);
      // The folder first, then the file; both named by type in Chinese.
      const auto cell = [&](int row, int c) { return model->index(row, c, list->rootIndex()).data().toString(); };
      EXPECT_EQ(cell(0, 0), "b");
      EXPECT_EQ(cell(0, 2), Utf8("文件夹"));
      EXPECT_FALSE(cell(1, 2).contains(QRegularExpression("[A-Za-z]{4,}"))) << cell(1, 2).toStdString();
      const auto column = [&](int c) { return cell(1, c); };
      EXPECT_EQ(column(0), "a.vek");
      EXPECT_EQ(column(1), QLocale(QLocale::Chinese, QLocale::China).formattedDataSize(676));
      EXPECT_FALSE(column(1).contains(QRegularExpression("[A-Za-z]"))) << column(1).toStdString();
      EXPECT_FALSE(column(3).contains(QRegularExpression("[A-Za-z]"))) << column(3).toStdString();
      EXPECT_TRUE(column(3).startsWith(QString::number(QDate::currentDate().year()))) << column(3).toStdString();
      // Each detail whole in its column, once the list has sized its columns to the rows that arrived.
      const auto fits = [&](int c) { return list->fontMetrics().horizontalAdvance(column(c)) <= list->columnWidth(c); };
      for (int i = 0; i < 100 && !(fits(1) && fits(2) && fits(3)); ++i) RunLoop(20);
      for (int c = 1; c < 4; ++c) {
        const int need = list->fontMetrics().horizontalAdvance(column(c));
        EXPECT_LE(need, list->columnWidth(c)) << column(c).toStdString();
      }
      d->reject();
    });
    script.Start();
    g.Frame()->ExecuteCommand(command);
    EXPECT_TRUE(script.Done());
  }
  QDir::setCurrent(previous);
}

TEST(Desktop, ATypedMissingNameClosesTheOpenDialogAndTheGameSaysItIsMissing) {
  Game g;
  QTemporaryDir folder;
  const QString previous = QDir::currentPath();
  QDir::setCurrent(folder.path());
  const std::string missing = (std::filesystem::path(QDir(folder.path()).canonicalPath().toStdString()) / "gone.vek").string();
  QString message;
  ModalScript script;
  script
      .Then(ModalScript::Kind::File,
            [](QWidget* w) {
              auto* d = qobject_cast<QFileDialog*>(w);
              d->findChild<QLineEdit*>("fileNameEdit")->setText("gone.vek");
              QMetaObject::invokeMethod(d, "accept");
            })
      .Then(ModalScript::Kind::Message, [&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        message = box->text();
        EXPECT_EQ(box->windowTitle(), Utf8("青梧方格"));
        EXPECT_EQ(qobject_cast<QFileDialog*>(box->parentWidget()), nullptr) << "the file dialog stayed open";
        QTest::keyClick(box, Qt::Key_Escape);
      });
  script.Start();
  g.Frame()->ExecuteCommand(ID_FILE_OPEN);
  QDir::setCurrent(previous);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(message, Utf8("没有找到 " + missing + "。"));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_FALSE(g.View()->m_bPlaying) << "the game goes on as it was";
}

TEST(Desktop, FileDialogsLeaveNoFileOfQtsOwnBehind) {
  Game g;
  const QString folder = QFileInfo(QSettings(QSettings::NativeFormat, QSettings::UserScope, "QtProject").fileName()).absolutePath();
  QFile::remove(QDir(folder).filePath("QtProject.conf"));
  ModalScript script;
  script.Then(ModalScript::Kind::File, [](QWidget* w) { qobject_cast<QFileDialog*>(w)->reject(); });
  script.Start();
  g.Frame()->ExecuteCommand(ID_FILE_OPEN);
  EXPECT_TRUE(script.Done());
  EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath("QtProject.conf")));
  // The settings go where they went before the dialog.
  EXPECT_EQ(QFileInfo(QSettings(QSettings::NativeFormat, QSettings::UserScope, "QtProject").fileName()).absolutePath(), folder);
}

// ---- Menus ----

TEST(Desktop, PointingAtAGreyedItemShowsItsOwnPrompt) {
  Game g;
  QMainWindow* w = g.Window();
  QMenu* game = w->menuBar()->actions().at(0)->menu();
  game->popup(w->mapToGlobal(QPoint(10, 10)));
  RunLoop(30);
  QAction* open = ItemOf(game, ID_FILE_OPEN);
  QAction* save = ItemOf(game, ID_FILE_SAVE);
  ASSERT_TRUE(open && save);
  ASSERT_FALSE(save->isEnabled()) << "saving is greyed before a step";
  PointAt(game, open);
  EXPECT_EQ(Pane(w, 0)->text(), Utf8("打开旧局"));
  PointAt(game, save);
  EXPECT_EQ(game->activeAction(), save);
  EXPECT_EQ(Utf8(AfxLoadString(ID_FILE_SAVE)).section('\n', 0, 0), Pane(w, 0)->text());
  EXPECT_NE(Pane(w, 0)->text(), Utf8("打开旧局"));
  // Highlighted as a person sees it, though greyed.
  const QRect row = game->actionGeometry(save);
  const QImage shot = game->grab(row).toImage();
  EXPECT_EQ(QColor(shot.pixel(3, row.height() / 2)), game->palette().color(QPalette::Active, QPalette::Highlight));
  // Clicking it still does nothing.
  const QPoint at = game->actionGeometry(save).center();
  QTest::mouseClick(game, Qt::LeftButton, Qt::NoModifier, at);
  RunLoop(30);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  game->hide();
  EXPECT_EQ(Pane(w, 0)->text(), Utf8("就绪"));
}

TEST(Desktop, TheSoundItemShowsNoBoxWhileOffAndAMarkWhileOn) {
  Game g;
  QMainWindow* w = g.Window();
  QMenu* game = w->menuBar()->actions().at(0)->menu();
  // The part of a row left of its text, as painted: an unchecked item looks like one never checked.
  auto checkColumn = [&](UINT id) {
    game->popup(w->mapToGlobal(QPoint(10, 10)));
    RunLoop(30);
    game->setActiveAction(nullptr);
    const QRect row = game->actionGeometry(ItemOf(game, id));
    const QImage shot = game->grab(QRect(row.left(), row.top(), row.height(), row.height())).toImage();
    game->hide();
    return shot;
  };
  for (bool on : {true, false, true}) {
    SCOPED_TRACE(on ? "on" : "off");
    if (g.View()->m_bSound != on) g.Frame()->ExecuteCommand(ID_SOUND);
    ASSERT_EQ(g.View()->m_bSound, on);
    if (on) EXPECT_NE(checkColumn(ID_SOUND), checkColumn(ID_FILE_OPEN)) << "no mark while on";
    else EXPECT_EQ(checkColumn(ID_SOUND), checkColumn(ID_FILE_OPEN)) << "a box or mark while off";
  }
}

// ---- Number fields ----

TEST(Desktop, NumberFieldsTakeOnlyWhatTheyShowWhole) {
  Game g;
  struct Case {
    const char* name;
    std::function<void()> run;
    const char* largest;  // the largest valid number must fit
  };
  const Case cases[] = {
      {"level", [] { CSelectLevelDlg().DoModal(); }, "100"},
      {"step limit", [] { CMaxStepsDlg().DoModal(); }, "3000"},
  };
  QClipboard* clipboard = QApplication::clipboard();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModalScript script;
    script.Then(ModalScript::Kind::Dialog, [&](QWidget* d) {
      auto* edit = d->findChild<QLineEdit*>();
      edit->selectAll();
      QTest::keyClicks(edit, c.largest);
      EXPECT_EQ(edit->text(), Utf8(c.largest));
      edit->setCursorPosition(1);
      QTest::keyClick(edit, Qt::Key_G, Qt::AltModifier);  // Alt+G again, over the open dialog
      QTest::keyClick(edit, Qt::Key_5, Qt::AltModifier);
      EXPECT_EQ(edit->text(), Utf8(c.largest)) << "Alt with a key typed into the field";
      edit->end(false);
      // Typing on: the characters that no longer fit are refused, and the first stays in view.
      QTest::keyClicks(edit, "00000000000000000000");
      const QString kept = edit->text();
      EXPECT_TRUE(kept.startsWith(Utf8(c.largest)));
      EXPECT_LT(kept.size(), 20) << "the field scrolled";
      EXPECT_EQ(edit->cursorPositionAt(QPoint(edit->contentsRect().left() + 6, edit->height() / 2)), 0)
          << "the first character scrolled out of view";
      // One character more than was kept is one too many, typed or pasted; 37 pasted are refused whole.
      edit->clear();
      clipboard->setText(kept + "5");
      QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
      EXPECT_EQ(edit->text(), QString());
      clipboard->setText(QString(36, '0') + "5");
      QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
      EXPECT_EQ(edit->text(), QString());
      clipboard->setText(kept);
      QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
      EXPECT_EQ(edit->text(), kept);
      QTest::keyClick(d, Qt::Key_Escape);
    });
    script.Start();
    c.run();
    EXPECT_TRUE(script.Done());
  }
  // The level field holds three digits: a fourth is refused.
  ModalScript four;
  four.Then(ModalScript::Kind::Dialog, [](QWidget* d) {
    auto* edit = d->findChild<QLineEdit*>();
    edit->clear();
    QTest::keyClicks(edit, "1234");
    EXPECT_EQ(edit->text(), "123");
    QTest::keyClick(d, Qt::Key_Escape);
  });
  four.Start();
  CSelectLevelDlg().DoModal();
  EXPECT_TRUE(four.Done());
}

// ---- Toolbars ----

TEST(Desktop, ToolbarGlyphsSitOnTheToolbarsOwnBackground) {
  Game g;
  QToolBar* bar = g.Bar(g.Frame()->m_gameToolBar);
  RunLoop(30);
  const QImage shot = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Beside the last button the bar shows its own background; each button's corner shows the same.
  int right = 0;
  for (QAction* a : bar->actions())
    if (QWidget* b = bar->widgetForAction(a); b && !a->isSeparator()) right = std::max(right, b->geometry().right());
  ASSERT_LT(right + 4, shot.width());
  for (QAction* a : bar->actions()) {
    if (a->isSeparator()) continue;
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
    if (!button || button->isChecked()) continue;
    SCOPED_TRACE(a->toolTip().toStdString());
    // The picture's top-left corner is key grey in every button picture: now transparent.
    const QSize icon = bar->iconSize();
    const QPoint corner = button->geometry().topLeft() + QPoint((button->width() - icon.width()) / 2, (button->height() - icon.height()) / 2);
    for (int dy = 0; dy < 2; ++dy)
      EXPECT_EQ(shot.pixel(corner.x(), corner.y() + dy), shot.pixel(right + 3, corner.y() + dy)) << "a face behind the glyph";
  }
}

// ---- Start-up and exit ----

int StartProgram(CVekApp& app, const std::string& argument, bool close = true) {
  if (close)
    QTimer::singleShot(300, [&app] {
      if (app.m_pMainWnd) app.m_pMainWnd->OnClose();
    });
  std::string program = "vek", file = argument;
  char* argv[] = {program.data(), file.data(), nullptr};
  return app.WinMain(2, argv);
}

QString SettingsFile() {
  return QSettings(Utf8("Local AppWizard-Generated Applications"), Utf8("青梧方格")).fileName();
}

TEST(Desktop, ARelativePathOnTheCommandLineIsMadeFullAndNormalBeforeUseAndStorage) {
  EnsureApp();
  CQtWindowSystem windowSystem;
  AfxSetWindowSystem(&windowSystem);
  QTemporaryDir root;
  const std::filesystem::path base = QDir(root.path()).canonicalPath().toStdString();
  std::filesystem::create_directories(base / "games");
  std::filesystem::create_directories(base / "other");
  std::ofstream(base / "games" / "c.vek") << "x";
  QFile::remove(SettingsFile());
  const QString previous = QDir::currentPath();
  QDir::setCurrent(Utf8((base / "other").string()));
  for (const std::string& named : {std::string("../games/c.vek"), (base / "games" / "c.vek").string(),
                                   std::string("./../other/../games/./c.vek")}) {
    SCOPED_TRACE(named);
    CVekApp app;
    EXPECT_EQ(StartProgram(app, named), 0);
  }
  // A missing file is named by its full path too.
  QString shown;
  ModalScript script;
  script.Then(ModalScript::Kind::Message, [&](QWidget* w) {
    shown = qobject_cast<QMessageBox*>(w)->text();
    QTest::keyClick(w, Qt::Key_Escape);
  });
  script.Start();
  {
    CVekApp app;
    EXPECT_NE(StartProgram(app, "../games/gone.vek", false), 0);
  }
  QDir::setCurrent(previous);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(shown, Utf8("没有找到 " + (base / "games" / "gone.vek").string() + "。"));
  QSettings settings(SettingsFile(), QSettings::NativeFormat);
  EXPECT_EQ(settings.value("Recent File List/File1").toString().toStdString(), (base / "games" / "c.vek").string());
  EXPECT_EQ(settings.value("Recent File List/File2").toString(), QString()) << "one entry for one file";
}

TEST(Desktop, SettingsAreWrittenAtExitOnlyWhenTheRecentListChanged) {
  EnsureApp();
  CQtWindowSystem windowSystem;
  AfxSetWindowSystem(&windowSystem);
  QTemporaryDir root;
  const std::string first = QDir(root.path()).filePath("first.vek").toStdString();
  const std::string second = QDir(root.path()).filePath("second.vek").toStdString();
  std::ofstream(first) << "x";
  std::ofstream(second) << "x";
  QFile::remove(SettingsFile());
  auto stamp = [] {
    struct stat s{};
    if (::stat(SettingsFile().toLocal8Bit().constData(), &s) != 0) return std::pair<ino_t, long>{0, 0};
    return std::pair<ino_t, long>{s.st_ino, s.st_mtim.tv_nsec};
  };
  {
    CVekApp app;
    StartProgram(app, first);
  }
  const auto written = stamp();
  ASSERT_NE(written.first, 0u) << "no settings file after the first run";
  {
    CVekApp app;
    StartProgram(app, first);
  }
  EXPECT_EQ(stamp(), written) << "rewritten though nothing changed";
  {
    CVekApp app;
    StartProgram(app, second);
  }
  EXPECT_NE(stamp(), written);
  QSettings settings(SettingsFile(), QSettings::NativeFormat);
  EXPECT_EQ(settings.value("Recent File List/File1").toString().toStdString(), second);
  EXPECT_EQ(settings.value("Recent File List/File2").toString().toStdString(), first);
}

// A settings file that is not a regular file of sane size is neither read (a FIFO would block the
// start for ever, a huge file take seconds and gigabytes) nor written over; the game starts quietly
// with an empty recent list. A sane one is read and written as before.
TEST(Desktop, OnlyARegularSettingsFileOfSaneSizeIsReadAndOnlyThatOneIsWritten) {
  EnsureApp();
  CQtWindowSystem windowSystem;
  AfxSetWindowSystem(&windowSystem);
  QTemporaryDir root;
  const std::string played = QDir(root.path()).filePath("played.vek").toStdString();
  const std::string earlier = QDir(root.path()).filePath("earlier.vek").toStdString();
  std::ofstream(played) << "x";
  const std::string settings = SettingsFile().toStdString();
  std::filesystem::create_directories(std::filesystem::path(settings).parent_path());
  const std::string recentList = "[Recent%20File%20List]\nFile1=" + earlier + "\n";

  struct Case {
    const char* what;
    std::function<void()> make;
    bool read;
  } cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0); }, false},
      {"an 89 MB file holding a recent list",
       [&] {
         std::ofstream(settings) << recentList;
         std::filesystem::resize_file(settings, 89u << 20);
       },
       false},
      {"a folder", [&] { std::filesystem::create_directory(settings); }, false},
      {"a regular file", [&] { std::ofstream(settings) << recentList; }, true},
      {"a link to a regular file",
       [&] {
         std::ofstream(settings + ".real") << recentList;
         std::filesystem::create_symlink(settings + ".real", settings);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(settings);
    std::filesystem::remove(settings + ".real");
    c.make();
    struct stat before{};
    ASSERT_EQ(::lstat(settings.c_str(), &before), 0);
    // Should the start block on the FIFO after all, a writer comes along and lets it go on.
    std::atomic<bool> started = false;
    std::thread unblock([&] {
      for (int i = 0; i < 100 && !started; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (started || !S_ISFIFO(before.st_mode)) return;
      const int fd = ::open(settings.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    });
    CVekApp app;
    QTimer::singleShot(0, [&] {
      started = true;
      if (!app.m_pRecentFileList) return;
      const auto& recent = app.m_pRecentFileList->Entries();
      EXPECT_EQ(std::count(recent.begin(), recent.end(), std::filesystem::path(earlier)), c.read ? 1 : 0);
    });
    const auto start = std::chrono::steady_clock::now();
    StartProgram(app, played);
    const auto took = std::chrono::steady_clock::now() - start;
    started = true;
    unblock.join();
    EXPECT_LT(took, std::chrono::seconds(2)) << "the start or the exit waited on the settings file";

    struct stat after{};
    ASSERT_EQ(::lstat(settings.c_str(), &after), 0);
    if (c.read) {
      QSettings written(SettingsFile(), QSettings::NativeFormat);
      EXPECT_EQ(written.value("Recent File List/File1").toString().toStdString(), played);
      EXPECT_EQ(written.value("Recent File List/File2").toString().toStdString(), earlier);
    } else {
      EXPECT_EQ(after.st_ino, before.st_ino) << "written over";
      EXPECT_EQ(after.st_mode, before.st_mode);
      EXPECT_EQ(after.st_size, before.st_size);
      EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }
  }
  std::filesystem::remove_all(settings);
  std::filesystem::remove(settings + ".real");
}

// ---- The terminal ----

TEST(Desktop, BeepsPrintNothingOnTheTerminal) {
  EnsureApp();
  QTemporaryDir folder;
  const QString log = folder.filePath("stderr.txt");
  std::fflush(stderr);
  const int saved = ::dup(2);
  FILE* sink = std::fopen(log.toLocal8Bit().constData(), "w");
  ::dup2(::fileno(sink), 2);
  {
    CQtWindowSystem windowSystem;  // the first beep of a window system finds its sound service
    for (int i = 0; i < 3; ++i) windowSystem.Beep(MB_ICONEXCLAMATION);
    RunLoop(500);  // the sound service plays (and fails) on threads of its own
  }
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  std::fclose(sink);
  QFile printed(log);
  ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
  EXPECT_EQ(printed.readAll().toStdString(), "");
}

// The bell is the sound theme's, decoded once and played from memory through ALSA. Here the default
// card is a file of ALSA's own outside the home folder: it receives exactly the decoded sound, and
// the fresh home and cache folders get no file (the sound service's cache used to land there).
TEST(Desktop, TheBellIsDecodedOnceAndPlayedFromMemoryLeavingNoFile) {
  EnsureApp();
  const std::filesystem::path theme = FindBellFile();
  ASSERT_FALSE(theme.empty()) << "no sound theme installed";
  const std::optional<BellSound> bell = DecodeBell(theme);
  ASSERT_TRUE(bell);
  EXPECT_GE(bell->samples.size(), static_cast<std::size_t>(bell->rate / 20 * bell->channels)) << "under 50 ms";

  QTemporaryDir home, card;
  const std::string played = card.filePath("played.raw").toStdString();
  std::ofstream(home.filePath(".asoundrc").toStdString())
      << "pcm.!default { type file; slave.pcm \"null\"; file \"" << played << "\"; format \"raw\" }\n";
  const QByteArray oldHome = qgetenv("HOME"), oldCache = qgetenv("XDG_CACHE_HOME");
  qputenv("HOME", QFile::encodeName(home.path()));
  qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(".cache")));
  snd_config_update_free_global();  // ALSA reads its settings again, from this home
  const int decodes = QtBell::Decodes();
  {
    CQtWindowSystem windowSystem;
    for (int i = 0; i < 4; ++i) {
      windowSystem.Beep(MB_ICONEXCLAMATION);
      RunLoop(250);
    }
  }
  qputenv("HOME", oldHome);
  qputenv("XDG_CACHE_HOME", oldCache);
  if (oldCache.isNull()) qunsetenv("XDG_CACHE_HOME");
  snd_config_update_free_global();

  EXPECT_EQ(QtBell::Decodes() - decodes, 1) << "decoded again";
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path().toStdString()))
    files.push_back(entry.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{".asoundrc"});
  std::ifstream cardFile(played, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(cardFile)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), bell->samples.size() * 2) << "the card did not get the bell";
  EXPECT_EQ(std::memcmp(bytes.data(), bell->samples.data(), bytes.size()), 0);

  // What is not a whole Ogg Vorbis file gives no bell.
  const std::string text = home.filePath(".asoundrc").toStdString();
  const std::string cut = card.filePath("cut.oga").toStdString();
  std::ifstream whole(theme, std::ios::binary);
  std::string start(200, '\0');
  whole.read(start.data(), 200);
  std::ofstream(cut, std::ios::binary) << start;
  for (const std::string& file : {text, cut, card.filePath("missing.oga").toStdString(), card.path().toStdString()})
    EXPECT_FALSE(DecodeBell(file)) << file;
}

// ---- Under a window manager (run by under_openbox.sh; skipped elsewhere) ----

TEST(UnderAWindowManager, TheFrameWithItsTitleBarIsCentred) {
  EnsureApp();
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a window manager on X";
  Game g;
  QMainWindow* w = g.Window();
  for (int i = 0; i < 100 && w->frameGeometry().size() == w->size(); ++i) RunLoop(20);
  ASSERT_NE(w->frameGeometry().size(), w->size()) << "the window manager never framed the window";
  RunLoop(200);
  const QRect screen = w->screen()->availableGeometry();
  EXPECT_NEAR(w->frameGeometry().center().x(), screen.center().x(), 1);
  EXPECT_NEAR(w->frameGeometry().center().y(), screen.center().y(), 1)
      << "frame " << w->frameGeometry().top() << ".." << w->frameGeometry().bottom();
}

// Runs xdotool, the loop turning meanwhile: pointer and key events that come from the X server, as a
// person's do, with the focus changes the window system makes of them.
void XdoTool(const QStringList& arguments) {
  QProcess xdo;
  xdo.start(QStringLiteral("xdotool"), arguments);
  if (!xdo.waitForStarted(5000)) {
    ADD_FAILURE() << "xdotool did not start";
    return;
  }
  for (int i = 0; i < 500 && xdo.state() != QProcess::NotRunning; ++i) RunLoop(10);
  RunLoop(150);
}

// After a popup opened by a click on its title was closed with Escape, and after Alt was tapped alone,
// the menu bar does not keep the keyboard: Alt+G and Alt+E run their commands, never a popup by
// mnemonic, and arrows move the man.
TEST(UnderAWindowManager, AcceleratorsAndArrowsActAfterAPopupClosedByEscapeOrAnAltTap) {
  EnsureApp();
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a window manager on X";
  if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "needs xdotool";
  Game g;
  CVekView* view = g.View();
  QMenuBar* bar = g.Window()->menuBar();
  const QPoint title = bar->mapToGlobal(bar->actionGeometry(bar->actions().at(0)).center());
  const struct {
    const char* what;
    std::function<void()> enter;
  } states[] = {
      {"a popup closed by Escape",
       [&] {
         XdoTool({"mousemove", QString::number(title.x()), QString::number(title.y()), "click", "1"});
         ASSERT_TRUE(qobject_cast<QMenu*>(QApplication::activePopupWidget())) << "the click opened no popup";
         XdoTool({"key", "Escape"});
         ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
       }},
      {"Alt tapped alone", [] { XdoTool({"key", "alt"}); }},
  };
  for (const auto& state : states) {
    SCOPED_TRACE(state.what);
    XdoTool({"key", "ctrl+n"});
    ASSERT_TRUE(view->m_bPlaying);

    // An arrow towards an open cell takes a step.
    const struct {
      const char* key;
      int dx, dy;
    } arrows[] = {{"Left", -1, 0}, {"Up", 0, -1}, {"Right", 1, 0}, {"Down", 0, 1}};
    const auto arrow = std::find_if(std::begin(arrows), std::end(arrows), [&](const auto& a) {
      return IsOpen(view->m_board[CellIndex(view->m_manX + a.dx, view->m_manY + a.dy)]);
    });
    ASSERT_NE(arrow, std::end(arrows));
    state.enter();
    XdoTool({"key", arrow->key});
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the arrow opened a popup";
    EXPECT_EQ(view->m_steps, 1) << "the arrow moved no man";

    int dialogs = 0;
    ModalScript script;
    script.Then(ModalScript::Kind::Dialog, [&](QWidget* d) {
      ++dialogs;
      EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
      QTest::keyClick(d, Qt::Key_Escape);
    });
    script.Start();
    state.enter();
    XdoTool({"key", "alt+g"});
    for (int i = 0; i < 100 && !script.Done(); ++i) RunLoop(20);
    EXPECT_EQ(dialogs, 1) << "Alt+G did not choose a level";
    if (QWidget* popup = QApplication::activePopupWidget()) popup->hide();

    state.enter();
    XdoTool({"key", "alt+e"});
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "Alt+E opened a popup";
    EXPECT_TRUE(view->m_bEditMode) << "Alt+E did not enter the editor";
    if (QWidget* popup = QApplication::activePopupWidget()) popup->hide();
  }

  // With the replay menu shown, Alt+D is the accelerator (disabled outside a replay), never 演示(&D).
  XdoTool({"key", "ctrl+n"});
  g.Frame()->ShowReplayBars();
  RunLoop(100);
  for (const auto& state : states) {
    SCOPED_TRACE(state.what);
    state.enter();
    XdoTool({"key", "alt+d"});
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "Alt+D opened a popup";
    if (QWidget* popup = QApplication::activePopupWidget()) popup->hide();
  }
  g.Frame()->ShowGameBars();
}

}  // namespace
