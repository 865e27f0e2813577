#include "formats/file_kind.h"

#include <algorithm>
#include <span>


FileClassification ClassifyFile(const FileStartReader& readStart, const LevelRecord& before) {
  FileClassification file;
  const std::vector<std::uint8_t> start = readStart(MAX_SAVED_GAME_BYTES);
  if (HasSavedGameSignature(start)) {
    SavedGameDecoding decoded = DecodeSavedGame(start);
    if (!decoded.game) {
      file.refusedAs = FileKind::SavedGame;
      file.why = std::move(decoded.error);
      return file;
    }
    file.kind = FileKind::SavedGame;
    file.game = std::move(decoded.game);
    return file;
  }

  const std::span<const std::uint8_t> first(start.data(), std::min(start.size(), LEVEL_RECORD_BYTES));
  LevelRecordDecoding record = DecodeLevelRecord(first, before);
  if (record.record) {
    file.kind = FileKind::LevelSet;
    file.firstLevel = *record.record;
    return file;
  }

  // Only a file refused as a binary set is looked at as text.
  const std::vector<std::uint8_t> text = readStart(MAX_TEXT_COLLECTION_BYTES + 1);
  if (text.size() <= MAX_TEXT_COLLECTION_BYTES) {
    if (std::optional<std::vector<TextLevel>> levels = ReadTextCollection(text)) {
      file.kind = FileKind::TextCollection;
      file.textLevels = std::move(*levels);
      return file;
    }
  }
  file.refusedAs = FileKind::LevelSet;
  file.why = std::move(record.error);
  return file;
}
