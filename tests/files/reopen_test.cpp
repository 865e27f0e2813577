// Every game the program writes opens again in the program to the same state, whatever was loaded or
// done before the save.
#include <algorithm>
#include <functional>

#include "tests/files/file_bytes.h"
#include "tests/files/temp_folder.h"
#include "tests/support/bench.h"

namespace {

const std::initializer_list<const char*> kRoom = {"1111111", "1622431", "1222221", "1111111"};

GameFields RoomFields() {
  GameFields f;
  f.levelMap = GridFromRows(kRoom);
  f.board = f.levelMap;
  f.goalMap = f.levelMap;
  return f;
}

// The state a saved game carries.
struct PlayState {
  std::string board;
  std::int32_t steps, manX, manY, historyTop;
  std::vector<std::int32_t> history;
  bool canUndo, replay;

  static PlayState Of(const Bench& b) {
    const CVekView& v = b.view();
    return {b.Board(), v.m_steps, v.m_manX, v.m_manY, g_historyTop,
            std::vector<std::int32_t>(g_history, g_history + g_historyTop + 1), v.m_bCanUndo, v.m_bReplay};
  }
  friend bool operator==(const PlayState&, const PlayState&) = default;
};

std::ostream& operator<<(std::ostream& out, const PlayState& s) {
  return out << "steps " << s.steps << " top " << s.historyTop << " man " << s.manX << "," << s.manY << " undo "
             << s.canUndo << "\n" << s.board;
}

void Open(Bench& b, const std::filesystem::path& path) {
  b.ws.QueueAnswer(ChooseFile(path));
  ASSERT_TRUE(b.Command(ID_FILE_OPEN));
}

// A refused file shows its reason with the stop icon.
bool Refused(const Bench& b, std::size_t since) {
  for (std::size_t i = since; i < b.ws.modals.size(); ++i)
    if (b.ws.modals[i].type & MB_ICONSTOP) return true;
  return false;
}

struct Case {
  const char* name;
  GameFields loaded;
  std::function<void(Bench&)> play;
  std::function<void(const PlayState&)> check;
};

std::vector<Case> Cases() {
  GameFields undoAtZero = RoomFields();  // 0 steps, two records and the undo flag
  undoAtZero.canUndo = 1;
  undoAtZero.board = GridFromRows({"1111111", "1262431", "1222221", "1111111"});
  undoAtZero.manX = 2;
  undoAtZero.history = {10100 + 6, 0, 0, 10106, 20102, 0, 200000};
  GameFields fullCount = RoomFields();  // the most steps a file holds, with a short history
  fullCount.steps = MAX_RECORDED_STEPS;
  fullCount.stepLimit = 5000;
  return {
      {"an undo at 0 steps keeps the count at 0", undoAtZero, [](Bench& b) { b.Command(ID_UNDO); },
       [](const PlayState& s) {
         EXPECT_EQ(s.steps, 0);
         EXPECT_EQ(s.historyTop, 3);
         EXPECT_EQ(s.manX, 1);
       }},
      {"no step takes the count past what a file holds", fullCount, [](Bench& b) { b.Keys({VK_RIGHT}); },
       [](const PlayState& s) {
         EXPECT_EQ(s.steps, MAX_RECORDED_STEPS);
         EXPECT_EQ(s.manX, 1) << "the step is refused like a blocked one";
         EXPECT_EQ(s.historyTop, 3);
       }},
  };
}

TEST(Reopen, EverySavedGameOpensAgainAsItWas) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    WriteBytes(folder / "loaded.vek", SavedGameBytes(c.loaded));
    Bench b;
    b.Command(ID_FILE_NEW);
    Open(b, folder / "loaded.vek");
    b.Tick();
    c.play(b);
    b.Tick();
    const PlayState before = PlayState::Of(b);
    c.check(before);
    b.ws.QueueAnswer(ChooseFile(folder / "saved.vek"));
    ASSERT_TRUE(b.Command(ID_FILE_SAVE));

    b.StartLevel({"11111", "16231", "11111"}, 70);
    const std::size_t shown = b.ws.modals.size();
    Open(b, folder / "saved.vek");
    ASSERT_FALSE(Refused(b, shown)) << b.ws.modals.back().text;
    EXPECT_EQ(PlayState::Of(b), before);
  }
}

// A solution played from a loaded game whose count does not match its history cannot be replayed:
// the offer saves it as a game to play on, and that file opens.
TEST(Reopen, ASolutionWhoseCountDiffersFromItsHistoryOpensForPlay) {
  TempFolder folder;
  GameFields counted = RoomFields();
  counted.steps = 5;
  WriteBytes(folder / "loaded.vek", SavedGameBytes(counted));
  Bench b;
  b.Command(ID_FILE_NEW);
  Open(b, folder / "loaded.vek");
  b.Keys({VK_RIGHT, VK_RIGHT});
  b.ws.QueueAnswer(PressOk());
  b.ws.QueueAnswer(ChooseFile(folder / "solution.vek"));
  b.Keys({VK_RIGHT});
  const Bytes written = ReadBytes(folder / "solution.vek");
  ASSERT_EQ(written.size(), 2067u + 4 * 12);
  EXPECT_EQ(GetLE(written, 28), 8);
  EXPECT_EQ(written[2058], 0);

  const std::size_t shown = b.ws.modals.size();
  Open(b, folder / "solution.vek");
  ASSERT_FALSE(Refused(b, shown)) << b.ws.modals.back().text;
  EXPECT_FALSE(b.view().m_bReplay);
  EXPECT_EQ(b.view().m_steps, 8);
}

