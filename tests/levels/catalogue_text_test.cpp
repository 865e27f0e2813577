// The built-in catalogue written as text: read back it gives the same 100 layouts and limits, a set
// made from it writes the same text again, and opened in the game every level is solved by the
// solution the text carries.
#include <string>

#include "board/catalogue.h"
#include "tests/files/temp_folder.h"
#include "tests/support/bench.h"
#include "tools/levels/level_sources.h"

namespace {

// Sends the built-in levels out as text and holds what comes back against the tables
// g_builtinLevels, g_builtinStepLimits and g_builtinSolutions. BuiltinLayout cuts level n, counted
// from 0, out of the flat tile table and so gives the expected board to the tests that compare
// boards. The tests widen step by step: parsing the text in memory, then files read and written in
// a temporary folder, then playing the solutions key by key on the bench.
BoardGrid BuiltinLayout(int n) {
  BoardGrid grid{};
  for (int i = 0; i < BOARD_CELLS; ++i) grid[static_cast<std::size_t>(i)] = g_builtinLevels[n * BOARD_CELLS + i];
  return grid;
}

TEST(CatalogueText, ReadBackItGivesTheSameLayoutsAndLimits) {
  const std::string text = LevelsAsText(BuiltinLevels().levels);
  const std::vector<TextLevel> levels = ReadLevelText(text);
  // Asserted, not expected: the loop below indexes levels by n, and a short list would be read
  // past its end.
  ASSERT_EQ(levels.size(), static_cast<std::size_t>(BUILTIN_LEVEL_COUNT));
  for (int n = 0; n < BUILTIN_LEVEL_COUNT; ++n) {
    const TextLevel& level = levels[static_cast<std::size_t>(n)];
    ASSERT_EQ(level.misfit, Misfit::None) << "level " << n + 1 << ": " << MisfitEnglish(level.misfit);
    EXPECT_EQ(BoardPicture(level.layout), BoardPicture(BuiltinLayout(n))) << "level " << n + 1;
    EXPECT_EQ(level.stepLimit, g_builtinStepLimits[n]) << "level " << n + 1;
    EXPECT_EQ(level.solution, g_builtinSolutions[n]) << "level " << n + 1;
  }
}

TEST(CatalogueText, ASetImportedFromItExportsTheSameLevelsAgain) {
  TempFolder folder;
  // A copy that can be changed: its solutions are wiped further down, after the text with the
  // solutions has been written out.
  std::vector<SourceLevel> builtin = BuiltinLevels().levels;
  const std::string text = LevelsAsText(builtin);
  WriteBytes(folder / "c.txt", std::vector<std::uint8_t>(text.begin(), text.end()));
  std::string error;
  const std::optional<LevelSource> imported = ReadLevelSource(folder / "c.txt", error);
  ASSERT_TRUE(imported) << error;
  ASSERT_EQ(imported->kind, LevelSource::Text);
  WriteBytes(folder / "c.vek", LevelSetBytes(imported->levels));
  const std::optional<LevelSource> set = ReadLevelSource(folder / "c.vek", error);
  ASSERT_TRUE(set) << error;
  ASSERT_EQ(set->kind, LevelSource::LevelSet);
  for (SourceLevel& level : builtin) level.solution.clear();  // a level set holds no solutions
  EXPECT_EQ(LevelsAsText(set->levels), LevelsAsText(builtin));
}

TEST(CatalogueText, OpenedInTheGameEveryLevelIsSolvedByItsSolutionInTheText) {
  TempFolder folder;
  const std::string text = LevelsAsText(BuiltinLevels().levels);
  WriteBytes(folder / "catalogue.txt", std::vector<std::uint8_t>(text.begin(), text.end()));
  const std::vector<TextLevel> levels = ReadLevelText(text);
  ASSERT_EQ(levels.size(), static_cast<std::size_t>(BUILTIN_LEVEL_COUNT));
  Bench b;
  // The answer has to be waiting before the command runs, because the command itself asks for the
  // file.
  b.ws.QueueAnswer(ChooseFile(folder / "catalogue.txt"));
  ASSERT_TRUE(b.Command(ID_FILE_OPEN));
  // Nothing here picks a level. The game moves on by itself after a solved one, so n has to keep
  // pace with it.
  for (int n = 0; n < BUILTIN_LEVEL_COUNT; ++n) {
    ASSERT_EQ(BoardPicture(g_levelMap), BoardPicture(BuiltinLayout(n))) << "level " << n + 1;
    ASSERT_EQ(b.Pane(1), "共" + std::to_string(g_builtinStepLimits[n]) + "步") << "level " << n + 1;
    const std::string& solution = levels[static_cast<std::size_t>(n)].solution;
    for (std::size_t i = 0; i < solution.size(); ++i) {
      b.Key(ArrowKeyOf(solution[i]));
      // A blocked key leaves the counter behind: after the key at i = 0 it must stand at 1.
      ASSERT_EQ(b.view().m_steps, static_cast<int>(i) + 1) << "level " << n + 1 << ": step " << i + 1 << " was blocked";
      // No tick after the last key, so that the pending flag can still be seen before the tick
      // below brings up the message.
      if (i + 1 < solution.size()) b.Tick();
    }
    ASSERT_TRUE(b.view().m_bSolvedPending) << "level " << n + 1 << " is not solved by its solution";
    b.ws.QueueAnswer(PressCancel());
    b.Tick();
    ASSERT_EQ(b.ws.modals.back().caption, "恭喜过关") << "level " << n + 1;
  }
  EXPECT_EQ(BoardPicture(g_levelMap), BoardPicture(BuiltinLayout(0))) << "after the last level comes the first";
}

}  // namespace
