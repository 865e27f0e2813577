// The catalogue text's one reader and writer: board/levels.txt read and written again byte for
// byte, and every fault a hand edit can make named with its line.
#include "board/levels_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Binary mode keeps line endings as stored, which the byte comparison depends on. A file that
// cannot be opened gives an empty string, not an error.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(CatalogueTextFile, ReadsAndWritesTheCatalogueByteForByte) {
  CatalogueText catalogue;
  std::string error;
  ASSERT_TRUE(ReadCatalogueFile(VEK_LEVELS_TXT, catalogue, error)) << error;
  // Stops the test here on a wrong count, since levels[0] is read below.
  ASSERT_EQ(catalogue.levels.size(), 100u);
  EXPECT_EQ(WriteCatalogueText(catalogue), FileText(VEK_LEVELS_TXT));
  // Rows are read onto the board column by column: level 1's man stands at column 5, row 3.
  const CatalogueLevel& one = catalogue.levels[0];
  // Row 3 of level 1 is 00012633310000, whose digit at column 5 is the man's 6; swapping x and y
  // in the reader would miss it.
  EXPECT_EQ(one.layout[static_cast<std::size_t>(CellIndex(5, 3))], TILE_MAN_UP);
  EXPECT_EQ(one.limit, 90);
  EXPECT_EQ(CrateCount(one.layout), 3);
  EXPECT_FALSE(catalogue.header.empty());
  EXPECT_EQ(one.comments.size(), 1u);
}

TEST(CatalogueTextFile, NamesTheLineOfEveryFault) {
  const std::string row = "00000000000000\n";
  std::string board;
  for (int i = 0; i < 12; ++i) board += row;
  const struct {
    std::string text;
    std::string error;  // empty: read
  } cases[] = {
      {"; header\n\nlevel 1\nlimit 5\n" + board + "\nlevel 2\nlimit 7\n", ""},
      {"level 1\nlimit 5\nlevel 2\nlimit 5\n", "3: a level block must start after a blank line"},
      {"level 1\nlimit 5\n\nlevel 3\nlimit 5\n", "4: expected level 2, found 3"},
      {"level one\n", "1: expected 'level N'"},
      {"limit 5\n", "1: text outside a level block (blocks start with 'level N')"},
      {"level 1\nlimit 5\n\n" + row, "4: text outside a level block (blocks start with 'level N')"},
      {"level 1\nlimit 0\n", "2: expected 'limit L' with L from 1 to 32767"},
      {"level 1\nlimit 32768\n", "2: expected 'limit L' with L from 1 to 32767"},
      {"level 1\nlimit 5\nlimit 6\n", "3: a second limit line in one block"},
      {"level 1\n\nlevel 2\nlimit 5\n", "3: level 1 has no limit line"},
      {"level 1\nlimit 5\nsolution uLx\n", "3: a solution holds only u d l r U D L R, not 'x'"},
      {"level 1\nlimit 5\nsolution uL R\n", "3: a solution is one word of u d l r U D L R"},
      {"level 1\nlimit 5\n0000000\n", "3: a board row has 14 tile digits"},
      {"level 1\nlimit 5\n00000070000000\n", "3: a board row holds tile digits 0 to 6, not '7'"},
      {"level 1\nlimit 5\n" + board + row, "15: a board has 12 rows"},
      {"level 1\nlimit 5\n" + row + row, "4: level 1 has 2 rows, not 12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CatalogueText catalogue;
    std::string error;
    // The result and the message must agree: true leaves the error empty, false fills it.
    EXPECT_EQ(ReadCatalogueText(c.text, catalogue, error), c.error.empty());
    EXPECT_EQ(error, c.error);
    if (!c.error.empty()) {
      // Good blocks before the fault are not handed over either: with level 3 after level 1, the
      // valid first level must be absent too.
      EXPECT_TRUE(catalogue.levels.empty());
    }
  }
}

TEST(CatalogueTextFile, RefusesWhatIsNoRegularFile) {
  CatalogueText catalogue;
  std::string error;
  EXPECT_FALSE(ReadCatalogueFile("/", catalogue, error));
  EXPECT_EQ(error, "/: not a regular file");
  // Only the refusal is checked here, not the wording.
  EXPECT_FALSE(ReadCatalogueFile("/nonexistent/levels.txt", catalogue, error));
}

}  // namespace
