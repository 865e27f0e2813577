// Every command that reads or writes a file, aimed at paths that name no regular file: each is
// refused before anything can block, with the file error naming the path, and leaves the game and
// the path as they were. A link naming no file yet is written through.
#include <functional>

#include "tests/files/file_bytes.h"
#include "tests/files/game_snapshot.h"
#include "tests/files/special_paths.h"
#include "tests/files/temp_folder.h"
#include "tests/support/hang_guard.h"

namespace {

const std::initializer_list<const char*> kRoom = {"1111111", "1622431", "1222221", "1111111"};

// Runs one command on the path with the bench's modal answers; the path is made by `make` once the
// game is ready. Gives the file error shown, or "" when none was.
struct FileCommand {
  const char* name;
  bool writes;
  bool reopensTheSet;  // the command reads the level-set file opened before: the path must be `wanted`
  std::function<void(Bench&, const std::filesystem::path&)> run;
  std::function<void(Bench&)> prepare = [](Bench&) {};  // the mode the command needs
};

std::string FileErrorShown(const Bench& b, std::size_t since) {
  for (std::size_t i = since; i < b.ws.modals.size(); ++i)
    if (b.ws.modals[i].kind == ModalAnswer::Kind::Message && (b.ws.modals[i].type & MB_ICONSTOP)) return b.ws.modals[i].text;
  return "";
}

std::vector<FileCommand> Commands() {
  return {
      {"open", false, false,
       [](Bench& b, const std::filesystem::path& p) {
         b.ws.QueueAnswer(ChooseFile(p));
         b.ws.QueueAnswer(PressOk());
         b.Command(ID_FILE_OPEN);
       }},
      {"save", true, false,
       [](Bench& b, const std::filesystem::path& p) {
         b.ws.QueueAnswer(ChooseFile(p));
         b.ws.QueueAnswer(PressOk());
         b.Command(ID_FILE_SAVE);
       }},
      {"save level", true, false,
       [](Bench& b, const std::filesystem::path& p) {
         b.ws.QueueAnswer(ChooseFile(p));
         b.ws.QueueAnswer(PressOk());  // the file error; else the limit dialog takes it as OK
         b.Command(ID_SAVE_LEVEL);
       },
       [](Bench& b) { b.Command(ID_EDIT_LEVEL); }},
      {"next level of a set", false, true, [](Bench& b, const std::filesystem::path&) {
         b.ws.QueueAnswer(PressOk());
         b.Command(ID_NEXT_LEVEL);
       }},
  };
}

TEST(SpecialFiles, EveryCommandRefusesWhatIsNoRegularFile) {
  for (const SpecialPath& special : SpecialPaths()) {
    for (const FileCommand& command : Commands()) {
      if (special.system && command.writes) continue;
      const std::string what = std::string(command.name) + " on a " + special.name;
      SCOPED_TRACE(what);
      HangGuard guard(what, 20);
      TempFolder folder;
      const std::filesystem::path wanted = folder / "special.vek";
      Bench b;
      b.ws.onUnexpectedModal = [](const std::string&) {};  // a limit dialog after a write through a link
      if (command.reopensTheSet) {
        WriteBytes(wanted, Joined({LevelRecordBytes(20, GridFromRows(kRoom)), LevelRecordBytes(30, GridFromRows(kRoom))}));
        b.ws.QueueAnswer(ChooseFile(wanted));
        b.Command(ID_FILE_OPEN);
        std::filesystem::remove(wanted);
      } else {
        b.StartLevel(kRoom, 50);
      }
      b.Keys({VK_RIGHT});
      command.prepare(b);
      const std::filesystem::path path = special.make(wanted);
      if (command.reopensTheSet && path != wanted) continue;
      const std::string kind = KindOf(path);
      GameSnapshot before = GameSnapshot::Of(b);
      const std::size_t shown = b.ws.modals.size();

      command.run(b, path);

      EXPECT_EQ(KindOf(path), kind) << "the path is left as it was";
      if (command.writes && special.writable) {
        EXPECT_EQ(FileErrorShown(b, shown), "");
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / "target.vek")) << "written through the link";
        continue;
      }
      EXPECT_EQ(FileErrorShown(b, shown), special.readError(path.string()));
      if (command.reopensTheSet) before.fileLevelIndex += 1;  // raised before the file is read
      EXPECT_EQ(GameSnapshot::Of(b), before);
      std::vector<std::string> names = folder.Names();
      std::erase(names, "special.vek");
      std::erase(names, "other.vek");
      EXPECT_TRUE(names.empty()) << "nothing else made: " << names.front();
    }
  }
}

TEST(SpecialFiles, TheCommandLineRefusesWhatIsNoRegularFileAndEnds) {
  for (const SpecialPath& special : SpecialPaths()) {
    SCOPED_TRACE(special.name);
    HangGuard guard(std::string("command line on a ") + special.name, 20);
    TempFolder folder;
    const std::filesystem::path path = special.make(folder / "special.vek");
    CHeadlessWindowSystem ws;
    ws.QueueAnswer(PressOk());
    EXPECT_NE(RunProgramWith(ws, path.string()), 0);
    ASSERT_FALSE(ws.modals.empty());
    EXPECT_EQ(ws.modals.back().text, special.readError(path.string()));
  }
}

}  // namespace
