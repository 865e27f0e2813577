// The hint on the Qt window system: searched on a worker thread while the man goes on animating, its
// answer delivered in the loop and painted over the board; a key during the search ends it at once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <QTest>
#include <set>

#include "board/catalogue.h"
#include "board/tile_properties.h"
#include "play/vek_view.h"
#include "tests/e2e/running_game.h"
#include "tests/e2e/test_program.h"

namespace {

QImage PaintedCell(QWidget* view, int cell) {
  return view->grab(QRect(cell / BOARD_ROWS * CELL_PIXELS, cell % BOARD_ROWS * CELL_PIXELS, CELL_PIXELS, CELL_PIXELS)).toImage();
}

void StartLevel(RunningGame& g, int level) {
  LoadBuiltinLevel(level);
  g.Frame()->ExecuteCommand(ID_FILE_NEW);
  RunLoop(60);
}

// A built-in level mirrored left to right: as hard, but no solution comes with it to lead the hint.
void StartMirroredLevel(RunningGame& g, int level) {
  LoadBuiltinLevel(level);
  const BoardGrid layout = g_levelMap;
  for (int x = 0; x < BOARD_COLUMNS; ++x)
    for (int y = 0; y < BOARD_ROWS; ++y) g_levelMap[CellIndex(x, y)] = layout[CellIndex(BOARD_COLUMNS - 1 - x, y)];
  g.Frame()->ExecuteCommand(ID_FILE_NEW);
  RunLoop(60);
}

TEST(SolverHelp, AHintArrivesWhileTheManAnimatesAndIsPaintedOverTheBoard) {
  RunningGame g;
  CVekView* view = g.View();
  StartLevel(g, 0);
  const QImage before = g.ViewWidget()->grab().toImage();
  QTest::keyClick(g.ViewWidget(), Qt::Key_I, Qt::AltModifier);
  EXPECT_EQ(g.Window()->cursor().shape(), Qt::BusyCursor);
  std::set<TileCode> frames;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 1000) {
    RunLoop(50);
    frames.insert(view->m_board[CellIndex(view->m_manX, view->m_manY)]);
  }
  EXPECT_EQ(frames.size(), 2u) << "the man kept changing frame";
  ASSERT_GE(view->m_hintMark.crate, 0) << "no hint within a second";
  EXPECT_NE(g.Window()->cursor().shape(), Qt::BusyCursor);
  const int crate = view->m_hintMark.crate;
  const QRect cellRect(crate / BOARD_ROWS * CELL_PIXELS, crate % BOARD_ROWS * CELL_PIXELS, CELL_PIXELS, CELL_PIXELS);
  const QImage marked = PaintedCell(g.ViewWidget(), crate);
  EXPECT_NE(marked, before.copy(cellRect)) << "the mark shows on the window";
  // The next step takes it away.
  QTest::keyClick(g.ViewWidget(), Qt::Key_Right);
  RunLoop(100);
  EXPECT_EQ(view->m_hintMark.crate, -1);
  EXPECT_NE(PaintedCell(g.ViewWidget(), crate), marked);
}

// A level of 32 crates, mirrored so that its own solution is no guide, keeps the search busy longer
// than the key takes to come.
TEST(SolverHelp, AKeyDuringTheSearchEndsItAndActsAtOnce) {
  RunningGame g;
  CVekView* view = g.View();
  StartMirroredLevel(g, 98);
  QTest::keyClick(g.ViewWidget(), Qt::Key_I, Qt::AltModifier);
  const std::int32_t ticksBefore = view->m_tickCount;
  RunLoop(200);
  ASSERT_NE(view->m_hintTask, 0u) << "the search ended before the key";
  EXPECT_GE(view->m_tickCount - ticksBefore, 2) << "the tick goes on while the solver searches";
  const int steps = view->m_steps;
  // One key, towards a free cell beside the man: a key the game refuses would wait for the tick.
  const struct { int dx, dy; Qt::Key key; } ways[] = {{-1, 0, Qt::Key_Left}, {0, -1, Qt::Key_Up}, {1, 0, Qt::Key_Right}, {0, 1, Qt::Key_Down}};
  Qt::Key free = Qt::Key_unknown;
  for (const auto& w : ways) {
    const TileCode t = view->m_board[size_t(CellIndex(view->m_manX + w.dx, view->m_manY + w.dy))];
    if (free == Qt::Key_unknown && TileOf(t).passable && !TileOf(t).pushable) free = w.key;
  }
  ASSERT_NE(free, Qt::Key_unknown) << "the man has no free cell beside him";
  QTest::keyClick(g.ViewWidget(), free);
  EXPECT_GT(view->m_steps, steps) << "a step was taken";
  EXPECT_EQ(view->m_hintTask, 0u);
  EXPECT_NE(g.Window()->cursor().shape(), Qt::BusyCursor);
  RunLoop(500);
  EXPECT_EQ(view->m_hintMark.crate, -1);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no answer comes for a cancelled search";
}

// The search ends while the level dialog is open: its answer waits for the dialog, so nothing
// opens over it, and comes once the dialog is closed.
TEST(SolverHelp, AnAnswerWaitsForTheDialogOpenWhenItComes) {
  RunningGame g;
  CVekView* view = g.View();
  StartMirroredLevel(g, 98);
  QTest::keyClick(g.ViewWidget(), Qt::Key_I, Qt::AltModifier);
  ASSERT_NE(view->m_hintTask, 0u);
  bool dialogOpen = false, messageOver = true, answeredInside = true;
  QTimer::singleShot(int(HINT_BUDGET_MS) + 800, [&] {  // the search's time is up by now
    QWidget* top = QApplication::activeModalWidget();
    dialogOpen = top != nullptr;
    messageOver = qobject_cast<QMessageBox*>(top) != nullptr;
    answeredInside = view->m_hintTask == 0;
    // Close what is open, the dialog last, so a failure cannot hang the test.
    for (int i = 0; i < 3 && QApplication::activeModalWidget(); ++i) QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape);
  });
  QTest::keyClick(g.ViewWidget(), Qt::Key_G, Qt::AltModifier);  // returns when the dialog closes
  EXPECT_TRUE(dialogOpen);
  EXPECT_FALSE(messageOver) << "the level dialog, nothing over it";
  EXPECT_FALSE(answeredInside);
  ModalScript answer;  // a mark, or a message about the position, which this closes
  answer.Then(ModalScript::Kind::Message, [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); }).Start(3000);
  QElapsedTimer clock;
  clock.start();
  while (view->m_hintTask != 0 && clock.elapsed() < 3000) RunLoop(50);
  EXPECT_EQ(view->m_hintTask, 0u) << "the answer came after the dialog";
  RunLoop(100);
  EXPECT_TRUE(view->m_hintMark.crate >= 0 || answer.Done());
}

}  // namespace
