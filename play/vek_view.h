// CVekView: the board's view and all game state of play, replay and the editor.
// Its member functions live with their subsystem: play/ (reset, moves, undo, tick), shell/ (drawing),
// files/ (open, save, save level), replay/ (solution replay), editor/ (the editor's keys).
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "board/catalogue.h"
#include "board/history.h"
#include "board/tiles.h"
#include "formats/saved_game_format.h"
#include "formats/text_level_set.h"
#include "platform/dc.h"
#include "platform/wnd.h"
#include "play/modes.h"
#include "play/paths.h"
#include "play/solver_adapter.h"

class CStatusBar;
class CVekDoc;

// The replay state: the solved board, its history top and step count.
extern BoardGrid g_replayFinalBoard;
extern std::int32_t g_replayHistoryTop;
extern std::int32_t g_replaySteps;

constexpr UINT GAME_TIMER_ID = 1;
constexpr UINT GAME_TICK_MS = 50;

class CVekView : public CView {
 public:
  CVekView();
  ~CVekView() override;

  bool Create(CFrameWnd* parent, CCreateContext* context) override;
  bool PreCreateWindow() override;
  void OnInitialUpdate() override;
  void OnDraw(CDC* pDC) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnTimer(UINT nIDEvent) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnRButtonDown(UINT nFlags, CPoint point) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnLButtonDblClk(UINT nFlags, CPoint point) override;
  void OnOtherInput() override;

  // Level start and choice (play/level.cpp).
  void ResetLevel();
  // The flags every start of play sets, a level reset's and an opened game's: a level in play, the
  // editor left, no restart pending, its index taken; saving offered at once when `hasMoved`.
  void EnterPlay(bool hasMoved);
  void OnSelectLevel();
  void OnNextLevel();
  void OnSound();
  void OnUpdateNextLevel(CCmdUI* pCmdUI);
  void OnUpdateSound(CCmdUI* pCmdUI);
  void OnUpdateFileNew(CCmdUI* pCmdUI);
  void OnUpdateSelectLevel(CCmdUI* pCmdUI);

  // Moves and undo (play/moves.cpp, play/undo.cpp).
  void PlayStep(UINT key);
  void OnUndo();
  void OnUpdateUndo(CCmdUI* pCmdUI);

  // Saved games and level sets (files/).
  void OnFileSave();
  // The game as a save writes it: the current level, the view's state and the history. In the editor,
  // the man the board shows (the caller has made sure there is one) and the undo only while the last
  // move's cells show what it left.
  SavedGame GameToSave() const;
  void OnFileOpen();
  // What the open command does with the file chosen in its dialog.
  void OpenFile(const std::filesystem::path& path);
  void OnSaveLevel();
  void OnUpdateFileSave(CCmdUI* pCmdUI);
  void OnUpdateFileOpen(CCmdUI* pCmdUI);
  void OnUpdateSaveLevel(CCmdUI* pCmdUI);
  void NextLevelFromSet();
  // Text collections played as level sets (files/text_set_commands.cpp).
  // Plays a collection's fitting levels, or says why none can be played.
  void OpenTextLevelSet(const std::string& path, TextLevelSet set);
  void NextLevelFromText();

  // Solution replay (replay/).
  void OnReplay();
  void OnReplayStart();
  // Replay of the solution the board and history end in: its last step shown, the replay bars up
  // (replay/replay_commands.cpp); an opened solution and a watched one both enter it here.
  void EnterSolutionReplay();
  void OnReplayPrev();
  void OnReplayNext();
  void OnReplayEnd();
  void OnReplayStop();
  void ReplayKeyDown(UINT key);
  void OnUpdateReplay(CCmdUI* pCmdUI);
  void OnUpdateReplayStepBack(CCmdUI* pCmdUI);
  void OnUpdateReplayStepForward(CCmdUI* pCmdUI);
  void OnUpdateReplayStop(CCmdUI* pCmdUI);

  // The mouse in play (play/mouse.cpp): a click walks the man or picks a crate, a click with a crate
  // picked pushes it there; the walk takes one play step per tick.
  void PlayClick(int x, int y);
  void PickCrate(int cell);
  void DropPick();
  void StartWalk(const StepPath& path);
  void TakeWalkStep();
  void EndWalk();
  // A key, a command or a level start ends what the mouse began.
  void EndMouseAction();
  // The picked crate's mark, drawn on the window over its cell (shell/drawing.cpp).
  void DrawPickMark(CDC* pDC, int x, int y);

  // Solver help (play/solver_help.cpp, editor/level_check.cpp, replay/watch_solution.cpp): a hint
  // searched in the background, the dead-push warning, the editor's level check, watching the level's
  // own solution.
  void OnHint();
  void OnDeadPushWarning();
  void OnCheckLevel();
  void OnWatchSolution();
  void OnUpdateHint(CCmdUI* pCmdUI);
  void OnUpdateDeadPushWarning(CCmdUI* pCmdUI);
  void OnUpdateCheckLevel(CCmdUI* pCmdUI);
  void OnUpdateWatchSolution(CCmdUI* pCmdUI);
  // The solution the level in play comes with (a built-in level's as it was made, or the one its text
  // collection carries), or nothing (replay/watch_solution.cpp).
  const char* CurrentLevelSolution() const;
  void OnTaskDone(UINT taskId, std::unique_ptr<CTaskResult> result) override;
  // A step that moved the man (`pushed`: the cell a crate went to, or -1): the hint and its search end,
  // and with the warning on, the push is tested.
  void AfterPlayStep(int pushed);
  // Ends the hint's search and takes the hint's and the warning's marks off the window: an undo, a level
  // start, an opened game, the editor.
  void EndPlayHelp();
  // Ends the level check's search: the canvas changed or the editor ended.
  void EndLevelCheck();
  // The limit a level is saved with, against the shortest solution the check proved for this canvas;
  // false when the player, warned, chose not to save.
  bool ConfirmLimitAgainstCheck(std::int32_t limit);
  // The check's answer, in a message window; remembered for the canvas it was for.
  void OnLevelCheckDone(std::unique_ptr<CTaskResult> result);
  // The dead-push warning's switch as the settings keep it (the view's first update).
  void ReadHelpSettings();
  // The busy pointer and pane 0's text while a search runs; an empty text ends them.
  void ShowSearching(const std::string& text);
  // Leaving the replay of a watched solution: back to the level as it was left.
  void ReturnFromWatching();
  // The hint's and the warning's marks, drawn on the window over their cells (shell/drawing.cpp).
  void DrawHelpMarks(CDC* pDC);

