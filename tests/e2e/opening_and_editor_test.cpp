// On the Qt window system, with its own timer and message boxes: a game opened past its limit plays
// on until its next key, a solve left for the tick is announced over the editor, and the editor's
// Ctrl+S saves the board the window shows or says why it cannot.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "board/catalogue.h"
#include "play/vek_view.h"
#include "tests/e2e/running_game.h"
#include "tests/e2e/test_program.h"
#include "tests/files/file_bytes.h"
#include "tests/files/temp_folder.h"

namespace {

QString Utf8(const char* s) { return QString::fromUtf8(s); }

// Man at (1, 1), a crate at (4, 1) two steps from its goal at (5, 1).
const char* const kRoom[] = {"1111111", "1622431", "1222221", "1111111"};

BoardGrid Room() {
  BoardGrid g{};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 7; ++x) g[static_cast<std::size_t>(CellIndex(x, y))] = kRoom[y][x] - '0';
  return g;
}

void StartRoom(RunningGame& g, int limit) {
  g_levelMap = Room();
  g_stepLimit = limit;
  QTest::keyClick(g.ViewWidget(), Qt::Key_N, Qt::ControlModifier);
  RunLoop(80);
}

void Press(RunningGame& g, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(g.ViewWidget(), key, modifiers);
  RunLoop(80);
}

// Types the path into the file dialog and accepts it, as a player does.
ModalScript::Action ChoosePath(const std::filesystem::path& path) {
  return [path](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    d->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(path.string()));
    QMetaObject::invokeMethod(d, "accept");
  };
}

// Whether a modal window opens while the loop runs for `ms`; one that does is closed at once.
bool AnyModalWithin(int ms) {
  bool seen = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      seen = true;
      d->done(0);
    }
  });
  poll.start(10);
  RunLoop(ms);
  return seen;
}

TEST(OpeningAndEditor, AGamePastItsLimitPlaysOnUntilItsNextKey) {
  RunningGame g;
  TempFolder folder;
  GameFields f;
  f.levelMap = f.board = f.goalMap = Room();
  f.stepLimit = 1;
  f.steps = 2;
  WriteBytes(folder / "past.vek", SavedGameBytes(f));

  ModalScript open;
  open.Then(ModalScript::Kind::File, ChoosePath(folder / "past.vek"));
  open.Start();
  g.Frame()->ExecuteCommand(ID_FILE_OPEN);
  ASSERT_TRUE(open.Done());
  EXPECT_EQ(g.Window()->windowTitle(), Utf8("青梧方格—第1关"));
  EXPECT_FALSE(AnyModalWithin(400)) << "no restart before a key";
  EXPECT_EQ(g.View()->m_steps, 2);

  QString caption;
  ModalScript limit;
  limit.Then(ModalScript::Kind::Message, [&](QWidget* w) {
    caption = w->windowTitle() + "|" + qobject_cast<QMessageBox*>(w)->text();
    QTest::keyClick(w, Qt::Key_Return);
  });
  limit.Start();
  Press(g, Qt::Key_Down);  // the step after the file's count
  RunLoop(300);
  EXPECT_TRUE(limit.Done());
  EXPECT_EQ(caption, Utf8("继续努力|请从新开始!"));
  EXPECT_EQ(g.View()->m_steps, 0);
}

TEST(OpeningAndEditor, ASolveJustBeforeAltEIsAnnouncedOverTheEditor) {
  RunningGame g;
  StartRoom(g, 40);
  Press(g, Qt::Key_Right);
  Press(g, Qt::Key_Right);
  QString caption;
  ModalScript solved;
  solved.Then(ModalScript::Kind::Message, [&](QWidget* w) {
    caption = w->windowTitle();
    QTest::keyClick(w, Qt::Key_Escape);  // no solution saved
  });
  solved.Start();
  // The push onto the goal and Alt+E at once, before a tick.
  QTest::keyClick(g.ViewWidget(), Qt::Key_Right);
  QTest::keyClick(g.ViewWidget(), Qt::Key_E, Qt::AltModifier);
  ASSERT_TRUE(g.View()->m_bEditMode);
  RunLoop(400);
  EXPECT_TRUE(solved.Done());
  EXPECT_EQ(caption, Utf8("恭喜过关"));
  EXPECT_FALSE(g.View()->m_bEditMode) << "the next level ends the editor";
  EXPECT_EQ(g.Window()->windowTitle(), Utf8("青梧方格-[第2关]"));
}

TEST(OpeningAndEditor, TheEditorsCtrlSSavesTheBoardTheWindowShows) {
  RunningGame g;
  TempFolder folder;
  StartRoom(g, 40);
  Press(g, Qt::Key_Right);  // the man to (2, 1)
  Press(g, Qt::Key_E, Qt::AltModifier);
  for (Qt::Key k : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down}) Press(g, k);  // the corner's wall over him

  QString refusal;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  ModalScript refused;
  refused.Then(ModalScript::Kind::Message, [&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    refusal = box->text();
    icon = box->icon();
    QTest::keyClick(box, Qt::Key_Escape);
  });
  refused.Start();
  Press(g, Qt::Key_S, Qt::ControlModifier);
  RunLoop(100);
  EXPECT_TRUE(refused.Done());
  EXPECT_EQ(refusal, Utf8("不能存档：棋盘上没有人。"));
  EXPECT_EQ(icon, QMessageBox::Warning);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no file dialog after the message";

  for (int i = 0; i < 5; ++i) Press(g, Qt::Key_Space);  // wall -> ... -> the man again, at (2, 1)
  ModalScript save;
  save.Then(ModalScript::Kind::File, ChoosePath(folder / "edited.vek"));
  save.Start();
  Press(g, Qt::Key_S, Qt::ControlModifier);
  RunLoop(100);
  ASSERT_TRUE(save.Done());
  const Bytes written = ReadBytes(folder / "edited.vek");
  ASSERT_EQ(written.size(), 2067u + 4 * 6);
  const CVekView& v = *g.View();
  const QImage shown = g.ViewWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (int x = 0; x < BOARD_COLUMNS; ++x)
    for (int y = 0; y < BOARD_ROWS; ++y) {
      const TileCode tile = GetLE(written, 704 + 4 * static_cast<std::size_t>(CellIndex(x, y)));
      EXPECT_EQ(tile, v.m_board[CellIndex(x, y)]) << x << "," << y;
      if (x == 2 && y == 1) continue;  // the cursor's square is drawn over the man
      const CPixels picture = AfxGetWindowSystem().LoadPicture(g_tileBitmapIds[static_cast<std::size_t>(tile)]);
      bool same = picture.width == CELL_PIXELS;
      for (int py = 0; same && py < CELL_PIXELS; ++py)
        for (int px = 0; same && px < CELL_PIXELS; ++px)
          same = (shown.pixel(x * CELL_PIXELS + px, y * CELL_PIXELS + py) & 0xFFFFFFu) == (picture.At(px, py) & 0xFFFFFFu);
      EXPECT_TRUE(same) << "the window and the file differ at " << x << "," << y;
    }
  EXPECT_EQ(GetLE(written, 2048), 2) << "the man is the one man tile";
  EXPECT_EQ(GetLE(written, 2052), 1);
}

}  // namespace
