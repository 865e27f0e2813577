#include "tools/levels/level_sources.h"

#include <algorithm>
#include <cstring>

#include "board/catalogue.h"
#include "formats/file_kind.h"
#include "formats/level_set_format.h"
#include "platform/file.h"

namespace {

std::string LevelTitle(int number) { return "第" + std::to_string(number) + "关"; }

std::string ReadError(const CFileException& e) {
  if (e.m_lOsError != 0) return e.m_strFileName.string() + ": " + std::strerror(e.m_lOsError);
  return e.ErrorMessage();
}

LevelSource FromSavedGame(const SavedGame& game) {
  SourceLevel level{1, LevelTitle(1), game.stepLimit, game.levelMap, {}, LayoutMisfit(game.levelMap)};
  if (game.solution) level.solution = MovesAsText(game.history, game.HistoryTop());
  return LevelSource{LevelSource::SavedGame, {level}};
}

// Every record of a level set whose first record is one.
std::optional<LevelSource> FromLevelSet(const std::vector<std::uint8_t>& bytes, std::string& error) {
  LevelSource source{LevelSource::LevelSet, {}};
  LevelRecord previous;
  for (std::size_t offset = 0; offset < bytes.size(); offset += LEVEL_RECORD_BYTES) {
    const std::span<const std::uint8_t> rest(bytes.data() + offset, bytes.size() - offset);
    const LevelRecordDecoding decoded = DecodeLevelRecord(rest.first(std::min(rest.size(), LEVEL_RECORD_BYTES)), previous);
    if (!decoded.record) {
      error = "record " + std::to_string(source.levels.size() + 1) + " is damaged: " + decoded.error;
      return std::nullopt;
    }
    previous = *decoded.record;
    const int number = static_cast<int>(source.levels.size()) + 1;
    source.levels.push_back({number, LevelTitle(number), previous.stepLimit, previous.levelMap, {}, LayoutMisfit(previous.levelMap)});
  }
  return source;
}

LevelSource FromText(const std::vector<TextLevel>& levels) {
  LevelSource source{LevelSource::Text, {}};
  for (const TextLevel& level : levels)
    source.levels.push_back({level.number, level.title.empty() ? LevelTitle(level.number) : level.title, level.stepLimit,
                             level.layout, level.solution, level.misfit});
  return source;
}

}  // namespace

std::optional<LevelSource> ReadLevelSource(const std::filesystem::path& path, std::string& error) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = ReadWholeFile(path);
  } catch (const CFileException& e) {
    error = ReadError(e);
    return std::nullopt;
  }
  const std::string name = path.string();
  if (bytes.empty()) {
    error = name + ": an empty file";
    return std::nullopt;
  }
  // The game's own classifier, the file's start given as the game would read it.
  const FileStartReader start = [&](std::size_t limit) {
    return std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(limit, bytes.size())));
  };
  const FileClassification file = ClassifyFile(start, LevelRecord{});
  std::optional<LevelSource> source;
  switch (file.kind) {
    case FileKind::SavedGame: source = FromSavedGame(*file.game); break;
    case FileKind::LevelSet: source = FromLevelSet(bytes, error); break;
    case FileKind::TextCollection: source = FromText(file.textLevels); break;
    case FileKind::Refused:
      error = file.refusedAs == FileKind::SavedGame ? "a damaged saved game: " + file.why
                                                    : "not a level set, a saved game or a text collection of levels";
      break;
  }
  if (!source) error = name + ": " + error;
  return source;
}

LevelSource BuiltinLevels() {
  LevelSource source{LevelSource::Builtin, {}};
  for (int n = 0; n < BUILTIN_LEVEL_COUNT; ++n) {
    SourceLevel level{n + 1, LevelTitle(n + 1), g_builtinStepLimits[n], {}, g_builtinSolutions[n], Misfit::None};
    for (int i = 0; i < BOARD_CELLS; ++i) level.layout[static_cast<std::size_t>(i)] = g_builtinLevels[n * BOARD_CELLS + i];
    level.misfit = LayoutMisfit(level.layout);
    source.levels.push_back(level);
  }
  return source;
}

std::vector<std::uint8_t> LevelSetBytes(const std::vector<SourceLevel>& levels) {
  std::vector<std::uint8_t> bytes;
  for (const SourceLevel& level : levels) {
    const auto record = EncodeLevelRecord({level.stepLimit, level.layout});
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

std::string LevelsAsText(const std::vector<SourceLevel>& levels) {
  std::string text;
  for (const SourceLevel& level : levels) {
    if (!text.empty()) text += "\n";
    text += WriteLevelText(level.layout, level.stepLimit, level.title, level.solution);
  }
  return text;
}
