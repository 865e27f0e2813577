// The view's command table: every command it handles and the rule that enables it.
#include "play/vek_view.h"
#include "play/resource_ids.h"

namespace {
using V = CVekView;
// ID_FILE_NEW runs ResetLevel here. Start and previous share one enabling rule, as do next and
// end, since each pair needs a step left in its direction. ID_APP_ABOUT has no entry, so it is
// left to the application's table.
const CommandMapEntry<CVekView> kViewCommands[] = {
    {ID_FILE_NEW, &V::ResetLevel, &V::OnUpdateFileNew},
    {ID_FILE_OPEN, &V::OnFileOpen, &V::OnUpdateFileOpen},
    {ID_FILE_SAVE, &V::OnFileSave, &V::OnUpdateFileSave},
    {ID_SOUND, &V::OnSound, &V::OnUpdateSound},
    {ID_UNDO, &V::OnUndo, &V::OnUpdateUndo},
    {ID_NEXT_LEVEL, &V::OnNextLevel, &V::OnUpdateNextLevel},
    {ID_SELECT_LEVEL, &V::OnSelectLevel, &V::OnUpdateSelectLevel},
    {ID_EDIT_LEVEL, &V::OnEditLevel, &V::OnUpdateEditLevel},
    {ID_SAVE_LEVEL, &V::OnSaveLevel, &V::OnUpdateSaveLevel},
    {ID_REPLAY, &V::OnReplay, &V::OnUpdateReplay},
    {ID_REPLAY_START, &V::OnReplayStart, &V::OnUpdateReplayStepBack},
    {ID_REPLAY_PREV, &V::OnReplayPrev, &V::OnUpdateReplayStepBack},
    {ID_REPLAY_NEXT, &V::OnReplayNext, &V::OnUpdateReplayStepForward},
    {ID_REPLAY_END, &V::OnReplayEnd, &V::OnUpdateReplayStepForward},
    {ID_REPLAY_STOP, &V::OnReplayStop, &V::OnUpdateReplayStop},
    {ID_HINT, &V::OnHint, &V::OnUpdateHint},
    {ID_DEAD_PUSH_WARNING, &V::OnDeadPushWarning, &V::OnUpdateDeadPushWarning},
    {ID_WATCH_SOLUTION, &V::OnWatchSolution, &V::OnUpdateWatchSolution},
    {ID_CHECK_LEVEL, &V::OnCheckLevel, &V::OnUpdateCheckLevel},
};
}  // namespace

// A mouse action is ended before the handler runs, so no handler begins in the middle of one. This
// happens even for commands the table lacks, such as ID_APP_ABOUT, but not for other codes, so
// asking whether a command is enabled leaves the mouse action alone.
bool CVekView::OnOwnCommand(UINT id, CmdCode code, CCmdUI* ui) {
  // Every command passes the view first, whoever handles it.
  if (code == CmdCode::Command) EndMouseAction();
  return DispatchCommandMap<CVekView>(this, kViewCommands, id, code, ui);
}
