#include "tools/levels/level_sources.h"

#include <cstring>
#include <string_view>

#include "board/catalogue.h"
#include "formats/level_set_format.h"
#include "formats/saved_game_format.h"
#include "formats/text_level_set.h"
#include "platform/file.h"

namespace {

std::string LevelTitle(int number) { return "第" + std::to_string(number) + "关"; }

std::string ReadError(const CFileException& e) {
  if (e.m_lOsError != 0) return e.m_strFileName.string() + ": " + std::strerror(e.m_lOsError);
  return e.ErrorMessage();
}

std::optional<LevelSource> FromSavedGame(const std::vector<std::uint8_t>& bytes, std::string& error) {
  const SavedGameDecoding decoded = DecodeSavedGame(bytes);
  if (!decoded.game) {
    error = "a damaged saved game: " + decoded.error;
    return std::nullopt;
  }
  const SavedGame& game = *decoded.game;
  SourceLevel level{1, LevelTitle(1), game.stepLimit, game.levelMap, {}, LayoutMisfit(game.levelMap)};
  if (game.solution) level.solution = MovesAsText(game.history, game.HistoryTop());
  return LevelSource{LevelSource::SavedGame, {level}};
}

// Every record of a level set; nothing when its first record is not one.
std::optional<LevelSource> FromLevelSet(const std::vector<std::uint8_t>& bytes, std::string& error) {
  LevelSource source{LevelSource::LevelSet, {}};
  LevelRecord previous;
  for (std::size_t offset = 0; offset < bytes.size(); offset += LEVEL_RECORD_BYTES) {
    const std::span<const std::uint8_t> rest(bytes.data() + offset, bytes.size() - offset);
    const LevelRecordDecoding decoded = DecodeLevelRecord(rest.first(std::min(rest.size(), LEVEL_RECORD_BYTES)), previous);
    if (!decoded.record) {
      if (offset == 0) return std::nullopt;
      error = "record " + std::to_string(source.levels.size() + 1) + " is damaged: " + decoded.error;
      return std::nullopt;
    }
    previous = *decoded.record;
    const int number = static_cast<int>(source.levels.size()) + 1;
    source.levels.push_back({number, LevelTitle(number), previous.stepLimit, previous.levelMap, {}, LayoutMisfit(previous.levelMap)});
  }
  return source;
}

std::optional<LevelSource> FromText(const std::vector<std::uint8_t>& bytes) {
  if (!IsPlainText(bytes)) return std::nullopt;
  LevelSource source{LevelSource::Text, {}};
  for (const TextLevel& level :
       ReadLevelText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
    source.levels.push_back({level.number, level.title.empty() ? LevelTitle(level.number) : level.title, level.stepLimit,
                             level.layout, level.solution, level.misfit});
  if (source.levels.empty()) return std::nullopt;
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
  // The order the game opens files in: a saved game by its signature, a binary level set, and only
  // then a text collection.
  std::optional<LevelSource> source;
  if (HasSavedGameSignature(bytes)) source = FromSavedGame(bytes, error);
  else if (!(source = FromLevelSet(bytes, error)) && error.empty()) source = FromText(bytes);
  if (!source && error.empty()) error = "not a level set, a saved game or a text collection of levels";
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
