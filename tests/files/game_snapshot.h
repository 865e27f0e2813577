// What a person sees of the game and the state behind it, to show that a refused file changed nothing.
#pragma once
#include <string>
#include <vector>

#include "board/catalogue.h"
#include "board/history.h"
#include "tests/support/bench.h"

// Copies the game's globals and the view's fields into one value: a test calls Of before and after
// a command and compares the two with ==. Later moves leave an earlier snapshot's copied state as
// it was.
struct GameSnapshot {
  std::string title, limitPane, stepsPane, board, levelMap;
  const MenuDef* menu = nullptr;
  std::int32_t stepLimit = 0, levelIndex = 0, historyTop = 0, steps = 0, manX = 0, manY = 0;
  std::vector<std::int32_t> history;
  bool sound = false, canUndo = false, replay = false, editMode = false, hasMoved = false;
  std::string levelFilePath;
  std::int32_t fileLevelIndex = 0;

  static GameSnapshot Of(Bench& b) {
    const CVekView& v = b.view();
    GameSnapshot s;
    s.title = b.Title();
    s.limitPane = b.Pane(1);
    s.stepsPane = b.Pane(2);
    s.board = b.Board();
    s.levelMap = BoardPicture(g_levelMap);
    s.menu = b.ws.menu;
    s.stepLimit = g_stepLimit;
    s.levelIndex = g_levelIndex;
    s.historyTop = g_historyTop;
    // The top is the last entry's index, not a count: a top of 3 copies four ints, 0 to 3.
    s.history.assign(g_history, g_history + g_historyTop + 1);
    s.steps = v.m_steps;
    s.manX = v.m_manX;
    s.manY = v.m_manY;
    s.sound = v.m_bSound;
    s.canUndo = v.m_bCanUndo;
    s.replay = v.m_bReplay;
    s.editMode = v.m_bEditMode;
    s.hasMoved = v.m_bHasMoved;
    s.levelFilePath = v.m_levelFilePath;
    s.fileLevelIndex = v.m_fileLevelIndex;
    return s;
  }
  // Compares the menu by address; a field added but not filled in Of keeps its default on both
  // sides and never differs.
  friend bool operator==(const GameSnapshot&, const GameSnapshot&) = default;
};

// Omits the flags, level map and history entries, among others, so unequal snapshots can print
// alike.
inline std::ostream& operator<<(std::ostream& out, const GameSnapshot& s) {
  return out << s.title << " | " << s.limitPane << " | " << s.stepsPane << " | top " << s.historyTop << " steps "
             << s.steps << " man " << s.manX << "," << s.manY << "\n" << s.board;
}
