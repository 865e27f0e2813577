// The hint: searched in the background from the position on the board within the steps left, shown
// as a mark on the window until the next step, or a message; any step, undo, level change or second
// request ends the search.
#include <algorithm>
#include <optional>

#include "board/catalogue.h"
#include "platform/misc.h"
#include "tests/files/temp_folder.h"
#include "tests/support/bench.h"

namespace {

// The man, a crate three pushes from its goal.
const std::initializer_list<const char*> kCorridor = {"1111111", "1642231", "1111111"};

// Built-in level 40: more than a moment's search when painted as a level of its own.
const std::initializer_list<const char*> kLevel40 = {
    "00011111111000", "00012222221000", "11112111121000", "12222222421000", "11114442111111", "01116122333331",
    "01224422111111", "01212121100000", "01213121000000", "01211121000000", "01222221000000", "01111111000000"};

std::uint32_t SurfacePixel(const CVekView& v, int x, int y) { return v.m_memBitmap.Pixels()->At(x, y); }

TEST(Hint, MarksTheNextPushOnTheWindowOnlyUntilTheNextStep) {
  Bench b;
  b.StartLevel(kCorridor, 10);
  EXPECT_TRUE(b.Command(ID_HINT));
  // Searching: the pointer and pane 0 say so; the window goes on.
  EXPECT_TRUE(b.ws.busyPointer);
  EXPECT_EQ(b.Pane(0), "正在寻找提示……");
  EXPECT_TRUE(b.State(ID_HINT).checked);
  b.Tick();
  EXPECT_FALSE(b.ws.busyPointer);
  EXPECT_EQ(b.Pane(0), "提示：箱子向右推，3步过关");
  EXPECT_EQ(b.view().m_hintMark.crate, CellIndex(2, 1));
  EXPECT_EQ(b.view().m_hintMark.direction, StepDirection::Right);
  // Drawn over the crate and the cell it goes to, on the window; the surface keeps the tiles.
  EXPECT_EQ(b.WindowCellsOutOfStep(), "2,1 3,1 ");
  const CPixels crate = b.ws.LoadPicture(g_tileBitmapIds[TILE_CRATE]);
  EXPECT_EQ(SurfacePixel(b.view(), 2 * CELL_PIXELS + 2, CELL_PIXELS + 2), crate.At(2, 2));
  // It counts no step.
  EXPECT_EQ(b.view().m_steps, 0);
  EXPECT_EQ(b.Pane(2), "");

  b.Keys({VK_RIGHT});
  EXPECT_EQ(b.view().m_hintMark.crate, -1);
  EXPECT_EQ(b.WindowCellsOutOfStep(), "");
  EXPECT_EQ(b.Pane(0), "就绪");
}

TEST(Hint, SaysWhenThePositionCannotBeSolvedWithinTheStepsLeft) {
  const struct {
    const char* what;
    std::initializer_list<const char*> rows;
    int limit;
    const char* text;
  } cases[] = {
      {"too few steps left", kCorridor, 2, "从这里已经不能在剩下的2步内过关。\n请悔一步，或者从新开始。"},
      {"a crate in a corner", {"111111", "132221", "126241", "111111"}, 100,
       "从这里已经不能在剩下的100步内过关。\n请悔一步，或者从新开始。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bench b;
    b.StartLevel(c.rows, c.limit);
    b.ws.QueueAnswer(PressOk());
    b.Command(ID_HINT);
    b.Tick();
    ASSERT_EQ(b.ws.modals.size(), 1u);
    EXPECT_EQ(b.ws.modals[0].caption, "提示");
    EXPECT_EQ(b.ws.modals[0].text, c.text);
    EXPECT_EQ(b.view().m_hintMark.crate, -1);
    EXPECT_FALSE(b.ws.busyPointer);
    EXPECT_EQ(b.Pane(0), "就绪");
  }
}

// A level the search needs more than a moment for, on a machine with no time for it: painted as a
// level of its own, none is found; as the built-in level, whose solution passes its start, the hint
// is there at once.
TEST(Hint, SaysWhenNoneWasFoundWithinTheTimeUnlessTheLevelsSolutionLeadsTheWay) {
  {
    Bench b;
    b.ws.tasksOutOfTime = true;
    b.StartLevel(kLevel40, 590);
    b.ws.QueueAnswer(PressOk());
    b.Command(ID_HINT);
    b.Tick();
    ASSERT_EQ(b.ws.modals.size(), 1u);
    EXPECT_EQ(b.ws.modals[0].text, "在限定的时间内没有找到过关的解法。");
  }
  Bench b;
  b.ws.tasksOutOfTime = true;
  b.ws.QueueAnswer(TypeAndOk(IDC_LEVEL_NUMBER, "40"));
  b.Command(ID_SELECT_LEVEL);
  ASSERT_EQ(b.view().m_board, GridFromRows(kLevel40));
  b.Command(ID_HINT);
  b.Tick();
  EXPECT_EQ(b.ws.modals.size(), 1u) << "only the level choice";
  EXPECT_GE(b.view().m_hintMark.crate, 0);
}

// Every input that changes the position or the level ends the search: no answer comes, the pointer and
// pane 0 are back at once.
TEST(Hint, AnyStepUndoLevelChangeOrSecondRequestCancelsTheSearch) {
  const struct {
    const char* what;
    std::function<void(Bench&)> input;
  } inputs[] = {
      {"a step", [](Bench& b) { b.Key(VK_LEFT); }},
      {"a click that walks", [](Bench& b) { b.Click(4, 3); b.Tick(); }},
      {"undo", [](Bench& b) { b.Key('B', MOD_ALT); }},
      {"new game", [](Bench& b) { b.Key('N', MOD_CONTROL); }},
      {"next level", [](Bench& b) { b.Key('N', MOD_ALT); }},
      {"choose a level", [](Bench& b) { b.ws.QueueAnswer(TypeAndOk(IDC_LEVEL_NUMBER, "3")); b.Key('G', MOD_ALT); }},
      {"the editor", [](Bench& b) { b.Key('E', MOD_ALT); }},
      {"opening a saved game",
       [](Bench& b) {
         static const TempFolder folder;
         b.ws.QueueAnswer(ChooseFile(folder / "game.vek"));
         b.Key('S', MOD_CONTROL);
         b.ws.QueueAnswer(ChooseFile(folder / "game.vek"));
         b.Key('O', MOD_CONTROL);
       }},
      {"a second request", [](Bench& b) { b.Key('I', MOD_ALT); }},
  };
  for (const auto& in : inputs) {
    SCOPED_TRACE(in.what);
    Bench b;
    b.Command(ID_FILE_NEW);
    b.Keys({VK_RIGHT});  // so there is a step to take back
    b.Key('I', MOD_ALT);
    ASSERT_TRUE(b.ws.busyPointer);
    in.input(b);
    EXPECT_FALSE(b.ws.busyPointer);
    EXPECT_EQ(b.Pane(0), "就绪");
    EXPECT_EQ(b.view().m_hintTask, 0u);
    b.Tick(4);
    EXPECT_EQ(b.view().m_hintMark.crate, -1);
    // Only the windows the input itself opened.
    for (const ModalRecord& m : b.ws.modals) EXPECT_NE(m.caption, "提示");
  }
}

// The answer comes while the level dialog is open: it waits for the dialog. A level chosen there
// ends the search, so nothing is said of the position left; a dialog cancelled lets it through,
// alone on the screen.
TEST(Hint, AnAnswerThatComesWhileADialogIsOpenWaitsForIt) {
  for (bool choose : {true, false}) {
    SCOPED_TRACE(choose ? "a level chosen" : "the dialog cancelled");
    Bench b;
    b.StartLevel(kLevel40, 300);
    b.ws.tasksOutOfTime = true;  // the answer is a message
    b.Key('I', MOD_ALT);
    auto whileOpen = [&b] { b.Tick(); };
    b.ws.QueueAnswer(choose ? TypeAndOk(IDC_LEVEL_NUMBER, "3", whileOpen) : DialogCancel(whileOpen));
    int windowsOpen = 0;
    if (!choose) b.ws.QueueAnswer(PressOk([&] { windowsOpen = b.ws.modalDepth; }));
    b.Key('G', MOD_ALT);
    b.Tick();
    EXPECT_EQ(b.ws.PendingAnswers(), 0u);
    const bool told = std::any_of(b.ws.modals.begin(), b.ws.modals.end(), [](const ModalRecord& m) { return m.caption == "提示"; });
    EXPECT_EQ(told, !choose);
    if (!choose) EXPECT_EQ(windowsOpen, 1) << "the answer opens over no other window";
    if (choose) EXPECT_EQ(g_levelIndex, 2);
    else EXPECT_EQ(b.view().m_board, GridFromRows(kLevel40));
  }
}

TEST(Hint, IsOfferedOnlyInPlay) {
  Bench b;
  EXPECT_FALSE(b.State(ID_HINT).enabled) << "no level yet";
  b.Key('I', MOD_ALT);
  EXPECT_FALSE(b.ws.busyPointer);
  b.Command(ID_FILE_NEW);
  EXPECT_TRUE(b.State(ID_HINT).enabled);
  b.Command(ID_EDIT_LEVEL);
  EXPECT_FALSE(b.State(ID_HINT).enabled) << "in the editor";
  b.Command(ID_FILE_NEW);
  b.Command(ID_WATCH_SOLUTION);
  ASSERT_TRUE(b.view().m_bReplay);
  EXPECT_FALSE(b.State(ID_HINT).enabled) << "in replay";
  b.Key('I', MOD_ALT);
  EXPECT_FALSE(b.ws.busyPointer);
}

// Following the hints from points along a level's stored solution solves it within its limit.
TEST(Hint, HintsAlongStoredSolutionsSolveTheLevelWithinItsLimit) {
  for (int level : {0, 2, 6, 9}) {
    const std::string solution = g_builtinSolutions[level];
    for (std::size_t from : {std::size_t{0}, solution.size() / 2}) {
      SCOPED_TRACE("level " + std::to_string(level + 1) + " from step " + std::to_string(from));
      Bench b;
      b.ws.QueueAnswer(TypeAndOk(IDC_LEVEL_NUMBER, std::to_string(level + 1)));
      b.Command(ID_SELECT_LEVEL);
      for (std::size_t i = 0; i < from; ++i) b.Keys({ArrowKeyOf(solution[i])});
      std::optional<std::string> solvedWith;
      b.ws.answerUnqueued = [&](const ModalRecord& shown) -> std::optional<ModalAnswer> {
        if (shown.caption != "恭喜过关") return std::nullopt;
        solvedWith = shown.text;
        return PressCancel();
      };
      const int limit = g_stepLimit;
      for (int pushes = 0; !solvedWith && pushes < 200; ++pushes) {
        b.Command(ID_HINT);
        b.Tick();
        const CVekView& v = b.view();
        ASSERT_GE(v.m_hintMark.crate, 0) << "no hint at step " << v.m_steps;
        const BoardCell crate{v.m_hintMark.crate / BOARD_ROWS, v.m_hintMark.crate % BOARD_ROWS};
        static constexpr int kDx[] = {-1, 0, 1, 0}, kDy[] = {0, -1, 0, 1};
        const auto d = static_cast<int>(v.m_hintMark.direction);
        const auto walk = FindWalk(v.m_board, {v.m_manX, v.m_manY}, {crate.x - kDx[d], crate.y - kDy[d]});
        ASSERT_TRUE(walk.has_value());
        for (StepDirection s : *walk) b.Keys({VK_LEFT + static_cast<UINT>(s)});
        b.Keys({VK_LEFT + static_cast<UINT>(d)});
      }
      ASSERT_TRUE(solvedWith.has_value());
      const int steps = std::stoi(solvedWith->substr(solvedWith->find("了") + 3));
      EXPECT_LE(steps, limit);
    }
  }
}

}  // namespace

namespace {
// A level the proving search cannot finish in a moment: what the quicker search after it leaves
// unfound is no proof that the position cannot be solved.
TEST(Hint, ASearchCutShortNeverCallsASolvableLevelUnsolvable) {
  for (const char* level : {"32", "33"}) {
    Bench b;
    b.ws.taskTimeCapMs = 60;
    b.ws.QueueAnswer(TypeAndOk(IDC_LEVEL_NUMBER, level));
    b.Command(ID_SELECT_LEVEL);
    b.ws.answerUnqueued = [](const ModalRecord&) { return std::optional<ModalAnswer>(PressOk()); };
    b.Command(ID_HINT);
    b.Tick();
    for (const ModalRecord& m : b.ws.modals) EXPECT_EQ(m.text.find("不能在剩下的"), std::string::npos) << "level " << level;
  }
}
}  // namespace
