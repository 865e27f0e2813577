// Text collections opened in the game: the fitting levels played as a level set in order with one
// message about the others, a collection with nothing to play refused, and the sets and saved games
// around them.
#include <optional>
#include <string>

#include "formats/text_level_set.h"
#include "tests/files/file_bytes.h"
#include "tests/files/game_snapshot.h"
#include "tests/files/temp_folder.h"

namespace {

// Three levels that fit, between one too wide and one whose man starts on a goal.
const std::string kCollection =
    "; five levels, two of them not for this board\n"
    "Title: A\n"
    "; vek limit 90\n"
    "#####\n#@$.#\n#####\n"
    "\n"
    "Title: too wide\n"
    "##############\n#@$.         #\n##############\n"
    "\n"
    "######\r\n#@ $.#\r\n######\r\n"
    "\n"
    "#####|#+$ #|#####\n"
    "\n"
    "4#\n#@ #\n#$ #\n#. #\n4#\n";

// Layouts are centred on the 14 by 12 board, with an odd spare column going to the left and an odd
// spare row below. Level A is 5 by 3: of 9 spare columns 5 are on the left, and of 9 spare rows 4
// are above. Codes 1, 2, 3, 4 and 6 stand for wall, floor, goal, box and man.
const BoardGrid kA = GridFromRows({"", "", "", "", "00000111110000", "00000164310000", "00000111110000"});
const BoardGrid kB = GridFromRows({"", "", "", "", "00001111110000", "00001624310000", "00001111110000"});
const BoardGrid kC = GridFromRows(
    {"", "", "", "00000111100000", "00000162100000", "00000142100000", "00000132100000", "00000111100000"});

// WriteBytes opens the file in binary mode, so the \r\n line ends in the test texts reach the
// reader unchanged.
void WriteText(const std::filesystem::path& path, const std::string& text) { WriteBytes(path, Bytes(text.begin(), text.end())); }

// Opens a file; `message` answers the message window that the opening shows.
void Open(Bench& b, const std::filesystem::path& path, std::optional<ModalAnswer> message = std::nullopt) {
  // Answers are used in the order they are queued, so the file choice must come before the
  // message's. A failed ASSERT here ends only this helper, not the test that called it.
  b.ws.QueueAnswer(ChooseFile(path));
  if (message) b.ws.QueueAnswer(*message);
  ASSERT_TRUE(b.Command(ID_FILE_OPEN));
}

TEST(TextCollection, ItsFittingLevelsArePlayedInOrderAfterOneMessageAndWrapAround) {
  TempFolder folder;
  const std::filesystem::path path = folder / "levels.txt";
  WriteText(path, kCollection);
  Bench b;
  Open(b, path, PressOk());
  ASSERT_EQ(b.ws.modals.size(), 2u);
  EXPECT_EQ(b.ws.modals[1].text, path.string() + "\n中有5关，这里可以玩其中的3关，跳过了2关：\n"
                                                  "太宽，超过13列：第2关\n"
                                                  "人站在目标上：第4关");
  EXPECT_EQ(b.ws.modals[1].type, MB_OK | MB_ICONINFORMATION);
  EXPECT_EQ(b.Title(), "青梧方格-[编辑关]");
  EXPECT_EQ(g_levelIndex, 1000);

  // Five entries for three playable levels show the wrap from C back to A. Only A carries a limit
  // line in the text; the others get 3000.
  const struct {
    BoardGrid layout;
    const char* limitPane;
  } sequence[] = {{kA, "共90步"}, {kB, "共3000步"}, {kC, "共3000步"}, {kA, "共90步"}, {kB, "共3000步"}};
  for (std::size_t i = 0; i < std::size(sequence); ++i) {
    if (i > 0) {
      ASSERT_TRUE(b.Command(ID_NEXT_LEVEL));
    }
    EXPECT_EQ(b.Board(), BoardPicture(sequence[i].layout)) << "level " << i;
    EXPECT_EQ(b.Pane(1), sequence[i].limitPane) << "level " << i;
    EXPECT_EQ(b.Title(), "青梧方格-[编辑关]");
  }
  EXPECT_EQ(b.ws.modals.size(), 2u) << "the message comes once, at open";

  // A solved level goes on to the next fitting one, as in a level set.
  ASSERT_TRUE(b.Command(ID_NEXT_LEVEL));
  // The loop stopped at B, so two more steps lead through C to A, which a single push to the right
  // solves.
  ASSERT_TRUE(b.Command(ID_NEXT_LEVEL));
  ASSERT_EQ(b.Board(), BoardPicture(kA));
  // Queued before the key press, because the congratulation window opens while the key is handled.
  // Cancelling it still leads on to the next level.
  b.ws.QueueAnswer(PressCancel());
  b.Keys({VK_RIGHT});
  EXPECT_EQ(b.ws.modals.back().caption, "恭喜过关");
  EXPECT_EQ(b.Board(), BoardPicture(kB));
}

TEST(TextCollection, WhenEveryLevelFitsNothingIsSaid) {
  TempFolder folder;
  WriteText(folder / "two.sok", "#####\n#@$.#\n#####\n\n######\n#@ $.#\n######\n");
  Bench b;
  Open(b, folder / "two.sok");
  EXPECT_EQ(b.ws.modals.size(), 1u) << "only the open dialog";
  EXPECT_EQ(b.Board(), BoardPicture(kA));
}

TEST(TextCollection, OneWithNothingToPlayIsRefusedAndChangesNothing) {
  TempFolder folder;
  const std::filesystem::path path = folder / "none.xsb";
  // Each level breaks one rule: a man on a goal, one box for two goals, and a gap in the right
  // wall. The message groups them by reason, which is why level 3 is named before level 2.
  WriteText(path, "#####\n#+$ #\n#####\n\n######\n#@$..#\n######\n\n#####\n#@$. \n#####\n");
  Bench b;
  b.StartLevel({"111111", "162431", "111111"}, 60);
  // A move already made gives the snapshot a game in progress to compare, not just a fresh level.
  b.Keys({VK_RIGHT});
  const GameSnapshot before = GameSnapshot::Of(b);
  Open(b, path, PressOk());
  ASSERT_EQ(b.ws.modals.size(), 2u);
  EXPECT_EQ(b.ws.modals[1].text, path.string() + "\n中的3关都不能在这里玩：\n"
                                                  "人站在目标上：第1关\n"
                                                  "墙没有围住：第3关\n"
                                                  "目标和箱子数目不等：第2关");
  EXPECT_EQ(b.ws.modals[1].type, MB_OK | MB_ICONSTOP);
  EXPECT_EQ(GameSnapshot::Of(b), before);
  EXPECT_TRUE(b.view().m_textLevels.empty());
}

TEST(TextCollection, AFileThatHoldsNoLevelGetsTheTextReadersReason) {
  TempFolder folder;
  // One byte over the limit. The first 18 bytes are a playable level, so nothing but the size can
  // be the reason for refusal.
  std::string tooLarge(MAX_TEXT_COLLECTION_BYTES + 1, '-');
  tooLarge.replace(0, 18, "#####\n#@$.#\n#####\n");
  BoardGrid foreign{};
  foreign[5] = 99;
  const std::string notes = "tea, bread\n";  // longer than a step limit: no level-set record
  std::string runs;
  for (int i = 0; i < 200000; ++i) runs += "9999r";  // 1 MB of moves, once a gigabyte's worth
  // The length of 10 is needed because the text contains zero bytes; without it the string would
  // end at the first of them.
  const std::string utf16 = std::string("\xFF\xFE#\0#\0#\0\n\0", 10);
  // Byte positions in the reasons count from 1, so the zero at index 3 is the fourth byte, while
  // cells count from 0. The names matter too: large.TXT shows that the extension's case is
  // ignored, and "wide", with no extension, is still recognised as UTF-16 text.
  const struct {
    const char* name;
    Bytes bytes;
    std::string reason;  // after "<path> 已损坏，或者不是"
  } cases[] = {
      {"notes.txt", Bytes(notes.begin(), notes.end()), "文本关卡集：其中没有关卡。"},
      // Rows of wall alone, as a tab leaves them of a level: no level at all.
      {"walls.sok", Bytes{'#', '#', '#', '\n', '#', '\t', '@', '$', '.', '#', '\n', '#', '#', '#', '\n'},
       "文本关卡集：其中没有关卡。"},
      {"zero.txt", Bytes{'#', '#', '\n', 0, '#', '#', '#', '#'}, "文本关卡集：第4个字节是零，文本中没有这样的字节。"},
      {"bell.xsb", Bytes{'#', 7, '#', '#', '#', '#', '#', '#'}, "文本关卡集：第2个字节是控制字符0x07，文本中没有这样的字节。"},
      {"wide.sok", Bytes(utf16.begin(), utf16.end()), "文本关卡集：这是UTF-16编码的文本，文本关卡集要用UTF-8编码。"},
      {"wide", Bytes(utf16.begin(), utf16.end()), "文本关卡集：这是UTF-16编码的文本，文本关卡集要用UTF-8编码。"},
      {"runs.txt", Bytes(runs.begin(), runs.end()), "文本关卡集：其中没有关卡。"},
      {"large.TXT", Bytes(tooLarge.begin(), tooLarge.end()), "文本关卡集：文件大于16 MiB，文本关卡集不能这么大。"},
      // Not named as a collection: the level-set reader's reason, as before.
      {"notes.vek", Bytes(notes.begin(), notes.end()), "关卡文件：第0格的图块代码"},
      {"foreign.vek", LevelRecordBytes(20, foreign), "关卡文件：第5格的图块代码99不在0到13之间。"},
  };
  for (const auto& c : cases) {
    WriteBytes(folder / c.name, c.bytes);
    Bench b;
    b.StartLevel({"111111", "162431", "111111"}, 60);
    const GameSnapshot before = GameSnapshot::Of(b);
    Open(b, folder / c.name, PressOk());
    ASSERT_EQ(b.ws.modals.size(), 2u) << c.name;
    // Only the start of the message is compared, since the reason given for notes.vek is just its
    // beginning. The 25 is the UTF-8 length of the fixed words between path and reason: one space
    // and eight characters of three bytes each.
    EXPECT_EQ(b.ws.modals[1].text.substr(0, (folder / c.name).string().size() + 25 + c.reason.size()),
              (folder / c.name).string() + " 已损坏，或者不是" + c.reason)
        << c.name;
    EXPECT_EQ(b.ws.modals[1].type, MB_OK | MB_ICONSTOP) << c.name;
    EXPECT_FALSE(b.ws.modals[1].busyCursor) << c.name << ": the usual pointer is back for the message";
    EXPECT_EQ(GameSnapshot::Of(b), before) << c.name;
  }
}

TEST(TextCollection, OnlyBlocksWithFloorAreLevelsAndTheMessageBreaksBetweenItsParts) {
  TempFolder folder;
  const std::string fits = "#####\n#@$.#\n#####\n\n", onGoal = "#####\n#+$ #\n#####\n\n";
  // A level cut up by a tab leaves rows of wall on either side: neither is a level nor numbered.
  std::string text = "#######\n#\t@$.#\n#######\n\n";
  // Every tenth level has its man on a goal, so 12 of the 120 are skipped and 108 remain. Were the
  // cut-up block above counted, the total would be 121 and the numbers would shift to 11, 21 and
  // so on.
  for (int i = 0; i < 120; ++i) text += i % 10 == 9 ? onGoal : fits;
  WriteText(folder / "many.txt", text);
  Bench b;
  Open(b, folder / "many.txt", PressOk());
  ASSERT_EQ(b.ws.modals.size(), 2u);
  EXPECT_EQ(b.ws.modals[1].text, (folder / "many.txt").string() +
                                     "\n中有120关，这里可以玩其中的108关，跳过了12关：\n"
                                     "人站在目标上：第10、20、30、40、50、60、70、80、\n"
                                     "90、100关等12关");
  EXPECT_FALSE(b.ws.modals[1].busyCursor);
  EXPECT_EQ(b.ws.busyCursorTimes, 1) << "the busy pointer while the file is read";
  EXPECT_FALSE(b.ws.busyCursor);
  EXPECT_EQ(b.view().m_textLevels.size(), 108u);

  // 7 million blank rows on the line of a level (14 MB), once hours of erasing: read at once.
  std::string blanks;
  // 14 million bytes stay below the 16 MiB limit, so the text is really parsed and not refused for
  // its size.
  for (int i = 0; i < 7000000; ++i) blanks += "-|";
  WriteText(folder / "blanks.txt", blanks + "#####|#@$.#|#####\n");
  Open(b, folder / "blanks.txt");
  EXPECT_EQ(b.Board(), BoardPicture(kA));
  EXPECT_EQ(b.view().m_textLevels.size(), 1u);
}

TEST(TextCollection, ABinarySetOpenedAfterwardsIsWalkedFromItsFile) {
  TempFolder folder;
  WriteText(folder / "text.txt", "#####\n#@$.#\n#####\n\n######\n#@ $.#\n######\n");
  // Both files have B as their second level, so the board alone can't tell which one is being
  // walked. The limit does: 25 from this set, 3000 from the text.
  WriteBytes(folder / "set.vek", Joined({LevelRecordBytes(20, kC), LevelRecordBytes(25, kB)}));
  Bench b;
  Open(b, folder / "text.txt");
  Open(b, folder / "set.vek");
  EXPECT_EQ(b.Board(), BoardPicture(kC));
  ASSERT_TRUE(b.Command(ID_NEXT_LEVEL));
  EXPECT_EQ(b.Board(), BoardPicture(kB));
  EXPECT_EQ(b.Pane(1), "共25步");
  // Going back to the text checks the other direction: the binary set opened in between must not
  // remain the source of the next level.
  Open(b, folder / "text.txt");
  ASSERT_TRUE(b.Command(ID_NEXT_LEVEL));
  EXPECT_EQ(b.Board(), BoardPicture(kB));
  EXPECT_EQ(b.Pane(1), "共3000步");
}

TEST(TextCollection, AGameSavedFromItOpensAgainAndGoesOnThroughTheCollection) {
  TempFolder folder;
  WriteText(folder / "text.txt", "#####\n#@$.#\n#####\n\n######\n#@ $.#\n######\n\n4#\n#@ #\n#$ #\n#. #\n4#\n");
  Bench b;
  Open(b, folder / "text.txt");
  ASSERT_TRUE(b.Command(ID_NEXT_LEVEL));
  b.Keys({VK_RIGHT});
  const std::string played = b.Board();
  b.ws.QueueAnswer(ChooseFile(folder / "game.vek"));
  ASSERT_TRUE(b.Command(ID_FILE_SAVE));
  // Leaves the collection at its third level while the saved game belongs to the second. Opening
  // that game keeps the place at the third, so the next level wraps to A; a return to the second
  // would have led to C.
  ASSERT_TRUE(b.Command(ID_NEXT_LEVEL));
  Open(b, folder / "game.vek");
  EXPECT_EQ(b.Board(), played);
  EXPECT_EQ(b.Title(), "青梧方格—编辑关");
  EXPECT_EQ(b.Pane(2), "第1步");
  ASSERT_TRUE(b.Command(ID_NEXT_LEVEL));
  EXPECT_EQ(b.Board(), BoardPicture(kA)) << "after the third level comes the first";
}

TEST(TextCollection, TheOpenDialogOffersTextCollectionsAsAThirdChoice) {
  Bench b;
  // Cancelling is enough here, as the filters are recorded when the dialog is shown and no file
  // has to exist.
  b.ws.QueueAnswer(CancelFile());
  ASSERT_TRUE(b.Command(ID_FILE_OPEN));
  EXPECT_EQ(b.ws.modals.back().filterNames,
            (std::vector<std::string>{"VEK Files (*.vek)", "All Files(*.*)", "文本关卡集 (*.txt *.sok *.xsb)"}));
}

}  // namespace
