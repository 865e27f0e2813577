// What the tests of the carvings ask of a floor: its cells, its pieces, and whether the crates can
// leave its goals.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "layout.hpp"
#include "solver/search.h"

inline bool open(const vekgen::Mask& m, int c) { return c >= 0 && c < vekgen::N && m[size_t(c)]; }

// A canvas cell as "x,y", for failure messages.
inline std::string at(int c) { return std::to_string(c % vekgen::W) + "," + std::to_string(c / vekgen::W); }

// The cells of `m` joined to `from` by steps over `m`.
inline vekgen::Mask part(const vekgen::Mask& m, int from) {
    vekgen::Mask seen{};
    std::vector<int> todo{from};
    seen[size_t(from)] = true;
    while (!todo.empty()) {
        int c = todo.back();
        todo.pop_back();
        for (int d : vekgen::kDirs)
            if (open(m, c + d) && !seen[size_t(c + d)]) seen[size_t(c + d)] = true, todo.push_back(c + d);
    }
    return seen;
}

// Whether the floor is one piece.
inline bool onePiece(const vekgen::Mask& floor) {
    const int first = int(std::find(floor.begin(), floor.end(), true) - floor.begin());
    return first == vekgen::N || part(floor, first) == floor;
}

// Whether the exhaustive backward search an exact level is drawn by pulls the crate off every goal
// on some way out of the solved position: the goals of a carving are places crates can reach.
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