// A game whose count is past its limit restarts at the next tick once opened, as it would have.
TEST(Reopen, AGamePastItsLimitHasItsRestartPending) {
  struct Case {
    const char* name;
    std::function<void(Bench&, const std::filesystem::path&)> reach;  // two steps made, the limit 1
  } cases[] = {
      {"saved between the step past the limit and the tick",
       [](Bench& b, const std::filesystem::path&) {
         b.StartLevel(kRoom, 1);
         b.Keys({VK_RIGHT});
         b.Key(VK_RIGHT);
       }},
      {"saved in the editor once its level was saved with a lower limit",
       [](Bench& b, const std::filesystem::path& folder) {
         b.StartLevel(kRoom, 50);
         b.Keys({VK_RIGHT, VK_RIGHT});
         b.Command(ID_EDIT_LEVEL);
         b.ws.QueueAnswer(ChooseFile(folder / "set.vek"));
         b.ws.QueueAnswer(TypeAndOk(IDC_MAX_STEPS, "1"));
         ASSERT_TRUE(b.Command(ID_SAVE_LEVEL));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    Bench b;
    c.reach(b, folder.path());
    ASSERT_EQ(b.view().m_steps, 2);
    ASSERT_EQ(g_stepLimit, 1);
    b.ws.QueueAnswer(ChooseFile(folder / "game.vek"));
    ASSERT_TRUE(b.Command(ID_FILE_SAVE));

    b.StartLevel({"11111", "16231", "11111"}, 70);
    Open(b, folder / "game.vek");
    EXPECT_EQ(b.view().m_steps, 2);
    b.Key(VK_DOWN);
    EXPECT_EQ(b.view().m_steps, 2) << "no key counts before the tick";
    const std::size_t shown = b.ws.modals.size();
    b.ws.QueueAnswer(PressOk());
    b.Tick();
    ASSERT_EQ(b.ws.modals.size(), shown + 1);
    EXPECT_EQ(b.ws.modals.back().caption, "继续努力");
    EXPECT_EQ(b.view().m_steps, 0);
    EXPECT_EQ(b.Board(), BoardPicture(GridFromRows(kRoom)));
  }
}

// A solution found on the step past the limit replays; it does not restart.
TEST(Reopen, ASolutionPastItsLimitReplays) {
  TempFolder folder;
  Bench b;
  b.StartLevel(kRoom, 2);
  b.Keys({VK_RIGHT, VK_RIGHT});
  b.ws.QueueAnswer(PressOk());
  b.ws.QueueAnswer(ChooseFile(folder / "solution.vek"));
  b.Keys({VK_RIGHT});
  Open(b, folder / "solution.vek");
  ASSERT_TRUE(b.view().m_bReplay);
  EXPECT_EQ(b.view().m_steps, 3);
  const std::size_t shown = b.ws.modals.size();
  b.Tick(5);
  EXPECT_EQ(b.ws.modals.size(), shown) << "no restart";
  EXPECT_TRUE(b.view().m_bReplay);
  EXPECT_EQ(b.view().m_steps, 3);
}

// In the editor the man's position is the cursor; the saved game keeps the man the board shows.
TEST(Reopen, AGameSavedInTheEditorPlaysOnFromTheMan) {
  TempFolder folder;
  Bench b;
  b.Command(ID_FILE_NEW);
  b.Keys({VK_DOWN});
  const std::int32_t manX = b.view().m_manX, manY = b.view().m_manY;
  const std::string board = b.Board();
  b.Key('E', MOD_ALT);
  b.Keys({VK_RIGHT, VK_RIGHT});  // the cursor paints the corner's tile over the top row
  ASSERT_EQ(b.view().m_manX, 2);
  b.ws.QueueAnswer(ChooseFile(folder / "edited.vek"));
  ASSERT_TRUE(b.Command(ID_FILE_SAVE));
  const Bytes written = ReadBytes(folder / "edited.vek");
  EXPECT_EQ(GetLE(written, 2048), manX);
  EXPECT_EQ(GetLE(written, 2052), manY);
  EXPECT_EQ(written[2057], 1) << "the man stands where the last move left him: its undo stays";

  b.StartLevel(kRoom, 50);
  Open(b, folder / "edited.vek");
  EXPECT_EQ(b.Board(), board);
  b.Keys({VK_UP});
  EXPECT_EQ(b.view().m_manY, manY - 1) << "an arrow moves him";
  EXPECT_EQ(b.view().m_steps, 2);
}

// A man painted later in index order is the one saved, without the undo of a move he did not make.
TEST(Reopen, AManPaintedInTheEditorIsSavedWithoutTheUndo) {
  TempFolder folder;
  Bench b;
  b.StartLevel(kRoom, 50);
  b.Keys({VK_RIGHT});
  b.Command(ID_EDIT_LEVEL);  // the brush holds the corner's wall
  for (UINT k : {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_DOWN}) b.Key(k);
  for (int i = 0; i < 5; ++i) b.Key(VK_SPACE);  // wall -> floor -> goal -> crate -> on goal -> man
  ASSERT_EQ(b.view().m_board[CellIndex(5, 1)], TILE_MAN_UP);
  b.ws.QueueAnswer(ChooseFile(folder / "edited.vek"));
  ASSERT_TRUE(b.Command(ID_FILE_SAVE));

  b.StartLevel({"11111", "16231", "11111"}, 70);
  Open(b, folder / "edited.vek");
  EXPECT_EQ(b.view().m_manX, 5);
  EXPECT_EQ(b.view().m_manY, 1);
  EXPECT_FALSE(b.State(ID_UNDO).enabled);
  b.Keys({VK_DOWN});
  EXPECT_EQ(b.view().m_manY, 2) << "an arrow moves him";
}

// Paint over a cell the last move left (where the man came from, the crate it pushed) takes the undo
// from the saved game: taken back over the paint it would take a crate away or add one.
TEST(Reopen, PaintOverTheLastMovesCellsIsSavedWithoutItsUndo) {
  struct Case {
    const char* name;
    int pushes;                          // steps right before the editor; the second pushes the crate
    std::initializer_list<UINT> paint;  // from (0, 0) with the corner's wall, then the brush chosen
  } cases[] = {
      {"a crate where he came from", 1, {VK_RIGHT, VK_DOWN, VK_SPACE, VK_SPACE, VK_SPACE}},
      {"floor where the crate went", 2, {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_DOWN, VK_SPACE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    Bench b;
    b.StartLevel({"1111111", "1624231", "1222221", "1111111"}, 50);
    for (int i = 0; i < c.pushes; ++i) b.Keys({VK_RIGHT});
    b.Command(ID_EDIT_LEVEL);
    for (UINT k : c.paint) b.Key(k);
    b.ws.QueueAnswer(ChooseFile(folder / "edited.vek"));
    ASSERT_TRUE(b.Command(ID_FILE_SAVE));
    const auto crates = [&] { return std::count_if(b.view().m_board.begin(), b.view().m_board.end(), IsCrate); };
    const auto painted = crates();

    b.StartLevel(kRoom, 70);
    Open(b, folder / "edited.vek");
    EXPECT_FALSE(b.State(ID_UNDO).enabled);
    b.Key('B', MOD_ALT);
    b.Tick();
    EXPECT_EQ(crates(), painted) << b.Board();
    EXPECT_EQ(b.view().m_steps, c.pushes);
  }
}

// A man painted over in the editor is saved back where the last move left him, drawn on the board.
TEST(Reopen, AManPaintedOverInTheEditorReopensWhereTheBoardShowsHim) {
  struct Case {
    const char* name;
    std::function<void(Bench&)> play;
    std::initializer_list<UINT> paint;  // the cursor's way from (0, 0), the corner's wall its brush
    std::int32_t manX;
    bool canUndo;
  } cases[] = {
      {"after a move", [](Bench& b) { b.Keys({VK_RIGHT}); }, {VK_RIGHT, VK_RIGHT, VK_DOWN}, 2, true},
      {"after its undo", [](Bench& b) { b.Keys({VK_RIGHT}); b.Command(ID_UNDO); }, {VK_DOWN, VK_RIGHT}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    Bench b;
    b.StartLevel(kRoom, 50);
    c.play(b);
    b.Command(ID_EDIT_LEVEL);
    for (UINT k : c.paint) b.Key(k);
    ASSERT_EQ(b.view().m_board[CellIndex(c.manX, 1)], TILE_WALL);
    b.ws.QueueAnswer(ChooseFile(folder / "edited.vek"));
    ASSERT_TRUE(b.Command(ID_FILE_SAVE));

    b.StartLevel({"11111", "16231", "11111"}, 70);
    Open(b, folder / "edited.vek");
    const auto oneManWhereHeIs = [&] {
      const CVekView& v = b.view();
      EXPECT_EQ(std::count_if(v.m_board.begin(), v.m_board.end(), IsMan), 1) << b.Board();
      EXPECT_TRUE(IsMan(v.m_board[CellIndex(v.m_manX, v.m_manY)])) << b.Board();
    };
    oneManWhereHeIs();
    EXPECT_EQ(b.view().m_manX, c.manX);
    EXPECT_EQ(b.view().m_manY, 1);
    EXPECT_EQ(b.State(ID_UNDO).enabled, c.canUndo);
    b.Keys({VK_DOWN});
    ASSERT_EQ(b.view().m_manY, 2) << "an arrow moves him";
    b.Command(ID_UNDO);
    b.Tick();
    oneManWhereHeIs();
    EXPECT_EQ(b.view().m_manY, 1);
  }
}

}  // namespace
