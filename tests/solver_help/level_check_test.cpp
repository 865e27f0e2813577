// The editor's level check: the layout rules, then the solver in the background; and the warning when
// the canvas is then saved with a limit below the shortest solution the check proved.
#include <filesystem>

#include "board/catalogue.h"
#include "tests/files/temp_folder.h"
#include "tests/support/bench.h"

namespace {

// The man, a crate three pushes from its goal.
const std::initializer_list<const char*> kThreePushes = {"1111111", "1642231", "1111111"};

// The check's answer on a canvas painted as these rows.
std::vector<ModalRecord> CheckCanvas(const BoardGrid& canvas, bool outOfTime = false) {
  Bench b;
  b.ws.tasksOutOfTime = outOfTime;
  g_levelMap = canvas;
  g_stepLimit = 100;
  b.Command(ID_FILE_NEW);
  b.Command(ID_EDIT_LEVEL);
  b.ws.QueueAnswer(PressOk());
  EXPECT_TRUE(b.Command(ID_CHECK_LEVEL));
  b.Tick();
  EXPECT_FALSE(b.ws.busyPointer);
  EXPECT_EQ(b.Pane(0), "就绪");
  return b.ws.modals;
}

TEST(CheckLevel, AnswersForSolvableUnsolvableAndUndecidedCanvases) {
  LoadBuiltinLevel(39);  // a level the search needs more than a moment for
  const BoardGrid hard = g_levelMap;
  const struct {
    const char* what;
    BoardGrid canvas;
    bool outOfTime;
    const char* text;
  } cases[] = {
      {"solvable", GridFromRows(kThreePushes), false, "这一关可以过关，最短的解法要3步。"},
      {"a crate that can reach no goal", GridFromRows({"111111", "132221", "126241", "111111"}), false, "这一关在3000步内不能过关。"},
      {"out of time", hard, true, "在限定的时间内没能判定这一关能否过关（解法至少要76步）。"},
  };
  for (const auto& c : cases) {
    const std::vector<ModalRecord> modals = CheckCanvas(c.canvas, c.outOfTime);
    ASSERT_EQ(modals.size(), 1u) << c.what;
    EXPECT_EQ(modals[0].caption, "检查关") << c.what;
    EXPECT_EQ(modals[0].text, c.text) << c.what;
  }
}

TEST(CheckLevel, TheLayoutRulesComeFirstWithTheLevelToolsReasons) {
  const struct {
    std::initializer_list<const char*> rows;
    const char* reason;
  } cases[] = {
      {{"1111111", "1042231", "1111111"}, "没有人"},
      {{"1111111", "1642261", "1111111"}, "不止一个人"},
      {{"1111111", "1642232", "1111111"}, "墙没有围住"},
      {{"1111111", "1644231", "1111111"}, "目标和箱子数目不等"},
  };
  for (const auto& c : cases) {
    Bench b;
    b.StartLevel({"111", "161", "111"}, 100);
    b.Command(ID_EDIT_LEVEL);
    g_levelMap = GridFromRows(c.rows);
    b.ws.QueueAnswer(PressOk());
    b.Command(ID_CHECK_LEVEL);
    ASSERT_EQ(b.ws.modals.size(), 1u) << c.reason;
    EXPECT_EQ(b.ws.modals[0].text, std::string("这一关不合规则：") + c.reason + "。");
    EXPECT_FALSE(b.ws.busyPointer) << "no search for a level that breaks the rules";
    EXPECT_EQ(b.ws.PendingTasks(), 0u);
  }
}

TEST(CheckLevel, SearchesInTheBackgroundAndAPaintedCellOrLeavingTheEditorCancels) {
  for (const char* input : {"paint", "new game", "second request"}) {
    Bench b;
    b.StartLevel(kThreePushes, 100);
    b.Command(ID_EDIT_LEVEL);
    EXPECT_FALSE(b.State(ID_HINT).enabled);
    b.Command(ID_CHECK_LEVEL);
    EXPECT_TRUE(b.ws.busyPointer);
    EXPECT_EQ(b.Pane(0), "正在检查编辑关……");
    if (input == std::string("paint")) b.Key(VK_SPACE);
    if (input == std::string("new game")) b.Key('N', MOD_CONTROL);
    if (input == std::string("second request")) b.Command(ID_CHECK_LEVEL);
    EXPECT_FALSE(b.ws.busyPointer) << input;
    EXPECT_EQ(b.Pane(0), "就绪") << input;
    b.Tick(3);
    EXPECT_TRUE(b.ws.modals.empty()) << input;
  }
}

// A canvas proven to need 3 steps, saved with a limit: below 3 warns before anything is written.
// The level of three pushes painted in the editor and checked: its shortest, 3, is proven.
void CheckThreePushesInTheEditor(Bench& b) {
  b.StartLevel(kThreePushes, 100);
  b.Command(ID_EDIT_LEVEL);
  b.ws.QueueAnswer(PressOk());
  b.Command(ID_CHECK_LEVEL);
  b.Tick();
}

TEST(CheckLevel, SavingWithALimitBelowTheProvenShortestWarnsFirst) {
  const struct {
    const char* limit;
    bool warned;
    int answer;
    bool written;
  } cases[] = {
      {"2", true, IDCANCEL, false},
      {"2", true, IDOK, true},
      {"3", false, IDOK, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("limit ") + c.limit + (c.answer == IDOK ? ", saved anyway" : ", not saved"));
    TempFolder folder;
    Bench b;
    CheckThreePushesInTheEditor(b);
    b.ws.QueueAnswer(ChooseFile(folder / "set.vek"));
    b.ws.QueueAnswer(TypeAndOk(IDC_MAX_STEPS, c.limit));
    if (c.warned) b.ws.QueueAnswer(c.answer == IDOK ? PressOk() : PressCancel());
    b.Command(ID_SAVE_LEVEL);
    ASSERT_EQ(b.ws.modals.size(), c.warned ? 4u : 3u);
    if (c.warned) {
      EXPECT_EQ(b.ws.modals[3].caption, "保存关");
      EXPECT_EQ(b.ws.modals[3].text, std::string("这一关最短的解法要3步，步数限制") + c.limit + "步不够，这样就不能过关。\n仍然保存吗？");
    }
    EXPECT_EQ(std::filesystem::file_size(folder / "set.vek"), c.written ? 676u : 0u);
  }
}

TEST(CheckLevel, APaintedCellAfterTheCheckDropsItsWarning) {
  TempFolder folder;
  Bench b;
  CheckThreePushesInTheEditor(b);
  b.Keys({VK_BACK});  // cell (0, 0): wall to outside
  b.ws.QueueAnswer(ChooseFile(folder / "set.vek"));
  b.ws.QueueAnswer(TypeAndOk(IDC_MAX_STEPS, "2"));
  b.Command(ID_SAVE_LEVEL);
  EXPECT_EQ(b.ws.modals.size(), 3u);
  EXPECT_EQ(std::filesystem::file_size(folder / "set.vek"), 676u);
}

TEST(CheckLevel, IsOfferedInTheEditorOnly) {
  Bench b;
  EXPECT_FALSE(b.State(ID_CHECK_LEVEL).enabled);
  b.Command(ID_FILE_NEW);
  EXPECT_FALSE(b.State(ID_CHECK_LEVEL).enabled);
  b.Command(ID_EDIT_LEVEL);
  EXPECT_TRUE(b.State(ID_CHECK_LEVEL).enabled);
}

}  // namespace
