// Saving and opening games through the program: the bytes written, what opening restores, the file
// dialogs, and files that are refused or cannot be read or written.
#include "platform/file.h"
#include "tests/files/file_bytes.h"
#include "tests/files/file_size_limit.h"
#include "tests/files/game_snapshot.h"
#include "tests/files/temp_folder.h"

namespace {

// Two walks and a push solve it: the crate goes from (4, 1) onto the goal at (5, 1).
const std::initializer_list<const char*> kRoom = {"1111111", "1622431", "1222221", "1111111"};

// The answer is queued first because the dialog opens and closes inside Command(). Command()
// returns false for a command that is not offered, so the assertion also checks that saving is
// possible at this point.
void Save(Bench& b, const std::filesystem::path& path) {
  b.ws.QueueAnswer(ChooseFile(path));
  ASSERT_TRUE(b.Command(ID_FILE_SAVE));
}

void Open(Bench& b, const std::filesystem::path& path) {
  b.ws.QueueAnswer(ChooseFile(path));
  ASSERT_TRUE(b.Command(ID_FILE_OPEN));
}

// The fields of a game at step 0: nothing has moved, so the start layout, the board and the goal
// map are the same grid. The history keeps its default, the reset record alone.
GameFields RoomFields() {
  GameFields f;
  f.levelIndex = 0;
  f.stepLimit = 50;
  f.levelMap = GridFromRows(kRoom);
  f.board = f.levelMap;
  f.goalMap = f.levelMap;
  f.manX = 1;
  f.manY = 1;
  return f;
}

TEST(SaveGame, AfterOneMoveAndItsUndoTheFileHoldsOnlyTheResetRecord) {
  TempFolder folder;
  Bench b;
  b.StartLevel(kRoom, 50);
  b.Keys({VK_RIGHT});
  b.Command(ID_UNDO);
  Save(b, folder / "game.vek");

  GameFields expected = RoomFields();
  // A cell is packed as x * 10000 + y * 100 + tile code, so 10106 is code 6 at (1, 1). The undo
  // lowers the top from 6 to 3 but leaves the int at index 3, where the move began.
  expected.history = {10100, 0, 0, 10106};  // the reset record, then the first int of the move taken back
  const Bytes bytes = ReadBytes(folder / "game.vek");
  // The history starts at byte 2063 and holds top + 1 ints, so a file has 2067 + 4 * top bytes:
  // 2079 for a top of 3.
  EXPECT_EQ(bytes.size(), 2079u);
  EXPECT_EQ(bytes, SavedGameBytes(expected));

  const ModalRecord& dialog = b.ws.modals.back();
  EXPECT_EQ(dialog.kind, ModalAnswer::Kind::File);
  EXPECT_FALSE(dialog.open);
  EXPECT_EQ(dialog.defaultExtension, "vek");
  EXPECT_EQ(dialog.defaultName, "VEK_001");
  EXPECT_EQ(dialog.filterNames, (std::vector<std::string>{"VEK Files (*.vek)", "All Files(*.*)"}));
  EXPECT_EQ(dialog.initialDir, std::filesystem::current_path().string());
  EXPECT_EQ(b.Title(), "青梧方格-[第1关]") << "saving changes nothing in the view";
}

TEST(SaveGame, AfterAMoveTheHistoryEndsWithTheEndMark) {
  TempFolder folder;
  Bench b;
  b.StartLevel(kRoom, 50);
  b.Keys({VK_RIGHT});
  Save(b, folder / "game.vek");
  const Bytes bytes = ReadBytes(folder / "game.vek");
  // One move adds three ints to the reset record's three, so the top is 6.
  ASSERT_EQ(bytes.size(), 2067u + 4 * 6);
  EXPECT_EQ(GetLE(bytes, 2059), 6);
  EXPECT_EQ(GetLE(bytes, 28), 1);
  EXPECT_EQ(bytes[2057], 1) << "undo offered";
  EXPECT_EQ(GetLE(bytes, 2063 + 12), 10106) << "the man left (1, 1) facing up";
  EXPECT_EQ(GetLE(bytes, 2063 + 16), 20102) << "onto floor at (2, 1)";
  // The end mark 200000 is 0x00030D40, stored with its lowest byte first.
  EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), (Bytes{0x40, 0x0D, 0x03, 0x00}));
}

