// Crossings: what the recipe promises a player about its floor, whatever the draw.
#include "crossings.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/levelgen/carving_checks.h"

namespace {

using namespace vekgen;

// The crate counts of the exact levels the recipe is drawn for.
constexpr int kCrateCounts[] = {5, 6, 7, 8};

// Corridors one cell wide: no open 2 x 2 square but the corner bays (at most one at each outer
// corner), no cell of floor on its own. The floor is one piece and holds a ring for the man.
TEST(Crossings, CorridorsAreOneCellWideAndHoldARing) {
    for (int k : kCrateCounts) {
        SCOPED_TRACE(std::to_string(k) + " crates");
        int drawn = 0;
        for (uint64_t seed = 1; seed <= 300; ++seed) {
            Rng rng(seed);
            Mask floor, goals;
            if (!carveCrossings(rng, k, floor, goals)) continue;
            ++drawn;
            SCOPED_TRACE("seed " + std::to_string(seed));
            int cells = 0, pairs = 0, squares = 0;
            for (int c = 0; c < N; ++c) {
                if (!floor[size_t(c)]) continue;
                ++cells;
                pairs += open(floor, c + 1) + open(floor, c + W);
                squares += open(floor, c + 1) && open(floor, c + W) && open(floor, c + W + 1);
                int n = 0;
                for (int d : kDirs) n += open(floor, c + d);
                EXPECT_GE(n, 1) << at(c);
            }
            EXPECT_LE(squares, 4) << "open squares beyond the corner bays";
            EXPECT_GE(pairs, cells) << "no ring";
            EXPECT_TRUE(onePiece(floor)) << "the floor falls apart";
        }
        EXPECT_GE(drawn, 150) << "the recipe should carve most of its draws";
    }
}

// Every goal lies in a siding: a dead end one cell wide past a crossing, entered straight on (the
// crossing and the corridor cell before it in line with the siding), filled from its dead end;
// at least one siding is left free for a crate to wait in.
TEST(Crossings, GoalsFillSidingsFromTheirDeadEnds) {
    for (int k : kCrateCounts) {
        SCOPED_TRACE(std::to_string(k) + " crates");
        for (uint64_t seed = 1; seed <= 300; ++seed) {
            Rng rng(seed);
            Mask floor, goals;
            std::vector<Siding> sidings;
            if (!carveCrossings(rng, k, floor, goals, &sidings)) continue;
            SCOPED_TRACE("seed " + std::to_string(seed));
            int goalCount = 0, free = 0;
            Mask inSiding{};
            for (const Siding& s : sidings) {
                const int mouth = s.cells.front();
                EXPECT_TRUE(open(floor, mouth - s.out) && open(floor, mouth - 2 * s.out)) << "no straight way into the siding at " << at(mouth);
                bool any = false;
                for (size_t i = 0; i < s.cells.size(); ++i) {
                    const int c = s.cells[i];
                    inSiding[size_t(c)] = true;
                    int touching = 0;
                    for (int d : kDirs) touching += open(floor, c + d);
                    EXPECT_EQ(touching, i + 1 == s.cells.size() ? 1 : 2) << "the siding at " << at(mouth) << " is no dead end one cell wide";
                    EXPECT_TRUE(open(floor, c - s.out)) << "the siding at " << at(mouth) << " is not straight";
                    if (i + 1 < s.cells.size()) {
                        EXPECT_FALSE(goals[size_t(c)] && !goals[size_t(s.cells[i + 1])]) << "the siding at " << at(mouth) << " is not filled from its dead end";
                    }
                    any = any || goals[size_t(c)];
                }
                free += !any;
            }
            for (int c = 0; c < N; ++c)
                if (goals[size_t(c)]) {
                    ++goalCount;
                    EXPECT_TRUE(inSiding[size_t(c)]) << "a goal outside the sidings at " << at(c);
                }
            EXPECT_EQ(goalCount, k);
            EXPECT_GE(free, 1) << "no siding left for a crate to wait in";
        }
    }
}

// The exhaustive backward search an exact level is drawn by pulls the crate off every goal on
// some way out of the solved position, on most draws: the goals are places crates can reach. (On
// the others a deep siding's crates pile up in the corridor they are pulled into and shut the man
// off; the generator passes over those, since every crate must move.)
TEST(Crossings, EveryGoalCanBeLeftOnMostDraws) {
    int drawn = 0, left = 0;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        Rng rng(seed);
        Mask floor, goals;
        if (!carveCrossings(rng, 6, floor, goals)) continue;
        ++drawn;
        left += everyGoalCanBeLeft(floor, goals);
    }
    ASSERT_GT(drawn, 20);
    EXPECT_GE(3 * left, 2 * drawn) << left << " of " << drawn << " draws let a crate off every goal";
}

}  // namespace
