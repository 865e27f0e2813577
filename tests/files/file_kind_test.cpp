// Telling a file's kind: the order the game tries the kinds in, where a file's name counts, what each
// verdict carries, the size a text collection may have, and how much of the file is read for each.
#include <gtest/gtest.h>

#include <stdexcept>

#include "formats/file_kind.h"
#include "tests/files/file_bytes.h"

namespace {

BoardGrid Walls() {
  BoardGrid grid;
  grid.fill(TILE_WALL);
  return grid;
}

const LevelRecord kBefore{50, Walls()};

// A reader over bytes in memory that notes every limit it is asked for.
struct Reader {
  Bytes bytes;
  std::vector<std::size_t> asked;
  FileStartReader operator()() {
    return [this](std::size_t limit) {
      asked.push_back(limit);
      return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(limit, bytes.size())));
    };
  }
};

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

const std::string kRoom = "#####\n#@$.#\n#####\n";
const std::string kTooWide = "################\n#@$.          #\n################\n";

TEST(FileKind, TellsEachKindInTheGamesOrder) {
  GameFields damaged;
  damaged.history.pop_back();  // top 2: not a multiple of three
  GameFields game;
  BoardGrid layout = Walls();
  layout[static_cast<std::size_t>(CellIndex(1, 1))] = TILE_MAN_UP;
  Bytes zeroByte(700, 0xFF);
  zeroByte[10] = 0;
  const std::string utf16("\xFF\xFE#\0#\0#\0\n\0", 10);
  struct Case {
    const char* name;
    Bytes bytes;
    FileKind kind;
    Refusal refusal;
    std::string why;
  } cases[] = {
      {"game.vek", SavedGameBytes(game), FileKind::SavedGame, Refusal::None, ""},
      {"game.txt", SavedGameBytes(damaged), FileKind::Refused, Refusal::DamagedSavedGame, "历史记录的长度2小于3"},
      {"game-and-record.vek", Joined({SavedGameBytes(game), LevelRecordBytes(9, layout)}), FileKind::SavedGame,
       Refusal::None, ""},
      {"set.txt", Joined({LevelRecordBytes(3000, layout), LevelRecordBytes(20, layout)}), FileKind::LevelSet,
       Refusal::None, ""},
      {"empty.vek", {}, FileKind::LevelSet, Refusal::None, ""},  // the level before, whole
      // A set's record comes before text: four bytes are a limit, the level before gives the layout.
      {"four.txt", Text("#@$."), FileKind::LevelSet, Refusal::None, ""},
      {"room.sok", Text(kRoom), FileKind::TextCollection, Refusal::None, ""},
      {"room.collection", Text(kRoom), FileKind::TextCollection, Refusal::None, ""},  // text, whatever its name
      {"wide.xsb", Text(kTooWide), FileKind::TextCollection, Refusal::None, ""},      // the game says none fit
      // Not text by name: refused as a level file, for the first record ("hell" the limit, "o\n" and
      // the level before's high bytes the first cell).
      {"notes", Text("hello\n"), FileKind::Refused, Refusal::NotALevelFile, "第0格的图块代码2671不在0到13之间"},
      {"notes.TXT", Text("hello\n"), FileKind::Refused, Refusal::NoLevels, "其中没有关卡"},
      {"data.vek", zeroByte, FileKind::Refused, Refusal::NotALevelFile, "第0格的图块代码-1不在0到13之间"},
      {"data.txt", zeroByte, FileKind::Refused, Refusal::NotText, "第11个字节是零，文本中没有这样的字节"},
      {"wide", Bytes(utf16.begin(), utf16.end()), FileKind::Refused, Refusal::NotText,
       "这是UTF-16编码的文本，文本关卡集要用UTF-8编码"},  // UTF-16 is taken for a collection by any name
  };
  for (Case& c : cases) {
    Reader reader{c.bytes, {}};
    const FileClassification file = ClassifyFile(c.name, reader(), kBefore);
    EXPECT_EQ(file.kind, c.kind) << c.name;
    EXPECT_EQ(file.refusal, c.refusal) << c.name;
    EXPECT_EQ(file.why, c.why) << c.name;
  }
}

