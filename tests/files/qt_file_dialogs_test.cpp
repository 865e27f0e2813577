// The game's file dialogs on the real Qt window system, offscreen: save, open and save-level each
// with its mode, filters, default name and extension and the current folder, and the files they give.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include "platform/misc.h"
#include "platform/qt/qt_window_system.h"
#include "play/vek_view.h"
#include "shell/main_frame.h"
#include "play/resource_ids.h"
#include "shell/vek_app.h"
#include "tests/e2e/running_game.h"
#include "tests/e2e/test_program.h"

namespace {

using Game = RunningGame;

// Checks a file dialog as the player gets it, then types `name` and accepts it.
ModalScript::Action Answer(QFileDialog::AcceptMode mode, const char* defaultName, const QString& folder,
                           const char* name) {
  // The capture copies the two char pointers but not their text, and the action runs later, so
  // callers must pass strings that live on, such as literals.
  return [=](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    // A failed ASSERT leaves only this action, with the dialog still open and unanswered.
    ASSERT_TRUE(d);
    EXPECT_EQ(d->acceptMode(), mode);
    QStringList filters = {"VEK Files (*.vek)", "All Files(*.*)"};
    // Only the open dialog offers text collections; both save dialogs write the game's own format.
    if (mode == QFileDialog::AcceptOpen) filters << "文本关卡集 (*.txt *.sok *.xsb)";
    EXPECT_EQ(d->nameFilters(), filters);
    EXPECT_EQ(d->defaultSuffix(), "vek");
    // With Qt's own question about overwriting, choosing an existing file would raise another
    // window before the dialog closes.
    EXPECT_TRUE(d->testOption(QFileDialog::DontConfirmOverwrite));
    // Canonical paths resolve symbolic links, so a temporary folder reached through one still
    // compares equal.
    EXPECT_EQ(QDir(d->directory()).canonicalPath(), QDir(folder).canonicalPath());
    // This is the object name inside Qt's own file dialog; a native dialog has no such child.
    auto* edit = d->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->text(), QString::fromUtf8(defaultName));
    edit->setText(QString::fromUtf8(name));
    // Called by name because accept is a protected member of QFileDialog.
    QMetaObject::invokeMethod(d, "accept");
  };
}

TEST(QtGameFiles, SaveOpenAndSaveLevelThroughTheirDialogs) {
  QTemporaryDir folder;
  const QString previous = QDir::currentPath();
  // The dialogs are expected to start in the current folder, so it is set before the game exists
  // and restored after the inner block has destroyed the game.
  QDir::setCurrent(folder.path());
  {
    Game g;
    g.Frame()->ExecuteCommand(ID_FILE_NEW);
    g.View()->m_bHasMoved = true;  // as after a move
    ModalScript save;
    save.Then(ModalScript::Kind::File, Answer(QFileDialog::AcceptSave, "VEK_001", folder.path(), "mine"));
    // The script has to be started before the command: ExecuteCommand returns only when the dialog
    // is closed, so nothing after it could answer.
    save.Start();
    g.Frame()->ExecuteCommand(ID_FILE_SAVE);
    EXPECT_TRUE(save.Done());
    EXPECT_EQ(QFileInfo(folder.filePath("mine.vek")).size(), 2067 + 4 * 3) << "the default extension added";

    ModalScript open;
    open.Then(ModalScript::Kind::File, Answer(QFileDialog::AcceptOpen, "VEK_001", folder.path(), "mine.vek"));
    open.Start();
    g.Frame()->ExecuteCommand(ID_FILE_OPEN);
    EXPECT_TRUE(open.Done());
    EXPECT_EQ(g.Frame()->GetWindowText(), "青梧方格—第1关");

    g.Frame()->ExecuteCommand(ID_EDIT_LEVEL);
    ModalScript saveLevel;
    saveLevel.Then(ModalScript::Kind::File, Answer(QFileDialog::AcceptSave, "GATE", folder.path(), "set"));
    // Rejecting the step-limit dialog does not stop the save. The file still gets one whole
    // record, 4 + 4 * 168 = 676 bytes, checked below.
    saveLevel.Then(ModalScript::Kind::Dialog, [](QWidget* w) { QMetaObject::invokeMethod(w, "reject"); });
    saveLevel.Start();
    g.Frame()->ExecuteCommand(ID_SAVE_LEVEL);
    EXPECT_TRUE(saveLevel.Done());
    EXPECT_EQ(QFileInfo(folder.filePath("set.vek")).size(), 676);
  }
  QDir::setCurrent(previous);
}