TEST(SaveGame, ReplacesAFileWithoutAskingAndLeavesNothingElseBehind) {
  TempFolder folder;
  // Longer than the 2091 bytes of the new save, so old bytes left at the end would show in the
  // size.
  WriteBytes(folder / "game.vek", Bytes(5000, 0x55));
  Bench b;
  b.StartLevel(kRoom, 50);
  b.Keys({VK_RIGHT});
  Save(b, folder / "game.vek");
  EXPECT_EQ(b.ws.modals.size(), 1u) << "only the file dialog";
  EXPECT_EQ(ReadBytes(folder / "game.vek").size(), 2091u);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"game.vek"});
}

TEST(SaveGame, CancellingTheDialogWritesNothing) {
  TempFolder folder;
  Bench b;
  b.StartLevel(kRoom, 50);
  b.Keys({VK_RIGHT});
  b.ws.QueueAnswer(CancelFile());
  b.Command(ID_FILE_SAVE);
  EXPECT_TRUE(folder.Names().empty());
}

TEST(SaveGame, TheSolvedLevelsOfferWritesTheSolutionFlagAndALaterSaveDoesNot) {
  TempFolder folder;
  Bench b;
  b.StartLevel(kRoom, 50);
  b.Keys({VK_RIGHT, VK_RIGHT});
  // Queued before the key that solves the level: that push brings up the message and, after OK,
  // the file dialog. The two walks before it open nothing.
  b.ws.QueueAnswer(PressOk());
  b.ws.QueueAnswer(ChooseFile(folder / "solution.vek"));
  b.Keys({VK_RIGHT});
  const Bytes solution = ReadBytes(folder / "solution.vek");
  // The reset record and three moves make a top of 4 * 3 = 12.
  ASSERT_EQ(solution.size(), 2067u + 4 * 12);
  EXPECT_EQ(solution[2058], 1);
  EXPECT_EQ(GetLE(solution, 28), 3);
  EXPECT_EQ(b.ws.modals.back().defaultName, "VEK_001");
  EXPECT_EQ(b.Title(), "青梧方格-[第2关]") << "the next level starts after the save";

  // The same bench plays on, so a solution flag left set by the first save would turn up in the
  // second file.
  b.StartLevel(kRoom, 50);
  b.Keys({VK_RIGHT});
  Save(b, folder / "later.vek");
  EXPECT_EQ(ReadBytes(folder / "later.vek")[2058], 0);
}

TEST(OpenGame, BringsBackTheBoardHistorySoundUndoTitleAndPanes) {
  TempFolder folder;
  Bench b;
  b.StartLevel(kRoom, 50);
  // Switched off for the save and on again before opening, so the unchecked state found later can
  // only come from the file.
  b.Command(ID_SOUND);  // off
  b.Keys({VK_RIGHT});
  const std::string saved = b.Board();
  Save(b, folder / "game.vek");

  b.Command(ID_SOUND);  // on again
  // Another board and another limit, so that what is checked after opening cannot be left over
  // from the saved level.
  b.StartLevel({"11111", "16231", "11111"}, 70);
  Open(b, folder / "game.vek");
  const ModalRecord& dialog = b.ws.modals.back();
  EXPECT_TRUE(dialog.open);
  EXPECT_EQ(dialog.defaultName, "VEK_001");
  EXPECT_EQ(dialog.filterNames.size(), 3u) << "the game's two and text collections";

  EXPECT_EQ(b.Board(), saved);
  // An opened game has a title of its own form, with a dash and no brackets, unlike that of a
  // started level.
  EXPECT_EQ(b.Title(), "青梧方格—第1关");
  EXPECT_EQ(b.Pane(1), "共50步");
  EXPECT_EQ(b.Pane(2), "第1步");
  EXPECT_FALSE(b.State(ID_SOUND).checked);
  EXPECT_TRUE(b.State(ID_UNDO).enabled);
  EXPECT_TRUE(b.State(ID_FILE_SAVE).enabled);
  EXPECT_EQ(g_historyTop, 6);
  // The start layout comes back as well as the board; it still has the man at (1, 1), though the
  // saved board has him a step further.
  EXPECT_EQ(BoardPicture(g_levelMap), BoardPicture(GridFromRows(kRoom)));

  b.Command(ID_UNDO);  // takes back the saved move
  b.Tick();
  EXPECT_EQ(b.view().m_manX, 1);
  EXPECT_EQ(b.Board(), BoardPicture(GridFromRows(kRoom)));
  b.Keys({VK_RIGHT, VK_RIGHT});
  // Cancel declines the offer to save the solution, so no answer for a file dialog is needed.
  b.ws.QueueAnswer(PressCancel());
  b.Keys({VK_RIGHT});
  EXPECT_EQ(b.ws.modals.back().caption, "恭喜过关") << "the opened game plays on to its solution";
}

