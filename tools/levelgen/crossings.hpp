// Crossings: a lattice of corridors one cell wide, some running along the rows and some down the
// columns, crossing each other. A crate in a corridor one wide goes only straight on, so it turns
// only where two corridors cross, the man standing in the crossing corridor behind it; the lattice
// is a ring the man walks round to get behind a crate, and a crate waiting in a crossing shuts that
// way round. The corridors run on past their outer crossings into sidings, dead ends one to three
// deep: the goals fill some of them, each from its dead end, and the others are where a crate can
// wait for another to pass.
#pragma once

#include "layout.hpp"

#include <vector>

namespace vekgen {

// A siding: a dead end one cell wide past a corridor's last crossing, its cells from the crossing
// outwards; `out` is its direction (a canvas step).
struct Siding {
    std::vector<int> cells;
    int out = 0;
};

// Carves two or three corridors along the rows and two to four down the columns, three to five
// cells apart, each running on into sidings at one end or both; up to half the stretches between
// crossings are left out (the floor stays in one piece with a ring). `goals` gets k siding cells, each
// siding filled from its dead end and at least one siding left free. `sidings` (if given) gets every
// siding carved. False for a draw with too little room for the goals.
bool carveCrossings(Rng& rng, int k, Mask& floor, Mask& goals, std::vector<Siding>* sidings = nullptr);

}  // namespace vekgen
