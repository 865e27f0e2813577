// Faults made the way the program meets them: a disk that fills (a small tmpfs where one may be
// mounted, and the kernel's file-size limit with its real signal), files a user may not touch (also
// when the tests run as root), a file that vanishes or turns into a FIFO or a folder while its
// dialog is open, and a file that grows while it is read.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "formats/level_set_format.h"
#include "formats/saved_game_format.h"
#include "tests/files/child_process.h"
#include "tests/files/file_bytes.h"
#include "tests/files/game_snapshot.h"
#include "tests/files/special_paths.h"
#include "tests/files/temp_folder.h"
#include "tests/support/hang_guard.h"

namespace {

namespace fs = std::filesystem;

const std::initializer_list<const char*> kRoom = {"1111111", "1622431", "1222221", "1111111"};

std::string DiskFull(const std::string& p) { return "磁盘已满，无法写完 " + p + "。"; }

// The text of the last file error shown since `since`, or "".
std::string FileErrorSince(const Bench& b, std::size_t since) {
  std::string text;
  for (std::size_t i = since; i < b.ws.modals.size(); ++i)
    if (b.ws.modals[i].kind == ModalAnswer::Kind::Message && (b.ws.modals[i].type & MB_ICONMASK) == MB_ICONSTOP)
      text = b.ws.modals[i].text;
  return text;
}

bool LimitDialogShown(const Bench& b, std::size_t since) {
  for (std::size_t i = since; i < b.ws.modals.size(); ++i)
    if (b.ws.modals[i].kind == ModalAnswer::Kind::Dialog) return true;
  return false;
}

// Ends the child with the number of the first check that failed.
#define CHILD_CHECK(n, condition) \
  if (!(condition)) return n

// With `folder` full: a save over an earlier game and a level saved into an earlier set both fail
// with the full-disk message, leave the earlier files as they were and no temporary file, and the
// game goes on. Gives 0 or the failed check.
int FullDiskChecks(const fs::path& folder, const std::function<void()>& fill) {
  const fs::path game = folder / "game.vek", set = folder / "set.vek";
  Bench b;
  b.ws.onUnexpectedModal = [](const std::string&) { std::_Exit(90); };
  b.StartLevel(kRoom, 50);
  b.Keys({VK_RIGHT});
  b.ws.QueueAnswer(ChooseFile(game));
  b.Command(ID_FILE_SAVE);
  // Six records end 40 bytes short of a 4 KiB page: the seventh needs a page the full disk lacks.
  const Bytes record = LevelRecordBytes(20, GridFromRows(kRoom));
  const Bytes earlierGame = ReadBytes(game), earlierSet = Joined({record, record, record, record, record, record});
  WriteBytes(set, earlierSet);
  CHILD_CHECK(1, earlierGame.size() > 2000 && fs::file_size(set) == earlierSet.size());
  fill();

  b.Keys({VK_DOWN});
  std::size_t shown = b.ws.modals.size();
  b.ws.QueueAnswer(ChooseFile(game));
  b.ws.QueueAnswer(PressOk());
  b.Command(ID_FILE_SAVE);
  CHILD_CHECK(2, FileErrorSince(b, shown) == DiskFull(game.string()));
  CHILD_CHECK(3, ReadBytes(game) == earlierGame);

  b.Command(ID_EDIT_LEVEL);
  shown = b.ws.modals.size();
  b.ws.QueueAnswer(ChooseFile(set));
  b.ws.QueueAnswer(TypeAndOk(IDC_MAX_STEPS, "30"));
  b.ws.QueueAnswer(PressOk());
  b.Command(ID_SAVE_LEVEL);
  CHILD_CHECK(4, FileErrorSince(b, shown) == DiskFull(set.string()));
  CHILD_CHECK(5, ReadBytes(set) == earlierSet);  // cut back to the records it held

  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    CHILD_CHECK(6, name == "game.vek" || name == "set.vek" || name == "filler");
  }
  b.Command(ID_FILE_NEW);
  b.Keys({VK_RIGHT});
  CHILD_CHECK(7, b.view().m_steps == 1);  // the game goes on
  return 0;
}

