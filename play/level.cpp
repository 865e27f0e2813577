// Starting a level: the reset every start ends in, level choice, next level and the sound switch.
#include <cstdio>

#include "board/rules.h"
#include "platform/app.h"
#include "platform/bars.h"
#include "platform/frame.h"
#include "play/vek_view.h"
#include "play/dialogs.h"

void CVekView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  m_pStatusBar = AfxGetMainWnd() ? AfxGetMainWnd()->m_statusBarPtr : nullptr;
  SetTimer(GAME_TIMER_ID, GAME_TICK_MS);
  ReadHelpSettings();
  RedrawBoard();
}

void CVekView::SetMainTitle(const std::string& title) {
  if (CFrameWnd* frame = AfxGetMainWnd()) frame->SetWindowText(title);
}

void CVekView::ShowLimitPane() {
  if (m_pStatusBar) m_pStatusBar->SetPaneText(PANE_LIMIT, AfxFormat("共%d步", g_stepLimit), true);
}

void CVekView::ShowStepsPane(bool showZero) {
  if (!m_pStatusBar) return;
  m_pStatusBar->SetPaneText(PANE_STEPS, m_steps > 0 || showZero ? AfxFormat("第%d步", m_steps) : std::string(), true);
}

void CVekView::ResetLevel() {
  m_board = g_levelMap;
  m_goalMap = GoalMapOf(g_levelMap);
  for (int i = 0; i < BOARD_CELLS; ++i) {
    // Column 0 is "no cell" in a move record: a man painted there stays a picture, like a second man.
    if (m_goalMap[i] == TILE_MAN_UP && i >= BOARD_ROWS) {
      m_manX = i / BOARD_ROWS;
      m_manY = i % BOARD_ROWS;
    }
  }
  // A level without a man keeps the man's last cell, which the editor's cursor may have left in column 0.
  if (m_manX == 0) m_manX = 1;
  m_steps = 0;
  g_historyTop = 0;
  m_lastMove = StartRecord({m_manX, m_manY}, m_lastMove);
  PushMoveRecord(m_lastMove);

  m_bCanUndo = false;
  m_bReplay = false;
  EnterPlay(false);
  EndMouseAction();
  EndPlayHelp();
  EndLevelCheck();
  m_watchedFrom.reset();

  SetMainTitle(g_levelIndex <= BUILTIN_LEVEL_COUNT ? AfxFormat("青梧方格-[第%d关]", g_levelIndex + 1) : std::string("青梧方格-[编辑关]"));
  ShowLimitPane();
  ShowStepsPane();  // empty at 0 steps
  RedrawBoard();
}

void CVekView::EnterPlay(bool hasMoved) {
  m_bPlaying = true;
  m_bLevelLoaded = true;
  m_bOverLimit = false;
  m_bHasMoved = hasMoved;
  m_bEditMode = false;
  m_levelIndex = g_levelIndex;
}

void CVekView::OnSelectLevel() {
  CSelectLevelDlg dialog;
  dialog.m_levelNumber = (g_levelIndex + 1) % LEVEL_SET_INDEX;
  if (dialog.DoModal() != IDOK) return;
  LoadBuiltinLevel(dialog.m_levelNumber - 1);
  ResetLevel();
}

void CVekView::OnNextLevel() {
  if (g_levelIndex >= LEVEL_SET_INDEX) {
    NextLevelFromSet();
    return;
  }
  int n = g_levelIndex + 1;
  if (n > BUILTIN_LEVEL_COUNT - 1) n = 0;
  LoadBuiltinLevel(n);
  ResetLevel();
}

void CVekView::OnSound() { m_bSound = !m_bSound; }

void CVekView::OnUpdateNextLevel(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bLevelLoaded && !m_bReplay); }
void CVekView::OnUpdateSound(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bSound ? 1 : 0); }
void CVekView::OnUpdateFileNew(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_bReplay); }
void CVekView::OnUpdateSelectLevel(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_bReplay); }