TEST(QtGameFiles, ATextCollectionOpensWithOneMessageAboutTheLevelsItSkips) {
  QTemporaryDir folder;
  const QString previous = QDir::currentPath();
  QDir::setCurrent(folder.path());
  {
    QFile text(folder.filePath("levels.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // The first level can be played; in the second the man stands on a goal, which is a reason to
    // skip it.
    text.write("#####\n#@$.#\n#####\n\n#####\n#+$ #\n#####\n\n");
    // Then 200 levels, every fourth of them too wide: a list of numbers longer than a line.
    for (int i = 0; i < 200; ++i)
      text.write(i % 4 == 3 ? "##############\n#@$.         #\n##############\n\n" : "#####\n#@$.#\n#####\n\n");
    // Closing writes out what is still buffered, so the game reads the complete file.
    text.close();
    Game g;
    ModalScript open;
    open.Then(ModalScript::Kind::File, Answer(QFileDialog::AcceptOpen, "VEK_001", folder.path(), "levels.txt"));
    open.Then(ModalScript::Kind::Message, [&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      ASSERT_TRUE(box);
      EXPECT_EQ(box->icon(), QMessageBox::Information);
      // Level i of the loop is number i + 3 in the file, so i = 3, 7, 11 are 6, 10, 14. The loop
      // gives 50 levels of 14 columns, and with level 2 that makes 51 skipped and 202 - 51 = 151
      // to play. The list stops after ten numbers and then states the total.
      EXPECT_EQ(box->text().toStdString(), (QDir(folder.path()).absoluteFilePath("levels.txt") +
                                 QString::fromUtf8("\n中有202关，这里可以玩其中的151关，跳过了51关：\n"
                                                   "太宽，超过13列：第6、10、14、18、22、26、30、\n"
                                                   "34、38、42关等50关\n人站在目标上：第2关")).toStdString());
      // Each line fits the box in the font in use: Qt breaks none of them again (inside "42关").
      const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
      ASSERT_TRUE(label);
      // Measured in the label's own font, which may differ from the application's and decides
      // where Qt would wrap.
      const QFontMetrics metrics(label->font());
      for (const QString& line : box->text().split('\n'))
        EXPECT_LE(metrics.horizontalAdvance(line), label->contentsRect().width()) << line.toStdString();
      EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the usual pointer is back for the message";
      ASSERT_EQ(box->buttons().size(), 1);
      // The click closes the box; without it the open command would never return.
      box->buttons().front()->click();
    });
    open.Start();
    g.Frame()->ExecuteCommand(ID_FILE_OPEN);
    EXPECT_TRUE(open.Done());
    EXPECT_EQ(g.Frame()->GetWindowText(), "青梧方格-[编辑关]");
  }
  QDir::setCurrent(previous);
}

// Override cursors form a stack in Qt. The end of the inner object may remove only its own entry,
// and the usual pointer returns when the outer one ends.
TEST(QtGameFiles, TheBusyPointerShowsWhileAWaitCursorLives) {
  Game g;
  {
    const CWaitCursor outer;
    // Checked with ASSERT because the next line dereferences the pointer.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    { const CWaitCursor inner; }
    ASSERT_NE(QApplication::overrideCursor(), nullptr) << "the outer one still lives";
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
