// Solution replay through the program: a solution saved by the solved-level offer, opened, stepped
// through, played automatically on the virtual clock, and left.
#include "board/history.h"
#include "platform/pictures/picture_loader.h"
#include "tests/files/file_bytes.h"
#include "tests/files/temp_folder.h"
#include "tests/support/bench.h"

namespace {

// A walk, then two pushes: the crate goes from (3, 1) to the goal at (5, 1).
const std::initializer_list<const char*> kLevel = {"1111111", "1624231", "1111111"};
// Row 1 after each move, the man shown in the first frame of his facing.
const char* const kRowAfter[] = {"1624231", "12a4231", "122a431", "1222a51"};

// The board as a picture with every man tile in the first frame of his facing.
std::string Frameless(std::string picture) {
  // The codes pair up by facing, 6 with 7 up to c with d, so one less than a second frame is the
  // first, b becoming a. Without this a comparison would depend on how many ticks have animated
  // the man.
  for (char& c : picture) {
    if (c == '7' || c == '9' || c == 'b' || c == 'd') c = static_cast<char>(c - 1);
  }
  return picture;
}

// k is a number of steps from 0 to 3. GridFromRows brings the three short rows to the board size
// that Bench::Board shows.
std::string BoardAfter(int k) { return BoardPicture(GridFromRows({"1111111", kRowAfter[k], "1111111"})); }

// Solves the level, saves the solution from the offer and opens it in a fresh run.
class Replay : public ::testing::Test {
 protected:
  void SetUp() override {
    {
      // The history and the window system are reached through globals, so this run ends before the
      // next Bench is made.
      Bench play;
      play.StartLevel(kLevel, 50);
      play.Keys({VK_RIGHT, VK_RIGHT});
      // Both answers must be queued before the third move, because that move solves the level and
      // the offer and file dialog open while its key is handled.
      play.ws.QueueAnswer(PressOk());
      play.ws.QueueAnswer(ChooseFile(m_folder / "solution.vek"));
      play.Keys({VK_RIGHT});
    }
    b = std::make_unique<Bench>();
    // A different board and limit are put in place first, so the 50 steps and the solved row seen
    // later can only have come from the file.
    b->StartLevel({"11111", "16231", "11111"}, 70);
    b->ws.QueueAnswer(ChooseFile(m_folder / "solution.vek"));
    ASSERT_TRUE(b->Command(ID_FILE_OPEN));
  }

  CVekView& v() { return b->view(); }

