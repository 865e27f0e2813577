// Writes the fuzz target's seed corpus: real files made by the program on the headless bench, the
// ways a player makes them (saved games, solutions, level sets and the odd cases of each).
#include <cstdio>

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