TEST(OpenGame, AfterAMoveAndItsUndoTheStepsPaneShowsZero) {
  TempFolder folder;
  Bench b;
  b.StartLevel(kRoom, 50);
  b.Keys({VK_RIGHT});
  b.Command(ID_UNDO);
  Save(b, folder / "game.vek");
  b.StartLevel({"11111", "16231", "11111"}, 70);
  Open(b, folder / "game.vek");
  EXPECT_EQ(b.Pane(2), "第0步");
  // The last move is read from the top: the int at index 3, 10106, gives manFrom.x = 1, and the 0
  // before it gives manTo.x = 0.
  EXPECT_EQ(b.view().m_lastMove.manFrom.x, 1);
  EXPECT_EQ(b.view().m_lastMove.manTo.x, 0) << "the reset record";
  EXPECT_FALSE(b.State(ID_UNDO).enabled);
  EXPECT_TRUE(b.State(ID_FILE_SAVE).enabled) << "saving is offered right after opening";
}

TEST(OpenGame, AnUndoFlagWithOnlyTheResetRecordOffersNoUndo) {
  TempFolder folder;
  GameFields f = RoomFields();
  f.canUndo = 1;
  WriteBytes(folder / "game.vek", SavedGameBytes(f));
  Bench b;
  Open(b, folder / "game.vek");
  EXPECT_FALSE(b.State(ID_UNDO).enabled);
  EXPECT_FALSE(b.Command(ID_UNDO));
  // The top stays at 3; taking the reset record back as if it were a move would bring it to 0.
  EXPECT_EQ(g_historyTop, 3);
}

TEST(OpenGame, EndsTheEditor) {
  TempFolder folder;
  WriteBytes(folder / "game.vek", SavedGameBytes(RoomFields()));
  Bench b;
  b.StartLevel(kRoom, 50);
  b.Command(ID_EDIT_LEVEL);
  Open(b, folder / "game.vek");
  EXPECT_FALSE(b.view().m_bEditMode);
  EXPECT_FALSE(b.State(ID_SAVE_LEVEL).enabled);
}

struct Damage {
  const char* name;
  Bytes bytes;
};

// The helper game() changes the fields before they are turned into bytes, and bytes() damages the
// finished file, for faults that the fields cannot express.
std::vector<Damage> DamagedFiles() {
  std::vector<Damage> out;
  const auto game = [&](const char* name, void (*change)(GameFields&)) {
    GameFields f = RoomFields();
    f.history = {10100, 0, 0, 10106, 20102, 0, 200000};
    f.steps = 1;
    change(f);
    out.push_back({name, SavedGameBytes(f)});
  };
  const auto bytes = [&](const char* name, void (*damage)(Bytes&)) {
    GameFields f = RoomFields();
    Bytes b = SavedGameBytes(f);
    damage(b);
    out.push_back({name, b});
  };
  // A top of 6 calls for 2091 bytes, and the file has 2079.
  bytes("shorter than its history top says", [](Bytes& b) { PutLE(b, 2059, 6); });
  bytes("cut inside the fields", [](Bytes& b) { b.resize(1000); });
  bytes("history top not a multiple of 3", [](Bytes& b) { PutLE(b, 2059, 2); });
  bytes("history top below 3", [](Bytes& b) { PutLE(b, 2059, 0); });
  // 9010 ints give a top of 9009, which is 3 * 3003, so the check for multiples of 3 does not
  // catch this one.
  game("history top beyond the history's room", [](GameFields& f) { f.history.assign(9010, 10106); });
  game("start layout code 14", [](GameFields& f) { f.levelMap[20] = 14; });
  game("board code -1", [](GameFields& f) { f.board[20] = -1; });
  game("goal map code 99", [](GameFields& f) { f.goalMap[20] = 99; });
  game("man off the grid", [](GameFields& f) { f.manX = 14; });
  game("level index 100", [](GameFields& f) { f.levelIndex = 100; });
  game("level index 1001", [](GameFields& f) { f.levelIndex = 1001; });
  // The history holds one move and the count says 2; a solution needs one record for each step to
  // replay.
  game("solution whose history does not fit its steps", [](GameFields& f) { f.solution = 1; f.steps = 2; });
  return out;
}

