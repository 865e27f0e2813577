// One game on the bench played action by action, with the invariants checked after every action and
// every file the game writes opened again.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "formats/saved_game_format.h"
#include "tests/soak/actions.h"
#include "tests/support/bench.h"

// What broke, by kind: the shrinker keeps a shorter sequence only when it breaks the same way.
enum class SoakFault { None, ErrorMessage, TileCode, Man, Crates, Goals, Steps, History, Pixels, RoundTrip, LevelSet, Replay, Mode };
const char* SoakFaultName(SoakFault fault);

struct SoakFailure {
  SoakFault fault = SoakFault::None;
  std::string what;
  explicit operator bool() const { return fault != SoakFault::None; }
};

class SoakSession {
 public:
  // Chooses the answer to a window that the action's recorded answers do not cover.
  using Chooser = std::function<SoakAnswer(const ModalRecord& shown, const SoakAction& action)>;
  // Told of every answer as it is given, so a crash still leaves it in the action file.
  using AnswerSink = std::function<void(const SoakAnswer&)>;

  // Game files go to `folder`.
  explicit SoakSession(std::filesystem::path folder);

  // Runs one action: its recorded answers first, then the chooser's (appended to the action); without
  // a chooser a window left unanswered is cancelled. Then checks every invariant.
  SoakFailure Run(SoakAction& action, const Chooser& chooser = {}, const AnswerSink& sink = {});

  Bench& bench() { return m_bench; }
  // The names of the files the game has written in the folder.
  const std::vector<std::string>& writtenFiles() const { return m_written; }

 private:
  struct PendingSave {
    std::filesystem::path path;
    SavedGame expected;
    bool fromEditor = false;
  };
  struct PendingLevel {
    std::filesystem::path path;
    std::uintmax_t lengthBefore = 0;
  };
  std::optional<ModalAnswer> Answer(const ModalRecord& shown);
  void NoteSave(const ModalRecord& shown, const std::filesystem::path& path);
  SoakFailure Perform(const SoakAction& action);
  SoakFailure CheckMessages();
  SoakFailure CheckModes();
  SoakFailure CheckBoard(bool tickDriven);
  SoakFailure CheckPixels();
  SoakFailure CheckLevelSaves();
  SoakFailure ReopenSaves();
  SoakFailure TakeBaseline();
  SoakFailure CheckSteps();
  void NoteWritten(const std::filesystem::path& path);

  Bench m_bench;
  std::filesystem::path m_folder;
  std::vector<std::string> m_written;

  // The action running and where its answers stand.
  SoakAction* m_action = nullptr;
  std::size_t m_nextAnswer = 0;
  const Chooser* m_chooser = nullptr;
  const AnswerSink* m_sink = nullptr;
  std::vector<PendingSave> m_saves;
  std::vector<PendingLevel> m_levels;

  // The level in play as it began: what no step may change.
  bool m_hasBaseline = false;
  bool m_regular = true;  // one man, drawn where the game has him
  int m_crates = 0;
  BoardGrid m_goals{};
  bool m_goalsAgree = true;        // the board fitted the goal map
  std::int32_t m_stepBound = 0;  // the most steps the level may count: one past the limit or past a file's count
  // A game was opened and no arrow has reached play since: its count may stand past the limit with no
  // restart pending, until a step or a blocked key tests it.
  bool m_limitUntested = false;
};
