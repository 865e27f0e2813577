// Boards drawn as pictures for the solver's tests: '#' wall, ' ' floor, '.' goal, '$' crate,
// '*' crate on goal, '@' man, '+' man on a goal; placed from (1, 1), the rest of the board outside.
#pragma once
#include <string>
#include <vector>

#include "solver/solver.h"

inline solver::PlayPosition Picture(const std::vector<std::string>& rows) {
  solver::PlayPosition p;
  for (std::size_t y = 0; y < rows.size(); ++y)
    for (std::size_t x = 0; x < rows[y].size(); ++x) {
      const char c = rows[y][x];
      const auto cell = static_cast<std::size_t>(CellIndex(static_cast<int>(x) + 1, static_cast<int>(y) + 1));
      TileCode t = c == '#' ? TILE_WALL : c == '.' ? TILE_GOAL : c == '$' ? TILE_CRATE : c == '*' ? TILE_CRATE_ON_GOAL
                 : c == '@' || c == '+' ? TILE_MAN_UP : TILE_FLOOR;
      p.board[cell] = t;
      p.goals[cell] = c == '.' || c == '*' || c == '+' ? TILE_GOAL : t;
    }
  return p;
}
