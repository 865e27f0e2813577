// The view's four mode flags make one of its modes in every state a player reaches, and every mode the
// table names is reached.
#include <functional>
#include <set>

#include "play/modes.h"
#include "tests/files/temp_folder.h"
#include "tests/support/bench.h"

namespace {

// Brings a fresh Bench into each state by commands, turns the view's flags into a mode with ModeOf
// and compares it with the row's mode. The rows that replay share one solution file, recorded
// beforehand by solving this corridor, where a single push to the right puts the crate on the
// goal. The second test hands ModeOf flag sets directly and expects no mode.
const std::initializer_list<const char*> kOnePush = {"11111", "16431", "11111"};

TEST(Modes, EveryWayIntoAModeLeavesFlagsThatMakeItAndEachModeIsReached) {
  TempFolder folder;
  const std::filesystem::path solution = folder / "solution.vek";
  {
    Bench play;
    play.StartLevel(kOnePush, 50);
    // The solving push raises two dialogs in turn, the offer to save and then the file choice, so
    // both answers are queued in that order before the key.
    play.ws.QueueAnswer(PressOk());
    play.ws.QueueAnswer(ChooseFile(solution));
    play.Keys({VK_RIGHT});
  }
  const auto open = [&](Bench& b) {
    b.ws.QueueAnswer(ChooseFile(solution));
    ASSERT_TRUE(b.Command(ID_FILE_OPEN));
  };
  const auto start = [](Bench& b) { b.StartLevel(kOnePush, 50); };
  // ID_REPLAY_STOP acts by mode: it turns automatic replay back into replay, and replay into play.
  const struct {
    const char* name;
    std::function<void(Bench&)> reach;
    ViewMode mode;
  } cases[] = {
      {"the program started", [](Bench&) {}, ViewMode::Idle},
      {"the editor before any level", [](Bench& b) { b.Command(ID_EDIT_LEVEL); }, ViewMode::EditingBlank},
      {"its canvas tried out", [](Bench& b) { b.Command(ID_EDIT_LEVEL), b.Command(ID_FILE_NEW); }, ViewMode::Playing},
      {"a level started", start, ViewMode::Playing},
      {"the editor over it", [&](Bench& b) { start(b), b.Command(ID_EDIT_LEVEL); }, ViewMode::Editing},
      {"a solution opened", open, ViewMode::Replay},
      {"opened in the editor", [&](Bench& b) { start(b), b.Command(ID_EDIT_LEVEL), open(b); }, ViewMode::Replay},
      {"played automatically", [&](Bench& b) { open(b), b.Command(ID_REPLAY); }, ViewMode::AutoReplay},
      {"played to its end", [&](Bench& b) { open(b), b.Command(ID_REPLAY), b.Advance(2000); }, ViewMode::Replay},
      {"stopped while playing", [&](Bench& b) { open(b), b.Command(ID_REPLAY), b.Command(ID_REPLAY_STOP); }, ViewMode::Replay},
      {"left", [&](Bench& b) { open(b), b.Command(ID_REPLAY_STOP); }, ViewMode::Playing},
  };
  // Several rows end in the same mode, so the set counts distinct ones; a mode added to VIEW_MODES
  // fails the size check until a row reaches it.
  std::set<ViewMode> reached;
  for (const auto& c : cases) {
    Bench b;
    c.reach(b);
    const std::optional<ViewMode> mode = ModeOf(b.view().Modes());
    ASSERT_TRUE(mode.has_value()) << c.name;
    EXPECT_EQ(*mode, c.mode) << c.name;
    reached.insert(*mode);
  }
  EXPECT_EQ(reached.size(), std::size(VIEW_MODES)) << "a mode of the table that no player reaches";
}

TEST(Modes, FlagsThatMakeNoModeAreNone) {
  // The flags stand in the order playing, replay, automatic replay, editing.
  const struct {
    const char* name;
    ModeFlags flags;
  } cases[] = {
      {"replay before any level", {false, true, false, false}},
      {"automatic replay outside replay", {true, false, true, false}},
      {"the editor over a replay", {true, true, false, true}},
      {"the editor over an automatic replay", {true, true, true, true}},
  };
  for (const auto& c : cases) EXPECT_FALSE(ModeOf(c.flags).has_value()) << c.name;
}

}  // namespace
