// Solver help in play: the hint, searched in the background from the position on the board, and the
// dead-push warning. Their marks are drawn on the window only, until the next step.
#include <optional>

#include "board/catalogue.h"
#include "platform/app.h"
#include "platform/frame.h"
#include "platform/misc.h"
#include "play/vek_view.h"

namespace {
constexpr const char* SETTINGS_SECTION = "Settings";
constexpr const char* DEAD_PUSH_WARNING_ENTRY = "DeadPushWarning";

struct HintResult : CTaskResult {
  HintAnswer answer;
  int stepsLeft = 0;
};

void InvalidateCell(CWnd& wnd, int cell) {
  // Takes the -1 that NextCell gives off the grid, so callers need not test for it.
  if (cell < 0) return;
  // Cells are numbered down the columns: BOARD_ROWS + 2 is x = 1, y = 2.
  const int x = cell / BOARD_ROWS * CELL_PIXELS, y = cell % BOARD_ROWS * CELL_PIXELS;
  const CRect r{x, y, x + CELL_PIXELS, y + CELL_PIXELS};
  wnd.InvalidateRect(&r, false);
}

const char* DirectionName(StepDirection d) {
  switch (d) {
    case StepDirection::Left: return "左";
    case StepDirection::Up: return "上";
    case StepDirection::Right: return "右";
    case StepDirection::Down: return "下";
  }
  return "";
}

// The cell next to `cell` the given way, or -1 off the grid.
int NextCell(int cell, StepDirection d) {
  // The index is split before the move, so going up from y = 0 gives -1 and is refused, where cell
  // - 1 would land at the foot of the column to the left.
  int x = cell / BOARD_ROWS, y = cell % BOARD_ROWS;
  switch (d) {
    case StepDirection::Left: --x; break;
    case StepDirection::Up: --y; break;
    case StepDirection::Right: ++x; break;
    case StepDirection::Down: ++y; break;
  }
  return InsideGrid(x, y) ? CellIndex(x, y) : -1;
}
}  // namespace

void CVekView::ShowSearching(const std::string& text) {
  SetBusyPointer(!text.empty());
  if (CFrameWnd* frame = AfxGetMainWnd()) frame->SetBusyMessage(text);
}

void CVekView::OnHint() {
  // A second request while the search runs ends it.
  if (m_hintTask != 0) {
    EndPlayHelp();
    return;
  }
  // No search runs here, but marks of an earlier hint or warning may still be on the window.
  EndPlayHelp();
  PlayPosition position{m_board, m_goalMap, {m_manX, m_manY}};
  const int stepsLeft = g_stepLimit - m_steps;
  std::optional<LevelSolution> known;
  if (const char* solution = CurrentLevelSolution()) known = LevelSolution{g_levelMap, solution};
  // The task works on captured copies, since the view's board can change while it searches in the
  // background.
  m_hintTask = StartTask(
      [position, stepsLeft, known](const CTaskControl& control) -> std::unique_ptr<CTaskResult> {
        auto result = std::make_unique<HintResult>();
        result->answer = SearchHint(position, stepsLeft, control, known ? &*known : nullptr);
        result->stepsLeft = stepsLeft;
        return result;
      },
      HINT_BUDGET_MS);
  ShowSearching("正在寻找提示……");
}

void CVekView::OnTaskDone(UINT taskId, std::unique_ptr<CTaskResult> result) {
  if (taskId == m_checkTask) {
    m_checkTask = 0;
    ShowSearching("");
    OnLevelCheckDone(std::move(result));
    return;
  }
  // EndPlayHelp sets m_hintTask to 0 when it cancels, so a late result of that search matches
  // nothing here and cannot mark a board that has moved on.
  if (taskId != m_hintTask) return;
  // Cleared before any message box opens, so the hint command does not show as searching behind
  // it.
  m_hintTask = 0;
  ShowSearching("");
  // Gives null both for an empty result and for one of another type.
  const auto* hint = dynamic_cast<const HintResult*>(result.get());
  if (!hint) return;
  const HintAnswer& answer = hint->answer;
  switch (answer.kind) {
    case HintAnswer::Push: {
      m_hintMark = {CellIndex(answer.crate.x, answer.crate.y), answer.direction};
      InvalidateCell(*this, m_hintMark.crate);
      // The mark concerns two cells, the crate's and the one it would be pushed into; EndPlayHelp
      // invalidates the same pair.
      InvalidateCell(*this, NextCell(m_hintMark.crate, answer.direction));
      // Short enough for the message pane beside the limit and the clock.
      if (CFrameWnd* frame = AfxGetMainWnd())
        frame->SetMessageText(AfxFormat("提示：箱子向%s推，%d步过关", DirectionName(answer.direction), answer.steps));
      break;
    }
    case HintAnswer::Unsolvable:
      // A count below 0, which SearchHint answers without searching, is shown as 0.
      MessageBox(AfxFormat("从这里已经不能在剩下的%d步内过关。\n请悔一步，或者从新开始。", std::max(hint->stepsLeft, 0)), "提示",
                 MB_OK | MB_ICONINFORMATION);
      break;
    case HintAnswer::OutOfTime:
      MessageBox("在限定的时间内没有找到过关的解法。", "提示", MB_OK | MB_ICONINFORMATION);
      break;
  }
}

