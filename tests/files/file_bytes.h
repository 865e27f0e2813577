// Saved-game and level-set files built byte by byte from the formats' tables, for the tests to
// compare with what the program writes and to hand it damaged files.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "board/tiles.h"

using Bytes = std::vector<std::uint8_t>;

// "青梧方格1.0 By 林舟" in GBK and its zero byte.
inline const Bytes kSignature = {0xC7, 0xE0, 0xCE, 0xE0, 0xB7, 0xBD, 0xB8, 0xF1, 0x31, 0x2E,
                                 0x30, 0x20, 0x42, 0x79, 0x20, 0xC1, 0xD6, 0xD6, 0xDB, 0x00};

inline void PutLE(Bytes& b, std::size_t at, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(u >> (8 * i));
}
inline std::int32_t GetLE(const Bytes& b, std::size_t at) {
  std::uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = u << 8 | b[at + static_cast<std::size_t>(i)];
  return static_cast<std::int32_t>(u);
}

// The fields of a saved game, in the order of the file.
struct GameFields {
  std::int32_t levelIndex = 0, stepLimit = 50, steps = 0;
  BoardGrid levelMap{}, board{}, goalMap{};
  std::int32_t manX = 1, manY = 1;
  std::uint8_t sound = 1, canUndo = 0, solution = 0;
  std::vector<std::int32_t> history = {10100 + 6, 0, 0, 200000};  // T + 1 ints
};

// Offsets as the file's table gives them.
inline Bytes SavedGameBytes(const GameFields& f) {
  const std::size_t top = f.history.size() - 1;
  Bytes b(2067 + 4 * top, 0);
  std::copy(kSignature.begin(), kSignature.end(), b.begin());
  PutLE(b, 20, f.levelIndex);
  PutLE(b, 24, f.stepLimit);
  PutLE(b, 28, f.steps);
  for (int i = 0; i < BOARD_CELLS; ++i) {
    PutLE(b, 32 + 4 * static_cast<std::size_t>(i), f.levelMap[static_cast<std::size_t>(i)]);
    PutLE(b, 704 + 4 * static_cast<std::size_t>(i), f.board[static_cast<std::size_t>(i)]);
    PutLE(b, 1376 + 4 * static_cast<std::size_t>(i), f.goalMap[static_cast<std::size_t>(i)]);
  }
  PutLE(b, 2048, f.manX);
  PutLE(b, 2052, f.manY);
  b[2056] = f.sound;
  b[2057] = f.canUndo;
  b[2058] = f.solution;
  PutLE(b, 2059, static_cast<std::int32_t>(top));
  for (std::size_t i = 0; i < f.history.size(); ++i) PutLE(b, 2063 + 4 * i, f.history[i]);
  return b;
}

// One 676-byte level record: the limit, then the layout column by column.
inline Bytes LevelRecordBytes(std::int32_t limit, const BoardGrid& layout) {
  Bytes b(676, 0);
  PutLE(b, 0, limit);
  for (int i = 0; i < BOARD_CELLS; ++i) PutLE(b, 4 + 4 * static_cast<std::size_t>(i), layout[static_cast<std::size_t>(i)]);
  return b;
}

inline Bytes Joined(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
