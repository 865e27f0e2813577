// Start-up from the document template: the settings store, the command line, the recent files, exit.
#include <filesystem>
#include <fstream>

#include "tests/support/bench.h"

namespace {

std::filesystem::path TempFile(const std::string& name) {
  // The process ID in the folder name keeps test processes that run at the same time apart. Only
  // the folder is created, not the file.
  const auto dir = std::filesystem::temp_directory_path() / ("vek-startup-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir / name;
}

TEST(StartUp, UsesTheSettingsStoreAndRemembersFourRecentFiles) {
  Bench b;
  EXPECT_EQ(b.ws.settingsOrganisation, "Local AppWizard-Generated Applications");
  EXPECT_EQ(b.ws.settingsApplication, "青梧方格");
  EXPECT_EQ(b.frame().GetActiveView()->GetDocument() != nullptr, true);
  // Five names compete for four places, so a drops out when e comes. The second c moves to the
  // front instead of appearing twice, and the list ends as c, e, d, b.
  for (const char* name : {"a.vek", "b.vek", "c.vek", "d.vek", "e.vek", "c.vek"}) b.app->AddToRecentFileList(name);
  b.app->ExitInstance();
  EXPECT_EQ(b.ws.ReadSetting("Recent File List", "File1"), "c.vek");
  EXPECT_EQ(b.ws.ReadSetting("Recent File List", "File2"), "e.vek");
  EXPECT_EQ(b.ws.ReadSetting("Recent File List", "File4"), "b.vek");
}

TEST(StartUp, TheRecentListIsStoredInOneGoAndOnlyWhenItChanged) {
  Bench b;
  b.ws.settings["Recent File List/File1"] = "a.vek";
  // The entry was written straight into the store. Reading it in makes list and store agree before
  // the first exit.
  b.app->m_pRecentFileList->ReadList();
  const auto before = b.ws.settings;
  b.app->ExitInstance();
  EXPECT_EQ(b.ws.settingsFlushes, 0) << "stored though nothing changed";
  b.app->AddToRecentFileList("a.vek");  // already at the head: no change
  b.app->ExitInstance();
  EXPECT_EQ(b.ws.settingsFlushes, 0);
  EXPECT_EQ(b.ws.settings, before);
  b.app->AddToRecentFileList("b.vek");
  b.app->ExitInstance();
  // One flush covers both File1 and File2, since the list is stored as a whole.
  EXPECT_EQ(b.ws.settingsFlushes, 1);
  EXPECT_EQ(b.ws.ReadSetting("Recent File List", "File1"), "b.vek");
  EXPECT_EQ(b.ws.ReadSetting("Recent File List", "File2"), "a.vek");
  // Storing makes the list count as unchanged, so a second exit writes nothing.
  b.app->ExitInstance();
  EXPECT_EQ(b.ws.settingsFlushes, 1) << "stored twice";
}

TEST(StartUp, AFileNamedOnTheCommandLineIsOpenedNotReadAndHeadsTheRecentList) {
  const auto path = TempFile("named.vek");
  std::ofstream(path) << "not a game";
  Bench b({path.string()});
  ASSERT_TRUE(b.started());
  EXPECT_EQ(b.Title(), "青梧方格");
  EXPECT_FALSE(b.view().m_bPlaying) << "the game starts exactly as without the file";
  ASSERT_FALSE(b.app->m_pRecentFileList->Entries().empty());
  EXPECT_EQ(b.app->m_pRecentFileList->Entries().front(), path);
  // This removes the whole folder, which TempFile makes again at its next call.
  std::filesystem::remove_all(path.parent_path());
}

TEST(StartUp, AMissingFileOnTheCommandLineEndsTheProgramWithItsMessage) {
  const auto path = TempFile("missing.vek");
  std::filesystem::remove(path);
  // Start-up fails here, so the program is run on a bare window system and judged by its exit
  // code, its message and the frame that never appears.
  CHeadlessWindowSystem ws;
  ws.QueueAnswer(PressOk());
  EXPECT_NE(RunProgramWith(ws, path.string()), 0);
  ASSERT_EQ(ws.modals.size(), 1u);
  EXPECT_EQ(ws.modals[0].text, "没有找到 " + path.string() + "。");
  EXPECT_EQ(ws.modals[0].caption, "青梧方格");
  // The mask picks the icon out of the type and leaves the button bits unchecked.
  EXPECT_EQ(ws.modals[0].type & MB_ICONMASK, MB_ICONSTOP);
  EXPECT_FALSE(ws.frameShown);
}

TEST(StartUp, ClosingTheWindowMidLevelEndsWithoutAQuestion) {
  Bench b;
  b.Command(ID_FILE_NEW);
  b.Keys({VK_LEFT});
  EXPECT_TRUE(b.Command(ID_APP_EXIT));
  EXPECT_TRUE(b.ws.quit);
  EXPECT_EQ(b.ws.exitCode, 0);
  EXPECT_TRUE(b.ws.modals.empty());
}

}  // namespace
