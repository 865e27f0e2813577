// The saved-game file as bytes: the signature, the game state and the move history, little-endian.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "board/history.h"
#include "board/tiles.h"

// "青梧方格1.0 By 林舟" in GBK, then a zero byte.
inline constexpr std::array<std::uint8_t, 20> SAVED_GAME_SIGNATURE = {
    0xC7, 0xE0, 0xCE, 0xE0, 0xB7, 0xBD, 0xB8, 0xF1, 0x31, 0x2E,
    0x30, 0x20, 0x42, 0x79, 0x20, 0xC1, 0xD6, 0xD6, 0xDB, 0x00};

// Byte offsets of the fields.
enum : std::size_t {
  SAVED_LEVEL_INDEX = 20,
  SAVED_STEP_LIMIT = 24,
  SAVED_STEPS = 28,
  SAVED_LEVEL_MAP = 32,
  SAVED_BOARD = 704,
  SAVED_GOAL_MAP = 1376,
  SAVED_MAN_X = 2048,
  SAVED_MAN_Y = 2052,
  SAVED_SOUND = 2056,
  SAVED_CAN_UNDO = 2057,
  SAVED_SOLUTION = 2058,
  SAVED_HISTORY_TOP = 2059,
  SAVED_HISTORY = 2063,
};

// A file holding history top T is 2067 + 4T bytes: T records' ints and the one int above them.
constexpr std::size_t SavedGameSize(std::int32_t historyTop) {
  return SAVED_HISTORY + 4 * (static_cast<std::size_t>(historyTop) + 1);
}
// The longest saved game the history has room for; longer files hold bytes a reader never needs.
constexpr std::size_t MAX_SAVED_GAME_BYTES = SavedGameSize(HISTORY_CAPACITY - 1);

struct SavedGame {
  std::int32_t levelIndex = 0;
  std::int32_t stepLimit = 0;
  std::int32_t steps = 0;
  BoardGrid levelMap{};
  BoardGrid board{};
  BoardGrid goalMap{};
  std::int32_t manX = 0;
  std::int32_t manY = 0;
  bool sound = false;
  bool canUndo = false;
  bool solution = false;
  // The history's ints 0 .. T: the records, then the int above them (the end mark, or after an
  // undo the first int of the record taken back). Its size is T + 1.
  std::vector<std::int32_t> history;

  std::int32_t HistoryTop() const { return static_cast<std::int32_t>(history.size()) - 1; }
};

std::vector<std::uint8_t> EncodeSavedGame(const SavedGame& game);

// True when the bytes begin with the 20 signature bytes; every other file is a level set.
bool HasSavedGameSignature(std::span<const std::uint8_t> bytes);

struct SavedGameDecoding {
  std::optional<SavedGame> game;
  std::string error;  // why the bytes are no saved game the program can open, when `game` is empty
};

// Reads and checks a saved game. Bytes after the history (a level record appended by mistake) are
// ignored; anything the program would not have written is refused with a readable reason.
SavedGameDecoding DecodeSavedGame(std::span<const std::uint8_t> bytes);
