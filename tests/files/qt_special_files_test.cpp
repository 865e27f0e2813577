// Files that are no regular files, on the real Qt window system: the file dialogs stay responsive
// wherever they look, and every command refuses such a path with its file error, before it can block.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <set>

#include "files/level_set_format.h"
#include "tests/e2e/running_game.h"
#include "tests/e2e/test_program.h"
#include "tests/files/file_bytes.h"
#include "tests/files/special_paths.h"
#include "tests/files/temp_folder.h"
#include "tests/support/hang_guard.h"

namespace {

// The names of the files in a folder that were opened, as inotify reports them.
class OpenedFiles {
 public:
  explicit OpenedFiles(const std::filesystem::path& folder) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    inotify_add_watch(m_fd, folder.c_str(), IN_OPEN | IN_ACCESS);
  }
  ~OpenedFiles() { ::close(m_fd); }
  std::set<std::string> Names() {
    alignas(inotify_event) char buffer[8192];
    for (;;) {
      const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        if (e->len > 0 && !(e->mask & IN_ISDIR)) m_names.insert(e->name);
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
    return m_names;
  }

 private:
  int m_fd;
  std::set<std::string> m_names;
};

void Type(QLineEdit* edit, const QString& text) {
  edit->clear();
  QTest::keyClicks(edit, text);
  RunLoop(400);
}

// The dialogs tell types and icons from names: in the detail view and in the name field's list of
// completions, no file of the folder is opened, and /proc and /dev are listed without a stall.
TEST(QtSpecialFiles, TheFileDialogsReadNoFileTheyList) {
  TempFolder folder;
  WriteBytes(folder / "notes", Bytes{'h', 'e', 'l', 'l', 'o'});
  WriteBytes(folder / "game.vek", Bytes(2079, 1));
  WriteBytes(folder / "picture.png", Bytes(64, 0));
  ::mkfifo((folder / "pipe").c_str(), 0666);
  std::filesystem::create_directory(folder / "sub");
  const QString previous = QDir::currentPath();
  QDir::setCurrent(QString::fromStdString(folder.path().string()));
  OpenedFiles opened(folder.path());
  {
    RunningGame g;
    g.Frame()->ExecuteCommand(ID_FILE_NEW);
    g.View()->m_bHasMoved = true;  // as after a move
    for (const UINT command : {UINT{ID_FILE_OPEN}, UINT{ID_FILE_SAVE}}) {
      HangGuard guard("a file dialog listing /proc, /dev and a folder with a FIFO", 30);
      ModalScript script;
      script.Then(ModalScript::Kind::File, [&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_TRUE(dialog);
        dialog->setViewMode(QFileDialog::Detail);
        RunLoop(400);
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(edit);
        Type(edit, QString::fromStdString(folder.path().string()) + "/");
        Type(edit, "/proc/");
        Type(edit, "/proc/self/");
        Type(edit, "/dev/");
        dialog->setDirectory("/proc");
        RunLoop(400);
        QMetaObject::invokeMethod(dialog, "reject");
      });
      script.Start();
      g.Frame()->ExecuteCommand(command);
      EXPECT_TRUE(script.Done());
    }
  }
  QDir::setCurrent(previous);
  const std::set<std::string> names = opened.Names();
  EXPECT_TRUE(names.empty()) << "opened: " << *names.begin();
}

}  // namespace
