// Fuzz target: the whole game per input: the file readers, then the open command as the view runs it,
// on the headless bench. A refused file must leave the game exactly as it was; an accepted one must play,
// replay, edit and save without fault, and the program must open again what it saved.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <span>

#include "tests/fuzz/reader_checks.h"
#include "tests/files/game_snapshot.h"
#include "tests/files/temp_folder.h"

namespace {

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    auto f = std::filesystem::temp_directory_path() / ("vek-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(f);
    return f;
  }();
  return folder;
}

// A message shown since `from` that is not a question of the game: a refused or unreadable file.
bool RefusedSince(const Bench& b, std::size_t from) {
  for (std::size_t i = from; i < b.ws.modals.size(); ++i)
    if (b.ws.modals[i].kind == ModalAnswer::Kind::Message && (b.ws.modals[i].type & MB_ICONMASK) == MB_ICONSTOP) return true;
  return false;
}

void Exercise(Bench& b) {
  CVekView& v = b.view();
  if (v.m_bReplay) {
    for (UINT id : {UINT{ID_REPLAY_PREV}, UINT{ID_REPLAY_PREV}, UINT{ID_REPLAY_NEXT}, UINT{ID_REPLAY_START},
                    UINT{ID_REPLAY_NEXT}, UINT{ID_REPLAY_NEXT}, UINT{ID_REPLAY_PREV}, UINT{ID_REPLAY_END}}) {
      b.Command(id);
      b.Tick();
    }
    b.Command(ID_REPLAY);
    b.Tick(12);
    b.Keys({VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT});
    b.Command(ID_REPLAY_STOP);
    b.Command(ID_REPLAY_STOP);
    return;
  }
  b.Keys({VK_RIGHT, VK_DOWN, VK_LEFT, VK_UP});
  b.Command(ID_UNDO);
  b.Tick(6);
}

// What the program writes, it opens again.
void SaveAndReopen(Bench& b, const std::filesystem::path& saved) {
  if (!b.State(ID_FILE_SAVE).enabled) return;
  b.ws.QueueAnswer(ChooseFile(saved));
  b.Command(ID_FILE_SAVE);
  const std::size_t mark = b.ws.modals.size();
  b.ws.QueueAnswer(ChooseFile(saved));
  b.Command(ID_FILE_OPEN);
  Check(!RefusedSince(b, mark));
}

// One step, whichever way is open, saved before the tick that would answer it (a step past the limit).
void OneStepThenSave(Bench& b, const std::filesystem::path& saved) {
  const std::int32_t steps = b.view().m_steps;
  for (UINT key : {VK_RIGHT, VK_DOWN, VK_LEFT, VK_UP})
    if (b.Key(key), b.view().m_steps != steps) break;
  SaveAndReopen(b, saved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  CheckReaders(bytes);
  CheckTextLevels(bytes);

  const std::filesystem::path file = Folder() / "input.vek", saved = Folder() / "saved.vek";
  WriteBytes(file, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  Bench b;
  b.ws.onUnexpectedModal = [](const std::string&) {};  // message windows take their default answer
  b.StartLevel({"1111111", "1622431", "1222221", "1111111"}, 50);
  b.Keys({VK_RIGHT});
  const GameSnapshot before = GameSnapshot::Of(b);
  const std::size_t shown = b.ws.modals.size();
  b.ws.QueueAnswer(ChooseFile(file));
  b.Command(ID_FILE_OPEN);
  if (RefusedSince(b, shown)) {
    Check(GameSnapshot::Of(b) == before);
    return 0;
  }

  b.Tick(2);
  // The undo the file offers, at once and saved; then a step saved before its tick; then play.
  b.Command(ID_UNDO);
  SaveAndReopen(b, saved);
  if (!b.view().m_bReplay) OneStepThenSave(b, saved);
  b.Tick(2);
  Exercise(b);
  SaveAndReopen(b, saved);
  Exercise(b);
  b.Command(ID_NEXT_LEVEL);
  b.Command(ID_EDIT_LEVEL);
  b.Keys({VK_BACK, VK_RIGHT, VK_DOWN, VK_SPACE});
  b.Command(ID_FILE_NEW);
  b.Keys({VK_RIGHT, VK_DOWN});
  return 0;
}
