// The text notation: the ways one level can be written, the levels that do not fit and why, blocks
// between comments and titles, the writer read back, and moves as letters.
#include <string>
#include <vector>

#include "board/notation.h"
#include "tests/support/bench.h"

namespace {

// A 7 x 4 level, placed centred: columns 4-10, rows 4-7. The two cells left of its top wall are
// outside; the three blanks inside stay floor.
const BoardGrid kCentred = GridFromRows({
    "",
    "",
    "",
    "",
    "00000011111000",
    "00001112221000",
    "00001364221000",
    "00001111111000",
});

std::vector<TextLevel> Read(const std::string& text) { return ReadLevelText(text); }

// The board is 14 columns by 12 rows. Centring a 7-wide level leaves 7 spare columns, split 4 left
// and 3 right, and a 4-high one leaves 8 spare rows, 4 above and 4 below. The layouts are compared
// cell by cell with kCentred, so a spelling that shifts the level or takes outside for floor fails
// here.
TEST(Notation, EveryWayOfWritingALevelGivesTheSameLayout) {
  struct Case {
    const char* name;
    // A number repeats the character after it: "3#3 #" is three walls, three blanks and a wall,
    // the same row as "###   #". A bar ends a row just as a line break does. Empty rows around the
    // level and an indent shared by its rows are dropped before it is placed, so they neither
    // count towards its size nor move it.
    std::string text;
  } cases[] = {
      {"spaces", "  #####\n###   #\n#.@$  #\n#######\n"},
      {"dashes", "  #####\n###---#\n#.@$--#\n#######\n"},
      {"underscores", "__#####\n###___#\n#.@$__#\n#######\n"},
      {"ragged rows", "  #####\n###   #\n#.@$  #\n#######"},
      {"trailing blanks", "  #####   \n###   #  \n#.@$  #\n#######  \n"},
      {"run lengths", "2 5#\n3#3 #\n#.@$2 #\n7#\n"},
      {"one line", "2-5#|3#3-#|#.@$2-#|7#\n"},
      {"one line, closing bar", "  #####|###   #|#.@$  #|#######|\n"},
      {"one line, empty rows around it", "||||||||||||||  #####|###   #|#.@$  #|#######||||\n"},
      {"CR LF", "  #####\r\n###   #\r\n#.@$  #\r\n#######\r\n"},
      {"byte-order mark", "\xEF\xBB\xBF  #####\n###   #\n#.@$  #\n#######\n"},
      {"our limit comment, blanks as floor", "; vek limit 3000\n  #####\n###   #\n#.@$  #\n#######\n"},
      {"indented", "     #####\n   ###   #\n   #.@$  #\n   #######\n"},
      {"between comments and titles",
       "; made by hand\nTitle: first\nAuthor: me\n\n  #####\n###   #\n#.@$  #\n#######\n' done\nsome free text\n"},
  };
  for (const Case& c : cases) {
    const std::vector<TextLevel> levels = Read(c.text);
    // An ASSERT, because the checks below index levels[0], which does not exist if nothing was
    // read.
    ASSERT_EQ(levels.size(), 1u) << c.name;
    EXPECT_EQ(levels[0].misfit, Misfit::None) << c.name;
    EXPECT_EQ(BoardPicture(levels[0].layout), BoardPicture(kCentred)) << c.name;
    // A text with no limit comment gets the same 3000 as the one that states it.
    EXPECT_EQ(levels[0].stepLimit, 3000) << c.name << ": the most the history holds";
  }
}

// A level that cannot be played is still returned, with its misfit set, so the reader's caller can
// name the reason. Several texts here break more than one rule and so also fix which reason wins:
// changing the order of the checks in the reader changes these results.
TEST(Notation, LevelsThatDoNotFitTheBoardAreNamedWithTheReason) {
  const std::string row13 = "#############", row14 = row13 + "#";
  std::string tall12, tall13;
  // Ten middle rows of five characters each, line break included; both tall levels are built from
  // them.
  for (int i = 0; i < 10; ++i) tall12 += "#  #\n";
  tall13 = "####\n#@$#\n#. #\n" + tall12;
  // Dropping 5 * 2 characters removes two of the ten rows, so this level has 3 + 8 + 1 = 12 rows,
  // the full height of the board. It overwrites the ten rows, so tall13 has to be put together
  // first.
  tall12 = "####\n#@$#\n#. #\n" + tall12.substr(5 * 2) + "####\n";
  struct Case {
    const char* name;
    std::string text;
    // Where two reasons apply: "#+*$.#" has three goals for two crates, yet the man on a goal is
    // reported; the crate outside the walls makes two crates for one goal, yet the level is
    // reported as not closed. A level with neither crates nor goals has equal counts and still
    // needs its own reason. Plain text 14 columns wide is refused although the board has 14
    // columns; a 14-wide layout does come back when WriteLevelText wrote it, as the round-trip
    // test below shows.
    Misfit misfit;
  } cases[] = {
      {"13 columns fit", row13 + "\n#@$.        #\n" + row13 + "\n", Misfit::None},
      {"14 columns", row14 + "\n#@$.         #\n" + row14 + "\n", Misfit::TooWide},
      {"12 rows fit", tall12, Misfit::None},
      {"13 rows", tall13 + "####\n", Misfit::TooTall},
      {"man on a goal", "#####\n#+$ #\n#####\n", Misfit::ManOnGoal},
      {"man on a goal, with a crate on one", "######\n#+*$.#\n######\n", Misfit::ManOnGoal},
      {"no man", "#####\n# $.#\n#####\n", Misfit::NoMan},
      {"two men", "######\n#@$.@#\n######\n", Misfit::SeveralMen},
      {"more goals than crates", "######\n#@$..#\n######\n", Misfit::GoalsNotCrates},
      {"more crates than goals, one on its goal", "######\n#@$*$#\n#   .#\n######\n", Misfit::GoalsNotCrates},
      {"no crate", "####\n#@ #\n####\n", Misfit::NoCrates},
      {"a gap in the wall", "#####\n#@$. \n#####\n", Misfit::NotClosed},
      {"a crate outside the walls", "#####  \n#@$.# $\n#####  \n", Misfit::NotClosed},
  };
  for (const Case& c : cases) {
    const std::vector<TextLevel> levels = Read(c.text);
    ASSERT_EQ(levels.size(), 1u) << c.name;
    EXPECT_EQ(levels[0].misfit, c.misfit) << c.name << ": " << MisfitEnglish(levels[0].misfit);
  }
}

// A title waits for the next level and is used up by it, so the second level, which has none of
// its own, gets an empty title and not "one". The line of dashes consists of blank cells alone and
// starts no level.
TEST(Notation, BlocksAreSeparatedByAnyLineThatIsNotARow) {
  const std::vector<TextLevel> levels = Read(
      "My collection\n"
      "-------------\n"
      "Title: one\n"
      "####\n#@$.#\n#####\n"
      "rR\n"
      "; between\n"
      "#####\n#@$.#\n#####\n"
      "Title: three\n"
      "Comment: not a title\n"
      "#####|#.$@#|#####\n"
      "2l3L\n");
  ASSERT_EQ(levels.size(), 3u);
  EXPECT_EQ(levels[0].number, 1);
  EXPECT_EQ(levels[0].title, "one");
  // Moves are kept as written and not played against the layout: in "#@$.#" the first step right
  // is already a push, yet the small r stays.
  EXPECT_EQ(levels[0].solution, "rR") << "a line of moves belongs to the level before it";
  EXPECT_EQ(levels[1].title, "");
  EXPECT_EQ(levels[1].solution, "");
  EXPECT_EQ(levels[2].number, 3);
  EXPECT_EQ(levels[2].title, "three");
  // Run lengths in a solution are expanded when it is read: "2l3L" becomes two steps and three
  // pushes.
  EXPECT_EQ(levels[2].solution, "llLLL");
  EXPECT_TRUE(Read("no levels here\n\n; only words\n----\n").empty());
}

// The result is optional: text that is not purely moves gives nullopt, never the part that could
// be read.
TEST(Notation, MovesWithRunLengths) {
  EXPECT_EQ(ReadMoves("uDlR"), "uDlR");
  EXPECT_EQ(ReadMoves("3r2Ul10d"), "rrrUUldddddddddd");
  // 2999 + 1 is exactly 3000 moves, the largest length accepted; "2999r2U" below makes 3001 and is
  // refused.
  EXPECT_EQ(ReadMoves("2999r1U")->size(), 3000u) << "as long as the longest step limit";
  // The empty text is refused too, so a caller never gets an empty list of moves from it. "3" and
  // "ur3" end in a count with no letter to repeat.
  for (const char* bad : {"", "3", "ur3", "up", "u d", "#", "2999r2U"}) EXPECT_EQ(ReadMoves(bad), std::nullopt) << bad;
}

// A tab is not a cell, so the line holding it ends the block, and the walls above and below are
// left as two blocks of their own. Numbers go only to blocks that count as levels, which is why
// the closed room is 1 and the playable level 2. The last wall is wider than the board and still
// gives no level, not even one that is too wide.
TEST(Notation, ABlockOfWallsAloneIsNoLevel) {
  // A tab cut this level up: the rows of wall before and after it are not levels and take no number.
  const std::vector<TextLevel> levels = Read(
      "#######\n#\t@$.#\n#######\n\n"
      "#   #\n\n"
      "#####\n#   #\n#####\n\n"
      "#####\n#@$.#\n#####\n\n"
      "####################\n");
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0].number, 1);
  EXPECT_EQ(levels[0].misfit, Misfit::NoMan) << "floor closed in by walls is a level";
  EXPECT_EQ(levels[1].number, 2);
  EXPECT_EQ(levels[1].misfit, Misfit::None);
}

