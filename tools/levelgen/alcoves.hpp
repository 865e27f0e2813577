// Corridors with alcoves: long corridors one cell wide, joined by rungs into loops, with dead-end
// pockets of one to three cells off them. The goals are the pockets of one end of the warehouse;
// the crates start spread over the other end (haulPlay with a spread, see haul_play.hpp).
#pragma once

#include "layout.hpp"

#include <vector>

namespace vekgen {

// An alcove: a dead end one cell wide, its cells from the mouth inwards. `in` is its direction
// (a canvas step); the cell before the mouth and the one before that are corridor, so a crate is
// pushed in straight from the corridor, the man behind it.
struct Alcove {
    std::vector<int> cells;
    int in = 0;
};

// Carves two to four parallel corridors (along rows or down columns) joined by rungs, two or more
// between each pair so the man can get round a crate, the alcoves being rungs carried on past a
// corridor and corridors carried on past their last rung. `goals` gets k alcove cells, each alcove
// filled from its dead end, the alcoves taken from the store's end of the warehouse; `yard` the
// cells of the far half where the crates wait. `alcoves` (if given) gets every alcove carved. False for a draw
// with too few alcove cells.
bool carveAlcoves(Rng& rng, int k, Mask& floor, Mask& goals, Mask& yard, std::vector<Alcove>* alcoves = nullptr);

}  // namespace vekgen