  // Declared before b, so the folder outlives the program that uses it: members are destroyed in
  // reverse order.
  TempFolder m_folder;
  std::unique_ptr<Bench> b;
};

TEST_F(Replay, EachOperationLeavesTheStateOfItsRow) {
  struct Row {
    const char* operation;
    UINT command;  // 0: the state on entering replay
    int steps;
    // forward goes off with the step that reaches the end, but back stays on when prev arrives at
    // step 0 and goes off only when prev is given once more there.
    bool forward, back, automatic;
    // Single steps leave the top at 3 + 3 * steps, for instance 9 at step 2. After start and
    // automatic it is 12 although the count is 0.
    int top;
    const char* pane;
  } rows[] = {
      {"entering replay", 0, 3, false, true, false, 12, "第3步"},
      {"start", ID_REPLAY_START, 0, true, false, false, 12, ""},
      {"next to 1", ID_REPLAY_NEXT, 1, true, true, false, 6, "第1步"},
      {"next to 2", ID_REPLAY_NEXT, 2, true, true, false, 9, "第2步"},
      {"next to the last", ID_REPLAY_NEXT, 3, false, true, false, 12, "第3步"},
      {"prev to 2", ID_REPLAY_PREV, 2, true, true, false, 9, "第2步"},
      {"prev to 1", ID_REPLAY_PREV, 1, true, true, false, 6, "第1步"},
      {"prev to 0", ID_REPLAY_PREV, 0, true, true, false, 3, ""},
      {"prev at 0", ID_REPLAY_PREV, 0, true, false, false, 3, ""},
      {"end", ID_REPLAY_END, 3, false, true, false, 12, "第3步"},
      {"automatic", ID_REPLAY, 0, true, false, true, 12, ""},
      {"stop during automatic play", ID_REPLAY_STOP, 0, true, false, false, 12, ""},
  };
  // The rows are one continuous session, so their order matters: each command starts from the
  // state the row before it left.
  for (const Row& r : rows) {
    if (r.command) {
      ASSERT_TRUE(b->Command(r.command)) << r.operation;
    }
    EXPECT_EQ(v().m_steps, r.steps) << r.operation;
    EXPECT_EQ(v().m_bCanStepForward, r.forward) << r.operation;
    EXPECT_EQ(v().m_bCanStepBack, r.back) << r.operation;
    EXPECT_EQ(v().m_bAutoPlay, r.automatic) << r.operation;
    EXPECT_EQ(g_historyTop, r.top) << r.operation;
    EXPECT_EQ(b->Pane(2), r.pane) << r.operation;
    EXPECT_EQ(Frameless(b->Board()), BoardAfter(r.steps)) << r.operation;
    EXPECT_TRUE(v().m_bReplay) << r.operation;
    // During automatic play the stepping commands are off whatever the two flags say, and of the
    // replay commands only stop is left.
    EXPECT_EQ(b->State(ID_REPLAY_NEXT).enabled, r.forward && !r.automatic) << r.operation;
    EXPECT_EQ(b->State(ID_REPLAY_END).enabled, r.forward && !r.automatic) << r.operation;
    EXPECT_EQ(b->State(ID_REPLAY_PREV).enabled, r.back && !r.automatic) << r.operation;
    EXPECT_EQ(b->State(ID_REPLAY_START).enabled, r.back && !r.automatic) << r.operation;
    EXPECT_EQ(b->State(ID_REPLAY).enabled, !r.automatic) << r.operation;
    EXPECT_TRUE(b->State(ID_REPLAY_STOP).enabled) << r.operation;
    EXPECT_EQ(b->Title(), "青梧方格—第1关") << r.operation;
    EXPECT_EQ(b->Pane(1), "共50步") << r.operation;
  }
}

TEST_F(Replay, EnteringShowsTheSolvedBoardUnderTheReplayBarsWithPlayOutOfReach) {
  EXPECT_EQ(b->ws.menu, AfxFindMenu(IDR_REPLAY_MENU));
  EXPECT_TRUE(b->ws.toolBarVisible[&b->frame().m_replayToolBar]);
  EXPECT_FALSE(b->ws.toolBarVisible[&b->frame().m_gameToolBar]);
  for (UINT id : {UINT{ID_FILE_SAVE}, UINT{ID_FILE_OPEN}, UINT{ID_FILE_NEW}, UINT{ID_UNDO}, UINT{ID_NEXT_LEVEL},
                  UINT{ID_SELECT_LEVEL}, UINT{ID_EDIT_LEVEL}})
    EXPECT_FALSE(b->State(id).enabled) << id;
  EXPECT_FALSE(v().m_bSolutionSaved);
}

TEST_F(Replay, SteppingBackOverAPushDrawsTheCratesOldCellByTheNextTick) {
  const auto cell = [&](int x, int y) {
    const CPixels& s = *v().m_memBitmap.Pixels();
    CPixels c(CELL_PIXELS, CELL_PIXELS);
    for (int py = 0; py < CELL_PIXELS; ++py)
      for (int px = 0; px < CELL_PIXELS; ++px) c.At(px, py) = s.At(x * CELL_PIXELS + px, y * CELL_PIXELS + py);
    return c;
  };
  const auto picture = [](TileCode t) { return AfxGetWindowSystem().LoadPicture(g_tileBitmapIds[static_cast<std::size_t>(t)]); };
  // This tick brings the bitmap up to date with the solved board, so what is seen after the step
  // is the step's own drawing.
  b->Tick();
  b->Command(ID_REPLAY_PREV);
  EXPECT_TRUE(cell(4, 1) == picture(TILE_CRATE)) << "the crate is back beside the man at once";
  // The crate went from (5, 1) to (4, 1) and the man to (3, 1). The board already has the goal at
  // (5, 1), but the bitmap lags behind it until the tick.
  EXPECT_TRUE(cell(5, 1) == picture(TILE_CRATE_ON_GOAL)) << "two cells away: not drawn yet";
  b->Tick();
  EXPECT_TRUE(cell(5, 1) == picture(TILE_GOAL));
}

TEST_F(Replay, AutomaticPlayStepsEvery150msWithABeepAndEndsAtTheLastStep) {
  ASSERT_TRUE(b->Command(ID_REPLAY));
  b->ws.beeps.clear();
  std::vector<std::uint64_t> stepTimes;
  int shown = 0;
  // Forty ticks are more than three steps need, so the rest of them would show an extra step or
  // beep. The delay before the first step is not checked, only the gaps after it.
  for (int tick = 0; tick < 40; ++tick) {
    b->Tick();
    if (v().m_steps != shown) {
      shown = v().m_steps;
      stepTimes.push_back(b->ws.NowMs());
      EXPECT_EQ(b->ws.beeps.size(), stepTimes.size()) << "a beep after each step";
      EXPECT_EQ(Frameless(b->Board()), BoardAfter(shown));
    }
  }
  ASSERT_EQ(stepTimes.size(), 3u);
  EXPECT_EQ(stepTimes[1] - stepTimes[0], 150u);
  EXPECT_EQ(stepTimes[2] - stepTimes[1], 150u);
  EXPECT_FALSE(v().m_bAutoPlay) << "ended at the last step";
  EXPECT_EQ(b->ws.beeps, (std::vector<UINT>{3, 3, 3})) << "the last step beeps too, then no more";
  EXPECT_TRUE(v().m_bReplay);
  EXPECT_EQ(b->Pane(2), "第3步");
}

TEST_F(Replay, WithoutSoundAutomaticPlayIsSilent) {
  b->Command(ID_SOUND);
  b->Command(ID_REPLAY);
  b->ws.beeps.clear();
  b->Tick(20);
  // Reaching step 3 proves that play ran and that the silence is not that of a replay standing
  // still.
  EXPECT_EQ(v().m_steps, 3);
  EXPECT_TRUE(b->ws.beeps.empty());
}

TEST_F(Replay, KeysDuringAutomaticPlay) {
  struct Case {
    UINT key;
    int steps;
    bool automatic;
  } cases[] = {
      {VK_RIGHT, 3, false},  // the last step, which ends it
      {VK_SPACE, 0, false},  // stops it where it stands, still in replay
      {VK_DOWN, 1, true},    // one step forward, and play goes on
      {VK_HOME, 0, true},    // nothing
  };
  for (const Case& c : cases) {
    // The command goes back to step 0 each time, so the cases do not depend on each other's steps.
    // After one tick no step is due yet, which makes a change of the count below the work of the
    // key.
    b->Command(ID_REPLAY);
    b->Tick();
    ASSERT_EQ(v().m_steps, 0);
    ASSERT_TRUE(v().m_bAutoPlay);
    b->Key(c.key);
    EXPECT_EQ(v().m_steps, c.steps) << c.key;
    EXPECT_EQ(v().m_bAutoPlay, c.automatic) << c.key;
    EXPECT_TRUE(v().m_bReplay) << c.key;
    // ID_REPLAY is refused while automatic play runs, so the next case could not start without
    // this stop.
    if (v().m_bAutoPlay) b->Command(ID_REPLAY_STOP);
    b->Tick();
  }
}

TEST_F(Replay, ClicksChangeNothingWhileSteppingOrPlayingAutomatically) {
  const auto clickEverywhere = [&] {
    b->Click(5, 1);  // the crate
    b->Click(2, 1);  // floor
    b->RightClick(2, 1);
    b->Drag({{1, 1}, {2, 1}, {3, 1}});
  };
  const std::string board = b->Board();
  const bool ready = v().m_bInputReady;
  clickEverywhere();
  EXPECT_EQ(b->Board(), board);
  EXPECT_EQ(v().m_steps, 3);
  EXPECT_EQ(v().m_bInputReady, ready);
  EXPECT_EQ(v().m_pickedCell, CVekView::NO_PICK);
  EXPECT_TRUE(b->ws.beeps.empty());
  b->Tick(4);
  EXPECT_EQ(v().m_steps, 3) << "no walk was started";

  ASSERT_TRUE(b->Command(ID_REPLAY));
  b->ws.beeps.clear();
  // The clicks fall between the ticks of a running replay, so they must neither stop it nor add or
  // drop a beep.
  for (int tick = 0; tick < 20; ++tick) {
    clickEverywhere();
    b->Tick();
  }
  EXPECT_EQ(v().m_steps, 3) << "automatic play went on to the end";
  EXPECT_EQ(b->ws.beeps, (std::vector<UINT>{3, 3, 3}));
  EXPECT_EQ(Frameless(b->Board()), BoardAfter(3));
}

// UP steps back once and LEFT goes to the start, so from step 3 one UP gives 2 and LEFT then gives
// 0. The ticks between the keys are part of the test: leaving one out would drop the key after it.
TEST_F(Replay, OneKeyPerTick) {
  b->Key(VK_UP);
  b->Key(VK_UP);
  EXPECT_EQ(v().m_steps, 2) << "the second key came before the tick";
  b->Tick();
  b->Key(VK_END);
  b->Key(VK_UP);
  EXPECT_EQ(v().m_steps, 2) << "a key that does nothing still blocks the next one";
  b->Tick();
  b->Key(VK_LEFT);
  EXPECT_EQ(v().m_steps, 0);
  b->Tick();
  b->Key(VK_LEFT);
  b->Tick();
  b->Key(VK_UP);
  EXPECT_EQ(v().m_steps, 0) << "LEFT and UP need stepping back to be offered: it is not at the start";
}

TEST_F(Replay, StoppingWhileSteppingPlaysBuiltInLevelOne) {
  b->Command(ID_REPLAY_START);
  // Outside automatic play SPACE leaves replay altogether, whereas during it SPACE only stops the
  // playing. The level started then has index 0, which the title counts as 1.
  b->Key(VK_SPACE);
  EXPECT_FALSE(v().m_bReplay);
  EXPECT_EQ(b->ws.menu, AfxFindMenu(IDR_MAINFRAME));
  EXPECT_TRUE(b->ws.toolBarVisible[&b->frame().m_gameToolBar]);
  EXPECT_EQ(b->Title(), "青梧方格-[第1关]");
  EXPECT_EQ(b->Pane(1), "共90步");
  EXPECT_EQ(b->Pane(2), "");
  EXPECT_EQ(g_historyTop, 3);
  EXPECT_EQ(g_levelIndex, 0);
  EXPECT_FALSE(b->State(ID_FILE_SAVE).enabled);
  EXPECT_TRUE(b->State(ID_FILE_OPEN).enabled);
}

TEST_F(Replay, OpeningASolutionAgainStandsAtItsEnd) {
  // Start turns back off and forward on, and stop leaves replay, where opening is refused. Opening
  // then has to set both flags anew for the end position.
  b->Command(ID_REPLAY_START);
  b->Command(ID_REPLAY_STOP);
  b->ws.QueueAnswer(ChooseFile(m_folder / "solution.vek"));
  b->Command(ID_FILE_OPEN);
  EXPECT_EQ(v().m_steps, 3);
  EXPECT_FALSE(v().m_bCanStepForward);
  EXPECT_TRUE(v().m_bCanStepBack);
  EXPECT_EQ(Frameless(b->Board()), BoardAfter(3));
}

TEST(ReplayOfNoMoves, AutomaticPlayEndsAndTheCounterStaysAtTheEnd) {
  // A level whose goals are all covered from the start, reported solved after a blocked key.
  TempFolder folder;
  {
    Bench play;
    play.StartLevel({"1111", "1651", "1111"}, 50);
    play.ws.QueueAnswer(PressOk());
    play.ws.QueueAnswer(ChooseFile(folder / "none.vek"));
    play.Keys({VK_UP});
  }
  const Bytes file = ReadBytes(folder / "none.vek");
  ASSERT_EQ(file.size(), 2079u);
  ASSERT_EQ(file[2058], 1);
  Bench b;
  b.ws.QueueAnswer(ChooseFile(folder / "none.vek"));
  b.Command(ID_FILE_OPEN);
  // At 0 steps pane 2 is otherwise empty. Here step 0 is also the last step, and the counter shows
  // it.
  EXPECT_EQ(b.Pane(2), "第0步");
  EXPECT_FALSE(b.State(ID_REPLAY_NEXT).enabled);
  b.ws.beeps.clear();
  ASSERT_TRUE(b.Command(ID_REPLAY));
  b.Tick(30);
  EXPECT_FALSE(b.view().m_bAutoPlay);
  EXPECT_EQ(b.view().m_steps, 0);
  EXPECT_EQ(b.ws.beeps.size(), 1u) << "one step, the last, and its beep";
  EXPECT_EQ(b.Pane(2), "第0步");
  EXPECT_FALSE(b.State(ID_REPLAY_NEXT).enabled);
  EXPECT_TRUE(b.State(ID_REPLAY_PREV).enabled);
  b.Command(ID_REPLAY_START);
  b.Command(ID_REPLAY_NEXT);
  EXPECT_EQ(b.view().m_steps, 0);
  // Next has no move to add, so the top stays at 3 + 3 * 0 = 3.
  EXPECT_EQ(g_historyTop, 3);
}

}  // namespace
