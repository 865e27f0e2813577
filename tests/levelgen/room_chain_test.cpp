// Rooms behind rooms: whatever the draw, the goals lie in the first rooms of a chain joined by
// doors one cell wide, and the backward play leaves every crate waiting in an outer room, off the
// lanes, with a solution that really plays.
#include "room_chain.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/levelgen/replay.h"

namespace {

using namespace vekgen;

constexpr int kSeeds = 150;

Grid baseOf(const RoomChain& rc) {
    Grid t = wrapWalls(rc.floor);
    for (int c = 0; c < N; ++c)
        if (rc.goals[size_t(c)]) t[size_t(boardCell(c))] = TILE_GOAL;
    return t;
}

// What makes a draw a chain of rooms: doors one cell wide between two rooms each, the goals only
// in rooms nearer the inner end than every room without goals, and no 2 x 2 share above the cap.
std::string chainFault(const RoomChain& rc, int k, double maxShare) {
    int goals = 0, deepestGoalRoom = -1, shallowestOuterRoom = 1 << 20;
    for (int c = 0; c < N; ++c) {
        if (!rc.floor[size_t(c)]) continue;
        int r = rc.room[size_t(c)];
        if (r < 0) {
            std::set<int> beside;
            int open = 0;
            for (int d : kDirs) {
                open += rc.floor[size_t(c + d)];
                if (rc.room[size_t(c + d)] >= 0) beside.insert(rc.room[size_t(c + d)]);
            }
            if (open != 2) return "a door wider than one cell at " + std::to_string(c);
            if (rc.goals[size_t(c)]) return "a goal in a door";
            continue;
        }
        if (rc.goals[size_t(c)]) {
            ++goals;
            if (!rc.holdsGoals[size_t(r)]) return "a goal in an outer room";
        }
        if (rc.hall[size_t(r)] && rc.holdsGoals[size_t(r)]) return "goals in the hall of the long way";
        if (rc.holdsGoals[size_t(r)]) deepestGoalRoom = std::max(deepestGoalRoom, rc.depth[size_t(r)]);
        else shallowestOuterRoom = std::min(shallowestOuterRoom, rc.depth[size_t(r)]);
    }
    if (goals != k) return std::to_string(goals) + " goals";
    if (deepestGoalRoom < 1) return "the goals in one room";
    if (deepestGoalRoom >= shallowestOuterRoom) return "an outer room before a goal room";
    if (openSquareShare(wrapWalls(rc.floor)) > maxShare + 1e-9) return "an open hall";
    return "";
}

TEST(RoomChain, EveryDrawIsAChainWithTheGoalsAtItsInnerEnd) {
    struct Case { int k; bool longWay; };
    for (Case c : {Case{10, false}, Case{12, false}, Case{10, true}}) {
        int drawn = 0, halls = 0;
        for (uint64_t seed = 1; seed <= 2 * kSeeds; ++seed) {
            Rng rng(seed);
            RoomChain rc;
            if (!carveRoomChain(rng, c.k, 0.9, c.longWay, rc)) continue;
            ++drawn;
            EXPECT_EQ(chainFault(rc, c.k, 0.9), "") << c.k << " crates, seed " << seed;
            for (size_t r = 0; r < rc.hall.size(); ++r) halls += rc.hall[r];
        }
        EXPECT_GE(drawn, 10) << c.k << " crates";  // a recipe that almost never draws is no recipe
        EXPECT_EQ(halls, c.longWay ? drawn : 0) << "one hall on the long way, none on the short";
    }
}

TEST(RoomChain, CratesWaitInTheOuterRoomsAndTheSolutionPlays) {
    int played = 0;
    for (uint64_t seed = 1; seed <= kSeeds && played < 6; ++seed) {
        Rng rng(seed);
        RoomChain rc;
        if (!carveRoomChain(rng, 12, 0.9, false, rc)) continue;
        const Grid base = baseOf(rc);
        solver::Geometry g(base);
        solver::Tables tb(g);
        Grid start;
        std::string sol;
        bool ok = false;
        for (int run = 0; run < 10 && !ok; ++run) ok = roomChainPlay(rng, rc, base, tb, 600, start, sol);
        if (!ok) continue;
        ++played;
        SCOPED_TRACE("seed " + std::to_string(seed));
        EXPECT_LE(sol.size(), 600u);
        Replay r = replay(start, sol);
        EXPECT_TRUE(r.solved) << sol;
        for (int c = 0; c < N; ++c) {
            if (!IsCrate(start[size_t(boardCell(c))])) continue;
            int room = rc.room[size_t(c)];
            EXPECT_GE(room, 0) << "a crate in a door";
            if (room < 0) continue;
            EXPECT_FALSE(rc.holdsGoals[size_t(room)]) << "a crate starts in a goal room";
            EXPECT_FALSE(rc.lane[size_t(c)]) << "a crate waits on a lane";
        }
        // Each crate leaves its room for a goal room at least a door away.
        EXPECT_GE(r.pushes, 12 * 2);
    }
    EXPECT_GE(played, 3);
}

}  // namespace