TEST(FileKind, EachVerdictCarriesWhatWasRead) {
  GameFields fields;
  fields.stepLimit = 77;
  Reader game{SavedGameBytes(fields), {}};
  const FileClassification saved = ClassifyFile("a.vek", game(), kBefore);
  ASSERT_TRUE(saved.game);
  EXPECT_EQ(saved.game->stepLimit, 77);

  BoardGrid layout = Walls();
  layout[static_cast<std::size_t>(CellIndex(2, 3))] = TILE_MAN_UP;
  Reader set{Joined({LevelRecordBytes(3000, layout), LevelRecordBytes(20, kBefore.levelMap)}), {}};
  const FileClassification first = ClassifyFile("b.vek", set(), kBefore);
  EXPECT_EQ(first.firstLevel.stepLimit, 3000);
  EXPECT_EQ(first.firstLevel.levelMap, layout);

  // A file shorter than a record keeps the rest of the level before: the empty file is that level.
  Reader empty{{}, {}};
  const FileClassification none = ClassifyFile("c.vek", empty(), kBefore);
  EXPECT_EQ(none.firstLevel.stepLimit, kBefore.stepLimit);
  EXPECT_EQ(none.firstLevel.levelMap, kBefore.levelMap);

  Reader text{Text(kTooWide + "\n" + kRoom + "\n" + kTooWide), {}};
  const FileClassification collection = ClassifyFile("d.txt", text(), kBefore);
  ASSERT_TRUE(collection.textLevels);
  EXPECT_EQ(collection.textLevels->total, 3);
  EXPECT_EQ(collection.textLevels->levels.size(), 1u);
  ASSERT_EQ(collection.textLevels->skipped.size(), 2u);
  EXPECT_EQ(collection.textLevels->skipped[1].number, 3);
  EXPECT_EQ(collection.textLevels->skipped[1].misfit, Misfit::TooWide);

  Bytes control = Text(kRoom);
  control[7] = 0x07;
  Reader bell{control, {}};
  const FileClassification notText = ClassifyFile("e.txt", bell(), kBefore);
  EXPECT_EQ(notText.notText.kind, NotText::ControlCharacter);
  EXPECT_EQ(notText.notText.at, 8u);
  EXPECT_EQ(notText.notText.byte, 0x07);
}

TEST(FileKind, ReadsTheStartFirstAndTheTextOnlyWhenNeeded) {
  const std::size_t textAsked = MAX_TEXT_COLLECTION_BYTES + 1;
  Reader game{SavedGameBytes(GameFields{}), {}};
  ClassifyFile("a.txt", game(), kBefore);
  EXPECT_EQ(game.asked, std::vector<std::size_t>{MAX_SAVED_GAME_BYTES});

  Reader set{LevelRecordBytes(3000, kBefore.levelMap), {}};
  ClassifyFile("b.txt", set(), kBefore);
  EXPECT_EQ(set.asked, std::vector<std::size_t>{MAX_SAVED_GAME_BYTES});

  Reader text{Text(kRoom), {}};
  ClassifyFile("c", text(), kBefore);
  EXPECT_EQ(text.asked, (std::vector<std::size_t>{MAX_SAVED_GAME_BYTES, textAsked}));

  // The reader's errors are the caller's to report.
  const FileStartReader failsOnText = [](std::size_t limit) {
    if (limit > MAX_SAVED_GAME_BYTES) throw std::runtime_error("gone");
    return Text(kRoom);
  };
  EXPECT_THROW(ClassifyFile("d.txt", failsOnText, kBefore), std::runtime_error);
}

TEST(FileKind, ACollectionHasAtMostItsLimitOfBytes) {
  // A level, then blank lines up to the size.
  Bytes largest = Text(kRoom);
  largest.resize(MAX_TEXT_COLLECTION_BYTES, '\n');
  Bytes larger = largest;
  larger.push_back('\n');
  struct Case {
    const char* name;
    const Bytes& bytes;
    FileKind kind;
    Refusal refusal;
  } cases[] = {
      {"largest.txt", largest, FileKind::TextCollection, Refusal::None},
      {"larger.txt", larger, FileKind::Refused, Refusal::TextTooLarge},
      {"larger", larger, FileKind::Refused, Refusal::NotALevelFile},  // not text by name: the record's fault
  };
  for (const Case& c : cases) {
    Reader reader{c.bytes, {}};
    const FileClassification file = ClassifyFile(c.name, reader(), kBefore);
    EXPECT_EQ(file.kind, c.kind) << c.name;
    EXPECT_EQ(file.refusal, c.refusal) << c.name;
    if (c.refusal == Refusal::TextTooLarge) {
      EXPECT_EQ(file.why, TextCollectionTooLarge());
    }
  }
}

}  // namespace
