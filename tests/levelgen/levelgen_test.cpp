// The level tools take the limits from the catalogue file: a limit edited in the file is the limit
// the generator draws the level for and the one the checker holds it to.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "board/levels_file.h"
#include "tests/files/temp_folder.h"
#include "tests/support/tool_run.h"

namespace {

TEST(LevelGenerator, DrawsALevelForTheLimitTheFileGivesIt) {
  const TempFolder folder;
  const std::filesystem::path file = folder / "levels.txt";
  CatalogueText catalogue;
  std::string error;
  ASSERT_TRUE(ReadCatalogueFile(VEK_LEVELS_TXT, catalogue, error)) << error;
  // Level 2's stored solution takes 111 steps of its 120; at 90 it must be drawn again.
  CatalogueLevel& two = catalogue.levels[1];
  ASSERT_GT(two.solution.size(), 90u);
  two.limit = 90;
  ASSERT_TRUE(WriteCatalogueFile(file.string(), catalogue));

  const ToolRun made = RunTool(std::string(VEK_LEVELGEN) + " --seed 1 --levels 2 --threads 1 --out " + file.string());
  EXPECT_EQ(made.status, 0) << made.output;
  CatalogueText after;
  ASSERT_TRUE(ReadCatalogueFile(file.string(), after, error)) << error;
  EXPECT_EQ(after.levels[1].limit, 90);
  EXPECT_LE(after.levels[1].solution.size(), 90u);
  EXPECT_EQ(CrateCount(after.levels[1].layout), 3);  // the crates of the level it replaces
  EXPECT_EQ(after.levels[2].solution, catalogue.levels[2].solution);  // the others stay

  // The checker holds the level to the file's limit too.
  const ToolRun checked = RunTool(std::string(VEK_SOLVER) + " --check " + file.string());
  EXPECT_EQ(checked.output.find("limit differs from the table"), std::string::npos) << checked.output;
  EXPECT_NE(checked.output.find("level   2 limit   90"), std::string::npos) << checked.output;
}

// A store plan the generator does not know, or one named for a level that is no dense store, is
// refused before anything is drawn or written.
TEST(LevelGenerator, RefusesStorePlansItCannotDraw) {
  const TempFolder folder;
  const std::filesystem::path file = folder / "levels.txt";
  std::filesystem::copy_file(VEK_LEVELS_TXT, file);
  auto text = [&] {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = text();
  for (const char* plan : {"no-such-plan", "96:deep-store", "97:no-such-plan", "deep-store,100:"}) {
    SCOPED_TRACE(plan);
    const ToolRun run = RunTool(std::string(VEK_LEVELGEN) + " --seed 1 --levels 97 --threads 1 --store-plan '" + plan + "' --out " + file.string());
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("bad store plan"), std::string::npos) << run.output;
  }
  EXPECT_EQ(text(), before);
}

}  // namespace
