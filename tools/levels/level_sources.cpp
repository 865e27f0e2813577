#include "tools/levels/level_sources.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <sys/stat.h>

#include "board/catalogue.h"
#include "formats/level_set_format.h"
#include "formats/saved_game_format.h"
#include "formats/text_level_set.h"
#include "platform/file.h"

namespace {

std::string LevelTitle(int number) { return "第" + std::to_string(number) + "关"; }

std::string Format(const char* format, auto... values) {
  char text[160];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// The first cell of a record holding a code the game has no tile for.
std::string DamagedRecord(std::span<const std::uint8_t> record, std::size_t number) {
  for (std::size_t cell = 0; 4 + 4 * cell + 4 <= record.size() && cell < BOARD_CELLS; ++cell) {
    const std::uint8_t* b = record.data() + 4 + 4 * cell;
    const std::int32_t code = static_cast<std::int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24);
    if (code < 0 || code > 13)
      return Format("record %zu is damaged: cell %zu holds the tile code %d, not one of 0 to 13", number, cell, code);
  }
  return Format("record %zu is damaged", number);
}

// Why the bytes are no text, in the tool's words, or nothing.
std::optional<std::string> NotTextReason(std::span<const std::uint8_t> bytes) {
  switch (const NotText why = WhyNotText(bytes); why.kind) {
    case NotText::Text: return std::nullopt;
    case NotText::Utf16: return "UTF-16 text; a collection is read as UTF-8";
    case NotText::ZeroByte: return Format("not text: byte %zu is a zero byte", why.at);
    case NotText::ControlCharacter: return Format("not text: byte %zu is the control character 0x%02X", why.at, why.byte);
  }
  return std::nullopt;
}

bool NamedAsText(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".txt" || extension == ".sok" || extension == ".xsb";
}

std::string_view AsText(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Why the bytes are a level set the game cannot play, from the first damaged record on; nothing when
// every record is whole. The first record decoded.
std::optional<std::string> LevelSetDamage(const std::vector<std::uint8_t>& bytes, bool& first) {
  LevelRecord previous;
  first = false;
  for (std::size_t offset = 0, n = 1; offset < bytes.size(); offset += LEVEL_RECORD_BYTES, ++n) {
    const std::span<const std::uint8_t> record(bytes.data() + offset, std::min(bytes.size() - offset, LEVEL_RECORD_BYTES));
    const LevelRecordDecoding decoded = DecodeLevelRecord(record, previous);
    if (!decoded.record) return DamagedRecord(record, n);
    first = true;
    previous = *decoded.record;
  }
  return std::nullopt;
}

std::string ReadError(int error) {
  if (error == EISDIR) return "a folder, not a file";
  return std::strerror(error);
}

}  // namespace

std::optional<LevelFile> OpenLevelFile(const std::filesystem::path& path, std::string& error) {
  const std::string name = path.string();
  const auto refuse = [&](const std::string& why) -> std::optional<LevelFile> {
    error = name + ": " + why;
    return std::nullopt;
  };
  // The game's own refusals, in words of their cause: a folder, a FIFO or a device.
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
    return refuse(S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file (a FIFO, a device or a socket)");
  LevelFile file;
  try {
    file.bytes = ReadFileStart(path, MAX_TEXT_COLLECTION_BYTES + 1);
  } catch (const CFileException& e) {
    return refuse(e.m_lOsError != 0 ? ReadError(e.m_lOsError) : "cannot be read");
  }
  if (file.bytes.empty()) return refuse("an empty file");
  if (file.bytes.size() > MAX_TEXT_COLLECTION_BYTES)
    return refuse(Format("larger than %zu MiB, the most the game reads as a collection", MAX_TEXT_COLLECTION_BYTES >> 20));
  // The order the game opens files in: a saved game by its signature, a binary level set, and only
  // then a text collection.
  if (HasSavedGameSignature(file.bytes)) {
    if (!DecodeSavedGame(file.bytes).game) return refuse("a damaged saved game the game refuses to open");
    file.kind = LevelFile::SavedGame;
    return file;
  }
  bool firstRecord = false;
  const std::optional<std::string> damage = LevelSetDamage(file.bytes, firstRecord);
  if (!damage) {
    file.kind = LevelFile::LevelSet;
    return file;
  }
  if (firstRecord) return refuse(*damage);
  const std::optional<std::string> notText = NotTextReason(file.bytes);
  // As in the game: a file is taken for a collection by its name, or for being UTF-16.
  if (!NamedAsText(path) && WhyNotText(file.bytes).kind != NotText::Utf16) return refuse("not a level set, a saved game or a text collection of levels");
  if (notText) return refuse(*notText);
  bool any = false;
  ReadLevelText(AsText(file.bytes), [&](TextLevel&&) { any = true; });
  if (!any) return refuse("a text with no level in it");
  file.kind = LevelFile::Text;
  return file;
}

LevelFile BuiltinLevelFile() { return {LevelFile::Builtin, {}}; }

void ForEachLevel(const LevelFile& file, const std::function<void(const SourceLevel&)>& visit) {
  switch (file.kind) {
    case LevelFile::SavedGame: {
      const SavedGame game = *DecodeSavedGame(file.bytes).game;
      SourceLevel level{1, LevelTitle(1), game.stepLimit, game.levelMap, {}, LayoutMisfit(game.levelMap)};
      if (game.solution) level.solution = MovesAsText(game.history, game.HistoryTop());
      visit(level);
      return;
    }
    case LevelFile::LevelSet: {
      LevelRecord previous;
      for (std::size_t offset = 0, n = 1; offset < file.bytes.size(); offset += LEVEL_RECORD_BYTES, ++n) {
        const std::span<const std::uint8_t> record(file.bytes.data() + offset,
                                                   std::min(file.bytes.size() - offset, LEVEL_RECORD_BYTES));
        previous = *DecodeLevelRecord(record, previous).record;
        const int number = static_cast<int>(n);
        visit({number, LevelTitle(number), previous.stepLimit, previous.levelMap, {}, LayoutMisfit(previous.levelMap)});
      }
      return;
    }
    case LevelFile::Text:
      ReadLevelText(AsText(file.bytes), [&](TextLevel&& level) {
        visit({level.number, level.title.empty() ? LevelTitle(level.number) : level.title, level.stepLimit,
               level.layout, std::move(level.solution), level.misfit});
      });
      return;
    case LevelFile::Builtin:
      for (int n = 0; n < BUILTIN_LEVEL_COUNT; ++n) {
        SourceLevel level{n + 1, LevelTitle(n + 1), g_builtinStepLimits[n], {}, g_builtinSolutions[n], Misfit::None};
        for (int i = 0; i < BOARD_CELLS; ++i) level.layout[static_cast<std::size_t>(i)] = g_builtinLevels[n * BOARD_CELLS + i];
        level.misfit = LayoutMisfit(level.layout);
        visit(level);
      }
      return;
  }
}

std::optional<LevelSource> ReadLevelSource(const std::filesystem::path& path, std::string& error) {
  const std::optional<LevelFile> file = OpenLevelFile(path, error);
  if (!file) return std::nullopt;
  LevelSource source{file->kind, {}};
  ForEachLevel(*file, [&](const SourceLevel& level) { source.levels.push_back(level); });
  return source;
}

LevelSource BuiltinLevels() {
  LevelSource source{LevelFile::Builtin, {}};
  ForEachLevel(BuiltinLevelFile(), [&](const SourceLevel& level) { source.levels.push_back(level); });
  return source;
}

void AppendLevelRecord(std::vector<std::uint8_t>& bytes, const SourceLevel& level) {
  const auto record = EncodeLevelRecord({level.stepLimit, level.layout});
  bytes.insert(bytes.end(), record.begin(), record.end());
}

std::string LevelAsText(const SourceLevel& level) {
  return WriteLevelText(level.layout, level.stepLimit, level.title, level.solution);
}

std::vector<std::uint8_t> LevelSetBytes(const std::vector<SourceLevel>& levels) {
  std::vector<std::uint8_t> bytes;
  for (const SourceLevel& level : levels) AppendLevelRecord(bytes, level);
  return bytes;
}

std::string LevelsAsText(const std::vector<SourceLevel>& levels) {
  std::string text;
  for (const SourceLevel& level : levels) {
    if (!text.empty()) text += "\n";
    text += LevelAsText(level);
  }
  return text;
}