TEST(OpenGame, ADamagedFileIsRefusedAndChangesNothing) {
  TempFolder folder;
  for (const Damage& d : DamagedFiles()) {
    const std::filesystem::path path = folder / "damaged.vek";
    WriteBytes(path, d.bytes);
    Bench b;
    b.StartLevel({"11111", "16231", "12221", "11111"}, 70);
    // The sound and a step are changed first, so that the snapshot differs from a freshly started
    // level and a silent restart would be noticed.
    b.Command(ID_SOUND);
    b.Keys({VK_DOWN});
    const GameSnapshot before = GameSnapshot::Of(b);
    b.ws.QueueAnswer(ChooseFile(path));
    b.ws.QueueAnswer(PressOk());
    b.Command(ID_FILE_OPEN);
    b.Tick();
    ASSERT_EQ(b.ws.modals.size(), 2u) << d.name;
    const ModalRecord& message = b.ws.modals[1];
    // rfind() with position 0 tests for a prefix: the path and the general message are fixed,
    // while the reason after the colon is left open.
    EXPECT_EQ(message.text.rfind(path.string() + " 已损坏，或者不是存档：", 0), 0u) << d.name << ": " << message.text;
    EXPECT_EQ(message.type, MB_OK | MB_ICONSTOP) << d.name;
    EXPECT_EQ(GameSnapshot::Of(b), before) << d.name;
    EXPECT_EQ(ReadBytes(path), d.bytes) << d.name << ": opening only reads";
  }
}

TEST(OpenGame, AFileThatCannotBeReadIsReportedWithItsCause) {
  TempFolder folder;
  WriteBytes(folder / "held.vek", SavedGameBytes(RoomFields()));
  std::filesystem::create_directory(folder / "folder.vek");
  struct Case {
    std::filesystem::path path;
    std::string text;
  } cases[] = {
      {folder / "missing.vek", "没有找到 " + (folder / "missing.vek").string() + "。"},
      {folder / "held.vek", (folder / "held.vek").string() + " 正被使用，无法访问。"},
      {folder / "folder.vek", "无法访问 " + (folder / "folder.vek").string() + "：没有权限。"},
  };
  for (const Case& c : cases) {
    // Held in each round, though only the case of held.vek depends on it. The holder only reads,
    // and that is enough for the open to be refused.
    CFile holder(folder / "held.vek", CFile::modeRead);  // another window of the program has it open
    Bench b;
    b.StartLevel(kRoom, 50);
    const GameSnapshot before = GameSnapshot::Of(b);
    b.ws.QueueAnswer(ChooseFile(c.path));
    b.ws.QueueAnswer(PressOk());
    b.Command(ID_FILE_OPEN);
    ASSERT_EQ(b.ws.modals.size(), 2u) << c.path;
    EXPECT_EQ(b.ws.modals[1].text, c.text);
    EXPECT_EQ(b.ws.modals[1].type, MB_OK | MB_ICONSTOP);
    EXPECT_EQ(GameSnapshot::Of(b), before);
  }
}

