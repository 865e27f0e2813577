// The command table: each command's enabling rule over the states that matter, and accelerators.
#include <map>

#include "tests/support/bench.h"

namespace {

// The order is that of the columns in the expected strings below. A new state needs a column in
// the same place and an entry in modes.
enum class Mode { StartUp, InPlay, AfterMove, AfterUndo, Editor, ReplayStepping, ReplayAutomatic };

void Enter(Bench& b, Mode mode) {
  CVekView& v = b.view();
  switch (mode) {
    case Mode::StartUp: break;
    case Mode::InPlay: b.Command(ID_FILE_NEW); break;
    case Mode::AfterMove: b.Command(ID_FILE_NEW); b.Keys({VK_LEFT}); break;
    case Mode::AfterUndo: b.Command(ID_FILE_NEW); b.Keys({VK_LEFT}); b.Command(ID_UNDO); break;
    case Mode::Editor: b.Command(ID_FILE_NEW); b.Command(ID_EDIT_LEVEL); v.m_bEditMode = true; break;
    case Mode::ReplayStepping:
    case Mode::ReplayAutomatic:
      b.Command(ID_FILE_NEW);
      // The replay states are made by setting the view's flags on a running level, with no
      // solution file opened. Both step directions are on at once, so one column can cover start,
      // prev, next and end.
      v.m_bReplay = true;
      v.m_bHasMoved = true;
      v.m_bCanStepBack = true;
      v.m_bCanStepForward = true;
      v.m_bAutoPlay = mode == Mode::ReplayAutomatic;
      break;
  }
}

// Each character stands for one state, 1 for enabled. Saving, for example, has --11---: offered
// after a move and still after its undo, but not before the first move, in the editor or in
// replay.
TEST(Commands, EachRuleOverTheStatesThatMatter) {
  // Columns: start-up, in play, after a move, after undo, editor, replay stepping, replay automatic.
  const std::map<UINT, std::string> expected = {
      {ID_FILE_NEW,     "11111--"},
      {ID_FILE_OPEN,    "11111--"},
      {ID_FILE_SAVE,    "--11---"},
      {ID_SOUND,        "1111111"},
      {ID_APP_EXIT,     "1111111"},
      {ID_APP_ABOUT,    "1111111"},
      {ID_UNDO,         "--1----"},
      {ID_NEXT_LEVEL,   "-1111--"},
      {ID_SELECT_LEVEL, "11111--"},
      {ID_EDIT_LEVEL,   "11111--"},
      {ID_SAVE_LEVEL,   "----1--"},
      {ID_REPLAY,       "-----1-"},
      {ID_REPLAY_START, "-----1-"},
      {ID_REPLAY_PREV,  "-----1-"},
      {ID_REPLAY_NEXT,  "-----1-"},
      {ID_REPLAY_END,   "-----1-"},
      {ID_REPLAY_STOP,  "-----11"},
  };
  const Mode modes[] = {Mode::StartUp, Mode::InPlay, Mode::AfterMove, Mode::AfterUndo,
                        Mode::Editor, Mode::ReplayStepping, Mode::ReplayAutomatic};
  // Every state gets its own Bench, since Enter changes flags that nothing here puts back.
  for (std::size_t m = 0; m < std::size(modes); ++m) {
    Bench b;
    Enter(b, modes[m]);
    for (const auto& [id, row] : expected)
      EXPECT_EQ(b.State(id).enabled, row[m] == '1') << "command " << id << " in state " << m;
  }
}

TEST(Commands, DisabledAcceleratorsDoNothing) {
  {
    Bench b;
    b.Command(ID_FILE_NEW);
    b.Key('S', MOD_CONTROL);  // save before the first move
    b.Key('W', MOD_ALT);      // save level outside the editor
    b.Key('D', MOD_ALT);      // replay in game mode
    b.Key('S', MOD_ALT);      // stop replay in game mode
    EXPECT_TRUE(b.ws.modals.empty());
    EXPECT_EQ(b.Title(), "青梧方格-[第1关]");
  }
  {
    Bench b;
    Enter(b, Mode::ReplayStepping);
    b.Keys({VK_LEFT});
    // The count is read after LEFT, because that key acts in replay itself. The accelerators that
    // follow must leave it alone.
    const int steps = b.view().m_steps;
    b.Key('B', MOD_ALT);
    b.Key('N', MOD_ALT);
    b.Key('G', MOD_ALT);
    b.Key('N', MOD_CONTROL);
    EXPECT_TRUE(b.ws.modals.empty());
    EXPECT_EQ(b.view().m_steps, steps);
    EXPECT_EQ(b.Title(), "青梧方格-[第1关]");
  }
}

TEST(Commands, AcceleratorsReachTheirCommands) {
  Bench b;
  b.ws.QueueAnswer(TypeAndOk(IDC_LEVEL_NUMBER, "3"));
  b.Key('G', MOD_ALT);
  EXPECT_EQ(b.Title(), "青梧方格-[第3关]");
  b.ws.QueueAnswer(DialogOk());
  b.Key('H', MOD_CONTROL | MOD_ALT | MOD_SHIFT);
  // The level dialog was the first modal, so the about box is at index 1.
  ASSERT_EQ(b.ws.modals.size(), 2u);
  EXPECT_EQ(b.ws.modals[1].caption, "关于");
  b.view().m_bReplay = true;
  b.ws.QueueAnswer(DialogCancel());
  b.Key('H', MOD_CONTROL | MOD_ALT | MOD_SHIFT);
  EXPECT_EQ(b.ws.modals.size(), 3u) << "about works in replay mode too";
}

TEST(Commands, PopupsAndToolbarButtonsShowTheRules) {
  Bench b;
  // The checks here read commandStates, the states given to the window's menus and buttons, and
  // not State. Opening the popup fills them in for its entries.
  b.OpenPopup(1);  // 功能
  EXPECT_FALSE(b.ws.commandStates[ID_UNDO].enabled);
  EXPECT_FALSE(b.ws.commandStates[ID_NEXT_LEVEL].enabled);
  EXPECT_TRUE(b.ws.commandStates[ID_SELECT_LEVEL].enabled);
  b.Command(ID_FILE_NEW);
  b.Keys({VK_LEFT});
  // The idle pass has updated the visible toolbar's buttons.
  EXPECT_TRUE(b.ws.commandStates[ID_UNDO].enabled);
  EXPECT_TRUE(b.ws.commandStates[ID_FILE_SAVE].enabled);
  EXPECT_TRUE(b.ws.commandStates[ID_SOUND].checked);
  // The check mark must follow the toggle without the popup being opened again, because the
  // visible toolbar is updated after the command.
  b.Command(ID_SOUND);
  EXPECT_FALSE(b.ws.commandStates[ID_SOUND].checked);
}

}  // namespace
