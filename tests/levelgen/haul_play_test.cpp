// Backward play for hauls: every crate is taken out of the store to the far room, and the play
// read forwards is a real solution within the limit.
#include "haul_play.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/levelgen/replay.h"
#include "tests/solver/picture.h"

namespace {

using namespace vekgen;

// A store of three goals, a corridor of three cells, a start room of 4 x 5 (board columns 8-11).
const std::vector<std::string> kHaul = {
    "############",
    "#######    #",
    "#...###    #",
    "#          #",
    "#   ###    #",
    "#######    #",
    "############",
};

TEST(HaulPlay, EveryCrateMakesTheJourney) {
    const Grid base = Picture(kHaul).board;
    solver::Geometry g(base);
    solver::Tables tb(g);
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Rng rng(seed);
        Grid start;
        std::string sol;
        ASSERT_TRUE(haulPlay(rng, base, tb, 200, start, sol));
        EXPECT_LE(sol.size(), 200u);
        Replay r = replay(start, sol);
        EXPECT_TRUE(r.solved) << sol;
        // Every crate waits in the start room, so each is pushed the corridor's length at least.
        for (int c = 0; c < solver::N; ++c) {
            if (IsCrate(start[size_t(c)])) {
                EXPECT_GE(c / BOARD_ROWS, 8) << "a crate at column " << c / BOARD_ROWS;
            }
        }
        EXPECT_GE(r.pushes, 3 * 5);  // out of the room, down the corridor, up onto a goal
        EXPECT_NE(start[size_t(solver::startPosition(start).man)], TILE_GOAL);
    }
}

// Spread crates wait on the cells given where they can reach one: with the start room's two near
// columns as the waiting cells most crates start there, where without them most go to the room's
// far side (eight draws of three crates each).
TEST(HaulPlay, SpreadCratesWaitOnTheGivenCells) {
    const Grid base = Picture(kHaul).board;
    solver::Geometry g(base);
    solver::Tables tb(g);
    solver::Cells nearColumns{};
    for (int x = 8; x <= 9; ++x)
        for (int y = 2; y <= 6; ++y) nearColumns[size_t(CellIndex(x, y))] = true;
    int near[2] = {0, 0};
    for (bool spread : {false, true})
        for (uint64_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE("seed " + std::to_string(seed));
            Rng rng(seed);
            Grid start;
            std::string sol;
            ASSERT_TRUE(spread ? haulPlay(rng, base, tb, 300, start, sol, {0.3, &nearColumns}) : haulPlay(rng, base, tb, 300, start, sol));
            EXPECT_TRUE(replay(start, sol).solved) << sol;
            for (int c = 0; c < solver::N; ++c) near[spread] += IsCrate(start[size_t(c)]) && nearColumns[size_t(c)];
        }
    EXPECT_LE(near[0], 8) << "crates in the near columns without waiting cells";
    EXPECT_GE(near[1], 16) << "crates in the near columns with them as waiting cells";
}

// Far play uses the same play on rooms with no corridor between them: a store room and a crate
// room side by side, one door between. Read forwards it is still a solution within the limit,
// every crate starts off the goals, and the first crate taken goes into the far room.
TEST(HaulPlay, OnTwoRoomsEveryCrateLeavesTheStore) {
    const Grid base = Picture({
                                  "###########",
                                  "#...#     #",
                                  "#         #",
                                  "#   #     #",
                                  "#   #     #",
                                  "###########",
                              })
                          .board;
    solver::Geometry g(base);
    solver::Tables tb(g);
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Rng rng(seed);
        Grid start;
        std::string sol;
        ASSERT_TRUE(haulPlay(rng, base, tb, 200, start, sol));
        EXPECT_LE(sol.size(), 200u);
        EXPECT_TRUE(replay(start, sol).solved) << sol;
        int furthest = 0;
        for (int c = 0; c < solver::N; ++c) {
            EXPECT_NE(start[size_t(c)], TILE_CRATE_ON_GOAL) << "a crate left home at cell " << c;
            if (IsCrate(start[size_t(c)])) furthest = std::max(furthest, c / BOARD_ROWS);
        }
        EXPECT_GE(furthest, 6) << "no crate beyond the door";
    }
}

// A limit too short for the journey: the play never passes it.
TEST(HaulPlay, KeepsWithinTheLimit) {
    const Grid base = Picture(kHaul).board;
    solver::Geometry g(base);
    solver::Tables tb(g);
    for (int limit : {10, 40, 70}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        Rng rng(3);
        Grid start;
        std::string sol;
        if (haulPlay(rng, base, tb, limit, start, sol)) {
            EXPECT_LE(int(sol.size()), limit);
            EXPECT_TRUE(replay(start, sol).solved) << sol;
        }
    }
}

}  // namespace
