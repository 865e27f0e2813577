// `vek --open FILE`, what the desktop runs for a .vek file: the game starts as always, then opens the
// file exactly as 游戏 → 打开 does, with its messages in the window already shown.
#include "tests/files/file_bytes.h"
#include "tests/files/game_snapshot.h"
#include "tests/files/temp_folder.h"

namespace {

// The list is initialised directly from the braces, so the array behind it lives as long as the
// list itself.
const std::initializer_list<const char*> kRoom = {"1111111", "1622431", "1222221", "1111111"};

GameFields RoomGame(bool solution) {
  GameFields f;
  f.stepLimit = 50;
  // The start layout, the board and the goal map are the same grid, which describes a game before
  // its first move.
  f.levelMap = f.board = f.goalMap = GridFromRows(kRoom);
  f.solution = solution ? 1 : 0;
  return f;
}

struct Outcome {
  GameSnapshot game;
  std::vector<std::string> messages;  // caption | text of each message window
  // Starts true so that a run without messages passes. Only ThroughTheOption ever lowers it; the
  // menu run leaves it alone.
  bool shownBeforeEveryMessage = true;
  std::vector<std::filesystem::path> recent;
};

// Takes what the run has already noted and fills in the rest. It must be called while the Bench is
// alive, since all of it is read from there.
Outcome Collect(Bench& b, Outcome out) {
  out.game = GameSnapshot::Of(b);
  for (const ModalRecord& m : b.ws.modals)
    if (m.kind == ModalAnswer::Kind::Message) out.messages.push_back(m.caption + " | " + m.text);
  out.recent = b.app->m_pRecentFileList->Entries();
  return out;
}

// Serves as the yardstick: a fresh program opens the file by command, with one OK queued for each
// message expected.
Outcome ThroughTheMenu(const std::filesystem::path& path, int messages) {
  Bench b;
  b.ws.QueueAnswer(ChooseFile(path));
  for (int i = 0; i < messages; ++i) b.ws.QueueAnswer(PressOk());
  EXPECT_TRUE(b.Command(ID_FILE_OPEN));
  return Collect(b, {});
}

Outcome ThroughTheOption(const std::string& argument, int messages) {
  // Declared before the Bench because the queued answers write to it through a reference while the
  // Bench is being constructed.
  Outcome out;
  // The file is opened during construction, when b cannot be used yet, so the answers are queued
  // through the window system handed to this function.
  Bench b({"--open", argument}, [&](CHeadlessWindowSystem& ws) {
    for (int i = 0; i < messages; ++i)
      ws.QueueAnswer(PressOk([&ws, &out] { out.shownBeforeEveryMessage &= ws.frameShown; }));
  });
  EXPECT_TRUE(b.started()) << "the program keeps running whatever the file holds";
  EXPECT_TRUE(b.ws.frameShown);
  return Collect(b, std::move(out));
}

// Each file is opened in two fresh programs, by command and by option, and the results are
// compared. The fixed title and message count catch a fault that both ways would share.
TEST(OpenAtStart, EachKindOfFileOpensAsTheOpenCommandOpensIt) {
  TempFolder folder;
  WriteBytes(folder / "game.vek", SavedGameBytes(RoomGame(false)));
  WriteBytes(folder / "solution.vek", SavedGameBytes(RoomGame(true)));
  WriteBytes(folder / "set.vek", Joined({LevelRecordBytes(40, GridFromRows(kRoom)),
                                         LevelRecordBytes(60, GridFromRows({"11111", "16231", "11111"}))}));
  const std::string collection = "Title: one\n#####\n#@$.#\n#####\n";
  WriteBytes(folder / "collection.txt", Bytes(collection.begin(), collection.end()));
  Bytes damaged = SavedGameBytes(RoomGame(false));
  // Keeps the start of the saved game and drops its tail, so opening it must end in one message
  // and no game.
  damaged.resize(2000);
  WriteBytes(folder / "damaged.vek", damaged);

  struct Case {
    const char* file;
    int messages;
    const char* title;
  } cases[] = {
      {"game.vek", 0, "青梧方格—第1关"},
      {"solution.vek", 0, "青梧方格—第1关"},
      {"set.vek", 0, "青梧方格-[编辑关]"},
      {"collection.txt", 0, "青梧方格-[编辑关]"},
      {"damaged.vek", 1, "青梧方格"},
      {"missing.vek", 1, "青梧方格"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Outcome menu = ThroughTheMenu(folder / c.file, c.messages);
    const Outcome option = ThroughTheOption((folder / c.file).string(), c.messages);
    EXPECT_EQ(option.game, menu.game);
    EXPECT_EQ(option.game.title, c.title);
    EXPECT_EQ(option.messages, menu.messages);
    EXPECT_EQ(option.messages.size(), static_cast<std::size_t>(c.messages));
    EXPECT_TRUE(option.shownBeforeEveryMessage) << "a message shows in the running window";
    // A bare file name does enter this list, as the next test shows; a file given with the option
    // must not.
    EXPECT_TRUE(option.recent.empty()) << "the file is the game's to open, not the framework's";
  }
}

TEST(OpenAtStart, ThePathIsMadeFullTheOptionMayComeAloneAndTheBareNameKeepsItsMeaning) {
  TempFolder folder;
  std::filesystem::create_directories(folder / "sub");
  const std::filesystem::path bare = folder / "bare.vek";
  // One byte that is no game or level: if the bare name were read, a message would appear.
  WriteBytes(bare, {'x'});

  // A missing file is named by its full path, without the dots it was given with.
  {
    // The option takes only the argument after it, and the second name is still handled as a bare
    // one. The single OK is for the missing file, so both names are dealt with in one start.
    Bench b({"--open", (folder / "sub" / ".." / "gone.vek").string(), bare.string()}, [&](CHeadlessWindowSystem& ws) {
      ws.QueueAnswer(PressOk());
    });
    ASSERT_TRUE(b.started());
    ASSERT_EQ(b.ws.modals.size(), 1u);
    EXPECT_EQ(b.ws.modals[0].text, "没有找到 " + (folder / "gone.vek").string() + "。");
    ASSERT_EQ(b.app->m_pRecentFileList->Entries().size(), 1u);
    EXPECT_EQ(b.app->m_pRecentFileList->Entries().front(), bare) << "the bare name is opened unread, as always";
    EXPECT_FALSE(b.view().m_bPlaying);
  }
  // Started from the menu the desktop gives the option without a file: the game starts as always.
  {
    // No answer is queued, so nothing at the start may open a window.
    Bench b({"--open"});
    ASSERT_TRUE(b.started());
    EXPECT_EQ(b.Title(), "青梧方格");
    EXPECT_TRUE(b.ws.modals.empty());
    EXPECT_TRUE(b.app->m_pRecentFileList->Entries().empty());
  }
  // A relative path is taken from the current folder.
  {
    const std::filesystem::path here = std::filesystem::current_path();
    // The current folder belongs to the whole process. From sub, "../game.vek" leads to the game
    // in the folder above.
    std::filesystem::current_path(folder / "sub");
    WriteBytes(folder / "game.vek", SavedGameBytes(RoomGame(false)));
    Bench b({"--open", "../game.vek"});
    // Put back before the first ASSERT, which would leave the test and keep later tests in a
    // temporary folder. It can be done this early because the file was opened during construction.
    std::filesystem::current_path(here);
    ASSERT_TRUE(b.started());
    EXPECT_EQ(b.Title(), "青梧方格—第1关");
    EXPECT_EQ(b.Board(), BoardPicture(GridFromRows(kRoom)));
  }
}

}  // namespace
