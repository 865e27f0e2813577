// Level-set files through the program: opening one, the next level through its records, appending
// the editor's level with its step limit, and the files that are refused or cannot be used.
#include "platform/file.h"
#include "tests/files/file_bytes.h"
#include "tests/files/file_size_limit.h"
#include "tests/files/game_snapshot.h"
#include "tests/files/temp_folder.h"

namespace {

const BoardGrid kA = GridFromRows({"11111", "16231", "11111"});
// One floor cell lies between the man and the box, so the first step right only walks and the
// second pushes the box onto the goal, which solves the level.
const BoardGrid kB = GridFromRows({"111111", "162431", "111111"});
const BoardGrid kC = GridFromRows({"1111", "1631", "1241", "1111"});

// The answer is queued first because the command runs its dialog to the end before it returns. A
// failed ASSERT here leaves only this helper; the calling test goes on.
void Open(Bench& b, const std::filesystem::path& path) {
  b.ws.QueueAnswer(ChooseFile(path));
  ASSERT_TRUE(b.Command(ID_FILE_OPEN));
}

struct Level {
  std::int32_t limit;
  BoardGrid layout;
};

// Each file is played past its last record, so every sequence also shows the step back to the
// first one. The fragment counts as a level of its own: 4 + 4 * 20 = 84 bytes give its limit and
// 20 cells.
TEST(LevelSet, ItsLevelsArePlayedInOrderAndWrapAround) {
  BoardGrid fragmentLevel = kB;  // the fragment holds C's limit and first 20 cells, the rest stays B's
  std::copy_n(kC.begin(), 20, fragmentLevel.begin());
  const Bytes c = LevelRecordBytes(33, kC);
  struct Case {
    const char* name;
    Bytes file;
    std::vector<Level> sequence;  // from the first level, through the next-level command
  } cases[] = {
      {"one record", LevelRecordBytes(20, kA), {{20, kA}, {20, kA}, {20, kA}}},
      {"three records", Joined({LevelRecordBytes(20, kA), LevelRecordBytes(25, kB), c}),
       {{20, kA}, {25, kB}, {33, kC}, {20, kA}, {25, kB}}},
      {"two records and a fragment",
       Joined({LevelRecordBytes(20, kA), LevelRecordBytes(25, kB), Bytes(c.begin(), c.begin() + 4 + 4 * 20)}),
       {{20, kA}, {25, kB}, {33, fragmentLevel}, {20, kA}}},
  };
  for (const Case& k : cases) {
    TempFolder folder;
    WriteBytes(folder / "set.vek", k.file);
    Bench b;
    // A different level with another limit is in play first, so the board and the limit checked
    // below can only come from the file.
    b.StartLevel({"11111", "16221", "11111"}, 60);
    Open(b, folder / "set.vek");
    EXPECT_EQ(b.Title(), "青梧方格-[编辑关]") << k.name;
    EXPECT_EQ(g_levelIndex, 1000) << k.name;
    // Round 0 checks the level that opening the file loaded; the command is sent only before the
    // later rounds.
    for (std::size_t i = 0; i < k.sequence.size(); ++i) {
      if (i > 0) {
        ASSERT_TRUE(b.Command(ID_NEXT_LEVEL));
      }
      EXPECT_EQ(b.Board(), BoardPicture(k.sequence[i].layout)) << k.name << ", level " << i;
      EXPECT_EQ(b.Pane(1), AfxFormat("共%d步", k.sequence[i].limit)) << k.name << ", level " << i;
      EXPECT_EQ(b.Pane(2), "");
    }
    // Neither the next-level command nor the wrap-around may raise a window of its own.
    EXPECT_EQ(b.ws.modals.size(), 1u) << k.name << ": only the open dialog";
  }
}

TEST(LevelSet, ASolvedLevelGoesOnToTheNextRecord) {
  TempFolder folder;
  WriteBytes(folder / "set.vek", Joined({LevelRecordBytes(20, kB), LevelRecordBytes(25, kA)}));
  Bench b;
  Open(b, folder / "set.vek");
  // This step only walks up to the box. The answer for the solved message is queued after it, just
  // ahead of the step that needs it.
  b.Keys({VK_RIGHT});
  b.ws.QueueAnswer(PressCancel());
  b.Keys({VK_RIGHT});
  EXPECT_EQ(b.ws.modals.back().caption, "恭喜过关");
  // Even with Cancel as the answer, the second record is on the board, with its own limit of 25.
  EXPECT_EQ(b.Board(), BoardPicture(kA));
  EXPECT_EQ(b.Pane(1), "共25步");
}

TEST(LevelSet, AGameSavedInASetKeepsItsIndexAndNextLevelReadsTheSetOfThisRun) {
  TempFolder folder;
  WriteBytes(folder / "set.vek", Joined({LevelRecordBytes(20, kA), LevelRecordBytes(25, kB)}));
  Bench b;
  Open(b, folder / "set.vek");
  b.Keys({VK_RIGHT});
  b.ws.QueueAnswer(ChooseFile(folder / "game.vek"));
  b.Command(ID_FILE_SAVE);
  // The proposed name counts from 1 while the index counts from 0: index 1000 gives 1001, just as
  // built-in level 7 below is index 6.
  EXPECT_EQ(b.ws.modals.back().defaultName, "VEK_1001");
  // The index is stored low byte first at byte 20 of the saved game, and it is what brings the
  // game back as a level-set level.
  EXPECT_EQ(GetLE(ReadBytes(folder / "game.vek"), 20), 1000);

  b.ws.QueueAnswer(TypeAndOk(IDC_LEVEL_NUMBER, "7"));  // a built-in level ends level-set play
  b.Command(ID_SELECT_LEVEL);
  ASSERT_EQ(g_levelIndex, 6);
  // Opening the saved game restores the level-set index after the built-in level had replaced it.
  // Its title is written differently from that of a freshly opened set, so the two must not be
  // compared as one string.
  Open(b, folder / "game.vek");
  EXPECT_EQ(b.Title(), "青梧方格—编辑关");
  // The path of the set and the place in it outlive the built-in level: the first record was
  // played, so the second is read now.
  b.Command(ID_NEXT_LEVEL);
  EXPECT_EQ(b.Board(), BoardPicture(kB)) << "the set opened in this run, record after the one played";
}

struct LimitCase {
  const char* name;
  // The order matters, since each window takes the next answer. A refused number needs three: the
  // number, OK for the message, and an answer to the dialog that comes back.
  std::vector<ModalAnswer> answers;  // to the step-limit dialog and its messages
  std::int32_t limit;
};

// Limits from 1 to 3000 are taken; 0 and 3001 bring a message and the dialog again. Cancelling
// that dialog does not cancel the save: the record is written with 999, the value the dialog shows
// at first.
TEST(SaveLevel, AppendsTheCanvasWithTheLimitGiven) {
  const LimitCase cases[] = {
      {"typed 12", {TypeAndOk(IDC_MAX_STEPS, "12")}, 12},
      {"typed 3000", {TypeAndOk(IDC_MAX_STEPS, "3000")}, 3000},
      {"cancelled", {DialogCancel()}, 999},
      {"999 left as it was", {DialogOk()}, 999},
      {"out of range, then cancelled", {TypeAndOk(IDC_MAX_STEPS, "3001"), PressOk(), DialogCancel()}, 999},
      {"zero, then 7", {TypeAndOk(IDC_MAX_STEPS, "0"), PressOk(), TypeAndOk(IDC_MAX_STEPS, "7")}, 7},
  };
  for (const LimitCase& c : cases) {
    TempFolder folder;
    WriteBytes(folder / "set.vek", LevelRecordBytes(20, kA));
    Bench b;
    b.StartLevel({"11111", "16241", "11131", "11111"}, 60);
    b.Command(ID_EDIT_LEVEL);
    b.Keys({VK_SPACE});  // paints cell (0, 0) with a wall's successor: floor
    // Copied after the painting and before the save, so the record must hold the edited cell and
    // not the layout the level started with.
    const BoardGrid canvas = g_levelMap;
    const std::string title = b.Title(), limitPane = b.Pane(1);
    // The file dialog comes before the step-limit dialog, so its answer has to be first in the
    // queue.
    b.ws.QueueAnswer(ChooseFile(folder / "set.vek"));
    for (const ModalAnswer& a : c.answers) b.ws.QueueAnswer(a);
    ASSERT_TRUE(b.Command(ID_SAVE_LEVEL)) << c.name;
    EXPECT_EQ(b.ws.modals[0].defaultName, "GATE");
    EXPECT_FALSE(b.ws.modals[0].open);
    EXPECT_EQ(b.ws.modals[1].fieldsShown.at(IDC_MAX_STEPS), "999") << c.name;
    // The record already in the file stays as it was and the new one follows it: 676 + 676 = 1352
    // bytes.
    EXPECT_EQ(ReadBytes(folder / "set.vek"), Joined({LevelRecordBytes(20, kA), LevelRecordBytes(c.limit, canvas)})) << c.name;
    // The variable changes at once although the pane keeps its old text, so right after a save the
    // two may differ.
    EXPECT_EQ(g_stepLimit, c.limit) << c.name;
    EXPECT_TRUE(b.view().m_bEditMode) << c.name << ": the editor stays on";
    EXPECT_EQ(b.Title(), title);
    EXPECT_EQ(b.Pane(1), limitPane) << c.name << ": the limit pane waits for the next reset";
  }
}

// Saving a level appends whatever the chosen file holds. A file that starts as a saved game keeps
// opening as one, so a level added behind it cannot be reached by opening the file.
TEST(SaveLevel, ANewNameMakesASetOfOneAndASavedGameStaysASavedGame) {
  TempFolder folder;
  Bench b;
  b.StartLevel({"11111", "16241", "11131", "11111"}, 60);
  b.Keys({VK_RIGHT});
  b.ws.QueueAnswer(ChooseFile(folder / "game.vek"));
  b.Command(ID_FILE_SAVE);
  // Read before the level is appended, to prove below that the bytes of the game are still in
  // front, unchanged.
  const Bytes game = ReadBytes(folder / "game.vek");
  b.Command(ID_EDIT_LEVEL);
  for (const char* name : {"new.vek", "game.vek"}) {
    b.ws.QueueAnswer(ChooseFile(folder / name));
    b.ws.QueueAnswer(TypeAndOk(IDC_MAX_STEPS, "40"));
    b.Command(ID_SAVE_LEVEL);
  }
  EXPECT_EQ(ReadBytes(folder / "new.vek"), LevelRecordBytes(40, g_levelMap));
  EXPECT_EQ(ReadBytes(folder / "game.vek"), Joined({game, LevelRecordBytes(40, g_levelMap)}));
  Open(b, folder / "game.vek");
  EXPECT_EQ(b.Title(), "青梧方格—第1关") << "still a saved game; the record after it is never read";
  EXPECT_EQ(b.Pane(2), "第1步");
}

TEST(SaveLevel, APathThatCannotBeOpenedIsReportedBeforeTheLimitIsAsked) {
  TempFolder folder;
  Bench b;
  b.Command(ID_EDIT_LEVEL);
  // The parent folder does not exist, so the file can be neither opened nor created.
  const std::filesystem::path path = folder / "missing folder" / "set.vek";
  b.ws.QueueAnswer(ChooseFile(path));
  b.ws.QueueAnswer(PressOk());
  b.Command(ID_SAVE_LEVEL);
  ASSERT_EQ(b.ws.modals.size(), 2u) << "no step-limit dialog";
  EXPECT_EQ(b.ws.modals[1].text, "没有找到 " + path.string() + "。");
  EXPECT_EQ(b.ws.modals[1].type, MB_OK | MB_ICONSTOP);
}

// The file holds 2 * 676 = 1352 bytes and may grow to 1452, but the third record needs 2028. The
// part that fits has to be cut off again: left behind, it would be played as a third level filled
// up from the second.
TEST(SaveLevel, AnAppendThatFailsCutsTheFileBackToItsRecords) {
  TempFolder folder;
  const Bytes earlier = Joined({LevelRecordBytes(20, kA), LevelRecordBytes(25, kB)});
  WriteBytes(folder / "set.vek", earlier);
  Bench b;
  b.StartLevel({"11111", "16241", "11131", "11111"}, 60);
  b.Command(ID_EDIT_LEVEL);
  b.ws.QueueAnswer(ChooseFile(folder / "set.vek"));
  b.ws.QueueAnswer(TypeAndOk(IDC_MAX_STEPS, "40"));
  // This OK is for the disk message, which comes after the file and step-limit dialogs.
  b.ws.QueueAnswer(PressOk());
  {
    // The limit object lives only inside this block and is gone before the file is read back and
    // compared.
    FileSizeLimit limit(earlier.size() + 100);  // room for a part of the record only
    b.Command(ID_SAVE_LEVEL);
  }
  ASSERT_EQ(b.ws.modals.size(), 3u);
  EXPECT_EQ(b.ws.modals[2].text, "磁盘已满，无法写完 " + (folder / "set.vek").string() + "。");
  EXPECT_EQ(ReadBytes(folder / "set.vek"), earlier);
}

TEST(LevelSet, AFileThatIsNoLevelSetIsRefusedAndChangesNothing) {
  const std::string text = "Levels, one per line:\nnone yet\n";
  Bytes textFile(text.begin(), text.end());
  while (textFile.size() < 1000) textFile.insert(textFile.end(), text.begin(), text.end());
  BoardGrid foreign = kA;
  foreign[30] = 14;
  // The last case is one byte short of the signature, so it does not pass as a saved game and is
  // refused with the same message as the others.
  const Bytes cases[] = {textFile, LevelRecordBytes(20, foreign), Bytes(kSignature.begin(), kSignature.end() - 1)};
  for (const Bytes& file : cases) {
    TempFolder folder;
    WriteBytes(folder / "x.vek", file);
    Bench b;
    b.StartLevel({"111111", "162431", "111111"}, 60);
    // A move is made first, so the snapshot would also differ if the refused file merely restarted
    // the level.
    b.Keys({VK_RIGHT});
    const GameSnapshot before = GameSnapshot::Of(b);
    b.ws.QueueAnswer(ChooseFile(folder / "x.vek"));
    b.ws.QueueAnswer(PressOk());
    b.Command(ID_FILE_OPEN);
    ASSERT_EQ(b.ws.modals.size(), 2u);
    // rfind with position 0 that returns 0 means "starts with". The reason after the colon differs
    // from case to case and is not compared.
    EXPECT_EQ(b.ws.modals[1].text.rfind((folder / "x.vek").string() + " 已损坏，或者不是关卡文件：", 0), 0u)
        << b.ws.modals[1].text;
    EXPECT_EQ(b.ws.modals[1].type, MB_OK | MB_ICONSTOP);
    EXPECT_EQ(GameSnapshot::Of(b), before);
  }
}

// An empty file acts as a record cut at 0 bytes: limit and layout both come from the level in
// play. The man is back at his start, so it is the layout that is played again and not the moved
// board.
TEST(LevelSet, AnEmptyFilePlaysTheCurrentLayoutAgain) {
  TempFolder folder;
  WriteBytes(folder / "empty.vek", {});
  Bench b;
  b.StartLevel({"111111", "162431", "111111"}, 60);
  b.Keys({VK_RIGHT});
  Open(b, folder / "empty.vek");
  EXPECT_EQ(b.Board(), BoardPicture(GridFromRows({"111111", "162431", "111111"})));
  EXPECT_EQ(b.Pane(1), "共60步");
  EXPECT_EQ(g_levelIndex, 1000);
}

TEST(LevelSet, ANextLevelThatCannotBeReadLeavesTheLevelInPlay) {
  BoardGrid foreign = kB;
  foreign[30] = -5;
  struct Case {
    const char* name;
    // The functions are plain pointers and can capture nothing, so the path and the damaged layout
    // are passed in.
    void (*spoil)(const std::filesystem::path&, const BoardGrid&);
    // Text here stands for the whole message up to the path. An empty string selects the check for
    // the damaged-file message instead.
    const char* textStart;
  } cases[] = {
      {"file moved away", [](const std::filesystem::path& p, const BoardGrid&) { std::filesystem::remove(p); }, "没有找到 "},
      {"next record damaged",
       [](const std::filesystem::path& p, const BoardGrid& bad) {
         WriteBytes(p, Joined({LevelRecordBytes(20, kA), LevelRecordBytes(25, bad)}));
       },
       ""},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const std::filesystem::path path = folder / "set.vek";
    WriteBytes(path, Joined({LevelRecordBytes(20, kA), LevelRecordBytes(25, kB)}));
    Bench b;
    Open(b, path);
    b.Keys({VK_RIGHT});
    // The file is spoiled only after its first level is loaded, which shows that the next-level
    // command goes back to the file instead of using records kept from the opening.
    c.spoil(path, foreign);
    GameSnapshot before = GameSnapshot::Of(b);
    b.ws.QueueAnswer(PressOk());
    b.Command(ID_NEXT_LEVEL);
    ASSERT_EQ(b.ws.modals.size(), 2u) << c.name;
    const std::string& text = b.ws.modals[1].text;
    // The damaged message names the level counted from 1, so record 1 appears as 第2关.
    if (*c.textStart)
      EXPECT_EQ(text, c.textStart + path.string() + "。") << c.name;
    else
      EXPECT_EQ(text.rfind(path.string() + " 已损坏，或者不是关卡文件：第2关", 0), 0u) << text;
    before.fileLevelIndex = 1;  // raised before the file is read, as the next try expects
    EXPECT_EQ(GameSnapshot::Of(b), before) << c.name;
  }
}

}  // namespace
