// Whether the exhaustive backward search an exact level is drawn by pulls the crate off every goal
// on some way out of the solved position: the goals of a carving are places crates can reach.
#pragma once

#include "layout.hpp"
#include "solver/search.h"

inline bool everyGoalCanBeLeft(const vekgen::Mask& floor, const vekgen::Mask& goals) {
    using namespace vekgen;
    Grid base = wrapWalls(floor);
    for (int c = 0; c < N; ++c)
        if (goals[size_t(c)]) base[size_t(boardCell(c))] = TILE_GOAL;
    solver::Geometry geo(base);
    solver::BackResult back;
    solver::searchBack(geo, 400, 300'000, back);
    solver::Cells crate, everLeft{};
    for (uint32_t i = 1; i < back.table.nodes.size(); ++i) {
        solver::unpack(geo, back.table.nodes[i].key, crate);
        for (int c : geo.goals) everLeft[size_t(c)] = everLeft[size_t(c)] || !crate[size_t(c)];
    }
    for (int c : geo.goals)
        if (!everLeft[size_t(c)]) return false;
    return true;
}