  // The level editor (editor/).
  void OnEditLevel();
  void EditKeyDown(UINT key);
  void MoveCursorAndPaint(int x, int y);
  void DragCursorTo(int x, int y);
  void OnUpdateEditLevel(CCmdUI* pCmdUI);

  // Drawing into the off-screen surface (shell/drawing.cpp).
  // Draws the cells whose tile differs from the one the surface shows, and invalidates them.
  void RedrawCellsOutOfStep();
  void DrawTile(CDC* pDC, UINT bitmapId, int x, int y);
  void RedrawBoard();
  void RedrawMoveCells();
  void RedrawAroundMan();
  void RedrawCursorCells();

  // The four mode flags together; play/modes.h names the combinations they may make.
  ModeFlags Modes() const { return {m_bPlaying, m_bReplay, m_bAutoPlay, m_bEditMode}; }

  // Status panes 1 (limit) and 2 (steps); an empty text for a step count of 0 unless `showZero`.
  void ShowLimitPane();
  void ShowStepsPane(bool showZero = false);

  // State, in declaration order.
  CDC m_memDC;
  CBitmap m_memBitmap;
  // The tile each cell of the off-screen surface shows; -1 before it is first drawn.
  BoardGrid m_shownBoard = [] {
    BoardGrid g;
    g.fill(-1);
    return g;
  }();
  std::int32_t m_bSurfaceReady = 0;
  CStatusBar* m_pStatusBar = nullptr;
  bool m_bPlaying = false;
  bool m_bSound = true;
  bool m_bSolvedPending = false;
  bool m_bSolutionSaved = false;
  bool m_bCanUndo = false;
  bool m_bLevelLoaded = false;
  bool m_bOverLimit = false;
  bool m_bInputReady = true;
  bool m_bHasMoved = false;
  bool m_bReplay = false;
  bool m_bAutoPlay = false;
  bool m_bCanStepForward = false;
  bool m_bCanStepBack = false;
  bool m_bEditMode = false;
  BoardGrid m_board{};
  BoardGrid m_goalMap{};
  MoveRecord m_lastMove{};
  std::int32_t m_manX = 0;
  std::int32_t m_manY = 0;
  std::int32_t m_prevCursorX = 0;
  std::int32_t m_prevCursorY = 0;
  std::int32_t m_levelIndex = 0;
  std::int32_t m_tickCount = 0;
  std::int32_t m_steps = 0;
  std::int32_t m_fileLevelIndex = 0;
  std::int32_t m_editTile = 0;
  std::string m_levelFilePath;
  // The fitting levels of the text collection last opened; empty while a binary set is in play.
  std::vector<LevelRecord> m_textLevels;

 protected:
  bool OnOwnCommand(UINT id, CmdCode code, CCmdUI* ui) override;

 private:
  void SetMainTitle(const std::string& title);
  void DrawCell(int x, int y);
  bool DrawCellsOutOfStep(int& minX, int& minY, int& maxX, int& maxY);
  void AnimateAndDraw();
  void AnnounceSolved();
  void AnnounceOverLimit();
  void AdvanceAutoPlay();

 public:
  // The mouse's state; nothing of it is saved.
  static constexpr std::int32_t NO_PICK = -1;
  std::int32_t m_pickedCell = NO_PICK;  // index of the picked crate's cell
  StepPath m_walk;                      // the steps of the walk under way
  std::size_t m_walkNext = 0;           // the next of them
  bool m_bDragPainting = false;         // the left button went down in the editor and is held

  // Solver help's state; nothing of it is saved.
  struct HintMark {
    int crate = -1;  // the cell of the crate to push next; -1 for no mark
    StepDirection direction = StepDirection::Up;
  };
  struct CheckedCanvas {
    BoardGrid canvas{};
    LevelCheck check;
  };
  // The game in play when a solution was opened to watch.
  struct WatchedFrom {
    BoardGrid board{}, goalMap{};
    MoveRecord lastMove{};
    std::int32_t manX = 0, manY = 0, steps = 0;
    bool canUndo = false, hasMoved = false;
    std::vector<std::int32_t> history;  // up to and with the end mark
    std::int32_t historyTop = 0;
  };
  UINT m_hintTask = 0;                     // the hint's search under way, 0 for none
  UINT m_checkTask = 0;                    // the level check's search under way
  bool m_bDeadPushWarning = false;         // remembered in the settings
  HintMark m_hintMark;
  std::vector<int> m_deadMarks;            // cells of the crates the last push left stuck
  std::unique_ptr<DeadPushTest> m_deadPushTest;
  std::optional<CheckedCanvas> m_checked;  // the last check's answer and the canvas it was for
  std::unique_ptr<WatchedFrom> m_watchedFrom;
  std::vector<std::string> m_textSolutions;  // the solutions of m_textLevels, empty where none
};

// The status pane indexes the view writes.
constexpr int PANE_LIMIT = 1;
constexpr int PANE_STEPS = 2;
