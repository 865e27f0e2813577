// The level tools take the limits from the catalogue file: a limit edited in the file is the limit
// the generator draws the level for and the one the checker holds it to.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "board/levels_file.h"

namespace {

struct ToolRun {
  int status = -1;
  std::string output;
};

ToolRun RunTool(const std::string& command) {
  ToolRun run;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(LevelGenerator, DrawsALevelForTheLimitTheFileGivesIt) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / ("vek-levelgen-test-" + std::to_string(::getpid()) + ".txt");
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
  std::filesystem::remove(file);
}

}  // namespace
