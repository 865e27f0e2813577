// The mouse in play through the program: a click walks the man one play step per tick, a picked crate
// is pushed to a clicked cell, and keys, commands and other modes end or ignore what the mouse does.
#include <functional>
#include <set>
#include <vector>

#include "board/history.h"
#include "tests/support/bench.h"

namespace {

// An L-shaped corridor with one shortest walk from the man at (1, 1) to the goal at (5, 4): four steps
// right, then three down.
const std::initializer_list<const char*> kCorridor = {"1111111", "1622221", "1111121", "0000121", "0000131", "0000111"};

// What a run of play leaves that the history and the screen are made of.
struct Outcome {
  std::string board;
  std::vector<std::int32_t> history;  // up to and with the end mark
  std::string stepsPane;
  bool canUndo;
  std::int32_t lastManTo;
};

Outcome OutcomeOf(Bench& b) {
  return {b.Board(), std::vector<std::int32_t>(g_history, g_history + g_historyTop + 1), b.Pane(PANE_STEPS),
          b.view().m_bCanUndo, PackCellChange(b.view().m_lastMove.manTo)};
}

void ExpectSame(const Outcome& mouse, const Outcome& keys) {
  EXPECT_EQ(mouse.board, keys.board);
  EXPECT_EQ(mouse.history, keys.history);
  EXPECT_EQ(mouse.stepsPane, keys.stepsPane);
  EXPECT_EQ(mouse.canUndo, keys.canUndo);
  EXPECT_EQ(mouse.lastManTo, keys.lastManTo);
}

CRect CellsRect(int x0, int y0, int x1, int y1) {
  return {std::min(x0, x1) * CELL_PIXELS, std::min(y0, y1) * CELL_PIXELS, (std::max(x0, x1) + 1) * CELL_PIXELS,
          (std::max(y0, y1) + 1) * CELL_PIXELS};
}

// The cells where the painted window differs from the off-screen surface: where a mark is drawn.
std::vector<int> MarkedCells(Bench& b) {
  const CPixels& window = b.view().WindowImage();
  const CPixels& surface = *b.view().m_memBitmap.Pixels();
  std::set<int> cells;
  for (int x = 0; x < BOARD_WIDTH_PIXELS; ++x)
    for (int y = 0; y < BOARD_HEIGHT_PIXELS; ++y)
      if (window.At(x, y) != surface.At(x, y)) cells.insert(CellIndex(x / CELL_PIXELS, y / CELL_PIXELS));
  return {cells.begin(), cells.end()};
}

TEST(Mouse, AClickWalkOfNCellsTakesNTicksAndMakesTheArrowKeysHistory) {
  Outcome byKeys;
  {
    Bench keys;
    keys.StartLevel(kCorridor, 50);
    keys.Keys({VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_DOWN, VK_DOWN, VK_DOWN});
    byKeys = OutcomeOf(keys);
  }
  Bench b;
  b.StartLevel(kCorridor, 50);
  b.Click(5, 4);
  EXPECT_EQ(b.view().m_steps, 0) << "the click itself makes no step";
  const int path[][2] = {{2, 1}, {3, 1}, {4, 1}, {5, 1}, {5, 2}, {5, 3}, {5, 4}};
  int fromX = 1, fromY = 1;
  for (int k = 1; k <= 7; ++k) {
    b.ws.invalidations.clear();
    b.Tick();
    const auto [x, y] = path[k - 1];
    EXPECT_EQ(b.view().m_steps, k);
    EXPECT_EQ(b.view().m_manX, x) << "tick " << k;
    EXPECT_EQ(b.view().m_manY, y) << "tick " << k;
    EXPECT_EQ(b.Pane(PANE_STEPS), AfxFormat("第%d步", k));
    ASSERT_EQ(b.ws.invalidations.size(), 1u) << "tick " << k;
    EXPECT_EQ(b.ws.invalidations[0].rect, CellsRect(fromX, fromY, x, y)) << "the tick draws the step it made";
    fromX = x;
    fromY = y;
  }
  b.Tick(10);
  EXPECT_EQ(b.view().m_steps, 7) << "the walk ends on the clicked cell";
  ExpectSame(OutcomeOf(b), byKeys);
  ASSERT_TRUE(b.Command(ID_UNDO));
  b.Tick();
  EXPECT_EQ(b.view().m_manY, 3) << "the walk's last step is undone like a key's";
}

TEST(Mouse, AKeyACommandOrAClickEndsAWalkAfterItsStep) {
  Bench b;
  b.StartLevel(kCorridor, 50);
  b.Click(5, 4);
  b.Tick(2);
  b.Key(VK_LEFT);
  EXPECT_EQ(b.view().m_manX, 2) << "the key acts as always";
  EXPECT_EQ(b.view().m_steps, 3);
  b.Tick(5);
  EXPECT_EQ(b.view().m_manX, 2);
  EXPECT_EQ(b.view().m_steps, 3);

  b.Click(5, 4);
  b.Tick();
  b.Command(ID_SOUND);
  b.Tick(5);
  EXPECT_EQ(b.view().m_manX, 3);
  EXPECT_EQ(b.view().m_steps, 4);

  b.Click(5, 4);
  b.Tick();
  b.Click(1, 1);  // the new click walks back
  b.Tick(10);
  EXPECT_EQ(b.view().m_manX, 1);
  EXPECT_EQ(b.view().m_steps, 4 + 1 + 3);
}

TEST(Mouse, AWalkPastTheLimitEndsInTheAnnouncementAndTheRestart) {
  Bench b;
  b.StartLevel(kCorridor, 3);
  const std::string start = b.Board();
  b.ws.QueueAnswer(PressOk([&] { b.Advance(300); }));  // nested ticks walk no further
  b.Click(5, 4);
  b.Tick(4);
  ASSERT_EQ(b.ws.modals.size(), 1u);
  EXPECT_EQ(b.ws.modals[0].caption, "继续努力");
  b.Tick(10);
  EXPECT_EQ(b.view().m_steps, 0);
  EXPECT_EQ(b.Board(), start) << "the restarted level stays as it starts";
}

TEST(Mouse, ClicksOnWallsDoNothingAndUnreachableCellsBeep) {
  for (bool sound : {true, false}) {
    Bench b;
    if (!sound) b.Command(ID_SOUND);
    b.StartLevel({"1111111", "1624221", "1111111"}, 50);
    const std::string start = b.Board();
    b.Click(0, 0);
    b.Click(3, 2);
    EXPECT_TRUE(b.ws.beeps.empty());
    b.Click(5, 1);  // behind the crate
    EXPECT_EQ(b.ws.beeps, sound ? std::vector<UINT>{3} : std::vector<UINT>{});
    b.Tick(10);  // the man shows his first frame again
    EXPECT_EQ(b.view().m_steps, 0);
    EXPECT_EQ(b.Board().substr(15, 7), "1624221");
  }
}

// Level 1: the crate at (5, 5) goes to the goal at (8, 3) in the key solution's first 18 steps.
const UINT kFirstCrateKeys[] = {VK_DOWN, VK_DOWN,  VK_DOWN, VK_LEFT, VK_LEFT,  VK_DOWN,  VK_DOWN,  VK_RIGHT, VK_RIGHT,
                                VK_UP,   VK_UP,    VK_UP,   VK_UP,   VK_LEFT,  VK_UP,    VK_RIGHT, VK_RIGHT, VK_RIGHT};

TEST(Mouse, APickAndAClickPushLevelOnesFirstCrateAsItsKeySolutionDoes) {
  Outcome byKeys;
  {
    Bench keys;
    keys.Command(ID_FILE_NEW);
    for (UINT key : kFirstCrateKeys) keys.Keys({key});
    byKeys = OutcomeOf(keys);
  }
  Bench b;
  b.Command(ID_FILE_NEW);
  b.Click(5, 5);
  EXPECT_EQ(b.view().m_pickedCell, CellIndex(5, 5));
  EXPECT_EQ(MarkedCells(b), std::vector<int>{CellIndex(5, 5)}) << "the picked crate is marked";
  b.Click(8, 3);
  b.Tick(18);
  EXPECT_EQ(b.view().m_steps, 18);
  EXPECT_EQ(MarkedCells(b), std::vector<int>{}) << "the mark is gone once the crate moves";
  ExpectSame(OutcomeOf(b), byKeys);
}

TEST(Mouse, APickIsDroppedByItsCrateARightClickOrEscapeAndMovedByAnother) {
  Bench b;
  b.Command(ID_FILE_NEW);
  const std::string start = b.Board();
  const struct {
    const char* what;
    std::function<void()> act;
    std::int32_t picked;
  } rows[] = {
      {"a click on a crate picks it", [&] { b.Click(5, 5); }, CellIndex(5, 5)},
      {"a click on another moves the pick", [&] { b.Click(4, 7); }, CellIndex(4, 7)},
      {"a click on the picked crate drops it", [&] { b.Click(4, 7); }, CVekView::NO_PICK},
      {"picked again", [&] { b.Click(7, 6); }, CellIndex(7, 6)},
      {"a right click drops it", [&] { b.RightClick(9, 9); }, CVekView::NO_PICK},
      {"picked again", [&] { b.Click(7, 6); }, CellIndex(7, 6)},
      {"Escape drops it", [&] { b.Key(VK_ESCAPE); }, CVekView::NO_PICK},
      {"picked again", [&] { b.Click(7, 6); }, CellIndex(7, 6)},
      {"a command drops it", [&] { b.Command(ID_SOUND); }, CVekView::NO_PICK},
  };
  for (const auto& row : rows) {
    row.act();
    b.Tick();
    EXPECT_EQ(b.view().m_pickedCell, row.picked) << row.what;
    EXPECT_EQ(MarkedCells(b), row.picked == CVekView::NO_PICK ? std::vector<int>{} : std::vector<int>{row.picked})
        << row.what;
  }
  b.Tick();  // ten ticks in all: the man shows his first frame again
  EXPECT_EQ(b.Board(), start);
  EXPECT_EQ(b.view().m_steps, 0);
}

TEST(Mouse, APushWithNoWayBeepsAndKeepsThePick) {
  for (bool sound : {true, false}) {
    Bench b;
    if (!sound) b.Command(ID_SOUND);
    b.Command(ID_FILE_NEW);
    const std::string start = b.Board();
    b.Click(5, 5);
    b.Click(3, 6);  // floor no push can bring this crate to
    b.Click(2, 2);  // a wall
    EXPECT_EQ(b.ws.beeps, sound ? (std::vector<UINT>{3, 3}) : std::vector<UINT>{});
    EXPECT_EQ(b.view().m_pickedCell, CellIndex(5, 5));
    b.Tick(10);
    EXPECT_EQ(b.Board(), start);
  }
}

TEST(Mouse, LevelOneSolvedWithTheMouseAlone) {
  Bench b;
  b.Command(ID_FILE_NEW);
  const int moves[][4] = {{5, 5, 8, 3}, {4, 7, 7, 3}, {7, 6, 6, 3}};  // crate, then its goal
  b.ws.QueueAnswer(PressCancel());
  for (const auto& m : moves) {
    b.Click(m[0], m[1]);
    b.Click(m[2], m[3]);
    EXPECT_EQ(b.view().m_pickedCell, CVekView::NO_PICK) << "a way was found for the crate at " << m[0] << "," << m[1];
    b.Tick(200);
  }
  ASSERT_EQ(b.ws.modals.size(), 1u);
  EXPECT_EQ(b.ws.modals[0].caption, "恭喜过关");
  EXPECT_EQ(b.Title(), "青梧方格-[第2关]");
}

TEST(Mouse, ClicksBeforeTheFirstLevelDoNothing) {
  Bench b;
  const std::string empty = b.Board();
  b.Click(5, 3);
  b.RightClick(5, 3);
  b.Drag({{1, 1}, {2, 1}});
  b.Tick(10);
  EXPECT_EQ(b.Board(), empty);
  EXPECT_TRUE(b.ws.beeps.empty());
  EXPECT_EQ(b.view().m_pickedCell, CVekView::NO_PICK);
  EXPECT_TRUE(b.view().m_walk.empty());
}

}  // namespace
