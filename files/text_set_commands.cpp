// Text collections played as a level set: opening one that the binary readers refused, and its
// next level. The fitting levels are kept in the view, so next level walks them without the file.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "formats/text_level_set.h"
#include "platform/file.h"
#include "platform/misc.h"
#include "platform/resources.h"
#include "play/vek_view.h"

namespace {
void PlayTextLevel(const LevelRecord& level) {
  g_stepLimit = level.stepLimit;
  g_levelMap = level.levelMap;
}

// A name the open dialog offers as a text collection.
bool NamedAsText(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".txt" || extension == ".sok" || extension == ".xsb";
}

void ReportRefusedText(const std::string& path, const std::string& why) {
  AfxMessageBox(AfxFormat("%s 已损坏，或者不是文本关卡集：%s。", path.c_str(), why.c_str()), MB_OK | MB_ICONSTOP);
}
}  // namespace

bool CVekView::OpenTextLevelSet(const std::string& path) {
  TextLevelSetDecoding decoding;
  std::optional<CFileException> readError;
  {
    const CWaitCursor busy;  // a collection of the largest size takes a moment
    try {
      const std::vector<std::uint8_t> bytes = ReadFileStart(path, MAX_TEXT_COLLECTION_BYTES + 1);
      if (bytes.size() > MAX_TEXT_COLLECTION_BYTES) {
        decoding.error = TextCollectionTooLarge();
      } else {
        decoding = DecodeTextLevelSet(bytes);
      }
    } catch (const CFileException& e) {
      readError = e;  // told once the usual pointer is back
    }
  }
  if (readError) {
    readError->ReportError();
    return true;
  }
  // Any other file is a level set that the level-set reader refused, for its reason.
  if (!decoding.set) {
    if (!decoding.utf16 && !NamedAsText(path)) return false;
    ReportRefusedText(path, decoding.error);
    return true;
  }
  TextLevelSet& set = *decoding.set;
  if (set.levels.empty()) {
    AfxMessageBox(SkippedLevelsMessage(path, set.total, 0, set.skipped), MB_OK | MB_ICONSTOP);
    return true;
  }
  m_textLevels = std::move(set.levels);
  m_textSolutions = std::move(set.solutions);
  m_levelFilePath = path;
  m_fileLevelIndex = 0;
  g_levelIndex = LEVEL_SET_INDEX;
  PlayTextLevel(m_textLevels.front());
  ResetLevel();
  if (!set.skipped.empty())
    AfxMessageBox(SkippedLevelsMessage(path, set.total, static_cast<int>(m_textLevels.size()), set.skipped),
                  MB_OK | MB_ICONINFORMATION);
  return true;
}

void CVekView::NextLevelFromText() {
  m_fileLevelIndex = (m_fileLevelIndex + 1) % static_cast<std::int32_t>(m_textLevels.size());
  PlayTextLevel(m_textLevels[static_cast<std::size_t>(m_fileLevelIndex)]);
  ResetLevel();
}
