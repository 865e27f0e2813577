/*
 * Runs the whole program in the test process on a headless window system and reads back what it
 * shows. Constructing a Bench resets the game's globals, installs its window system, then builds
 * and starts the app. The key, mouse and command methods hand their input to the frame or the
 * window system and finish with Idle, so painting and the idle pass are done before a test looks.
 * Tick moves time on through Advance, in units of GAME_TICK_MS. Game state and the installed
 * window system are global, so two benches must not be alive together.
 */
#include "tests/support/bench.h"

#include <algorithm>
#include <cstring>

#include "board/catalogue.h"
#include "board/history.h"
#include "platform/frame.h"

void ResetGameGlobals() {
  LoadBuiltinLevel(0);
  std::fill(std::begin(g_history), std::end(g_history), 0);
  g_historyTop = 0;
  g_replayFinalBoard = {};
  g_replayHistoryTop = 0;
  g_replaySteps = 0;
}

std::string BoardPicture(const BoardGrid& grid) {
  std::string out;
  for (int y = 0; y < BOARD_ROWS; ++y) {
    for (int x = 0; x < BOARD_COLUMNS; ++x) {
      const TileCode t = grid[CellIndex(x, y)];
      // One character a cell keeps the columns aligned: code 7 gives '7', code 11 gives 'b', and a
      // code outside 0..13 shows as '?'.
      out += t >= 0 && t <= 9 ? static_cast<char>('0' + t) : t >= 10 && t <= 13 ? static_cast<char>('a' + t - 10) : '?';
    }
    out += '\n';
  }
  return out;
}

BoardGrid GridFromRows(std::initializer_list<const char*> rows) {
  BoardGrid grid{};
  int y = 0;
  for (const char* row : rows) {
    for (int x = 0; row[x] && x < BOARD_COLUMNS; ++x) {
      const char c = row[x];
      // '7' is stored as 7 and 'c' as 10 + 2 = 12.
      grid[CellIndex(x, y)] = c >= 'a' ? 10 + (c - 'a') : c - '0';
    }
    ++y;
  }
  return grid;
}

UINT ArrowKeyOf(char letter) {
  // Setting bit 0x20 turns an ASCII capital into its small letter, so 'U' and 'u' give the same
  // key; a letter other than u, d or l gives right.
  switch (letter | 0x20) {
    case 'u': return VK_UP;
    case 'd': return VK_DOWN;
    case 'l': return VK_LEFT;
    default: return VK_RIGHT;
  }
}

Bench::Bench(std::vector<std::string> arguments, const std::function<void(CHeadlessWindowSystem&)>& beforeStart) {
  ResetGameGlobals();
  AfxSetWindowSystem(&ws);
  ws.onUnexpectedModal = [](const std::string& what) { ADD_FAILURE() << what; };
  // Before InitInstance, because windows opened during start-up take their answers from those
  // already queued.
  if (beforeStart) beforeStart(ws);
  app = std::make_unique<CVekApp>();
  app->m_arguments = std::move(arguments);
  app->m_pszAppName = AfxLoadString(AFX_IDS_APP_TITLE);
  m_started = app->InitInstance();
  if (m_started) Idle();
}

Bench::~Bench() {
  // The app goes first, while its window system is still installed.
  app.reset();
  AfxSetWindowSystem(nullptr);
}

CMainFrame& Bench::frame() const { return *static_cast<CMainFrame*>(app->m_pMainWnd); }
CVekView& Bench::view() const { return *static_cast<CVekView*>(frame().GetActiveView()); }

void Bench::Key(UINT key, UINT modifiers) {
  if (!frame().TranslateAccelerator(key, modifiers)) frame().DispatchKeyDown(key);
  Idle();
}

void Bench::Keys(std::initializer_list<UINT> keys) {
  for (UINT key : keys) {
    Key(key);
    Tick();
  }
}

