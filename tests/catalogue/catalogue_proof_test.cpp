// Every built-in level's stored solution, played as arrow keys through the real game on the bench,
// solves the level exactly at its last step and within its step limit.
#include <string>

#include "board/catalogue.h"
#include "tests/support/bench.h"

namespace {

// Replays each stored solution through the game window's own key and timer handling, one
// parameterised test per level. A level whose cells are all TILE_OUTSIDE is skipped; one with a
// layout must have a solution. Each letter must advance the step count by one and agree with the
// game on walk or push, so a wrong solution fails at the exact step.
bool HasLayout(int n) {
  for (int i = 0; i < BOARD_CELLS; ++i)
    if (g_builtinLevels[n * BOARD_CELLS + i] != TILE_OUTSIDE) return true;
  return false;
}

class CatalogueProof : public testing::TestWithParam<int> {};

TEST_P(CatalogueProof, TheStoredSolutionSolvesTheLevelWithinItsLimit) {
  const int n = GetParam();
  if (!HasLayout(n)) GTEST_SKIP() << "level " << n + 1 << " has no layout yet";
  const std::string solution = g_builtinSolutions[n];
  ASSERT_FALSE(solution.empty()) << "level " << n + 1 << " carries no solution";
  ASSERT_LE(static_cast<int>(solution.size()), g_builtinStepLimits[n]) << "level " << n + 1;

  Bench b;
  LoadBuiltinLevel(n);
  b.Command(ID_FILE_NEW);
  ASSERT_EQ(b.Title(), "青梧方格-[第" + std::to_string(n + 1) + "关]");
  for (std::size_t i = 0; i < solution.size(); ++i) {
    ASSERT_FALSE(b.view().m_bSolvedPending) << "level " << n + 1 << " solved early, at step " << i;
    const char letter = solution[i];
    b.Key(ArrowKeyOf(letter));
    ASSERT_EQ(b.view().m_steps, static_cast<int>(i) + 1) << "level " << n + 1 << ": step " << i + 1 << " '" << letter << "' was blocked";
    // A walk leaves column 0 in crateTo, so a nonzero column means a crate moved; capital letters
    // stand for pushes.
    const bool pushed = b.view().m_lastMove.crateTo.x != 0;
    ASSERT_EQ(pushed, letter >= 'A' && letter <= 'Z')
        << "level " << n + 1 << ": step " << i + 1 << " '" << letter << "' is written as a " << (pushed ? "walk but pushes" : "push but walks");
    // No tick follows the last step, so the pending flag can still be read before the closing
    // dialog appears.
    if (i + 1 < solution.size()) b.Tick();
  }
  EXPECT_TRUE(b.view().m_bSolvedPending) << "level " << n + 1 << " is not solved by its solution";
  EXPECT_FALSE(b.view().m_bOverLimit);
  // The answer must be queued first, because the tick itself opens the dialog.
  b.ws.QueueAnswer(PressCancel());
  b.Tick();
  ASSERT_EQ(b.ws.modals.size(), 1u);
  EXPECT_EQ(b.ws.modals[0].caption, "恭喜过关");
  EXPECT_EQ(b.ws.modals[0].text, "  您用了" + std::to_string(solution.size()) + "步!\n是否储存演示过程");
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, CatalogueProof, testing::Range(0, BUILTIN_LEVEL_COUNT),
                         [](const testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param + 1); });

}  // namespace