// CountLevelBlocks may count too many but never too few: in the last case it finds two blocks of
// wall while ReadLevelText returns no level.
TEST(Notation, TheQuickCountOfBlocksIsRoomForEveryLevel) {
  const struct {
    const char* text;
    std::size_t blocks;
  } cases[] = {
      {"", 0},
      {"\xEF\xBB\xBF###|# @  #|######\n", 1},  // a byte-order mark before a one-line level
      {"Title: a\n#####\n#@$.#\n#####\nrR\n; b\n#####|#@$.#|#####\n", 2},
      {"#######\n#\t@$.#\n#######\n", 2},  // rows of wall alone: counted, though no level
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CountLevelBlocks(c.text), c.blocks) << c.text;
    EXPECT_GE(CountLevelBlocks(c.text), Read(c.text).size()) << c.text;
  }
}

// Inputs that once took the reader a gigabyte or hours: each is read in a blink and to the point.
TEST(Notation, TheReaderIsLinearInItsInput) {
  // Nothing here measures time. A reader that expands or rescans its input shows up only as a test
  // that runs very long or out of memory.
  const std::string level = "#####\n#@$.#\n#####\n";
  std::string runs;
  // Expanded, this line would be 200000 * 9999 letters, about 2 GB, so the reader has to give up
  // on it once the count passes the limit, before building the text.
  for (int i = 0; i < 200000; ++i) runs += "9999r";  // 1 MB
  std::vector<TextLevel> levels = Read(runs + "\n");
  EXPECT_TRUE(levels.empty());
  // The refused line leaves the solution unset, so the "rR" after it is still taken for this
  // level.
  levels = Read(level + runs + "\nrR\n");
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].solution, "rR") << "a line of more moves than any limit is no solution";

  std::string blanks;
  for (int i = 0; i < 7000000; ++i) blanks += "-|";  // 14 MB of blank rows on one line
  // Blank rows before the first wall and after the last are trimmed, however many there are, so
  // the level comes out as if they were not there.
  levels = Read(blanks + "#####|#@$.#|#####|" + blanks + "\n");
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].misfit, Misfit::None);
  EXPECT_EQ(BoardPicture(levels[0].layout), BoardPicture(Read(level)[0].layout));
  // Blank rows between two rows of the level do count towards its height and do not split it, so
  // this is one level that is too tall.
  levels = Read("####|#@$#|" + blanks + "#. #|####\n");
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].misfit, Misfit::TooTall);
}