namespace {
CPoint MiddleOf(int x, int y) { return {x * CELL_PIXELS + CELL_PIXELS / 2, y * CELL_PIXELS + CELL_PIXELS / 2}; }
using Button = CHeadlessWindowSystem::MouseButton;
}  // namespace

void Bench::Click(int x, int y) {
  ws.MouseDown(Button::Left, MiddleOf(x, y));
  ws.MouseUp(Button::Left, MiddleOf(x, y));
  Idle();
}

void Bench::RightClick(int x, int y) {
  ws.MouseDown(Button::Right, MiddleOf(x, y));
  ws.MouseUp(Button::Right, MiddleOf(x, y));
  Idle();
}

void Bench::Drag(std::initializer_list<BoardCell> cells) {
  // `last` is null until the first cell has been pressed, so an empty list sends no mouse event,
  // and a single cell is pressed and released in place.
  const BoardCell* last = nullptr;
  for (const BoardCell& c : cells) {
    if (!last) ws.MouseDown(Button::Left, MiddleOf(c.x, c.y));
    else ws.MouseMove(MiddleOf(c.x, c.y));
    last = &c;
  }
  if (last) ws.MouseUp(Button::Left, MiddleOf(last->x, last->y));
  Idle();
}

bool Bench::Command(UINT id) {
  const bool ran = frame().ExecuteCommand(id);
  Idle();
  return ran;
}

void Bench::OpenPopup(int index) {
  const CMenu* menu = frame().GetMenu();
  // A failed ASSERT_TRUE returns from this method, so the popup is not looked up in a missing
  // menu.
  ASSERT_TRUE(menu && menu->Def());
  frame().OnInitMenuPopup(menu->Def()->popups[static_cast<std::size_t>(index)]);
}

void Bench::Tick(int count) { Advance(static_cast<UINT>(count) * GAME_TICK_MS); }

void Bench::Advance(UINT ms) {
  ws.Advance(ms);
  Idle();
}

std::string Bench::WindowCellsOutOfStep() const {
  const CPixels& window = view().WindowImage();
  std::string out;
  for (int x = 0; x < BOARD_COLUMNS; ++x)
    for (int y = 0; y < BOARD_ROWS; ++y) {
      const CPixels picture = AfxGetWindowSystem().LoadPicture(g_tileBitmapIds[static_cast<std::size_t>(view().m_board[CellIndex(x, y)])]);
      // A picture of the wrong size counts as a difference, and `same` then keeps the pixel loops
      // from reading it.
      bool same = picture.width == CELL_PIXELS && picture.height == CELL_PIXELS;
      for (int py = 0; same && py < CELL_PIXELS; ++py)
        for (int px = 0; same && px < CELL_PIXELS; ++px)
          same = window.At(x * CELL_PIXELS + px, y * CELL_PIXELS + py) == picture.At(px, py);
      if (!same) out += std::to_string(x) + "," + std::to_string(y) + " ";
    }
  return out;
}

void Bench::Idle() {
  ws.PaintPending();
  app->OnIdle();
}

std::string Bench::Pane(int index) const { return frame().m_statusBar.GetPaneText(index); }

CommandState Bench::State(UINT id) { return frame().QueryCommandState(id); }

void Bench::StartLevel(std::initializer_list<const char*> rows, int limit) {
  g_levelMap = GridFromRows(rows);
  g_stepLimit = limit;
  Command(ID_FILE_NEW);
}

int RunProgramWith(CHeadlessWindowSystem& ws, const std::string& argument) {
  AfxSetWindowSystem(&ws);
  ResetGameGlobals();
  int status = 0;
  {
    // The inner scope ends the app's life before the window system is uninstalled below.
    CVekApp app;
    std::string program = "vek", word = argument;
    char* argv[] = {program.data(), word.data(), nullptr};
    status = app.WinMain(2, argv);
  }
  AfxSetWindowSystem(nullptr);
  return status;
}
