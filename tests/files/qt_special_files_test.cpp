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

#include "play/resource_ids.h"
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
  // With IN_NONBLOCK a read of an empty queue fails at once instead of waiting, and that is what
  // ends the loop in Names().
  explicit OpenedFiles(const std::filesystem::path& folder) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    // The watch covers the folder and its direct entries, not what lies inside a subfolder. Events
    // queue up from here on, so whatever must not be reported has to happen before this object is
    // made.
    inotify_add_watch(m_fd, folder.c_str(), IN_OPEN | IN_ACCESS);
  }
  ~OpenedFiles() { ::close(m_fd); }
  // Drains the queue into m_names and returns the whole set, so a second call still holds the
  // names found by the first.
  std::set<std::string> Names() {
    alignas(inotify_event) char buffer[8192];
    for (;;) {
      const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        // Listing the folder itself gives an event without a name, and listing a subfolder gives
        // one with IN_ISDIR. A dialog has to do both, so neither counts as an opened file.
        if (e->len > 0 && !(e->mask & IN_ISDIR)) m_names.insert(e->name);
        // Records vary in size: len counts the name together with its padding, so header plus len
        // lands on the next record.
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
    return m_names;
  }

 private:
  int m_fd;
  std::set<std::string> m_names;
};

// Sends the text key by key, because a line edit offers completions for typed keys and not for
// setText(). The loop then runs so that the list has time to appear.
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
  // Made after the files are written, or the test's own opens would be counted.
  OpenedFiles opened(folder.path());
  {
    RunningGame g;
    g.Frame()->ExecuteCommand(ID_FILE_NEW);
    g.View()->m_bHasMoved = true;  // as after a move
    for (const UINT command : {UINT{ID_FILE_OPEN}, UINT{ID_FILE_SAVE}}) {
      // Opening a FIFO for reading normally blocks until a writer comes, and here none does, so a
      // dialog that looked into "pipe" could hang.
      HangGuard guard("a file dialog listing /proc, /dev and a folder with a FIFO", 30);
      ModalScript script;
      script.Then(ModalScript::Kind::File, [&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_TRUE(dialog);
        dialog->setViewMode(QFileDialog::Detail);
        RunLoop(400);
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(edit);
        // The closing slash makes the completer list the folder's entries rather than match its
        // name.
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
  // The message is evaluated only when the check fails, so begin() is not dereferenced on an empty
  // set.
  EXPECT_TRUE(names.empty()) << "opened: " << *names.begin();
}

// Answers a file dialog with `path` typed into its name field.
ModalScript::Action TypePath(const std::filesystem::path& path) {
  // The path is captured by copy, since the action runs later, once the dialog is up.
  return [path](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_TRUE(dialog);
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_TRUE(edit);
    edit->setText(QString::fromStdString(path.string()));
    // accept() is protected in QFileDialog; calling it by name through the meta-object reaches it
    // all the same.
    QMetaObject::invokeMethod(dialog, "accept");
  };
}

// Keeps a message box's text and presses its OK button.
ModalScript::Action ReadAndOk(QString& text) {
  // Holds a reference, so the caller's string has to live until the script has run.
  return [&text](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_TRUE(box);
    text = box->text();
    box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->accept();
  };
}

// A room of floor inside walls, the man in its corner.
BoardGrid Room() {
  BoardGrid grid{};
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 4; ++y) grid[CellIndex(x, y)] = x == 0 || y == 0 || x == 5 || y == 3 ? TILE_WALL : TILE_FLOOR;
  // Comes after the loop, which has laid floor on this cell.
  grid[CellIndex(1, 1)] = TILE_MAN_UP;
  return grid;
}

// The special paths a file dialog hands over as chosen: a folder opens in the dialog instead.
bool DialogHandsOver(const SpecialPath& special) { return special.name != std::string("directory") && !special.system; }

TEST(QtSpecialFiles, EveryCommandRefusesWhatIsNoRegularFile) {
  enum Command { Open, Save, SaveLevel, NextLevel };
  const std::pair<Command, const char*> commands[] = {
      {Open, "open"}, {Save, "save"}, {SaveLevel, "save level"}, {NextLevel, "next level of a set"}};
  for (const SpecialPath& special : SpecialPaths()) {
    for (const auto& [command, commandName] : commands) {
      if (command != NextLevel && !DialogHandsOver(special)) continue;
      // The next level is read without a dialog, from the file the set was opened from, so the
      // special path has to stand under that very name.
      if (command == NextLevel && special.system) continue;
      const std::string what = std::string(commandName) + " on a " + special.name;
      SCOPED_TRACE(what);
      HangGuard guard(what, 30);
      TempFolder folder;
      const std::filesystem::path wanted = folder / "special.vek";
      RunningGame g;
      CVekView* view = g.View();
      if (command == NextLevel) {
        WriteBytes(wanted, LevelRecordBytes(20, Room()));
        ModalScript open;
        open.Then(ModalScript::Kind::File, TypePath(wanted));
        open.Start();
        g.Frame()->ExecuteCommand(ID_FILE_OPEN);
        ASSERT_TRUE(open.Done());
        // Frees the name for special.make() below: the set was opened as a regular file, and its
        // path now leads to something else.
        std::filesystem::remove(wanted);
      } else {
        g.Frame()->ExecuteCommand(ID_FILE_NEW);
      }
      view->m_bHasMoved = true;  // as after a move
      if (command == SaveLevel) g.Frame()->ExecuteCommand(ID_EDIT_LEVEL);
      const std::filesystem::path path = special.make(wanted);
      const std::string kind = KindOf(path);
      const BoardGrid board = view->m_board;
      const std::string title = g.Frame()->GetWindowText();

      // Only the two saves can go through a writable special path; opening it or taking the next
      // level from it is still refused.
      const bool written = command != Open && command != NextLevel && special.writable;
      QString shown;
      ModalScript script;
      if (command != NextLevel) script.Then(ModalScript::Kind::File, TypePath(path));
      if (written && command == SaveLevel)
        script.Then(ModalScript::Kind::Dialog, [](QWidget* w) { QMetaObject::invokeMethod(w, "reject"); });
      if (!written) script.Then(ModalScript::Kind::Message, ReadAndOk(shown));
      script.Start();
      // Indexed by Command, so the order has to match the enum.
      const UINT ids[] = {ID_FILE_OPEN, ID_FILE_SAVE, ID_SAVE_LEVEL, ID_NEXT_LEVEL};
      g.Frame()->ExecuteCommand(ids[command]);
      RunLoop(50);
      EXPECT_TRUE(script.Done());

      // Holds for a successful save too: one that put a regular file in place of the link would
      // change the kind.
      EXPECT_EQ(KindOf(path), kind) << "the path is left as it was";
      if (written) {
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / "target.vek")) << "written through the link";
        continue;
      }
      EXPECT_EQ(shown.toStdString(), special.readError(path.string()));
      EXPECT_TRUE(view->m_board == board);
      EXPECT_EQ(g.Frame()->GetWindowText(), title);
    }
  }
}

TEST(QtSpecialFiles, TheCommandLineRefusesWhatIsNoRegularFileAndEnds) {
  for (const SpecialPath& special : SpecialPaths()) {
    SCOPED_TRACE(special.name);
    HangGuard guard(std::string("command line on a ") + special.name, 30);
    EnsureApp();
    CQtWindowSystem windowSystem;
    // The window system is handed over by address, so it is declared outside the block below and
    // outlives the app.
    AfxSetWindowSystem(&windowSystem);
    TempFolder folder;
    const std::filesystem::path path = special.make(folder / "special.vek");
    QString shown;
    ModalScript script;
    script.Then(ModalScript::Kind::Message, ReadAndOk(shown));
    script.Start();
    int status = 0;
    {
      CVekApp app;
      // Named strings keep the pointers in argv valid for as long as WinMain() runs.
      std::string program = "vek", argument = path.string();
      char* argv[] = {program.data(), argument.data(), nullptr};
      status = app.WinMain(2, argv);
      EXPECT_EQ(app.m_pMainWnd, nullptr) << "no window is left";
    }
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(shown.toStdString(), special.readError(path.string()));
    EXPECT_NE(status, 0);
  }
}

}  // namespace
