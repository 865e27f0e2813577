// Watching a level's own solution (a built-in level's, or one its text collection carries): it opens in
// replay as a saved solution does, shown from the level's start; stopping returns to the game as left.
#include <algorithm>
#include <cstring>

#include "board/catalogue.h"
#include "board/history.h"
#include "platform/app.h"
#include "platform/frame.h"
#include "platform/misc.h"
#include "play/resource_ids.h"
#include "play/vek_view.h"

namespace {
UINT KeyOfLetter(char letter) {
  switch (letter | 0x20) {
    case 'l': return VK_LEFT;
    case 'u': return VK_UP;
    case 'r': return VK_RIGHT;
    case 'd': return VK_DOWN;
    default: return 0;
  }
}

// The solution that comes with the level in play, or nothing; a layout the editor changed has none.
const char* SolutionOfCurrentLevel(const std::vector<LevelRecord>& textLevels, const std::vector<std::string>& textSolutions,
                                   std::int32_t fileLevelIndex) {
  if (g_levelIndex >= 0 && g_levelIndex < BUILTIN_LEVEL_COUNT) {
    const std::uint8_t* layout = g_builtinLevels + static_cast<std::ptrdiff_t>(g_levelIndex) * BOARD_CELLS;
    if (!std::equal(g_levelMap.begin(), g_levelMap.end(), layout, [](TileCode a, std::uint8_t b) { return a == b; }))
      return nullptr;
    const char* solution = g_builtinSolutions[g_levelIndex];
    return solution && *solution ? solution : nullptr;
  }
  if (g_levelIndex < LEVEL_SET_INDEX || textLevels.empty() || fileLevelIndex < 0) return nullptr;
  const auto i = static_cast<std::size_t>(fileLevelIndex);
  if (i >= textLevels.size() || i >= textSolutions.size() || textSolutions[i].empty()) return nullptr;
  if (textLevels[i].levelMap != g_levelMap || textLevels[i].stepLimit != g_stepLimit) return nullptr;
  return textSolutions[i].c_str();
}
}  // namespace

const char* CVekView::CurrentLevelSolution() const { return SolutionOfCurrentLevel(m_textLevels, m_textSolutions, m_fileLevelIndex); }

void CVekView::OnWatchSolution() {
  const char* solution = CurrentLevelSolution();
  if (!solution) return;
  auto from = std::make_unique<WatchedFrom>();
  from->board = m_board;
  from->goalMap = m_goalMap;
  from->lastMove = m_lastMove;
  from->manX = m_manX;
  from->manY = m_manY;
  from->steps = m_steps;
  from->canUndo = m_bCanUndo;
  from->hasMoved = m_bHasMoved;
  from->historyTop = g_historyTop;
  from->history.assign(g_history, g_history + std::clamp(g_historyTop + 1, 0, HISTORY_CAPACITY));

  // The solution is played from the level's start by the game's own steps, quietly, so the replay shows
  // what playing it shows.
  const bool sound = m_bSound, warning = m_bDeadPushWarning;
  m_bSound = false;
  m_bDeadPushWarning = false;
  ResetLevel();
  bool every = true;
  for (const char* c = solution; *c && every; ++c) {
    const UINT key = KeyOfLetter(*c);
    const std::int32_t before = m_steps;
    if (key != 0) PlayStep(key);
    every = key != 0 && m_steps == before + 1;
  }
  const bool solved = every && m_bSolvedPending && !m_bOverLimit;
  m_bSound = sound;
  m_bDeadPushWarning = warning;
  m_bSolvedPending = false;
  m_bOverLimit = false;
  m_watchedFrom = std::move(from);
  if (!solved) {
    ReturnFromWatching();
    MessageBox("这一关附带的解法不能过关。", "观看解法", MB_OK | MB_ICONEXCLAMATION);
    return;
  }

  // Into replay as an opened solution goes, then to its start.
  m_bSolutionSaved = false;
  m_bHasMoved = true;
  m_bInputReady = true;
  m_lastMove = ReadTopMoveRecord();
  EnterSolutionReplay();
  ShowStepsPane(true);
  RedrawBoard();
  OnReplayStart();
}

void CVekView::ReturnFromWatching() {
  const std::unique_ptr<WatchedFrom> from = std::move(m_watchedFrom);
  if (!from) return;
  m_board = from->board;
  m_goalMap = from->goalMap;
  m_lastMove = from->lastMove;
  m_manX = from->manX;
  m_manY = from->manY;
  m_steps = from->steps;
  m_bCanUndo = from->canUndo;
  m_bHasMoved = from->hasMoved;
  std::copy(from->history.begin(), from->history.end(), g_history);
  g_historyTop = from->historyTop;
  const bool wasReplay = m_bReplay;
  m_bReplay = false;
  m_bAutoPlay = false;
  if (wasReplay)
    if (CFrameWnd* frame = AfxGetMainWnd()) frame->ShowBarSet(IDR_MAINFRAME);
  ShowStepsPane();
  RedrawBoard();
}

void CVekView::OnUpdateWatchSolution(CCmdUI* pCmdUI) {
  pCmdUI->Enable(m_bPlaying && !m_bReplay && !m_bEditMode && !m_bSolvedPending && !m_bOverLimit &&
                 CurrentLevelSolution() != nullptr);
}
