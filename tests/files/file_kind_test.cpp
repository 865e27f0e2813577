// Telling a file's kind: the order the game tries the kinds in, what each verdict carries, the size a
// text collection may have, and how much of the file is read for each.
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
  game.stepLimit = 77;
  BoardGrid layout = Walls();
  layout[static_cast<std::size_t>(CellIndex(1, 1))] = TILE_MAN_UP;
  struct Case {
    const char* name;
    Bytes bytes;
    FileKind kind;
    FileKind refusedAs;
    std::string why;
  } cases[] = {
      {"a saved game", SavedGameBytes(game), FileKind::SavedGame, {}, ""},
      {"a damaged saved game", SavedGameBytes(damaged), FileKind::Refused, FileKind::SavedGame, "历史记录的长度2小于3"},
      {"a saved game with a level record after it", Joined({SavedGameBytes(game), LevelRecordBytes(9, layout)}),
       FileKind::SavedGame, {}, ""},
      {"a level set", Joined({LevelRecordBytes(3000, layout), LevelRecordBytes(20, layout)}), FileKind::LevelSet, {}, ""},
      {"an empty file: the level before", {}, FileKind::LevelSet, {}, ""},
      // A set's record before text: four bytes are a limit, the level before gives the layout.
      {"four bytes of text", Text("#@$."), FileKind::LevelSet, {}, ""},
      {"a collection of levels", Text(kRoom), FileKind::TextCollection, {}, ""},
      {"a collection none of whose levels fit", Text(kTooWide), FileKind::TextCollection, {}, ""},
      // "hell" is the limit, "o\n" and the level before's high bytes the first cell.
      {"text holding no level", Text("hello\n"), FileKind::Refused, FileKind::LevelSet, "第0格的图块代码2671不在0到13之间"},
      {"neither text nor a set", Bytes(700, 0xFF), FileKind::Refused, FileKind::LevelSet, "第0格的图块代码-1不在0到13之间"},
  };
  for (Case& c : cases) {
    Reader reader{c.bytes, {}};
    const FileClassification file = ClassifyFile(reader(), kBefore);
    EXPECT_EQ(file.kind, c.kind) << c.name;
    if (c.kind == FileKind::Refused) {
      EXPECT_EQ(file.refusedAs, c.refusedAs) << c.name;
      EXPECT_EQ(file.why, c.why) << c.name;
    }
  }
}

TEST(FileKind, EachVerdictCarriesWhatWasRead) {
  GameFields fields;
  fields.stepLimit = 77;
  Reader game{SavedGameBytes(fields), {}};
  const FileClassification saved = ClassifyFile(game(), kBefore);
  ASSERT_TRUE(saved.game);
  EXPECT_EQ(saved.game->stepLimit, 77);

  BoardGrid layout = Walls();
  layout[static_cast<std::size_t>(CellIndex(2, 3))] = TILE_MAN_UP;
  Reader set{Joined({LevelRecordBytes(3000, layout), LevelRecordBytes(20, kBefore.levelMap)}), {}};
  const FileClassification first = ClassifyFile(set(), kBefore);
  EXPECT_EQ(first.firstLevel.stepLimit, 3000);
  EXPECT_EQ(first.firstLevel.levelMap, layout);

  // A file shorter than a record keeps the rest of the level before: the empty file is that level.
  Reader empty{{}, {}};
  const FileClassification none = ClassifyFile(empty(), kBefore);
  EXPECT_EQ(none.firstLevel.stepLimit, kBefore.stepLimit);
  EXPECT_EQ(none.firstLevel.levelMap, kBefore.levelMap);

  Reader text{Text("Title: small\n" + kRoom + "\n" + kTooWide), {}};
  const FileClassification collection = ClassifyFile(text(), kBefore);
  ASSERT_EQ(collection.textLevels.size(), 2u);
  EXPECT_EQ(collection.textLevels[0].title, "small");
  EXPECT_EQ(collection.textLevels[0].misfit, Misfit::None);
  EXPECT_EQ(collection.textLevels[1].misfit, Misfit::TooWide);
}

TEST(FileKind, ReadsTheStartFirstAndTheTextOnlyWhenNeeded) {
  const std::size_t textAsked = MAX_TEXT_COLLECTION_BYTES + 1;
  Reader game{SavedGameBytes(GameFields{}), {}};
  ClassifyFile(game(), kBefore);
  EXPECT_EQ(game.asked, std::vector<std::size_t>{MAX_SAVED_GAME_BYTES});

  Reader set{LevelRecordBytes(3000, kBefore.levelMap), {}};
  ClassifyFile(set(), kBefore);
  EXPECT_EQ(set.asked, std::vector<std::size_t>{MAX_SAVED_GAME_BYTES});

  Reader text{Text(kRoom), {}};
  ClassifyFile(text(), kBefore);
  EXPECT_EQ(text.asked, (std::vector<std::size_t>{MAX_SAVED_GAME_BYTES, textAsked}));

  // The reader's errors are the caller's to report.
  const FileStartReader failsOnText = [](std::size_t limit) {
    if (limit > MAX_SAVED_GAME_BYTES) throw std::runtime_error("gone");
    return Text(kRoom);
  };
  EXPECT_THROW(ClassifyFile(failsOnText, kBefore), std::runtime_error);
}

TEST(FileKind, ATextCollectionHasAtMostItsLimitOfBytes) {
  // A level, then blank lines up to the size.
  for (const std::size_t size : {MAX_TEXT_COLLECTION_BYTES, MAX_TEXT_COLLECTION_BYTES + 1}) {
    Bytes bytes = Text(kRoom);
    bytes.resize(size, '\n');
    Reader reader{std::move(bytes), {}};
    const FileClassification file = ClassifyFile(reader(), kBefore);
    if (size == MAX_TEXT_COLLECTION_BYTES) {
      EXPECT_EQ(file.kind, FileKind::TextCollection);
    } else {
      EXPECT_EQ(file.kind, FileKind::Refused);
      EXPECT_EQ(file.refusedAs, FileKind::LevelSet);
      EXPECT_EQ(file.why, "第0格的图块代码1076038179不在0到13之间") << "the first record's fault";
    }
  }
}

}  // namespace
