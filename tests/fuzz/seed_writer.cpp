// Writes the fuzz target's seed corpus: real files made by the program on the headless bench, the
// ways a player makes them (saved games, solutions, level sets and the odd cases of each).
#include <cstdio>
#include <functional>

#include "formats/level_set_format.h"
#include "formats/saved_game_format.h"
#include "tests/files/temp_folder.h"
#include "tests/support/bench.h"

namespace {

const std::initializer_list<const char*> kRoom = {"1111111", "1624231", "1222221", "1111111"};

void Save(Bench& b, const std::filesystem::path& path) {
  b.ws.QueueAnswer(ChooseFile(path));
  b.Command(ID_FILE_SAVE);
}

void SaveLevel(Bench& b, const std::filesystem::path& path, const char* limit) {
  b.ws.QueueAnswer(ChooseFile(path));
  b.ws.QueueAnswer(TypeAndOk(IDC_MAX_STEPS, limit));
  b.Command(ID_SAVE_LEVEL);
}

std::unique_ptr<Bench> NewBench() {
  auto b = std::make_unique<Bench>();
  b->ws.onUnexpectedModal = [](const std::string& what) { std::fprintf(stderr, "seed writer: %s\n", what.c_str()); };
  return b;
}

// A history of the reset record and `moves` steps: the man walking right and back along row 1.
std::vector<std::int32_t> WalkedHistory(int moves) {
  std::vector<std::int32_t> h = {PackCellChange({2, 1, TILE_MAN_UP}), 0, 0};
  for (int i = 0; i < moves; ++i) {
    const int from = i % 2 == 0 ? 2 : 3, to = 5 - from;
    h.insert(h.end(), {PackCellChange({from, 1, TILE_MAN_RIGHT}), PackCellChange({to, 1, TILE_FLOOR}), 0});
  }
  h.push_back(HISTORY_END_MARK);
  return h;
}

// Files at every edge the readers check, made from a real saved game: the largest history, the
// highest step count, the level-set index, the highest tile code, level records of 675 to 677 bytes,
// the undo offer with the shortest histories, and one past each edge.
void WriteBoundarySeeds(const std::filesystem::path& out) {
  const SavedGame base = *DecodeSavedGame(ReadBytes(out / "builtin.vek")).game;
  const auto write = [&](const char* name, const std::function<void(SavedGame&)>& change) {
    SavedGame g = base;
    change(g);
    WriteBytes(out / name, EncodeSavedGame(g));
  };
  const int maxSteps = (HISTORY_CAPACITY - 1) / 3 - 1;  // 3001: the history holds them all
  const auto full = [&](SavedGame& g) {
    g.stepLimit = g.steps = maxSteps;
    g.history = WalkedHistory(maxSteps);  // top 9006, 38,091 bytes
  };
  write("top-9006.vek", full);
  write("top-9006-solution.vek", [&](SavedGame& g) { full(g); g.solution = true; });
  write("top-9009.vek", [&](SavedGame& g) { g.history = WalkedHistory(maxSteps + 1); });
  write("steps-3001-top-3.vek", [&](SavedGame& g) { g.steps = g.stepLimit = maxSteps; g.history = WalkedHistory(0); });
  write("steps-3002.vek", [&](SavedGame& g) { g.steps = maxSteps + 1; });
  write("undo-top-3.vek", [&](SavedGame& g) { g.canUndo = true; g.steps = 0; g.history = WalkedHistory(0); });
  write("undo-top-6-steps-0.vek", [&](SavedGame& g) { g.canUndo = true; g.steps = 0; g.history = WalkedHistory(1); });
  write("index-1000.vek", [&](SavedGame& g) { g.levelIndex = LEVEL_SET_INDEX; });
  write("index-100.vek", [&](SavedGame& g) { g.levelIndex = BUILTIN_LEVEL_COUNT; });
  write("code-13.vek", [&](SavedGame& g) { g.board[0] = g.levelMap[0] = g.goalMap[0] = TILE_CODE_COUNT - 1; });
  write("code-14.vek", [&](SavedGame& g) { g.board[0] = TILE_CODE_COUNT; });
  {
    std::vector<std::uint8_t> cut = EncodeSavedGame(base);
    cut.pop_back();  // one byte short of its history
    WriteBytes(out / "history-short-by-one.vek", cut);
  }
  BoardGrid layout = base.levelMap;
  layout[CellIndex(13, 11)] = TILE_CODE_COUNT - 1;
  const auto record = EncodeLevelRecord({3000, layout});
  std::vector<std::uint8_t> set(record.begin(), record.end());
  WriteBytes(out / "record-676.vek", set);
  WriteBytes(out / "record-675.vek", std::vector<std::uint8_t>(set.begin(), set.end() - 1));
  set.push_back(TILE_WALL);
  WriteBytes(out / "record-677.vek", set);
  set.pop_back();
  set[4] = TILE_CODE_COUNT;  // the first cell's code one past the last
  WriteBytes(out / "record-code-14.vek", set);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  {
    auto b = NewBench();
    b->StartLevel(kRoom, 50);
    b->Keys({VK_RIGHT, VK_DOWN});
    Save(*b, out / "moved.vek");
    b->Command(ID_UNDO);
    Save(*b, out / "undone.vek");
    b->Keys({VK_UP});
    b->Command(ID_SOUND);
    b->Keys({VK_RIGHT});
    b->ws.QueueAnswer(PressOk());
    b->ws.QueueAnswer(ChooseFile(out / "solution.vek"));
    b->Keys({VK_RIGHT});
  }
  {
    auto b = NewBench();
    b->StartLevel({"1111", "1651", "1111"}, 50);
    b->ws.QueueAnswer(PressOk());
    b->ws.QueueAnswer(ChooseFile(out / "no-moves.vek"));
    b->Keys({VK_UP});
  }
  {
    auto b = NewBench();
    b->Command(ID_FILE_NEW);  // built-in level 1
    b->Keys({VK_RIGHT, VK_RIGHT, VK_UP});
    Save(*b, out / "builtin.vek");
    b->Command(ID_EDIT_LEVEL);
    SaveLevel(*b, out / "set.vek", "120");
    b->Keys({VK_SPACE, VK_RIGHT, VK_DOWN, VK_BACK});
    SaveLevel(*b, out / "set.vek", "30");
    SaveLevel(*b, out / "builtin-and-level.vek", "99");
    std::filesystem::copy_file(out / "builtin.vek", out / "builtin-and-level.vek",
                               std::filesystem::copy_options::overwrite_existing);
    SaveLevel(*b, out / "builtin-and-level.vek", "99");
    b->ws.QueueAnswer(ChooseFile(out / "set.vek"));
    b->Command(ID_FILE_OPEN);
    b->Keys({VK_RIGHT});
    Save(*b, out / "in-a-set.vek");
  }
  WriteBoundarySeeds(out);
  // A level set with a final record cut short, and a set of one record.
  const std::vector<std::uint8_t> set = ReadBytes(out / "set.vek");
  WriteBytes(out / "set-fragment.vek", std::vector<std::uint8_t>(set.begin(), set.begin() + 676 + 300));
  WriteBytes(out / "set-one.vek", std::vector<std::uint8_t>(set.begin(), set.begin() + 676));
  const std::string text = "Title: one\n#####\n#@$.#\n#####\nR\n\n; vek limit 40 at 2,3\n4#|#@ #|#$ #|#. #|4#\n\n3#\n#+*#\n3#\n";
  WriteBytes(out / "collection.txt", std::vector<std::uint8_t>(text.begin(), text.end()));
  std::printf("seed writer: %zu files in %s\n",
              static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(out), {})), out.c_str());
  return 0;
}
