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
void PlayTextLevel(const LevelRecord& level) {
  g_stepLimit = level.stepLimit;
  g_levelMap = level.levelMap;
}
}  // namespace

bool CVekView::OpenTextLevelSet(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = ReadFileStart(path, MAX_TEXT_COLLECTION_BYTES + 1);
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
  m_textSolutions = std::move(set->solutions);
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
