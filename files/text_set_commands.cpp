// Text collections played as a level set: playing one that the file's classifier took, and its
// next level. The fitting levels are kept in the view, so next level walks them without the file.
#include "formats/text_level_set.h"
#include "platform/misc.h"
#include "platform/resources.h"
#include "play/vek_view.h"

void CVekView::OpenTextLevelSet(const std::string& path, TextLevelSet set) {
  if (set.levels.empty()) {
    AfxMessageBox(SkippedLevelsMessage(path, set.total, 0, set.skipped), MB_OK | MB_ICONSTOP);
    return;
  }
  m_textLevels = std::move(set.levels);
  m_textSolutions = std::move(set.solutions);
  m_levelFilePath = path;
  m_fileLevelIndex = 0;
  g_levelIndex = LEVEL_SET_INDEX;
  LoadLevel(m_textLevels.front());
  ResetLevel();
  if (!set.skipped.empty())
    AfxMessageBox(SkippedLevelsMessage(path, set.total, static_cast<int>(m_textLevels.size()), set.skipped),
                  MB_OK | MB_ICONINFORMATION);
}

void CVekView::NextLevelFromText() {
  m_fileLevelIndex = (m_fileLevelIndex + 1) % static_cast<std::int32_t>(m_textLevels.size());
  LoadLevel(m_textLevels[static_cast<std::size_t>(m_fileLevelIndex)]);
  ResetLevel();
}
