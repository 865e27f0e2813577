// Room shapes for generated levels: rooms and corridors, pillared halls, 3x3 blocks, mazes,
// warehouses of walled rooms and aisles, and the packed stores of the dense levels.
#pragma once

#include "board.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace vekgen {

// The canvas the shapes are carved on: cells row by row, as the carving's random draws walk them.
// A finished layout goes onto the game's board through wrapWalls and boardCell.
constexpr int W = BOARD_COLUMNS;
constexpr int H = BOARD_ROWS;
constexpr int N = W * H;
// The canvas cell at column x, row y.
constexpr int canvasAt(int x, int y) { return y * W + x; }
// Canvas steps in the order of the letters "udlr".
constexpr int kDirs[4] = {-W, W, -1, 1};
// The board cell of a canvas cell.
constexpr int boardCell(int canvasCell) { return CellIndex(canvasCell % W, canvasCell / W); }
// The canvas cell of a board cell: its place in reading order.
constexpr int canvasCell(int boardCell) { return (boardCell % BOARD_ROWS) * W + boardCell / BOARD_ROWS; }

// Small deterministic generator, so a seed gives the same catalogue on every machine.
struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(0) {
        s = seed;
        s = next() ^ 0x632be59bd9b4e019ull;  // nearby seeds give unrelated streams
    }
    uint64_t next() {
        uint64_t z = (s += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    int range(int lo, int hi) { return lo + int(next() % uint64_t(hi - lo + 1)); }  // inclusive
    double real() { return double(next() >> 11) / double(1ull << 53); }
    bool chance(double p) { return real() < p; }
};

using Mask = std::array<bool, N>;

enum Style { Rooms = 0, Hall = 1, Blocks = 2, Maze = 3, kStyles = 4, Wings = 4, Warehouse = 5, BayAisle = 6 };

// The inner cells a carving may open: the board less its outer ring.
constexpr int kX0 = 1, kX1 = W - 2, kY0 = 1, kY1 = H - 2;

// Carves floor inside a box of bw x bh inner cells placed at (x0, y0), aiming at about
// `floorTarget` cells; keeps the largest connected part. `turnable`: how often a corridor's
// corner is widened so crates can pass it. `area` gets the cells fit for goals (a store of
// room for `k` goals where the style has one).
// Returns false for a poor result.
bool carve(Rng& rng, int style, int x0, int y0, int bw, int bh, int floorTarget, double turnable, int k, Mask& floor, Mask& area);

// A haul: a start room and a goal store joined by one long winding corridor, with a 2x2 bay on
// the outer side of every corner so a crate can be turned there. Every crate makes the whole
// journey and the man walks back for the next, so play is long while positions stay few.
// `corridor` asks for about that many corridor cells. `crowded`: a store filled from its deep
// end, for seven or eight crates; `bigStart`: a start room 4 wide instead of 3. `goals` gets k
// cells in the store.
bool carveHaul(Rng& rng, int k, int corridor, bool crowded, bool bigStart, Mask& floor, Mask& goals);
// The same with a corridor of a freer shape: a snake whose runs turn where they like, or a
// spiral; a corridor that touches itself is refused.
bool carveFreeHaul(Rng& rng, int k, int corridor, bool crowded, bool bigStart, Mask& floor, Mask& goals);

// A dense store: lines of goal cells in pairs with lanes, beside an open yard. `plans` 1: the
// side store alone; up to 4: also a centre store, two stores in opposite corners, a store along
// the top over a narrowing hall. `goals` gets k cells.
bool carveStore(Rng& rng, int k, int plans, Mask& floor, Mask& goals);
// The named store plans, each the recipe of the levels it makes: dead-end alleys filled deep end
// first, two stores served through one door, a band of lines crossed between two yards, a yard
// where crates wait their turn at one door. `plan` indexes kStorePlanNames.
constexpr int kStorePlans = 4;
extern const char* const kStorePlanNames[kStorePlans];
bool carveNamedStore(Rng& rng, int k, int plan, Mask& floor, Mask& goals);

// Walls up to `maxCells` floor cells, never a goal and never cutting the floor in two, until at
// most `maxShare` of the floor lies in 2 x 2 squares: teeth along a wall leave alcoves one cell
// wide, walls either side of a cell make a passage. Returns whether the share was reached.
bool roughen(Rng& rng, Mask& floor, const Mask& goals, double maxShare, int maxCells);

// The board of a carving: floor cells become floor, their eight neighbours walls, the rest outside.
Grid wrapWalls(const Mask& floor);

int countCells(const Mask& m);
// Keeps only the largest connected part of the floor.
void keepLargestPart(Mask& floor);

// Goals in dead ends: the dead ends taken lowest key first, each filled from its far end (the last
// of its cells, listed from the mouth inwards) until `need` goals are placed. Returns how many dead
// ends it took; `need` is left at what did not fit.
template <class DeadEnd>
size_t fillDeadEnds(const std::vector<DeadEnd>& ends, std::vector<std::pair<double, size_t>> order, int& need, Mask& goals) {
    std::sort(order.begin(), order.end());
    size_t used = 0;
    for (const auto& [key, i] : order) {
        if (need == 0) break;
        ++used;
        for (auto c = ends[i].cells.rbegin(); c != ends[i].cells.rend() && need > 0; ++c, --need) goals[size_t(*c)] = true;
    }
    return used;
}

}  // namespace vekgen