// WriteLevelText writes outside as a space and floor as a dash, so floor beyond the walls and
// outside enclosed by walls keep their codes where the shape alone could not tell them apart.
// Loose floor outside the walls is no misfit, unlike a crate there.
TEST(Notation, WhatTheWriterWritesReadsBackAsTheSameLevel) {
  struct Case {
    const char* name;
    BoardGrid layout;
  } cases[] = {
      {"centred", kCentred},
      {"off centre, walls in column 0, a pocket of outside inside the walls",
       GridFromRows({"1111111", "1222111", "1261011", "1242111", "1232100", "1111100"})},
      {"a row of nothing but outside", GridFromRows({"", "0111110", "0163410", "0111110", "", "0000001"})},
      {"floor outside the walls", GridFromRows({"", "", "", "00011111", "02216341", "00011111"})},
      {"a row of floor alone, outside the walls", GridFromRows({"", "02", "0211111", "0216341", "0211111"})},
      {"the whole board", GridFromRows({"11111111111111", "12222222222221", "12222222222221", "12222222222221",
                                        "12222222222221", "12222222222221", "12222222222221", "12222222222221",
                                        "12222222222221", "12222222222221", "12634222222221", "11111111111111"})},
  };
  for (const Case& c : cases) {
    // The limit of 120 differs from the 3000 given to a text without one, so a limit lost on the
    // way would show.
    const std::string text = WriteLevelText(c.layout, 120, "第7关", "rR");
    const std::vector<TextLevel> levels = Read(text);
    ASSERT_EQ(levels.size(), 1u) << c.name << "\n" << text;
    EXPECT_EQ(levels[0].misfit, Misfit::None) << c.name;
    EXPECT_EQ(BoardPicture(levels[0].layout), BoardPicture(c.layout)) << c.name << "\n" << text;
    EXPECT_EQ(levels[0].stepLimit, 120) << c.name;
    EXPECT_EQ(levels[0].title, "第7关") << c.name;
    EXPECT_EQ(levels[0].solution, "rR") << c.name;
    EXPECT_EQ(WriteLevelText(levels[0].layout, levels[0].stepLimit, levels[0].title, levels[0].solution), text)
        << c.name << ": written again, the same text";
  }
  const std::string level1 = WriteLevelText(kCentred, 90, "第1关");
  // The limit comment also records where the level's top-left cell stood, here column 4, row 4;
  // off-centre layouts depend on it to return to their place. Without moves there is no solution
  // line.
  EXPECT_EQ(level1, "Title: 第1关\n; vek limit 90 at 4,4\n  #####\n###---#\n#.@$--#\n#######\n");
}

