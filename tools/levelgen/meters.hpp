// Meters of how much puzzle a level holds, for the generator's filters and vek-solver's figures:
// naive greedy players under two scores, and how alike two levels' floors are.
#pragma once

#include "board.hpp"
#include "solver/greedy.h"

#include <cstddef>
#include <string>
#include <vector>

namespace vekgen {

using solver::Order;
using solver::Player;
using solver::Score;
using solver::greedyPlay;
using solver::playerName;
using solver::scoreName;

// The least over first in, last in and `randomOrders` random orders from `firstOrder` on, for one player.
size_t greedyLeast(const Grid& tiles, const Player& player, size_t cap, int randomOrders, int firstOrder = 0);
// Whether every player needs more than `states` under first in, last in and each random order
// from `firstOrder` on; stops at the first that gets through.
bool greedyHoldOut(const Grid& tiles, const std::vector<Player>& players, size_t states, int randomOrders, int firstOrder = 0);
// The first of `players` that gets through within `states` under one of those orders, or empty.
std::string greedyFeller(const Grid& tiles, const std::vector<Player>& players, size_t states, int randomOrders, int firstOrder = 0);
// The players an auditor tries: both scores of the figures lines, the goals and walk scores,
// depth-first players and narrow beams.
std::vector<Player> allPlayers();

// The shortest play the players find first in or last in (by default both scores of the
// figures lines), or empty.
std::string greedyShortest(const Grid& tiles, size_t cap, const std::vector<Player>& players = {Player{Score::Nearest}, Player{Score::Matching}});

// The floor the man can reach (crates and goals stand on floor), and the share of the smaller
// of two such floors by which they differ at their closest under the eight mirrors and quarter
// turns and every shift: cells in one and not the other over the smaller floor's cells.
using FloorMap = solver::Cells;
FloorMap reachableFloor(const Grid& tiles);
double floorDifference(const FloorMap& a, const FloorMap& b);

}  // namespace vekgen

namespace vekgen {

// vek-solver --meters: each greedy player per level and block, the stored solution against the
// limit, and each level's closest floor elsewhere in the catalogue.
struct MetersOptions {
    std::vector<bool> chosen;
    int threads = 1;
    size_t cap = 200'000;
    int randomOrders = 1, firstOrder = 0;
    std::vector<Player> players = allPlayers();  // a column each
};
int metersReport(const CatalogueText& cat, const MetersOptions& opt);

}  // namespace vekgen