TEST(SaveGame, ASaveThatFailsLeavesTheEarlierFileAsItWasAndSaysWhy) {
  TempFolder folder;
  const std::filesystem::path path = folder / "game.vek";
  const std::string full = "磁盘已满，无法写完 " + path.string() + "。";
  const std::string inUse = path.string() + " 正被使用，无法访问。";
  // The same save fails in two ways, and each round first writes a good file to compare with.
  for (const std::string& expected : {full, inUse}) {
    Bench b;
    b.StartLevel(kRoom, 50);
    b.Keys({VK_RIGHT});
    Save(b, path);
    const Bytes earlier = ReadBytes(path);
    b.Keys({VK_RIGHT});
    b.ws.QueueAnswer(ChooseFile(path));
    b.ws.QueueAnswer(PressOk());
    {
      // Both end with this block. The limit must be gone before the next round saves its good
      // file, and the holder before the file is read back.
      std::optional<FileSizeLimit> limit;
      std::optional<CFile> holder;
      if (expected == full)
        limit.emplace(1000);
      else
        holder.emplace(path, CFile::modeRead);
      b.Command(ID_FILE_SAVE);
    }
    // The dialog of the good save, the dialog of the failing one, and the error message.
    ASSERT_EQ(b.ws.modals.size(), 3u);
    EXPECT_EQ(b.ws.modals[2].text, expected);
    EXPECT_EQ(b.ws.modals[2].type, MB_OK | MB_ICONSTOP);
    EXPECT_EQ(ReadBytes(path), earlier);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"game.vek"}) << "no temporary file left";
  }
}

TEST(SaveGame, TheTickGoesOnToTheNextLevelWhenTheOfferedSaveFails) {
  TempFolder folder;
  Bench b;
  b.StartLevel(kRoom, 50);
  b.Keys({VK_RIGHT, VK_RIGHT});
  b.ws.QueueAnswer(PressOk());
  // The save does not create the missing folder, so it fails after the dialog is answered, and the
  // last OK is for the error message.
  b.ws.QueueAnswer(ChooseFile(folder / "no such folder" / "solution.vek"));
  b.ws.QueueAnswer(PressOk());
  b.Keys({VK_RIGHT});
  ASSERT_EQ(b.ws.modals.size(), 3u);
  EXPECT_EQ(b.ws.modals[2].text, "没有找到 " + (folder / "no such folder" / "solution.vek").string() + "。");
  EXPECT_EQ(b.Title(), "青梧方格-[第2关]");
  EXPECT_FALSE(b.view().m_bSolutionSaved);
}

TEST(FileDialogs, EachCommandsDialogAndItsStartingFolder) {
  TempFolder folder;
  // A current folder longer than the dialogs' 255-byte buffer.
  std::filesystem::path deep = folder.path();
  while (deep.string().size() <= 255) deep /= std::string(40, 'd');
  std::filesystem::create_directories(deep);
  // The current folder belongs to the whole process, so it is put back at the end, before the
  // temporary folder is removed.
  const std::filesystem::path home = std::filesystem::current_path();
  for (const bool longFolder : {false, true}) {
    std::filesystem::current_path(longFolder ? deep : folder.path());
    Bench b;
    b.StartLevel(kRoom, 50);
    b.Keys({VK_RIGHT});
    b.Command(ID_EDIT_LEVEL);
    for (UINT id : {UINT{ID_FILE_OPEN}, UINT{ID_FILE_SAVE}, UINT{ID_SAVE_LEVEL}}) {
      b.ws.QueueAnswer(CancelFile());
      // All three commands have to be offered in one state: a move has been made, and the editor,
      // which saving a level needs, is on.
      ASSERT_TRUE(b.Command(id));
    }
    ASSERT_EQ(b.ws.modals.size(), 3u);
    const std::string expectedDir = longFolder ? "" : folder.path().string();
    // In the order of the commands above: open, save, save level.
    const char* names[] = {"VEK_001", "VEK_001", "GATE"};
    for (int i = 0; i < 3; ++i) {
      const ModalRecord& d = b.ws.modals[static_cast<std::size_t>(i)];
      EXPECT_EQ(d.open, i == 0);
      EXPECT_EQ(d.defaultName, names[i]);
      EXPECT_EQ(d.defaultExtension, "vek");
      std::vector<std::string> filters = {"VEK Files (*.vek)", "All Files(*.*)"};
      if (d.open) filters.push_back("文本关卡集 (*.txt *.sok *.xsb)");
      EXPECT_EQ(d.filterNames, filters);
      EXPECT_EQ(d.initialDir, expectedDir) << "a folder too long is not passed; the dialog starts in it by itself";
    }
  }
  std::filesystem::current_path(home);
}

}  // namespace
