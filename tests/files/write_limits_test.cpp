// Saving where the system sets limits: a file-size limit, long names, a folder that may not be written.
#include <sys/resource.h>

#include "tests/files/child_process.h"
#include "tests/files/file_bytes.h"
#include "tests/files/temp_folder.h"
#include "tests/support/bench.h"

namespace {

const std::initializer_list<const char*> kRoom = {"1111111", "1622431", "1222221", "1111111"};

bool Save(Bench& b, const std::filesystem::path& path) {
  b.ws.QueueAnswer(ChooseFile(path));
  return b.Command(ID_FILE_SAVE);
}

std::string LastMessage(const Bench& b) { return b.ws.modals.empty() ? "" : b.ws.modals.back().text; }

// The limit's signal as the kernel sends it, in a process of its own that ignores nothing itself.
TEST(WriteLimits, AFileSizeLimitFailsTheSaveLikeAFullDisk) {
  TempFolder folder;
  const std::filesystem::path path = folder / "game.vek";
  const Bytes earlier(3000, 7);
  WriteBytes(path, earlier);
  const ChildResult child = RunInChild([&] {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 1000;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
    Bench b;
    b.ws.onUnexpectedModal = [](const std::string&) { std::_Exit(11); };
    b.StartLevel(kRoom, 50);
    b.Keys({VK_RIGHT});
    b.ws.QueueAnswer(ChooseFile(path));
    b.ws.QueueAnswer(PressOk());  // the file error
    if (!b.Command(ID_FILE_SAVE)) return 12;
    if (LastMessage(b) != "磁盘已满，无法写完 " + path.string() + "。") return 13;
    if (ReadBytes(path) != earlier) return 14;
    if (folder.Names() != std::vector<std::string>{"game.vek"}) return 15;  // no temporary file left
    b.Keys({VK_RIGHT});
    return b.view().m_steps == 2 ? 0 : 16;  // the game goes on
  });
  EXPECT_TRUE(child.exited && child.code == 0) << child.Describe();
}

// Names up to the file system's 255 bytes, ASCII or UTF-8, saved new and over an earlier game.
TEST(WriteLimits, AnyNameTheFileSystemTakesCanBeSaved) {
  const auto name = [](std::size_t bytes, bool utf8) {
    std::string n;
    while (n.size() + 4 + (utf8 ? 3 : 1) <= bytes) n += utf8 ? "青" : "a";
    while (n.size() + 4 < bytes) n += "b";
    return n + ".vek";
  };
  for (const bool utf8 : {false, true})
    for (const std::size_t bytes : {std::size_t{243}, std::size_t{244}, std::size_t{250}, std::size_t{255}}) {
      const std::string n = name(bytes, utf8);
      ASSERT_EQ(n.size(), bytes);
      SCOPED_TRACE(std::to_string(bytes) + (utf8 ? " bytes of UTF-8" : " bytes of ASCII"));
      TempFolder folder;
      Bench b;
      b.StartLevel(kRoom, 50);
      b.Keys({VK_RIGHT});
      ASSERT_TRUE(Save(b, folder / n));
      const Bytes first = ReadBytes(folder / n);
      EXPECT_EQ(first.size(), 2067u + 4 * 6) << LastMessage(b);
      b.Keys({VK_RIGHT});
      ASSERT_TRUE(Save(b, folder / n));
      EXPECT_EQ(ReadBytes(folder / n).size(), 2067u + 4 * 9) << "overwritten: " << LastMessage(b);
      EXPECT_EQ(folder.Names(), std::vector<std::string>{n});
    }
}

// A player who may write the file but not replace it: in a folder he may not write in, or in a shared
// folder (the sticky bit) where the file is another user's. The rename cannot be made, so the game is
// written into the file itself, and nothing else is left behind.
TEST(WriteLimits, AWritableFileThatCannotBeReplacedIsWrittenInPlace) {
  const struct {
    const char* name;
    std::filesystem::perms folderPerms;
  } cases[] = {{"a folder without the right to write", std::filesystem::perms(0555)},
               {"a shared folder, the file another user's", std::filesystem::perms(01777)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::filesystem::path inner = folder / "locked";
    std::filesystem::create_directory(inner);
    const std::filesystem::path path = inner / "game.vek";
    WriteBytes(path, Bytes(5000, 7));  // longer than the game: the rest must go
    std::filesystem::permissions(path, std::filesystem::perms(0666));
    std::filesystem::permissions(inner, c.folderPerms);
    const ChildResult child = RunInChild([&] {
      // Root may replace any file: the check runs as a user who may not.
      if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 10;
      Bench b;
      b.ws.onUnexpectedModal = [](const std::string&) { std::_Exit(11); };
      b.StartLevel(kRoom, 50);
      b.Keys({VK_RIGHT});
      if (!Save(b, path)) return 12;
      if (b.ws.modals.back().kind != ModalAnswer::Kind::File) return 13;  // no file error after the dialog
      const Bytes written = ReadBytes(path);
      if (written.size() != 2067u + 4 * 6) return 14;
      if (!std::equal(kSignature.begin(), kSignature.end(), written.begin())) return 15;
      return 0;
    });
    std::filesystem::permissions(inner, std::filesystem::perms::all);
    EXPECT_TRUE(child.exited && child.code == 0) << child.Describe();
    EXPECT_EQ(ReadBytes(path).size(), 2067u + 4 * 6);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(inner)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"game.vek"}) << "no temporary file left";
  }
}

}  // namespace
