// The test bench: the whole program built as start-up builds it, on the headless window system,
// driven as a player would drive it.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "board/tiles.h"
#include "platform/headless/headless_window_system.h"
#include "play/vek_view.h"
#include "shell/main_frame.h"
#include "play/resource_ids.h"
#include "shell/vek_app.h"

// Puts every global of the game back to its start-up state.
void ResetGameGlobals();

// A board as a picture: 12 rows of 14 cells, row 0 first; codes 0..9 as digits, 10..13 as a..d.
std::string BoardPicture(const BoardGrid& grid);
// A layout from rows of digits (shorter rows and fewer rows are padded with outside).
BoardGrid GridFromRows(std::initializer_list<const char*> rows);
// The arrow key of a move letter: u d l r, walks and pushes alike.
UINT ArrowKeyOf(char letter);

class Bench {
 public:
  // Starts the program with these command-line arguments (none by default); `beforeStart` can queue the
  // answers to windows that start-up opens.
  explicit Bench(std::vector<std::string> arguments = {},
                 const std::function<void(CHeadlessWindowSystem&)>& beforeStart = {});
  ~Bench();
  Bench(const Bench&) = delete;
  Bench& operator=(const Bench&) = delete;

  bool started() const { return m_started; }
  CMainFrame& frame() const;
  CVekView& view() const;

  // A key press as the window system delivers it: accelerators first, then the view.
  void Key(UINT key, UINT modifiers = MOD_NONE);
  // Several keys, each followed by one tick, as a player taps them.
  void Keys(std::initializer_list<UINT> keys);
  // The mouse at the middle of a cell (column x, row y): a left click, a right click, and a drag that
  // presses on the first cell, moves over the others in turn and releases on the last.
  void Click(int x, int y);
  void RightClick(int x, int y);
  void Drag(std::initializer_list<BoardCell> cells);
  // A menu item or toolbar button; false when its rule had it disabled.
  bool Command(UINT id);
  // Opens a menu popup by its title index in the menu shown, running its enabling pass.
  void OpenPopup(int index);
  void Tick(int count = 1);
  void Advance(UINT ms);
  // Paints what is invalid and runs the idle pass, as the loop does when it has nothing else to do.
  void Idle();

  std::string Title() const { return ws.title; }
  std::string Pane(int index) const;
  std::string Board() const { return BoardPicture(view().m_board); }
  // The cells ("x,y ") whose pixels in the painted window are not the picture of the board's tile.
  std::string WindowCellsOutOfStep() const;
  CommandState State(UINT id);

  // Makes a level from rows of digits the current one and starts it with new game.
  void StartLevel(std::initializer_list<const char*> rows, int limit);

  CHeadlessWindowSystem ws;
  std::unique_ptr<CVekApp> app;

 private:
  bool m_started = false;
};

// Runs the whole program, start-up to exit, on `ws` with one command-line argument, as main does;
// the answers to its modal windows must be queued on `ws` first. Gives the exit status.
int RunProgramWith(CHeadlessWindowSystem& ws, const std::string& argument);
