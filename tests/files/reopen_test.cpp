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

// A game past its limit opens quietly, like any game: its next key, a step or a blocked one, finds the
// count past the limit and the tick then restarts the level, as in play.
TEST(Reopen, AGamePastItsLimitOpensQuietlyAndItsNextKeyRestartsIt) {
  struct Case {
    const char* name;
    std::function<void(Bench&, const std::filesystem::path&)> save;  // writes game.vek
    UINT key;
    std::int32_t stepsAfterKey;
  };
  const auto saveNow = [](Bench& b, const std::filesystem::path& folder) {
    b.ws.QueueAnswer(ChooseFile(folder / "game.vek"));
    ASSERT_TRUE(b.Command(ID_FILE_SAVE));
  };
  const auto fileWithLimit = [](std::int32_t limit) {
    return [limit](Bench&, const std::filesystem::path& folder) {
      GameFields f = RoomFields();
      f.stepLimit = limit;
      WriteBytes(folder / "game.vek", SavedGameBytes(f));
    };
  };
  const Case cases[] = {
      {"saved between the step past the limit and the tick, then a step",
       [&](Bench& b, const std::filesystem::path& folder) {
         b.StartLevel(kRoom, 1);
         b.Keys({VK_RIGHT});
         b.Key(VK_RIGHT);
         saveNow(b, folder);
       },
       VK_DOWN, 3},
      {"saved in the editor once its level was saved with a lower limit, then a blocked key",
       [&](Bench& b, const std::filesystem::path& folder) {
         b.StartLevel(kRoom, 50);
         b.Keys({VK_RIGHT, VK_RIGHT});
         b.Command(ID_EDIT_LEVEL);
         b.ws.QueueAnswer(ChooseFile(folder / "set.vek"));
         b.ws.QueueAnswer(TypeAndOk(IDC_MAX_STEPS, "1"));
         ASSERT_TRUE(b.Command(ID_SAVE_LEVEL));
         saveNow(b, folder);
       },
       VK_UP, 2},
      {"a limit of 0, then the first step", fileWithLimit(0), VK_RIGHT, 1},
      {"a limit below 0, then a blocked key at step 0", fileWithLimit(-1), VK_UP, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    Bench b;
    c.save(b, folder.path());
    b.StartLevel({"11111", "16231", "11111"}, 70);
    Open(b, folder / "game.vek");
    const std::size_t shown = b.ws.modals.size();
    const std::int32_t steps = b.view().m_steps;
    b.Tick(5);
    EXPECT_EQ(b.ws.modals.size(), shown) << "no announcement before a key";
    EXPECT_EQ(b.view().m_steps, steps);
    EXPECT_FALSE(b.view().m_bOverLimit);

    b.Key(c.key);
    EXPECT_EQ(b.view().m_steps, c.stepsAfterKey) << "the key is played";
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

// The file's board is the board the window shows, and its man the one man tile on it: after the man
// was painted over and painted again elsewhere, and after an undo in the editor (drawn at once).
TEST(Reopen, AGameSavedInTheEditorIsTheBoardTheWindowShows) {
  struct Case {
    const char* name;
    std::function<void(Bench&)> edit;  // in the editor, the brush holding the corner's wall
    std::int32_t manX, manY, steps;
  } cases[] = {
      {"the man painted over, then a man painted below",
       [](Bench& b) {
         for (UINT k : {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_DOWN}) b.Key(k);  // walls over (2, 1) and (2, 2)
         for (int i = 0; i < 5; ++i) b.Key(VK_SPACE);                    // wall -> ... -> man at (2, 2)
       },
       2, 2, 1},
      {"an undo", [](Bench& b) { ASSERT_TRUE(b.Command(ID_UNDO)); }, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    Bench b;
    b.StartLevel(kRoom, 50);
    b.Keys({VK_RIGHT});
    b.Command(ID_EDIT_LEVEL);
    c.edit(b);
    b.Idle();  // no tick: the window shows what the keys and the command drew
    const CVekView& v = b.view();
    EXPECT_EQ(b.WindowCellsOutOfStep(), std::to_string(v.m_manX) + "," + std::to_string(v.m_manY) + " ")
        << "only the cursor's square differs";
    const std::string shown = b.Board();
    b.ws.QueueAnswer(ChooseFile(folder / "edited.vek"));
    ASSERT_TRUE(b.Command(ID_FILE_SAVE));

    b.StartLevel({"11111", "16231", "11111"}, 70);
    Open(b, folder / "edited.vek");
    EXPECT_EQ(b.Board(), shown);
    EXPECT_EQ(v.m_manX, c.manX);
    EXPECT_EQ(v.m_manY, c.manY);
    EXPECT_EQ(v.m_steps, c.steps);
    EXPECT_FALSE(b.State(ID_UNDO).enabled) << "no move left him there to take back";
    b.Keys({VK_RIGHT});
    EXPECT_EQ(v.m_manX, c.manX + 1) << "an arrow moves him";
  }
}

// A board painted with no man or several holds no game to play on: the save says why and writes nothing.
TEST(Reopen, AnEditedBoardWithNoManOrSeveralIsNotSaved) {
  struct Case {
    const char* name;
    std::initializer_list<UINT> paint;  // from (0, 0), the corner's wall the brush
    const char* message;
  } cases[] = {
      {"the man painted over", {VK_RIGHT, VK_RIGHT, VK_DOWN}, "不能存档：棋盘上没有人。"},
      {"a second man painted",
       {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_DOWN, VK_SPACE, VK_SPACE, VK_SPACE, VK_SPACE, VK_SPACE},
       "不能存档：棋盘上有2个人，只能有一个。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    Bench b;
    b.StartLevel(kRoom, 50);
    b.Keys({VK_RIGHT});
    b.Command(ID_EDIT_LEVEL);
    for (UINT k : c.paint) b.Key(k);
    const std::string shown = b.Board();
    b.ws.QueueAnswer(PressOk());
    ASSERT_TRUE(b.Command(ID_FILE_SAVE));
    ASSERT_EQ(b.ws.modals.size(), 1u) << "no file dialog";
    EXPECT_EQ(b.ws.modals[0].text, c.message);
    EXPECT_EQ(b.ws.modals[0].type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    EXPECT_TRUE(b.view().m_bEditMode);
    EXPECT_EQ(b.Board(), shown);
  }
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

}  // namespace
