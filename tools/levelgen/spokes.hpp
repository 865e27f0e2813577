// Spokes: one small yard with corridors one cell wide running straight out of it like the spokes
// of a wheel. A crate goes into a spoke only straight on, pushed from the yard, so the yard is
// where crates are turned and where they wait; it holds a pillar now and then, a way round for
// the man. Some spokes are joined at their tips by lanes one cell wide: the man walks out along one
// and back down the other to get behind a crate that waits in a spoke. The goals fill the spokes
// that end in dead ends, each from its far end, so which spoke is filled first, and from where the
// man comes to it, is the level.
#pragma once

#include "layout.hpp"

#include <vector>

namespace vekgen {

// A spoke: its cells from the yard outwards; `out` is its direction (a canvas step); `joined`
// when a lane runs from its tip to another spoke's.
struct Spoke {
    std::vector<int> cells;
    int out = 0;
    bool joined = false;
};

// Carves a yard of three to five cells a side somewhere near the middle of the board, one or two
// spokes out of each of its sides (two cells or more apart), each two to six long as the board
// allows, and joins some spokes of neighbouring sides by lanes round the yard's corners. `goals`
// gets k cells in the spokes that end in dead ends, each filled from its far end, and at least
// one spoke is left free. `spokes` (if given) gets every spoke carved. False for a draw with too
// little room for the goals.
bool carveSpokes(Rng& rng, int k, Mask& floor, Mask& goals, std::vector<Spoke>* spokes = nullptr);

}  // namespace vekgen
