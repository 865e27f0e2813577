// The level-set bytes: whole records, a final record cut short, foreign codes, and the wrap-around.
#include <gtest/gtest.h>

#include "formats/level_set_format.h"
#include "tests/files/file_bytes.h"
#include "tests/support/bench.h"

namespace {

const BoardGrid kLevel = GridFromRows({"0111110", "1162231", "1224231", "0111110"});
// The room differs from kLevel in shape, so a cell kept from the level before can be told from one
// read out of the bytes.
const BoardGrid kBefore = GridFromRows({"1111", "1621", "1111"});

TEST(LevelSetFormat, ARecordIsTheLimitThenTheLayoutColumnByColumn) {
  const auto bytes = EncodeLevelRecord({999, kLevel});
  EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), LevelRecordBytes(999, kLevel));
  // 999 is 0x3E7, stored low byte first. Spelled out by hand, the check holds even if
  // LevelRecordBytes and the encoder shared a wrong byte order.
  EXPECT_EQ((Bytes{bytes[0], bytes[1], bytes[2], bytes[3]}), (Bytes{0xE7, 0x03, 0x00, 0x00}));
  // The limit takes 4 bytes and each cell 4 more, so the 15th int, index 14, starts at byte 4 + 4
  // * 14 = 60. Its low byte is enough for a code below 14.
  EXPECT_EQ(bytes[4 + 4 * CellIndex(2, 1)], TILE_MAN_UP) << "cell (2, 1) is the 15th int of the layout";
}

TEST(LevelSetFormat, ReadsAWholeRecord) {
  const LevelRecordDecoding d = DecodeLevelRecord(LevelRecordBytes(3000, kLevel), {50, kBefore});
  ASSERT_TRUE(d.record) << d.error;
  EXPECT_EQ(d.record->stepLimit, 3000);
  EXPECT_EQ(BoardPicture(d.record->levelMap), BoardPicture(kLevel));
}

// The merge works byte by byte, not int by int: two bytes of 0x00000123 laid over 0x7F000456 give
// 0x7F000123.
TEST(LevelSetFormat, ACutShortRecordKeepsWhatItLacksFromTheLevelBefore) {
  const Bytes whole = LevelRecordBytes(0x00000123, kLevel);
  const LevelRecord before{0x7F000456, kBefore};
  // A length of 675 is 4 + 4 * 167 + 3: 167 whole cells and a last one without its high byte.
  struct Cut {
    std::size_t length;
    std::int32_t limit;
    int cellsFromFile;  // the first cells of the layout that the fragment holds whole
  } cuts[] = {{0, 0x7F000456, 0}, {2, 0x7F000123, 0}, {4, 0x123, 0}, {4 + 4 * 40, 0x123, 40}, {675, 0x123, 167}};
  for (const Cut& c : cuts) {
    const LevelRecordDecoding d = DecodeLevelRecord(std::span(whole).first(c.length), before);
    ASSERT_TRUE(d.record) << c.length << " bytes: " << d.error;
    EXPECT_EQ(d.record->stepLimit, c.limit) << c.length << " bytes";
    BoardGrid expected = kBefore;
    std::copy_n(kLevel.begin(), c.cellsFromFile, expected.begin());
    EXPECT_EQ(BoardPicture(d.record->levelMap), BoardPicture(expected)) << c.length << " bytes";
  }
  // The last cell's int cut after its low byte: the low byte from the file, the rest from before.
  BoardGrid highBefore = kBefore;
  // The three upper bytes of the last cell come from here, so they must be zero for the merged int
  // to equal the wall code.
  highBefore[167] = 0;
  BoardGrid lastIsWall = kLevel;
  lastIsWall[167] = TILE_WALL;
  const Bytes b = LevelRecordBytes(1, lastIsWall);
  // 673 = 4 + 4 * 167 + 1, which ends just after the low byte of cell 167.
  const LevelRecordDecoding d = DecodeLevelRecord(std::span(b).first(673), {1, highBefore});
  ASSERT_TRUE(d.record);
  EXPECT_EQ(d.record->levelMap[167], TILE_WALL);
}

TEST(LevelSetFormat, RefusesCodesOutsideTheTiles) {
  BoardGrid fourteen = kLevel;
  fourteen[100] = 14;
  BoardGrid negative = kLevel;
  negative[0] = -1;
  const std::string text = "This is a text file opened by mistake.\n";
  Bytes textFile;
  while (textFile.size() < 676) textFile.insert(textFile.end(), text.begin(), text.end());
  // "This" the limit, " is " the first cell.
  const struct {
    Bytes bytes;
    int cell;
    TileCode code;
  } cases[] = {{LevelRecordBytes(50, fourteen), 100, 14},
               {LevelRecordBytes(50, negative), 0, -1},
               {textFile, 0, 0x20736920},
               {Bytes(textFile.begin(), textFile.begin() + 12), 0, 0x20736920}};
  // A text file fails on its first cell and not on its limit, and 12 bytes, the limit and two
  // cells, are checked like a whole record. The message counts cells from 0.
  for (const auto& c : cases) {
    const LevelRecordDecoding d = DecodeLevelRecord(c.bytes, {50, kBefore});
    EXPECT_FALSE(d.record);
    EXPECT_EQ(d.error, "第" + std::to_string(c.cell) + "格的图块代码" + std::to_string(c.code) + "不在0到13之间");
    EXPECT_EQ(d.foreignCell, c.cell);
    EXPECT_EQ(d.foreignCode, c.code);
  }
}

TEST(LevelSetFormat, TheRecordAfterTheLastIsTheFirst) {
  struct Row {
    std::int32_t wanted;
    std::uint64_t length;
    std::int32_t read;
  } rows[] = {
      {1, 0, 0},     {1, 676, 0},     {1, 677, 1},     {1, 1352, 1},    {2, 1352, 0},
      {2, 1353, 2},  {3, 2028 + 5, 3}, {4, 2028 + 5, 0}, {0, 5000, 0},
  };
  // Record n is there when at least one byte lies past n * 676. Record 1 of 676 bytes therefore
  // wraps to 0, while 677 bytes make it a fragment that is played.
  for (const Row& r : rows) EXPECT_EQ(LevelRecordInFile(r.wanted, r.length), r.read) << r.wanted << " of " << r.length;
}

}  // namespace
