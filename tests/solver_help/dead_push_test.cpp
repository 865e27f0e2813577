// The dead-push warning: a push that leaves a crate where it can never reach a goal marks the crates
// concerned until the next step and beeps; it never opens a window. Off by default, kept in the settings.
#include <algorithm>

#include "platform/misc.h"
#include "tests/support/bench.h"

namespace {

std::vector<int> Cells(std::initializer_list<BoardCell> cells) {
  std::vector<int> out;
  for (const BoardCell& c : cells) out.push_back(CellIndex(c.x, c.y));
  std::sort(out.begin(), out.end());
  return out;
}

struct Fixture {
  const char* what;
  std::initializer_list<const char*> rows;
  UINT push;
  std::vector<int> stuck;
};

// Each level is one push away from what it shows.
const Fixture kFixtures[] = {
    {"a corner", {"111111", "122231", "126421", "111111"}, VK_RIGHT, Cells({{4, 2}})},
    {"a frozen pair along a wall with goals on it",
     {"1111111", "1324231", "1222421", "1222621", "1111111"}, VK_UP, Cells({{3, 1}, {4, 1}})},
    {"a frozen block in the open",
     {"11111111", "13333221", "12442221", "12422221", "12242221", "12262221", "11111111"}, VK_UP,
     Cells({{2, 2}, {3, 2}, {2, 3}, {3, 3}})},
    {"a wall with no goal along it", {"1111111", "1222221", "1224221", "1226231", "1111111"}, VK_UP, Cells({{3, 1}})},
    // Not dead: a goal on the wall's line, a frozen block on goals, a crate pushed into the open.
    {"a wall with a goal along it", {"1111111", "1322221", "1224221", "1226221", "1111111"}, VK_UP, {}},
    {"a frozen block on goals",
     {"11111111", "12222221", "12552221", "12532221", "12242221", "12262221", "11111111"}, VK_UP, {}},
    {"a push into the open", {"1111111", "1222221", "1222221", "1224221", "1226231", "1111111"}, VK_UP, {}},
};

TEST(DeadPush, MarksTheCratesAPushLeftStuckAndBeepsWithoutAWindow) {
  for (const Fixture& f : kFixtures) {
    SCOPED_TRACE(f.what);
    Bench b;
    b.Command(ID_DEAD_PUSH_WARNING);
    b.StartLevel(f.rows, 100);
    b.Keys({f.push});
    std::vector<int> marked = b.view().m_deadMarks;
    std::sort(marked.begin(), marked.end());
    EXPECT_EQ(marked, f.stuck);
    EXPECT_EQ(b.ws.beeps.size(), f.stuck.empty() ? 0u : 1u);
    EXPECT_TRUE(b.ws.modals.empty());
    // On the window only: the marked cells differ from their tiles there, and nothing else does.
    std::string expected;
    for (int cell : f.stuck) expected += std::to_string(cell / BOARD_ROWS) + "," + std::to_string(cell % BOARD_ROWS) + " ";
    std::string shown = b.WindowCellsOutOfStep();
    EXPECT_EQ(shown, expected);
  }
}

TEST(DeadPush, TheMarksGoAtTheNextStepAndTheBeepFollowsTheSound) {
  Bench b;
  b.Command(ID_DEAD_PUSH_WARNING);
  b.Command(ID_SOUND);  // off
  b.StartLevel(kFixtures[0].rows, 100);
  b.Keys({VK_RIGHT});
  EXPECT_FALSE(b.view().m_deadMarks.empty());
  EXPECT_TRUE(b.ws.beeps.empty());
  b.Keys({VK_LEFT});
  EXPECT_TRUE(b.view().m_deadMarks.empty());
  EXPECT_EQ(b.WindowCellsOutOfStep(), "");
}

TEST(DeadPush, IsOffByDefaultAndTheSettingsRememberIt) {
  {
    Bench b;
    EXPECT_FALSE(b.State(ID_DEAD_PUSH_WARNING).checked);
    b.StartLevel(kFixtures[0].rows, 100);
    b.Keys({VK_RIGHT});
    EXPECT_TRUE(b.view().m_deadMarks.empty());
    EXPECT_TRUE(b.ws.beeps.empty());
    b.Command(ID_DEAD_PUSH_WARNING);
    EXPECT_TRUE(b.State(ID_DEAD_PUSH_WARNING).checked);
    EXPECT_EQ(b.ws.ReadSetting("Settings", "DeadPushWarning"), "1");
  }
  Bench again({}, [](CHeadlessWindowSystem& ws) { ws.settings["Settings/DeadPushWarning"] = "1"; });
  EXPECT_TRUE(again.State(ID_DEAD_PUSH_WARNING).checked);
  again.Command(ID_DEAD_PUSH_WARNING);
  EXPECT_EQ(again.ws.ReadSetting("Settings", "DeadPushWarning"), "0");
}

}  // namespace
