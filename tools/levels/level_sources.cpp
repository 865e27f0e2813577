/*
 * Turns a file or the built-in catalogue into a run of levels, and levels back into level-set
 * records or text. OpenLevelFile checks the bytes once and keeps them; ForEachLevel decodes them
 * again at each visit and unwraps the decoders' results untested, so the bytes must stay as they
 * were checked. Records of a level set are decoded in file order, each with the one before it as
 * context, in the check and in the visit alike.
 */
#include "tools/levels/level_sources.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <sys/stat.h>

#include "board/catalogue.h"
#include "formats/file_kind.h"
#include "platform/file.h"

namespace {

// The title of a level whose source gives none: 7 becomes 第7关.
std::string LevelTitle(int number) { return "第" + std::to_string(number) + "关"; }

// The buffer holds 159 characters and the ending zero; snprintf cuts off the rest. That is enough
// for the short reasons here, while paths of unknown length are joined on as strings by the
// caller.
std::string Format(const char* format, auto... values) {
  char text[160];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// Why the game refuses a file, in the tool's words.
std::string RefusalReason(const FileClassification& file) {
  switch (file.refusal) {
    case Refusal::DamagedSavedGame: return "a damaged saved game the game refuses to open";
    case Refusal::TextTooLarge:
      // Shifting right by 20 divides by 1,048,576, so the byte limit is told in whole MiB.
      return Format("larger than %zu MiB, the most the game reads as a collection", MAX_TEXT_COLLECTION_BYTES >> 20);
    case Refusal::NoLevels: return "a text with no level in it";
    case Refusal::NotText:
      switch (const NotText why = file.notText; why.kind) {
        case NotText::Utf16: return "UTF-16 text; a collection is read as UTF-8";
        case NotText::ZeroByte: return Format("not text: byte %zu is a zero byte", why.at);
        case NotText::ControlCharacter: return Format("not text: byte %zu is the control character 0x%02X", why.at, why.byte);
        case NotText::Text: break;
      }
      break;
    case Refusal::None:
    case Refusal::NotALevelFile: break;
  }
  // Reached by the cases that break out above, so a refusal without a finer cause still gets a
  // sentence.
  return "not a level set, a saved game or a text collection of levels";
}

// A view, not a copy: it holds only while the vector lives and is not resized.
std::string_view AsText(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Why the bytes are a level set the game cannot play, from the first damaged record on; nothing when
// every record is whole.
std::optional<std::string> LevelSetDamage(const std::vector<std::uint8_t>& bytes) {
  // Starts from a default record, as ForEachLevel does; both must decode the first record against
  // the same context.
  LevelRecord previous;
  for (std::size_t offset = 0, n = 1; offset < bytes.size(); offset += LEVEL_RECORD_BYTES, ++n) {
    // The last record may be shorter than LEVEL_RECORD_BYTES; the min keeps the span inside the
    // bytes.
    const std::span<const std::uint8_t> record(bytes.data() + offset, std::min(bytes.size() - offset, LEVEL_RECORD_BYTES));
    const LevelRecordDecoding decoded = DecodeLevelRecord(record, previous);
    if (!decoded.record)
      return Format("record %zu is damaged: cell %d holds the tile code %d, not one of 0 to 13", n, decoded.foreignCell,
                    decoded.foreignCode);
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
  // Sets the caller's error to the path and the reason and returns nothing, so each refusal below
  // is a single return.
  const auto refuse = [&](const std::string& why) -> std::optional<LevelFile> {
    error = name + ": " + why;
    return std::nullopt;
  };
  // The game's own refusals, in words of their cause: a folder, a FIFO or a device.
  struct stat info {};
  // A stat that fails is passed over here and left to the read below, which reports the system's
  // reason.
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
    return refuse(S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file (a FIFO, a device or a socket)");
  LevelFile file;
  try {
    // One byte more than the limit is asked for, so a file of exactly the limit can be told from a
    // larger one without reading all of it.
    file.bytes = ReadFileStart(path, MAX_TEXT_COLLECTION_BYTES + 1);
  } catch (const CFileException& e) {
    // Code 0 names no system error, so strerror would have nothing useful to say about it.
    return refuse(e.m_lOsError != 0 ? ReadError(e.m_lOsError) : "cannot be read");
  }
  // Needs its own test: the loop over records finds no damage in zero bytes.
  if (file.bytes.empty()) return refuse("an empty file");
  if (file.bytes.size() > MAX_TEXT_COLLECTION_BYTES)
    return refuse(Format("larger than %zu MiB, the most the game reads as a collection", MAX_TEXT_COLLECTION_BYTES >> 20));
  // The game's own classifier, given the file's start as the game reads it.
  const FileStartReader start = [&](std::size_t limit) {
    // Serves the classifier from the bytes already held; a limit beyond their end is cut to their
    // size.
    return std::vector<std::uint8_t>(file.bytes.begin(),
                                     file.bytes.begin() + static_cast<std::ptrdiff_t>(std::min(limit, file.bytes.size())));
  };
  const FileClassification kind = ClassifyFile(path, start, LevelRecord{});
  switch (kind.kind) {
    case FileKind::Refused: return refuse(RefusalReason(kind));
    // This verdict has to mean that DecodeSavedGame succeeds, since ForEachLevel unwraps its
    // result untested.
    case FileKind::SavedGame: file.kind = LevelFile::SavedGame; return file;
    case FileKind::TextCollection: file.kind = LevelFile::Text; return file;
    case FileKind::LevelSet: break;
  }
  // The game reads a set's records one at a time as it comes to them; the tool checks them all now.
  if (const std::optional<std::string> damage = LevelSetDamage(file.bytes)) return refuse(*damage);
  file.kind = LevelFile::LevelSet;
  return file;
}

LevelFile BuiltinLevelFile() { return {LevelFile::Builtin, {}}; }

// The level passed to visit lives only for that call; a visitor copies what it wants to keep.
void ForEachLevel(const LevelFile& file, const std::function<void(const SourceLevel&)>& visit) {
  switch (file.kind) {
    case LevelFile::SavedGame: {
      const SavedGame game = *DecodeSavedGame(file.bytes).game;
      SourceLevel level{1, LevelTitle(1), game.stepLimit, game.levelMap, {}, LayoutMisfit(game.levelMap)};
      // The history is written out as moves only when the game is marked as holding a solution;
      // otherwise the solution stays empty.
      if (game.solution) level.solution = MovesAsText(game.history, game.HistoryTop());
      visit(level);
      return;
    }
    case LevelFile::LevelSet: {
      LevelRecord previous;
      for (std::size_t offset = 0, n = 1; offset < file.bytes.size(); offset += LEVEL_RECORD_BYTES, ++n) {
        const std::span<const std::uint8_t> record(file.bytes.data() + offset,
                                                   std::min(file.bytes.size() - offset, LEVEL_RECORD_BYTES));
        // The decoded record serves twice: as the level visited now and as the context for the
        // next record.
        previous = *DecodeLevelRecord(record, previous).record;
        const int number = static_cast<int>(n);
        visit({number, LevelTitle(number), previous.stepLimit, previous.levelMap, {}, LayoutMisfit(previous.levelMap)});
      }
      return;
    }
    case LevelFile::Text:
      ReadLevelText(AsText(file.bytes), [&](TextLevel&& level) {
        // The misfit comes from the text reader and is not worked out from the layout, because a
        // text level that does not fit has no layout to judge.
        visit({level.number, level.title.empty() ? LevelTitle(level.number) : level.title, level.stepLimit,
               level.layout, std::move(level.solution), level.misfit});
      });
      return;
    case LevelFile::Builtin:
      for (int n = 0; n < BUILTIN_LEVEL_COUNT; ++n) {
        SourceLevel level{n + 1, LevelTitle(n + 1), g_builtinStepLimits[n], {}, g_builtinSolutions[n], Misfit::None};
        // The catalogue is one flat array: the level at index 2 begins at cell 2 * BOARD_CELLS.
        for (int i = 0; i < BOARD_CELLS; ++i) level.layout[static_cast<std::size_t>(i)] = g_builtinLevels[n * BOARD_CELLS + i];
        // Has to follow the copy, since it judges the finished layout.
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

// Only the limit and the layout go into a record; number, title and solution are dropped.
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
    // A newline goes between blocks, with none before the first.
    if (!text.empty()) text += "\n";
    text += LevelAsText(level);
  }
  return text;
}