// A limit out of range is replaced, not moved to the nearest bound: 0 and -5 give 3000 just as
// 3001 does.
TEST(Notation, ALimitCommentOutsideTheHistorysRoomGivesTheMost) {
  for (const char* limit : {"0", "3001", "-5"}) {
    const std::vector<TextLevel> levels = Read(std::string("; vek limit ") + limit + "\n#####\n#@$.#\n#####\n");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].stepLimit, 3000) << limit;
  }
}

// The good layout has the man at (2, 2), the goal at (3, 2) and the crate at (4, 2); the copies
// are spoiled one way each.
TEST(Notation, ALayoutIsJudgedByTheRulesTheGamePlaysBy) {
  const BoardGrid good = GridFromRows({"", "011111", "016341", "011111"});
  BoardGrid unknownCode = good, twoMen = good, open = good;
  // A layout holds the man only as TILE_MAN_UP; the codes for his other directions belong to a
  // running game. This leaves no known man either, but the unknown code is reported first.
  unknownCode[CellIndex(2, 2)] = TILE_MAN_DOWN;
  twoMen[CellIndex(4, 2)] = TILE_MAN_UP;
  // The goal replaces the wall at (5, 2), so the man can walk out through it. The crate is gone
  // and two goals remain, yet the opening is what gets reported.
  open[CellIndex(5, 2)] = TILE_GOAL;
  open[CellIndex(4, 2)] = TILE_FLOOR;
  open[CellIndex(6, 2)] = TILE_FLOOR;
  EXPECT_EQ(LayoutMisfit(good), Misfit::None);
  EXPECT_EQ(LayoutMisfit(unknownCode), Misfit::UnknownCode);
  EXPECT_EQ(LayoutMisfit(twoMen), Misfit::SeveralMen);
  EXPECT_EQ(LayoutMisfit(open), Misfit::NotClosed);
  // An empty grid is all zeros, the code for outside, which is a known code; the first thing
  // missing is the man.
  EXPECT_EQ(LayoutMisfit(BoardGrid{}), Misfit::NoMan);
}

TEST(Notation, TheMovesOfAGameAreWrittenAsLettersPushesInCapitals) {
  Bench b;
  b.StartLevel({"", "0111111", "0122221", "0126421", "0122231", "0111111"}, 50);
  // The second step right pushes the crate from (4, 3) to (5, 3), beside the goal at (5, 4), so
  // only that letter is a capital and the level stays unfinished.
  b.Keys({VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RIGHT});
  // g_historyTop is the index of the newest entry, so the span needs one more than that to include
  // it.
  EXPECT_EQ(MovesAsText(std::span(g_history, static_cast<std::size_t>(g_historyTop + 1)), g_historyTop), "udlrRdr");
  b.Command(ID_UNDO);
  EXPECT_EQ(MovesAsText(std::span(g_history, static_cast<std::size_t>(g_historyTop + 1)), g_historyTop), "udlrRd");
}

TEST(Notation, PlainTextHasNoControlBytes) {
  // Tab, carriage return, line feed and form feed are allowed, and so are bytes above 0x7F, which
  // UTF-8 text and the byte-order mark need.
  const std::string text = "\xEF\xBB\xBF#\t@\r\n\f青梧";
  EXPECT_TRUE(IsPlainText(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
  // 0x7F - 0x60 is 0x1F, the last control byte before the space.
  for (std::uint8_t control : {0x00, 0x01, 0x1B, 0x7F - 0x60}) {
    // An array with its own length, because a zero byte would end a C string early.
    const std::uint8_t bytes[] = {'#', control, '#'};
    EXPECT_FALSE(IsPlainText(bytes)) << int(control);
  }
}

}  // namespace
