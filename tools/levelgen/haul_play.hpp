// Backward play for hauls of many crates: from the solved set, one crate at a time is taken out of
// the store and pulled the whole way to the far end of the haul, where it waits for the others.
// Played forwards, every crate makes the journey and the man walks back for the next, so the
// shortest solution is long whatever a search tries.
#pragma once

#include "board.hpp"
#include "layout.hpp"

#include <string>

namespace vekgen {

// A walk read backwards: the way back, step by step.
std::string backwards(const std::string& walk);

// From the solved position of `base` (goals, no crates), pulls every crate in turn to a cell as
// far from the goals as it can reach, keeping the way back to the store open for the man.
// `outTiles` gets the start, `sol` the forward solution. False when a crate finds no cell to wait
// in or the steps pass `limit`.
bool haulPlay(Rng& rng, const Grid& base, const Tables& tb, int limit, Grid& outTiles, std::string& sol);

}  // namespace vekgen
