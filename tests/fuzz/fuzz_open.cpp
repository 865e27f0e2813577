// Fuzz target: the two file readers alone, then the open command as the view runs it, on the
// headless bench. A refused file must leave the game exactly as it was; an accepted one must play,
// replay, edit and save without fault, and the program must open again what it saved.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <span>

#include "board/notation.h"
#include "files/level_set_format.h"
#include "files/saved_game_format.h"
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

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// A message shown since `from` that is not a question of the game: a refused or unreadable file.
bool RefusedSince(const Bench& b, std::size_t from) {
  for (std::size_t i = from; i < b.ws.modals.size(); ++i)
    if (b.ws.modals[i].kind == ModalAnswer::Kind::Message && (b.ws.modals[i].type & MB_ICONSTOP)) return true;
  return false;
}

void ReadersAlone(std::span<const std::uint8_t> bytes) {
  const SavedGameDecoding game = DecodeSavedGame(bytes);
  if (game.game) {
    const std::vector<std::uint8_t> again = EncodeSavedGame(*game.game);
    Check(again.size() <= bytes.size());
    // Flags come back as 0 or 1; every other byte as it was.
    for (std::size_t i = 0; i < again.size(); ++i)
      if (i < SAVED_SOUND || i > SAVED_SOLUTION) Check(again[i] == bytes[i]);
  } else {
    Check(!game.error.empty());
  }
  // A text level that fits obeys the game's layout rules, and written out it reads back the same.
  for (const TextLevel& text : ReadLevelText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
    if (text.misfit != Misfit::None) continue;
    Check(LayoutMisfit(text.layout) == Misfit::None);
    const std::vector<TextLevel> again = ReadLevelText(WriteLevelText(text.layout, text.stepLimit, text.title, text.solution));
    Check(again.size() == 1 && again[0].layout == text.layout && again[0].stepLimit == text.stepLimit);
  }
  const LevelRecord before{50, GridFromRows({"1111", "1621", "1111"})};
  const LevelRecordDecoding level = DecodeLevelRecord(bytes.first(std::min(bytes.size(), LEVEL_RECORD_BYTES)), before);
  if (level.record) {
    for (TileCode t : level.record->levelMap) Check(IsTileCode(t));
  } else {
    Check(!level.error.empty());
  }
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  ReadersAlone(bytes);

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
  Exercise(b);
  // What the program writes, it opens again.
  if (b.State(ID_FILE_SAVE).enabled) {
    b.ws.QueueAnswer(ChooseFile(saved));
    b.Command(ID_FILE_SAVE);
    const std::size_t mark = b.ws.modals.size();
    b.ws.QueueAnswer(ChooseFile(saved));
    b.Command(ID_FILE_OPEN);
    Check(!RefusedSince(b, mark));
    Exercise(b);
  }
  b.Command(ID_NEXT_LEVEL);
  b.Command(ID_EDIT_LEVEL);
  b.Keys({VK_BACK, VK_RIGHT, VK_DOWN, VK_SPACE});
  b.Command(ID_FILE_NEW);
  b.Keys({VK_RIGHT, VK_DOWN});
  return 0;
}
