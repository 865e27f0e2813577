/*
 * Sorts a file into one of the kinds the game opens by trying one decoder after another on bytes
 * fetched through the caller's reader. The first decoder that succeeds ends the search and fills
 * only the fields of its kind, so callers must look at the kind first. The binary decoder's error
 * is held back, since the text attempt decides whether it is the one reported.
 */
#include "formats/file_kind.h"

#include <algorithm>
#include <span>

namespace {
FileClassification Refused(Refusal refusal, std::string why) {
  FileClassification file;
  file.refusal = refusal;
  file.why = std::move(why);
  return file;
}
}  // namespace

FileClassification ClassifyFile(const std::filesystem::path& path, const FileStartReader& readStart,
                                const LevelRecord& before) {
  const std::vector<std::uint8_t> start = readStart(MAX_SAVED_GAME_BYTES);
  if (HasSavedGameSignature(start)) {
    SavedGameDecoding decoded = DecodeSavedGame(start);
    // The signature settles the kind: a damaged saved game is refused at once and not tried as a
    // level.
    if (!decoded.game) return Refused(Refusal::DamagedSavedGame, std::move(decoded.error));
    FileClassification file;
    file.kind = FileKind::SavedGame;
    file.game = std::move(decoded.game);
    return file;
  }

  // The start can be longer or shorter than one record, so the span is capped at whichever is
  // less.
  const std::span<const std::uint8_t> first(start.data(), std::min(start.size(), LEVEL_RECORD_BYTES));
  LevelRecordDecoding record = DecodeLevelRecord(first, before);
  if (record.record) {
    FileClassification file;
    file.kind = FileKind::LevelSet;
    file.firstLevel = *record.record;
    return file;
  }

  // Only a file refused as a binary set is looked at as text.
  const std::vector<std::uint8_t> bytes = readStart(MAX_TEXT_COLLECTION_BYTES + 1);
  TextLevelSetDecoding text;
  Refusal refusal = Refusal::TextTooLarge;
  // One byte beyond the limit was requested, so a collection of exactly the limit is decoded and
  // anything larger shows itself here.
  if (bytes.size() > MAX_TEXT_COLLECTION_BYTES) {
    text.error = TextCollectionTooLarge();
  } else {
    text = DecodeTextLevelSet(bytes);
    if (text.set) {
      FileClassification file;
      file.kind = FileKind::TextCollection;
      file.textLevels = std::move(text.set);
      return file;
    }
    refusal = text.notText.kind == NotText::Text ? Refusal::NoLevels : Refusal::NotText;
  }
  // Any other file is a level set that the level-set reader refused, for its reason.
  if (text.notText.kind != NotText::Utf16 && !NamedAsText(path))
    return Refused(Refusal::NotALevelFile, std::move(record.error));
  FileClassification file = Refused(refusal, std::move(text.error));
  file.notText = text.notText;
  return file;
}
