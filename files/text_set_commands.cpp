// Text collections played as a level set: opening one that the binary readers refused, and its
// next level. The fitting levels are kept in the view, so next level walks them without the file.
#include <algorithm>
#include <filesystem>

#include "files/text_level_set.h"
#include "platform/file.h"
#include "platform/misc.h"
#include "platform/resources.h"
#include "play/vek_view.h"

namespace {
// At most `limit` bytes of a file, read until its end: its length as the system reports it is not
// trusted.
std::vector<std::uint8_t> ReadAtMost(const std::filesystem::path& path, std::size_t limit) {
  CFile file(path, CFile::modeRead);
  std::vector<std::uint8_t> bytes;
  std::size_t got = 0;
  while (got < limit) {
    bytes.resize(std::min(limit, std::max<std::size_t>(2 * got, 64 * 1024)));
    const std::size_t n = file.Read(bytes.data() + got, bytes.size() - got);
    got += n;
    if (n == 0) break;
  }
  bytes.resize(got);
  file.Close();
  return bytes;
}

void PlayTextLevel(const LevelRecord& level) {
  g_stepLimit = level.stepLimit;
  g_levelMap = level.levelMap;
}
}  // namespace

bool CVekView::OpenTextLevelSet(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = ReadAtMost(path, MAX_TEXT_COLLECTION_BYTES + 1);
  } catch (const CFileException& e) {
    e.ReportError();
    return true;
  }
  if (bytes.size() > MAX_TEXT_COLLECTION_BYTES) return false;
  std::optional<TextLevelSet> set = DecodeTextLevelSet(bytes);
  if (!set) return false;
  if (set->levels.empty()) {
    AfxMessageBox(AfxFormat("%s 中的%d关都不能在这里玩：\n%s", path.c_str(), set->total,
                            SkippedLevelsText(set->skipped).c_str()),
                  MB_OK | MB_ICONSTOP);
    return true;
  }
  m_textLevels = std::move(set->levels);
  m_levelFilePath = path;
  m_fileLevelIndex = 0;
  g_levelIndex = LEVEL_SET_INDEX;
  PlayTextLevel(m_textLevels.front());
  ResetLevel();
  if (!set->skipped.empty())
    AfxMessageBox(AfxFormat("%s 中有%d关，这里可以玩其中的%d关，跳过了%d关：\n%s", path.c_str(), set->total,
                            static_cast<int>(m_textLevels.size()), static_cast<int>(set->skipped.size()),
                            SkippedLevelsText(set->skipped).c_str()),
                  MB_OK | MB_ICONINFORMATION);
  return true;
}

void CVekView::NextLevelFromText() {
  m_fileLevelIndex = (m_fileLevelIndex + 1) % static_cast<std::int32_t>(m_textLevels.size());
  PlayTextLevel(m_textLevels[static_cast<std::size_t>(m_fileLevelIndex)]);
  ResetLevel();
}
