// Watching a level's own solution: it opens in replay as a saved solution does, from the level's start,
// replays exactly what playing it shows, and stopping returns to the game as it was left.
#include <fstream>

#include "board/catalogue.h"
#include "board/history.h"
#include "tests/files/temp_folder.h"
#include "tests/support/bench.h"

namespace {

// The boards of playing a solution on level `level`, after each step (the start first).
std::vector<std::string> PlayedBoards(int level) {
  Bench b;
  b.ws.QueueAnswer(TypeAndOk(IDC_LEVEL_NUMBER, std::to_string(level + 1)));
  b.Command(ID_SELECT_LEVEL);
  std::vector<std::string> boards{b.Board()};
  // Step after step without ticks between them, so the man shows the frame he started in throughout.
  for (const char* c = g_builtinSolutions[level]; *c; ++c) {
    b.view().PlayStep(ArrowKeyOf(*c));
    boards.push_back(b.Board());
  }
  EXPECT_TRUE(b.view().m_bSolvedPending);
  b.view().m_bSolvedPending = false;
  return boards;
}

TEST(WatchSolution, ReplaysTheBuiltInSolutionExactlyAndReturnsToTheGameAsLeft) {
  for (int level : {0, 6}) {
    SCOPED_TRACE("level " + std::to_string(level + 1));
    const std::vector<std::string> played = PlayedBoards(level);
    Bench b;
    b.ws.QueueAnswer(TypeAndOk(IDC_LEVEL_NUMBER, std::to_string(level + 1)));
    b.Command(ID_SELECT_LEVEL);
    b.Keys({VK_UP, VK_LEFT});  // the game in play: some steps, one to take back
    const std::string left = b.Board(), title = b.Title();
    const int steps = b.view().m_steps;
    const bool canUndo = b.view().m_bCanUndo;

    ASSERT_TRUE(b.Command(ID_WATCH_SOLUTION));
    EXPECT_TRUE(b.view().m_bReplay);
    EXPECT_EQ(b.ws.menu, b.frame().m_replayMenu.Def());
    EXPECT_EQ(g_replaySteps, static_cast<int>(played.size()) - 1);
    EXPECT_EQ(BoardPicture(g_replayFinalBoard), played.back());
    // From the level's start, step by step to the solved board.
    EXPECT_EQ(b.Board(), played[0]);
    EXPECT_EQ(b.Pane(2), "");
    for (std::size_t k = 1; k < played.size(); ++k) {
      ASSERT_TRUE(b.Command(ID_REPLAY_NEXT)) << "step " << k;
      ASSERT_EQ(b.Board(), played[k]) << "step " << k;
      b.Tick();
    }
    EXPECT_EQ(b.Pane(2), "第" + std::to_string(played.size() - 1) + "步");
    EXPECT_FALSE(b.State(ID_REPLAY_NEXT).enabled);

    ASSERT_TRUE(b.Command(ID_REPLAY_STOP));
    EXPECT_FALSE(b.view().m_bReplay);
    EXPECT_EQ(b.ws.menu, b.frame().m_gameMenu.Def());
    EXPECT_EQ(b.Board(), left);
    EXPECT_EQ(b.Title(), title);
    EXPECT_EQ(b.view().m_steps, steps);
    EXPECT_EQ(b.Pane(2), steps > 0 ? "第" + std::to_string(steps) + "步" : "");
    EXPECT_EQ(g_historyTop, 3 * (steps + 1));
    EXPECT_EQ(b.State(ID_UNDO).enabled, canUndo);
    b.Tick();
    EXPECT_EQ(b.WindowCellsOutOfStep(), "");
  }
}

TEST(WatchSolution, AutomaticReplayOfAWatchedSolutionStopsInReplay) {
  Bench b;
  b.Command(ID_FILE_NEW);
  b.Command(ID_WATCH_SOLUTION);
  b.Command(ID_REPLAY);
  b.Tick(9);
  EXPECT_EQ(b.view().m_steps, 3);
  b.Command(ID_REPLAY_STOP);
  EXPECT_TRUE(b.view().m_bReplay) << "the first stop ends the automatic replay only";
  b.Command(ID_REPLAY_STOP);
  EXPECT_FALSE(b.view().m_bReplay);
  EXPECT_EQ(b.view().m_steps, 0);
}

TEST(WatchSolution, IsOfferedOnlyForALevelThatCarriesASolution) {
  TempFolder folder;
  Bench b;
  EXPECT_FALSE(b.State(ID_WATCH_SOLUTION).enabled) << "no level yet";
  b.Command(ID_FILE_NEW);
  EXPECT_TRUE(b.State(ID_WATCH_SOLUTION).enabled) << "a built-in level";
  b.Command(ID_EDIT_LEVEL);
  EXPECT_FALSE(b.State(ID_WATCH_SOLUTION).enabled) << "in the editor";
  b.Keys({VK_SPACE});
  b.Command(ID_FILE_NEW);
  EXPECT_FALSE(b.State(ID_WATCH_SOLUTION).enabled) << "a built-in level the editor changed";

  // A text collection: the level with moves can be watched, the one without cannot.
  const std::filesystem::path text = folder / "two.txt";
  std::ofstream(text) << "#####\n#@$.#\n#####\nR\n\n#####\n#@$.#\n#####\n";
  b.ws.QueueAnswer(ChooseFile(text));
  b.Command(ID_FILE_OPEN);
  EXPECT_TRUE(b.State(ID_WATCH_SOLUTION).enabled);
  b.Command(ID_WATCH_SOLUTION);
  EXPECT_EQ(g_replaySteps, 1);
  b.Command(ID_REPLAY_STOP);
  b.Command(ID_NEXT_LEVEL);
  EXPECT_FALSE(b.State(ID_WATCH_SOLUTION).enabled);
}

// Moves that do not solve the level open nothing and leave the game as it was.
TEST(WatchSolution, AStoredSolutionThatFailsIsRefused) {
  TempFolder folder;
  Bench b;
  const std::filesystem::path text = folder / "wrong.txt";
  std::ofstream(text) << "######\n#@$ .#\n######\nR\n";
  b.ws.QueueAnswer(ChooseFile(text));
  b.Command(ID_FILE_OPEN);
  const std::string before = b.Board();
  b.ws.QueueAnswer(PressOk());
  b.Command(ID_WATCH_SOLUTION);
  ASSERT_EQ(b.ws.modals.size(), 2u);
  EXPECT_EQ(b.ws.modals[1].text, "这一关附带的解法不能过关。");
  EXPECT_FALSE(b.view().m_bReplay);
  EXPECT_EQ(b.Board(), before);
  EXPECT_EQ(g_historyTop, 3);
}

}  // namespace