// Each part does nothing when it has nothing to end, so callers need no test first. Cells are
// invalidated before the mark and the list are cleared, because those hold the only record of
// which cells to redraw. The level check's task is left running.
void CVekView::EndPlayHelp() {
  if (m_hintTask != 0) {
    CancelTask(m_hintTask);
    m_hintTask = 0;
    ShowSearching("");
  }
  if (m_hintMark.crate >= 0) {
    InvalidateCell(*this, m_hintMark.crate);
    InvalidateCell(*this, NextCell(m_hintMark.crate, m_hintMark.direction));
    m_hintMark = {};
    // The pane's hint text is set together with the mark, so it is taken back only when there was
    // one.
    if (CFrameWnd* frame = AfxGetMainWnd()) frame->SetIdleMessage();
  }
  for (int cell : m_deadMarks) InvalidateCell(*this, cell);
  m_deadMarks.clear();
}

void CVekView::AfterPlayStep(int pushed) {
  // Must come before m_deadMarks is assigned below, or the old marks' cells would be lost without
  // being redrawn.
  EndPlayHelp();
  if (!m_bDeadPushWarning || pushed < 0) return;
  // The tables are kept from push to push and rebuilt only when the goal map differs, as after a
  // change of level.
  if (!m_deadPushTest || m_deadPushTest->GoalMap() != m_goalMap) m_deadPushTest = std::make_unique<DeadPushTest>(m_goalMap);
  m_deadMarks = m_deadPushTest->StuckCrates(m_board, pushed);
  if (m_deadMarks.empty()) return;
  for (int cell : m_deadMarks) InvalidateCell(*this, cell);
  if (m_bSound) MessageBeep(MB_ICONEXCLAMATION);
}

void CVekView::ReadHelpSettings() {
  // The warning is off when nothing is stored, and any stored value other than 1 also reads as
  // off.
  if (CWinApp* app = AfxGetApp()) m_bDeadPushWarning = app->GetProfileInt(SETTINGS_SECTION, DEAD_PUSH_WARNING_ENTRY, 0) == 1;
}

void CVekView::OnDeadPushWarning() {
  m_bDeadPushWarning = !m_bDeadPushWarning;
  if (CWinApp* app = AfxGetApp()) app->WriteProfileInt(SETTINGS_SECTION, DEAD_PUSH_WARNING_ENTRY, m_bDeadPushWarning ? 1 : 0);
  // Switching off clears the marks at once; switching on marks nothing until the next push. A
  // hint's mark stays either way.
  if (!m_bDeadPushWarning) {
    for (int cell : m_deadMarks) InvalidateCell(*this, cell);
    m_deadMarks.clear();
  }
}

void CVekView::OnUpdateHint(CCmdUI* pCmdUI) {
  // Leaves only plain play, and not while the tick still has a solved level or a passed limit to
  // announce.
  pCmdUI->Enable(m_bPlaying && !m_bReplay && !m_bEditMode && !m_bSolvedPending && !m_bOverLimit);
  pCmdUI->SetCheck(m_hintTask != 0 ? 1 : 0);
}

void CVekView::OnUpdateDeadPushWarning(CCmdUI* pCmdUI) {
  // Play itself is not required, so the warning can be switched before the first level.
  pCmdUI->Enable(!m_bReplay && !m_bEditMode);
  pCmdUI->SetCheck(m_bDeadPushWarning ? 1 : 0);
}
