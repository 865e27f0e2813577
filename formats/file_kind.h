// What a file holds, told one way for the game and the level tool: a saved game, a level set or a
// text collection, or why it is none the game can open.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/notation.h"
#include "formats/level_set_format.h"
#include "formats/saved_game_format.h"
#include "formats/text_level_set.h"

enum class FileKind { SavedGame, LevelSet, TextCollection, Refused };

struct FileClassification {
  FileKind kind = FileKind::Refused;
  std::optional<SavedGame> game;      // a saved game, checked
  LevelRecord firstLevel;             // a level set's first record
  std::vector<TextLevel> textLevels;  // a text collection's level blocks, fitting or not
  // A refused file: what it was taken for (SavedGame or LevelSet) and why it is not one.
  FileKind refusedAs = FileKind::LevelSet;
  std::string why;
};

// Gives at most `limit` bytes from the start of the file; reading errors are thrown to the caller.
using FileStartReader = std::function<std::vector<std::uint8_t>(std::size_t limit)>;

// Tells the kind in the order the game has always tried them: a saved game by its signature (then
// checked whole); else a level set when its first record holds only tile codes (a cut-short record
// is completed from `before`); only then a text collection, at most MAX_TEXT_COLLECTION_BYTES of
// plain text holding a level block. A file that is none of these is refused with its first record's
// fault. The file's start (one saved game's worth) is read first; the text only when it is needed.
FileClassification ClassifyFile(const FileStartReader& readStart, const LevelRecord& before);
