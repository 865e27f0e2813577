// Spokes: what the recipe promises a player about its floor, whatever the draw.
#include "spokes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/levelgen/carving_checks.h"

namespace {

using namespace vekgen;

int neighbours(const Mask& m, int c) {
    int n = 0;
    for (int d : kDirs) n += open(m, c + d);
    return n;
}

// The crate counts of the exact levels the recipe is drawn for.
constexpr int kCrateCounts[] = {5, 6, 7, 8};

struct Draw {
    Mask floor, goals;
    std::vector<Spoke> spokes;
};

std::vector<Draw> draws(int k, uint64_t seeds) {
    std::vector<Draw> out;
    for (uint64_t seed = 1; seed <= seeds; ++seed) {
        Rng rng(seed);
        Draw d;
        if (carveSpokes(rng, k, d.floor, d.goals, &d.spokes)) out.push_back(d);
    }
    return out;
}

// The floor is one piece: a yard (a box of three to five a side, less at most a pillar), spokes
// one cell wide and straight, entered from the yard straight on, and lanes one cell wide that
// only join spoke tips to each other.
TEST(Spokes, AYardWithStraightSpokesAndLanesBetweenTheirTips) {
    for (int k : kCrateCounts) {
        SCOPED_TRACE(std::to_string(k) + " crates");
        const std::vector<Draw> all = draws(k, 300);
        EXPECT_GE(all.size(), 100u) << "the recipe should carve a good share of its draws";
        for (size_t n = 0; n < all.size(); ++n) {
            const Draw& d = all[n];
            SCOPED_TRACE("draw " + std::to_string(n));
            Mask inSpoke{}, rest = d.floor;
            for (const Spoke& s : d.spokes)
                for (int c : s.cells) inSpoke[size_t(c)] = true, rest[size_t(c)] = false;
            ASSERT_FALSE(d.spokes.empty());
            const Mask yard = part(rest, d.spokes.front().cells.front() - d.spokes.front().out);
            int x0 = W, x1 = -1, y0 = H, y1 = -1, yardCells = 0;
            for (int c = 0; c < N; ++c)
                if (yard[size_t(c)]) {
                    ++yardCells;
                    x0 = std::min(x0, c % W), x1 = std::max(x1, c % W), y0 = std::min(y0, c / W), y1 = std::max(y1, c / W);
                }
            const int w = x1 - x0 + 1, h = y1 - y0 + 1;
            EXPECT_TRUE(w >= 3 && w <= 5 && h >= 3 && h <= 5) << w << " x " << h;
            EXPECT_GE(yardCells, w * h - 1) << "the yard is no box";
            for (const Spoke& s : d.spokes) {
                const int mouth = s.cells.front();
                EXPECT_TRUE(yard[size_t(mouth - s.out)] && yard[size_t(mouth - 2 * s.out)]) << "no straight way into the spoke at " << at(mouth);
                for (size_t i = 0; i < s.cells.size(); ++i) {
                    const int c = s.cells[i];
                    const bool tip = i + 1 == s.cells.size();
                    EXPECT_EQ(neighbours(d.floor, c), tip && !s.joined ? 1 : 2) << "the spoke at " << at(mouth) << " is not one cell wide";
                    if (!tip) {
                        EXPECT_TRUE(open(d.floor, c + s.out)) << "the spoke at " << at(mouth) << " is not straight";
                    }
                }
            }
            for (int c = 0; c < N; ++c) {
                if (!rest[size_t(c)] || yard[size_t(c)]) continue;
                EXPECT_EQ(neighbours(d.floor, c), 2) << "a lane cell at " << at(c) << " is no path one cell wide";
                for (int e : kDirs) EXPECT_FALSE(open(yard, c + e)) << "a lane touches the yard at " << at(c);
            }
            EXPECT_TRUE(onePiece(d.floor)) << "the floor falls apart";
        }
    }
}

// Every goal lies in a spoke that ends in a dead end, each spoke filled from its far end; some
// spoke holds no goal.
TEST(Spokes, GoalsFillDeadEndSpokesFromTheirFarEnds) {
    for (int k : kCrateCounts) {
        SCOPED_TRACE(std::to_string(k) + " crates");
        for (const Draw& d : draws(k, 300)) {
            Mask inDeadEnd{};
            int free = 0;
            for (const Spoke& s : d.spokes) {
                bool any = false;
                for (size_t i = 0; i < s.cells.size(); ++i) {
                    const int c = s.cells[i];
                    inDeadEnd[size_t(c)] = !s.joined;
                    if (i + 1 < s.cells.size()) {
                        EXPECT_FALSE(d.goals[size_t(c)] && !d.goals[size_t(s.cells[i + 1])]) << "the spoke at " << at(s.cells.front()) << " is not filled from its far end";
                    }
                    any = any || d.goals[size_t(c)];
                }
                free += !any;
            }
            int goalCount = 0;
            for (int c = 0; c < N; ++c)
                if (d.goals[size_t(c)]) {
                    ++goalCount;
                    EXPECT_TRUE(inDeadEnd[size_t(c)]) << "a goal outside the dead-end spokes at " << at(c);
                }
            EXPECT_EQ(goalCount, k);
            EXPECT_GE(free, 1) << "every spoke holds goals";
        }
    }
}

// The exhaustive backward search an exact level is drawn by pulls the crate off every goal on
// some way out of the solved position, on most draws: the goals are places crates can reach.
TEST(Spokes, EveryGoalCanBeLeftOnMostDraws) {
    int drawn = 0, left = 0;
    for (const Draw& d : draws(6, 40)) {
        ++drawn;
        left += everyGoalCanBeLeft(d.floor, d.goals);
    }
    ASSERT_GT(drawn, 20);
    EXPECT_GE(3 * left, 2 * drawn) << left << " of " << drawn << " draws let a crate off every goal";
}

}  // namespace
