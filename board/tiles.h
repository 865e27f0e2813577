// Grid geometry, the tile pictures and the packed move record shared by every part of the game; the tile
// codes and their meaning are in tile_properties.h.
#pragma once
#include <array>
#include <cstdint>

#include "board/tile_properties.h"

constexpr int BOARD_COLUMNS = 14;
constexpr int BOARD_ROWS = 12;
constexpr int BOARD_CELLS = BOARD_COLUMNS * BOARD_ROWS;
constexpr int CELL_PIXELS = 30;
constexpr int BOARD_WIDTH_PIXELS = BOARD_COLUMNS * CELL_PIXELS;
constexpr int BOARD_HEIGHT_PIXELS = BOARD_ROWS * CELL_PIXELS;

// 168 cells stored column by column: index = x * 12 + y.
using BoardGrid = std::array<TileCode, BOARD_CELLS>;

constexpr int CellIndex(int x, int y) { return x * BOARD_ROWS + y; }
constexpr bool InsideGrid(int x, int y) { return x >= 0 && x < BOARD_COLUMNS && y >= 0 && y < BOARD_ROWS; }

// The man on a board taken whole: the last cell in index order holding one of his tiles. Leaves
// `x` and `y` as they are and answers false when the board shows no man.
inline bool FindMan(const BoardGrid& board, std::int32_t& x, std::int32_t& y) {
  bool found = false;
  for (int i = 0; i < BOARD_CELLS; ++i)
    if (IsMan(board[static_cast<std::size_t>(i)])) {
      x = i / BOARD_ROWS;
      y = i % BOARD_ROWS;
      found = true;
    }
  return found;
}

// One changed cell; x == 0 names no cell (column 0 never holds the man or a crate).
struct CellChange {
  std::int32_t x = 0;
  std::int32_t y = 0;
  TileCode tile = 0;
};

struct MoveRecord {
  CellChange manFrom;
  CellChange manTo;
  CellChange crateTo;
};

constexpr std::int32_t PackCellChange(const CellChange& c) { return c.x * 10000 + c.y * 100 + c.tile; }
constexpr CellChange UnpackCellChange(std::int32_t v) { return {v / 10000, (v / 100) % 100, v % 100}; }

// Bitmap resource id of each tile's picture, by tile code.
inline constexpr std::array<unsigned, TILE_CODE_COUNT> g_tileBitmapIds = [] {
  std::array<unsigned, TILE_CODE_COUNT> ids{};
  for (TileCode t = 0; t < TILE_CODE_COUNT; ++t) ids[static_cast<std::size_t>(t)] = TileOf(t).pictureId;
  return ids;
}();
