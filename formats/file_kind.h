// What a file holds, told one way for the game and the level tool: a saved game, a level set or a
// text collection, or why it is none the game can open.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "formats/level_set_format.h"
#include "formats/saved_game_format.h"
#include "formats/text_level_set.h"

enum class FileKind { SavedGame, LevelSet, TextCollection, Refused };

// Why a file is refused, in the order the checks are made.
enum class Refusal {
  None,
  DamagedSavedGame,  // the saved game's signature, then something the program would not have written
  NotALevelFile,     // a first record holding a code that is no tile, and no collection by name or by UTF-16
  TextTooLarge,      // taken for a collection, larger than MAX_TEXT_COLLECTION_BYTES
  NotText,           // taken for a collection, not UTF-8 text: `notText` tells why
  NoLevels,          // a text holding no level
};

struct FileClassification {
  FileKind kind = FileKind::Refused;
  std::optional<SavedGame> game;           // a saved game, checked
  LevelRecord firstLevel;                  // a level set's first record
  std::optional<TextLevelSet> textLevels;  // a collection: the levels that fit, and the others' reasons
  Refusal refusal = Refusal::None;
  std::string why;                         // a refusal in the game's words
  NotText notText;                         // for Refusal::NotText
};

// Gives at most `limit` bytes from the start of the file; reading errors are thrown to the caller.
using FileStartReader = std::function<std::vector<std::uint8_t>(std::size_t limit)>;

// Tells the kind of the file at `path`, trying the kinds in the game's order: a saved game by its
// signature (then checked whole); a level set when its first record holds only tile codes (a
// cut-short record completed from `before`); then a text collection. A file that is none of them is
// refused for its first record's fault, unless its name (or its UTF-16) takes it for a collection:
// then for the collection's fault. The file's start (one saved game's worth) is read first, the text
// only when it is needed.
FileClassification ClassifyFile(const std::filesystem::path& path, const FileStartReader& readStart,
                                const LevelRecord& before);
