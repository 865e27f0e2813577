// The editor's level check: the layout rules first, then the solver in the background; and the warning
// when the canvas is saved with a limit below the shortest solution the check proved.
#include "board/history.h"
#include "board/notation.h"
#include "platform/misc.h"
#include "play/vek_view.h"

namespace {
// How long a check may search.
constexpr UINT CHECK_BUDGET_MS = 10000;
constexpr const char* CHECK_CAPTION = "检查关";

// The canvas travels with its verdict because the editor's map can be painted over afterwards;
// ConfirmLimitAgainstCheck needs to know which layout was judged.
struct CheckResult : CTaskResult {
  BoardGrid canvas{};
  LevelCheck check;
};
}  // namespace

void CVekView::OnCheckLevel() {
  // A second request while the search runs ends it.
  if (m_checkTask != 0) {
    EndLevelCheck();
    return;
  }
  // A layout that breaks a rule is reported here and never reaches the solver, so no task is
  // started for it.
  const Misfit misfit = LayoutMisfit(g_levelMap);
  if (misfit != Misfit::None) {
    MessageBox(AfxFormat("这一关不合规则：%s。", MisfitChinese(misfit)), CHECK_CAPTION, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // The search captures this copy by value, so it never reads g_levelMap while the editor paints
  // into it.
  const BoardGrid canvas = g_levelMap;
  m_checkTask = StartTask(
      [canvas](const CTaskControl& control) -> std::unique_ptr<CTaskResult> {
        auto result = std::make_unique<CheckResult>();
        result->canvas = canvas;
        result->check = CheckLevel(canvas, MAX_DIALOG_STEP_LIMIT, control);
        return result;
      },
      CHECK_BUDGET_MS);
  ShowSearching("正在检查编辑关……");
}

void CVekView::OnLevelCheckDone(std::unique_ptr<CTaskResult> result) {
  // A null result, or one of another task type, gives null here and is ignored.
  const auto* checked = dynamic_cast<const CheckResult*>(result.get());
  if (!checked) return;
  m_checked = CheckedCanvas{checked->canvas, checked->check};
  const LevelCheck& check = checked->check;
  switch (check.kind) {
    case LevelCheck::Solved:
      MessageBox(check.proven ? AfxFormat("这一关可以过关，最短的解法要%d步。", check.steps)
                              : AfxFormat("这一关可以过关，找到的解法要%d步（不一定最短）。", check.steps),
                 CHECK_CAPTION, MB_OK | MB_ICONINFORMATION);
      break;
    case LevelCheck::Unsolvable:
      MessageBox(AfxFormat("这一关在%d步内不能过关。", MAX_DIALOG_STEP_LIMIT), CHECK_CAPTION, MB_OK | MB_ICONEXCLAMATION);
      break;
    case LevelCheck::Undecided:
      // A lower bound of zero says nothing useful, so the message then leaves the figure out.
      MessageBox(check.lowerBound > 0 ? AfxFormat("在限定的时间内没能判定这一关能否过关（解法至少要%d步）。", check.lowerBound)
                                      : std::string("在限定的时间内没能判定这一关能否过关。"),
                 CHECK_CAPTION, MB_OK | MB_ICONINFORMATION);
      break;
  }
}

void CVekView::EndLevelCheck() {
  // Zero means no check is running, which lets callers such as painting and opening a game call
  // this unconditionally. An earlier verdict in m_checked is kept.
  if (m_checkTask == 0) return;
  CancelTask(m_checkTask);
  m_checkTask = 0;
  ShowSearching("");
}

bool CVekView::ConfirmLimitAgainstCheck(std::int32_t limit) {
  // The whole grid is compared, so one differing cell makes the verdict inapplicable and the save
  // goes on without a question.
  if (!m_checked || m_checked->canvas != g_levelMap) return true;
  const LevelCheck& check = m_checked->check;
  // With a proven shortest solution of 40 steps, a limit of 39 asks and 40 passes. An unproven
  // solution never asks, because a shorter one may exist.
  if (check.kind != LevelCheck::Solved || !check.proven || limit >= check.steps) return true;
  return MessageBox(AfxFormat("这一关最短的解法要%d步，步数限制%d步不够，这样就不能过关。\n仍然保存吗？", check.steps, limit),
                    "保存关", MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
}

void CVekView::OnUpdateCheckLevel(CCmdUI* pCmdUI) {
  pCmdUI->Enable(m_bEditMode && !m_bReplay);
  pCmdUI->SetCheck(m_checkTask != 0 ? 1 : 0);
}
