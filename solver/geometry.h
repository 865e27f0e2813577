// The solver's view of a board: which cells can hold the man or a crate, the goals, a compact
// numbering of the open cells for crate sets as bit masks, and the move rules on crate arrays.
// Cells are the game's own: column-major indices of a BoardGrid (x * 12 + y).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/tiles.h"

namespace solver {

constexpr int N = BOARD_CELLS;

// Index steps in the order of the letters "udlr".
constexpr int kDirs[4] = {-1, 1, -BOARD_ROWS, BOARD_ROWS};
constexpr char kWalk[4] = {'u', 'd', 'l', 'r'};
constexpr char kPush[4] = {'U', 'D', 'L', 'R'};

using Cells = std::array<bool, N>;

// A tile the man or a crate stands on: floor, a goal, a crate, the man.
constexpr bool CanHold(TileCode t) { return IsOpen(t) || IsCrate(t) || IsMan(t); }

constexpr bool OnEdge(int cell) {
    const int x = cell / BOARD_ROWS, y = cell % BOARD_ROWS;
    return x == 0 || y == 0 || x == BOARD_COLUMNS - 1 || y == BOARD_ROWS - 1;
}

// Static part of a level: walls, goals and a compact numbering of the inner cells. Cells are
// numbered and listed row by row, so every search visits them in reading order. Edge cells are
// never inner: every neighbour of an inner cell lies on the grid.
struct Geometry {
    Cells inner{};                  // a cell that can hold the man or a crate
    Cells goal{};
    std::array<int8_t, N> index{};  // compact number of an inner cell, -1 otherwise
    std::vector<int> cells;         // compact number -> cell
    std::vector<int> goals;
    // A layout: goals where it shows TILE_GOAL or TILE_CRATE_ON_GOAL.
    explicit Geometry(const BoardGrid& tiles);
    // A board in play: goals also where `goalMap` holds TILE_GOAL (under the man, say).
    Geometry(const BoardGrid& board, const BoardGrid& goalMap);
    Geometry() = default;
};

// Crate set as a bit mask over the compact cell numbers (an inner cell is never on the edge, so
// there are at most 120).
struct Key {
    uint64_t a = 0, b = 0;
    bool operator==(const Key& o) const { return a == o.a && b == o.b; }
    bool operator<(const Key& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool test(int i) const { return i < 64 ? (a >> i) & 1 : (b >> (i - 64)) & 1; }
    void set(int i) {
        if (i < 64) a |= uint64_t(1) << i; else b |= uint64_t(1) << (i - 64);
    }
    void reset(int i) {
        if (i < 64) a &= ~(uint64_t(1) << i); else b &= ~(uint64_t(1) << (i - 64));
    }
    int count() const { return __builtin_popcountll(a) + __builtin_popcountll(b); }
};

struct Position {
    Cells crate{};
    int man = -1;
};

Position startPosition(const BoardGrid& tiles);
Key keyOf(const Geometry& g, const Cells& crate);
void unpack(const Geometry& g, const Key& k, Cells& crate);
Key goalKey(const Geometry& g);

// Plays one letter; returns false when the letter does not describe a legal step exactly
// (a blocked step, or a walk written as a push or the other way round).
bool playLetter(const Geometry& g, Position& p, char c);

bool isSolved(const Geometry& g, const Position& p);

// Walk distances from a cell over free inner cells; -1 where unreachable.
void walkDistances(const Geometry& g, const Cells& crate, int from, std::array<int16_t, N>& dist);
// The man's region named by its first cell: the lowest index he can walk to from `man`.
int regionCell(const Geometry& g, const Cells& crate, int man);
// The two lowest cells of the region `walk` reaches (walk distances, -1 outside it); N for none.
std::array<int, 2> lowestCells(const Geometry& g, const std::array<int16_t, N>& walk);
// regionCell after one push or pull out of the man's region before it (`walk` from his cell then, its
// `lowest` cells): the crate left `freed` for `filled`, `crate` is as after the move and the man stands
// on `man`. The region is the one before, less `filled` and with `freed`, unless `freed` opens onto
// another region or the crate cuts the region round `filled`; only then is it flooded afresh.
int regionCellAfter(const Geometry& g, const Cells& crate, const std::array<int16_t, N>& walk, const std::array<int, 2>& lowest,
                    int freed, int filled, int man);
// Shortest walk from a to b as letters (empty if a == b); assumes b reachable.
std::string walkPath(const Geometry& g, const Cells& crate, int a, int b);

}  // namespace solver
