// The saved-game bytes: written exactly as the file's table lays them out, read back, and every kind
// of damage refused with a reason.
#include <gtest/gtest.h>

#include "formats/saved_game_format.h"
#include "tests/files/file_bytes.h"
#include "tests/support/bench.h"

namespace {

// Checks the saved-game encoder and decoder against bytes built separately by SavedGameBytes. A
// GameFields holds the values of one game; ToGame turns it into the SavedGame that EncodeSavedGame
// takes, while SavedGameBytes lays out the same fields directly. WrittenCases feeds both the
// writing and the read-back tests. The accepting and refusing tests start from ResetGame, alter
// fields before the bytes are built or the bytes afterwards, and then ask whether DecodeSavedGame
// gives a game or an error.
const BoardGrid kRoom = GridFromRows({"11111", "16241", "12231", "11111"});

GameFields ResetGame() {
  GameFields f;
  f.levelMap = kRoom;
  f.board = kRoom;
  f.goalMap = GridFromRows({"11111", "16221", "12231", "11111"});
  // An int packs a cell and its tile as column * 10000 + row * 100 + code, so 10106 is column 1,
  // row 1, code 6. Records take three ints, and the end mark 200000 sits above the last one, here
  // at index 3, which is the history top.
  f.history = {10100 + 6, 0, 0, 200000};
  return f;
}

SavedGame ToGame(const GameFields& f) {
  SavedGame g;
  g.levelIndex = f.levelIndex;
  g.stepLimit = f.stepLimit;
  g.steps = f.steps;
  g.levelMap = f.levelMap;
  g.board = f.board;
  g.goalMap = f.goalMap;
  g.manX = f.manX;
  g.manY = f.manY;
  g.sound = f.sound;
  g.canUndo = f.canUndo;
  g.solution = f.solution;
  g.history = f.history;
  return g;
}

struct Case {
  const char* name;
  GameFields fields;
};

std::vector<Case> WrittenCases() {
  std::vector<Case> cases;
  cases.push_back({"just reset", ResetGame()});
  GameFields moved = ResetGame();  // one walk right: the end mark above the record
  moved.steps = 1;
  moved.manX = 2;
  moved.canUndo = 1;
  moved.board[CellIndex(1, 1)] = TILE_FLOOR;
  moved.board[CellIndex(2, 1)] = TILE_MAN_RIGHT + 1;
  // The move's record replaces the mark at index 3 and keeps what the cells held before the step:
  // 10106 for the man, 20102 for the floor to his right. The mark moves to index 6, and 6 / 3 - 1
  // gives the one step.
  moved.history = {10106, 0, 0, 10106, 20102, 0, 200000};
  cases.push_back({"after a move", moved});
  GameFields undone = moved;  // ...and its undo: the top drops, the record's first int stays above it
  undone.steps = 0;
  undone.manX = 1;
  undone.canUndo = 0;
  undone.board = kRoom;
  undone.history = {10106, 0, 0, 10106};
  cases.push_back({"after a move and its undo", undone});
  GameFields set = ResetGame();
  set.levelIndex = 1000;
  // The limit is a signed int, and the reader must hand back even a negative one unchanged.
  set.stepLimit = -2;
  set.sound = 0;
  cases.push_back({"level set, odd limit, no sound", set});
  GameFields solved = moved;
  solved.solution = 1;
  solved.canUndo = 0;
  cases.push_back({"a solution", solved});
  return cases;
}

TEST(SavedGameFormat, WritesTheFieldsAtTheirOffsetsLittleEndian) {
  for (const Case& c : WrittenCases()) {
    const Bytes expected = SavedGameBytes(c.fields);
    EXPECT_EQ(EncodeSavedGame(ToGame(c.fields)), expected) << c.name;
  }
}

TEST(SavedGameFormat, AGameSavedAfterOneMoveAndItsUndo) {
  // The tests pick cases by position: 1 is the moved game and 2 the undone one, so a new case
  // belongs at the end of the list.
  const Bytes bytes = EncodeSavedGame(ToGame(WrittenCases()[2].fields));
  // The top takes 4 bytes at 2059 and the history starts at 2063; a top of 3 means four ints, and
  // 2063 + 16 = 2079.
  ASSERT_EQ(bytes.size(), 2079u);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 20), kSignature);
  EXPECT_EQ(GetLE(bytes, 2059), 3);
  EXPECT_EQ(GetLE(bytes, 2075), 10106) << "the dropped record's first int stays above the top";
  const Bytes moved = EncodeSavedGame(ToGame(WrittenCases()[1].fields));
  EXPECT_EQ(Bytes(moved.end() - 4, moved.end()), (Bytes{0x40, 0x0D, 0x03, 0x00})) << "the end mark";
}

TEST(SavedGameFormat, ReadsBackWhatTheTableLaysOut) {
  for (const Case& c : WrittenCases()) {
    const SavedGameDecoding d = DecodeSavedGame(SavedGameBytes(c.fields));
    ASSERT_TRUE(d.game) << c.name << ": " << d.error;
    // Encoding the decoded game again compares all the stored bytes at once, but leans on the
    // writing test above for the encoder itself.
    EXPECT_EQ(EncodeSavedGame(*d.game), SavedGameBytes(c.fields)) << c.name;
    EXPECT_EQ(d.game->HistoryTop() + 1, static_cast<int>(c.fields.history.size()));
  }
}