TEST(InjectedFaults, AFullDiskFailsEverySaveAndKeepsTheEarlierFiles) {
  // A tmpfs of 16 KiB filled to the last byte, where this process may mount one.
  {
    TempFolder outer;
    const fs::path disk = outer / "disk";
    fs::create_directory(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=16k") == 0) {
      SCOPED_TRACE("a full tmpfs");
      const ChildResult child = RunInChild([&] {
        return FullDiskChecks(disk, [&] {
          const int fd = ::open((disk / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
          const std::vector<char> block(512, 'x');
          while (::write(fd, block.data(), block.size()) > 0) {
          }
          while (::write(fd, block.data(), 1) > 0) {
          }
          ::close(fd);
        });
      });
      ::umount(disk.c_str());
      EXPECT_TRUE(child.exited && child.code == 0) << child.Describe();
    } else {
      std::printf("no tmpfs may be mounted here (%s): the size limit stands in for the full disk\n", std::strerror(errno));
    }
  }
  // The kernel's file-size limit, its SIGXFSZ left to the program as it would be.
  SCOPED_TRACE("the file-size limit");
  TempFolder folder;
  const ChildResult child = RunInChild([&] {
    return FullDiskChecks(folder.path(), [] {
      rlimit limit{};
      getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = 1000;  // below the earlier game, above the earlier set
      setrlimit(RLIMIT_FSIZE, &limit);
    });
  });
  EXPECT_TRUE(child.exited && child.code == 0) << child.Describe();
}

// A user without the rights: root would pass every permission, so as root the child gives its up.
TEST(InjectedFaults, FilesTheUserMayNotTouchAreRefusedWithNoAccess) {
  TempFolder folder;
  const fs::path locked = folder / "locked", secret = folder / "secret.vek", game = locked / "game.vek",
                 set = locked / "set.vek", playing = folder / "playing.vek";
  fs::create_directory(locked);
  const Bytes record = LevelRecordBytes(20, GridFromRows(kRoom));
  WriteBytes(secret, record);
  WriteBytes(game, Bytes(3000, 7));
  WriteBytes(set, record);
  fs::permissions(secret, fs::perms::owner_write);
  fs::permissions(game, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(set, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(folder.path(), fs::perms::all);  // the child makes the set it plays, as its own

  const ChildResult child = RunInChild([&] {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 80;
    WriteBytes(playing, Joined({record, record}));
    Bench b;
    b.ws.onUnexpectedModal = [](const std::string&) { std::_Exit(90); };
    b.ws.QueueAnswer(ChooseFile(playing));
    b.Command(ID_FILE_OPEN);
    b.Keys({VK_RIGHT});
    const GameSnapshot before = GameSnapshot::Of(b);

    std::size_t shown = b.ws.modals.size();
    b.ws.QueueAnswer(ChooseFile(secret));
    b.ws.QueueAnswer(PressOk());
    b.Command(ID_FILE_OPEN);
    CHILD_CHECK(1, FileErrorSince(b, shown) == AccessDenied(secret.string()));
    CHILD_CHECK(2, GameSnapshot::Of(b) == before);

    shown = b.ws.modals.size();
    b.ws.QueueAnswer(ChooseFile(game));
    b.ws.QueueAnswer(PressOk());
    b.Command(ID_FILE_SAVE);
    CHILD_CHECK(3, FileErrorSince(b, shown) == AccessDenied(game.string()));
    CHILD_CHECK(4, ReadBytes(game) == Bytes(3000, 7));

    // The set the game plays from may no longer be read: the level in play stays.
    if (::chmod(playing.c_str(), 0) != 0) return 81;
    shown = b.ws.modals.size();
    b.ws.QueueAnswer(PressOk());
    b.Command(ID_NEXT_LEVEL);
    CHILD_CHECK(5, FileErrorSince(b, shown) == AccessDenied(playing.string()));
    CHILD_CHECK(6, b.view().m_steps == 1 && b.Board() == before.board);

    b.Command(ID_EDIT_LEVEL);
    shown = b.ws.modals.size();
    b.ws.QueueAnswer(ChooseFile(set));
    b.ws.QueueAnswer(PressOk());
    b.Command(ID_SAVE_LEVEL);
    CHILD_CHECK(7, FileErrorSince(b, shown) == AccessDenied(set.string()));
    CHILD_CHECK(8, !LimitDialogShown(b, shown));  // refused before the limit is asked
    CHILD_CHECK(9, ReadBytes(set) == record);
    CHILD_CHECK(10, std::distance(fs::directory_iterator(locked), fs::directory_iterator()) == 2);  // no temporary file
    return 0;
  });
  EXPECT_TRUE(child.exited && child.code == 0) << child.Describe();
  fs::permissions(locked, fs::perms::all);
}

// Between the dialog's answer and the command's read or write, the chosen file changes.
TEST(InjectedFaults, AFileThatChangesWhileItsDialogIsOpenIsTakenAsItIsThen) {
  struct Change {
    const char* name;
    std::function<void(const fs::path&)> make;  // from the regular file at the path
    std::function<std::string(const std::string&)> readError;
  };
  const Change changes[] = {
      {"vanishes", [](const fs::path& p) { fs::remove(p); }, NotFound},
      {"turns into a FIFO", [](const fs::path& p) { fs::remove(p); ::mkfifo(p.c_str(), 0666); }, AccessDenied},
      {"turns into a folder", [](const fs::path& p) { fs::remove(p); fs::create_directory(p); }, AccessDenied},
  };
  struct Command {
    const char* name;
    UINT id;
    bool writes;
  };
  const Command commands[] = {{"open", ID_FILE_OPEN, false}, {"save", ID_FILE_SAVE, true}, {"save level", ID_SAVE_LEVEL, true}};
  for (const Change& change : changes)
    for (const Command& command : commands) {
      const std::string what = std::string(command.name) + ": the file " + change.name;
      SCOPED_TRACE(what);
      HangGuard guard(what, 20);
      TempFolder folder;
      const fs::path path = folder / "chosen.vek";
      WriteBytes(path, LevelRecordBytes(20, GridFromRows(kRoom)));
      Bench b;
      b.StartLevel(kRoom, 50);
      b.Keys({VK_RIGHT});
      if (command.id == ID_SAVE_LEVEL) b.Command(ID_EDIT_LEVEL);
      const GameSnapshot before = GameSnapshot::Of(b);
      const std::size_t shown = b.ws.modals.size();
      std::string made;
      b.ws.QueueAnswer(ChooseFile(path, [&] {
        change.make(path);
        made = KindOf(path);
      }));
      const bool vanished = std::string(change.name) == "vanishes";
      if (command.writes && vanished) {
        // Nothing there any more: the file is made anew.
        if (command.id == ID_SAVE_LEVEL) b.ws.QueueAnswer(TypeAndOk(IDC_MAX_STEPS, "40"));
        b.Command(command.id);
        EXPECT_EQ(FileErrorSince(b, shown), "");
        EXPECT_EQ(ReadBytes(path).size(), command.id == ID_SAVE_LEVEL ? LEVEL_RECORD_BYTES : SavedGameSize(6));
        continue;
      }
      b.ws.QueueAnswer(PressOk());
      b.Command(command.id);
      EXPECT_EQ(FileErrorSince(b, shown), change.readError(path.string()));
      EXPECT_EQ(KindOf(path), made) << "the path is left as it was";
      EXPECT_EQ(GameSnapshot::Of(b), before);
      EXPECT_FALSE(LimitDialogShown(b, shown));
      EXPECT_EQ(folder.Names(), std::vector<std::string>(vanished ? 0 : 1, "chosen.vek")) << "nothing else made";
    }
}

// A file another program keeps appending to while the game opens it, and walks through it.
TEST(InjectedFaults, AFileGrowingWhileItIsReadOpensAsItBegan) {
  TempFolder folder;
  const fs::path path = folder / "growing.vek";
  const Bytes first = LevelRecordBytes(20, GridFromRows(kRoom)), second = LevelRecordBytes(30, GridFromRows(kRoom));
  WriteBytes(path, Joined({first, second}));
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
    const std::vector<std::uint8_t> more(64 * 1024, 0);
    for (std::size_t written = 0; !stop && written < (std::size_t{256} << 20); written += more.size())
      if (::write(fd, more.data(), more.size()) < 0) break;
    ::close(fd);
  });
  HangGuard guard("opening a growing file", 20);
  Bench b;
  b.ws.QueueAnswer(ChooseFile(path));
  b.Command(ID_FILE_OPEN);
  EXPECT_EQ(b.Pane(PANE_LIMIT), "共20步");
  b.Command(ID_NEXT_LEVEL);
  EXPECT_EQ(b.Pane(PANE_LIMIT), "共30步");
  b.Keys({VK_RIGHT});
  EXPECT_EQ(b.view().m_steps, 1);
  stop = true;
  writer.join();
}

}  // namespace
