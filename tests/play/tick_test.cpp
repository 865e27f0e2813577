// The game tick: the man's animation, the solved and limit announcements and their order.
#include "board/history.h"
#include "tests/support/bench.h"

namespace {

// Steps the game clock tick by tick and checks the man's frames and the dialogs that a tick raises
// after a solving move or one past the limit. Answers are queued before the key that leads to the
// dialog, and their callbacks run while it is open, so they can read the state behind it and let
// nested ticks pass.
TEST(Tick, TheManChangesFrameEvery250Milliseconds) {
  Bench b;
  b.Command(ID_FILE_NEW);
  const auto man = [&] { return b.view().m_board[CellIndex(5, 3)]; };
  std::vector<TileCode> frames;
  for (int i = 0; i < 20; ++i) {
    b.Tick();
    frames.push_back(man());
  }
  // The frame changes on every fifth tick: ticks 1 to 4 show 6, 5 to 9 show 7, 10 to 14 show 6
  // again.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(frames[i], (i + 1) / 5 % 2 == 0 ? 6 : 7) << "tick " << i + 1;
}

TEST(Tick, ANonManTileUnderTheManBecomesAManFacingUp) {
  Bench b;
  b.Command(ID_FILE_NEW);
  b.view().m_board[CellIndex(5, 3)] = TILE_FLOOR;
  // The tile is put right at a frame change, which five ticks are enough to reach.
  b.Tick(5);
  EXPECT_EQ(b.view().m_board[CellIndex(5, 3)], TILE_MAN_UP);
}

// Level 1 walked left and right: 90 steps are allowed, the 91st restarts the level.
TEST(Tick, TheStepAfterTheLimitAnnouncesItAndRestarts) {
  Bench b;
  b.Command(ID_FILE_NEW);
  const std::string start = b.Board();
  for (int i = 0; i < 90; ++i) b.Keys({i % 2 == 0 ? UINT{VK_LEFT} : UINT{VK_RIGHT}});
  EXPECT_EQ(b.Pane(2), "第90步");
  EXPECT_TRUE(b.ws.modals.empty());
  int topWhileShown = 0, stepsWhileShown = 0;
  b.ws.QueueAnswer(PressOk([&] {
    topWhileShown = g_historyTop;
    stepsWhileShown = b.view().m_steps;
    b.Advance(300);  // nested ticks do not announce it again
  }));
  b.Keys({VK_LEFT});
  ASSERT_EQ(b.ws.modals.size(), 1u);
  EXPECT_EQ(b.ws.modals[0].text, "请从新开始!");
  EXPECT_EQ(b.ws.modals[0].caption, "继续努力");
  EXPECT_EQ(b.ws.modals[0].type, MB_OK | MB_ICONQUESTION);
  // 3 * 91 + 3 = 276: record 0 and all 91 moves are still there, so the restart comes only after
  // the dialog closes.
  EXPECT_EQ(topWhileShown, 276);
  EXPECT_EQ(stepsWhileShown, 91);
  EXPECT_EQ(b.view().m_steps, 0);
  EXPECT_EQ(b.Pane(2), "");
  EXPECT_EQ(b.Board(), start);
}

TEST(Tick, SolvingAnnouncesTheStepsAndGoesToTheNextLevel) {
  for (int answer : {IDOK, IDCANCEL}) {
    Bench b;
    b.StartLevel({"111111", "162431", "111111"}, 50);
    b.Keys({VK_RIGHT});
    b.ws.QueueAnswer(answer == IDOK ? PressOk() : PressCancel());
    // OK leads on to a file choice, which needs an answer of its own; cancelling it saves nothing
    // but still goes on to level 2.
    if (answer == IDOK) b.ws.QueueAnswer(CancelFile());
    b.Keys({VK_RIGHT});
    ASSERT_GE(b.ws.modals.size(), 1u);
    EXPECT_EQ(b.ws.modals[0].caption, "恭喜过关");
    EXPECT_EQ(b.ws.modals[0].text, "  您用了2步!\n是否储存演示过程");
    EXPECT_EQ(b.ws.modals[0].type, MB_OKCANCEL | MB_ICONINFORMATION);
    EXPECT_EQ(b.Title(), "青梧方格-[第2关]");
    EXPECT_FALSE(b.view().m_bSolutionSaved);
  }
}

TEST(Tick, AMoveThatSolvesAndPassesTheLimitIsOnlyCongratulated) {
  Bench b;
  // With a limit of 0 the single solving push is already one step too many, so both conditions
  // hold on the same tick.
  b.StartLevel({"11111", "16431", "11111"}, 0);
  bool overLimitWhileShown = false;
  b.ws.QueueAnswer(PressCancel([&] {
    overLimitWhileShown = b.view().m_bOverLimit;
    b.Advance(500);  // ten nested ticks
  }));
  b.Keys({VK_RIGHT});
  b.Tick(3);
  ASSERT_EQ(b.ws.modals.size(), 1u) << "no limit announcement, nested or not";
  EXPECT_EQ(b.ws.modals[0].caption, "恭喜过关");
  EXPECT_TRUE(overLimitWhileShown);
  EXPECT_FALSE(b.view().m_bOverLimit);
  EXPECT_EQ(b.Title(), "青梧方格-[第2关]");
}

TEST(Tick, TheManKeepsAnimatingBehindTheCongratulation) {
  Bench b;
  b.StartLevel({"111111", "162431", "111111"}, 50);
  b.Keys({VK_RIGHT});
  std::vector<TileCode> seen;
  b.ws.QueueAnswer(PressCancel([&] {
    // Ten single ticks cover two frame changes, so both right-facing frames, 10 and 11, must turn
    // up at (3, 1), where the push leaves the man.
    for (int i = 0; i < 10; ++i) {
      b.Advance(GAME_TICK_MS);
      seen.push_back(b.view().m_board[CellIndex(3, 1)]);
    }
  }));
  b.Keys({VK_RIGHT});
  EXPECT_NE(std::count(seen.begin(), seen.end(), 10), 0);
  EXPECT_NE(std::count(seen.begin(), seen.end(), 11), 0);
  EXPECT_EQ(b.ws.modals.size(), 1u);
}

}  // namespace
