// What the file readers promise for any bytes: a saved game they take is written back byte for byte
// (flags as 0 or 1), a level record they take holds only tile codes, what they refuse has a reason;
// a text level that fits obeys the layout rules and, written out, reads back the same.
#pragma once
#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "board/notation.h"
#include "formats/level_set_format.h"
#include "formats/saved_game_format.h"

inline void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// The two binary readers.
inline void CheckReaders(std::span<const std::uint8_t> bytes) {
  const SavedGameDecoding game = DecodeSavedGame(bytes);
  if (game.game) {
    const std::vector<std::uint8_t> again = EncodeSavedGame(*game.game);
    Check(again.size() <= bytes.size());
    for (std::size_t i = 0; i < again.size(); ++i)
      if (i < SAVED_SOUND || i > SAVED_SOLUTION) Check(again[i] == bytes[i]);
    Check(DecodeSavedGame(again).game.has_value());
  } else {
    Check(!game.error.empty());
  }
  BoardGrid previous{};
  previous.fill(TILE_WALL);
  const LevelRecord before{50, previous};
  const LevelRecordDecoding level = DecodeLevelRecord(bytes.first(std::min(bytes.size(), LEVEL_RECORD_BYTES)), before);
  if (level.record) {
    for (TileCode t : level.record->levelMap) Check(IsTileCode(t));
    // A full record is read back as written; a short one keeps the rest from the level before.
    const auto again = EncodeLevelRecord(*level.record);
    const std::size_t held = std::min(bytes.size(), LEVEL_RECORD_BYTES);
    Check(std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(held), again.begin()));
  } else {
    Check(!level.error.empty());
  }
}

// The text notation's reader, slower by far: only the whole-game target runs it, so the readers'
// target stays at thousands of inputs a second.
inline void CheckTextLevels(std::span<const std::uint8_t> bytes) {
  for (const TextLevel& text : ReadLevelText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
    if (text.misfit != Misfit::None) continue;
    Check(LayoutMisfit(text.layout) == Misfit::None);
    const std::vector<TextLevel> again = ReadLevelText(WriteLevelText(text.layout, text.stepLimit, text.title, text.solution));
    Check(again.size() == 1 && again[0].layout == text.layout && again[0].stepLimit == text.stepLimit);
  }
}