TEST(SavedGameFormat, TheSignatureIsAllTwentyBytes) {
  const Bytes good = SavedGameBytes(ResetGame());
  EXPECT_TRUE(HasSavedGameSignature(good));
  for (std::size_t i = 0; i < 20; ++i) {
    Bytes b = good;
    b[i] ^= 0x01;
    EXPECT_FALSE(HasSavedGameSignature(b)) << "byte " << i;
  }
  // One byte short of a signature, and no bytes at all, must give false rather than a read past
  // the end.
  EXPECT_FALSE(HasSavedGameSignature(Bytes(kSignature.begin(), kSignature.begin() + 19)));
  EXPECT_FALSE(HasSavedGameSignature({}));
}

TEST(SavedGameFormat, AcceptsWhatTheGameCanWriteAndMore) {
  // The man moves to column 13, row 11 while the board still shows him at column 1, row 1, so the
  // reader must not compare the two. The full history has 9007 ints, hence top 9006, and 9006 / 3
  // - 1 = 3001 steps, as a solution needs.
  struct Accepted {
    const char* name;
    void (*change)(GameFields&);
    std::size_t appended;
  } cases[] = {
      {"last built-in level", [](GameFields& f) { f.levelIndex = 99; }, 0},
      {"a level from a set", [](GameFields& f) { f.levelIndex = 1000; }, 0},
      {"every man code on the board", [](GameFields& f) { f.board[CellIndex(1, 1)] = 13; }, 0},
      {"man in the last cell", [](GameFields& f) { f.manX = 13; f.manY = 11; }, 0},
      {"a level record appended", [](GameFields&) {}, 676},
      {"a solution of no moves", [](GameFields& f) { f.solution = 1; }, 0},
      {"a full history", [](GameFields& f) { f.history.assign(9007, 10106); f.steps = 3001; f.solution = 1; }, 0},
  };
  for (const Accepted& c : cases) {
    GameFields f = ResetGame();
    c.change(f);
    Bytes b = SavedGameBytes(f);
    // Appended bytes lie beyond the history that the top announces, so the reader has to ignore
    // them.
    b.resize(b.size() + c.appended, 0x41);
    const SavedGameDecoding d = DecodeSavedGame(b);
    EXPECT_TRUE(d.game) << c.name << ": " << d.error;
  }
}

TEST(SavedGameFormat, RefusesDamageWithAReason) {
  // Either pointer may be null. Sizes and counts are kept in agreement where another rule is the
  // target: top 4 means five ints, so the file is cut to 2063 + 20 = 2083 bytes, and 9010 ints
  // (top 9009) go with 3002 steps.
  struct Refused {
    const char* name;
    void (*change)(GameFields&);
    void (*damage)(Bytes&);
  } cases[] = {
      {"cut before the history top", nullptr, [](Bytes& b) { b.resize(2062); }},
      {"shorter than its history top says", nullptr, [](Bytes& b) { b.pop_back(); }},
      {"history top not a multiple of 3", nullptr, [](Bytes& b) { PutLE(b, 2059, 4); b.resize(2067 + 16); }},
      {"history top below 3", nullptr, [](Bytes& b) { PutLE(b, 2059, 0); }},
      {"history top negative", nullptr, [](Bytes& b) { PutLE(b, 2059, -3); }},
      {"history beyond its room", [](GameFields& f) { f.history.resize(9010, 0); f.steps = 3002; }, nullptr},
      {"start layout code 14", [](GameFields& f) { f.levelMap[5] = 14; }, nullptr},
      {"board code -1", [](GameFields& f) { f.board[167] = -1; }, nullptr},
      {"goal map code 200000", [](GameFields& f) { f.goalMap[0] = 200000; }, nullptr},
      {"man column 14", [](GameFields& f) { f.manX = 14; }, nullptr},
      {"man column -1", [](GameFields& f) { f.manX = -1; }, nullptr},
      {"man row 12", [](GameFields& f) { f.manY = 12; }, nullptr},
      {"level index 100", [](GameFields& f) { f.levelIndex = 100; }, nullptr},
      {"level index 999", [](GameFields& f) { f.levelIndex = 999; }, nullptr},
      {"level index 1001", [](GameFields& f) { f.levelIndex = 1001; }, nullptr},
      {"level index -1", [](GameFields& f) { f.levelIndex = -1; }, nullptr},
      {"solution longer than its steps", [](GameFields& f) { f.solution = 1; f.steps = 1; }, nullptr},
      {"solution shorter than its steps",
       [](GameFields& f) { f.solution = 1; f.history = {10106, 0, 0, 10106, 20102, 0, 10106, 20102, 0, 200000}; f.steps = 1; },
       nullptr},
      {"negative steps", [](GameFields& f) { f.steps = -1; }, nullptr},
      {"a record naming a cell off the grid", [](GameFields& f) { f.history[1] = 140000; }, nullptr},
      {"a record with a foreign tile", [](GameFields& f) { f.history[0] = 10114; }, nullptr},
  };
  for (const Refused& c : cases) {
    GameFields f = ResetGame();
    if (c.change) c.change(f);
    Bytes b = SavedGameBytes(f);
    if (c.damage) c.damage(b);
    const SavedGameDecoding d = DecodeSavedGame(b);
    EXPECT_FALSE(d.game) << c.name;
    EXPECT_FALSE(d.error.empty()) << c.name;
  }
}

}  // namespace
