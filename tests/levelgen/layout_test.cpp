// The generator's room shapes: what a recipe promises a player about its floor.
#include "layout.hpp"

#include "alcoves.hpp"
#include "haul_play.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/solver/picture.h"

namespace {

using namespace vekgen;

bool open(const Mask& m, int c) { return c >= 0 && c < N && m[size_t(c)]; }

bool inOpenSquare(const Mask& m, int c) {
    for (int dx : {-1, 0})
        for (int dy : {-W, 0}) {
            int a = c + dx + dy;
            if (open(m, a) && open(m, a + 1) && open(m, a + W) && open(m, a + W + 1)) return true;
        }
    return false;
}

// A bay aisle's goal cells are bays: one cell wide, never run together into a room, each with
// two cells of floor in a line beyond it so a crate can have come out of it (straight from the
// aisle or from deeper in its bay), and every bay reaches the aisle.
TEST(LevelLayouts, BayAisleGoalsAreBaysOneCellWideOffTheAisle) {
    int drawn = 0;
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        Rng rng(seed);
        int length = 8 + int(seed % 5), width = 4 + int(seed / 5 % 5);
        int bw = seed % 3 ? length : width, bh = seed % 3 ? width : length;
        if (bh > 10) continue;
        bool down = bw < bh;  // the aisle runs down a column
        Mask floor, area;
        if (!carve(rng, BayAisle, 1, 1, bw, bh, 48, 0.4, 9, floor, area)) continue;
        ++drawn;
        SCOPED_TRACE("seed " + std::to_string(seed));
        const int sideways[2] = {down ? -W : -1, down ? W : 1};  // across the bays' own direction
        for (int c = 0; c < N; ++c) {
            if (!area[size_t(c)]) continue;
            ASSERT_TRUE(floor[size_t(c)]);
            std::string at = std::to_string(c % W) + "," + std::to_string(c / W);
            EXPECT_FALSE(inOpenSquare(floor, c)) << "bay cell " << at << " lies in an open square";
            for (int d : sideways) EXPECT_FALSE(open(area, c + d)) << "bays side by side at " << at << ": no tooth between them";
            bool pullable = false, reachesAisle = false;
            for (int d : kDirs) {
                pullable = pullable || (open(floor, c + d) && open(floor, c + 2 * d));
                int e = c;
                while (open(area, e)) e += d;
                reachesAisle = reachesAisle || (open(floor, e) && inOpenSquare(floor, e));
            }
            EXPECT_TRUE(pullable) << "no crate can come off bay cell " << at;
            EXPECT_TRUE(reachesAisle) << "bay cell " << at << " is walled off from the aisle";
        }
    }
    EXPECT_GE(drawn, 100) << "the recipe should draw most of its boxes";
}

// A free haul of every crate count the upper levels hold carves its rooms and plays every crate
// out of the store (eleven crates once found no store they could be turned into).
TEST(LevelLayouts, FreeHaulsOfNineToThirteenCratesArePlayable) {
    for (int k = 9; k <= 13; ++k) {
        SCOPED_TRACE(std::to_string(k) + " crates");
        int played = 0;
        for (uint64_t seed = 1; seed <= 6 && played == 0; ++seed) {
            Rng rng(seed);
            Mask floor{}, goals{};
            bool carved = false;
            for (int tries = 0; tries < 400 && !carved; ++tries) {
                floor = {}, goals = {};
                carved = carveFreeHaul(rng, k, std::max(8, 24 - tries / 40), true, seed % 2 == 0, floor, goals);
            }
            if (!carved) continue;
            Grid base = wrapWalls(floor);
            for (int c = 0; c < N; ++c)
                if (goals[size_t(c)]) base[size_t(boardCell(c))] = TILE_GOAL;
            solver::Geometry g(base);
            solver::Tables tb(g);
            Grid start;
            std::string sol;
            if (!haulPlay(rng, base, tb, 2000, start, sol)) continue;
            int crates = 0;
            for (TileCode t : start) crates += t == TILE_CRATE;
            EXPECT_EQ(crates, k) << "every crate starts off the goals";
            ++played;
        }
        EXPECT_GT(played, 0) << "no draw gave a haul";
    }
}

// Corridors with alcoves keep their idea: every goal lies in an alcove, a dead end one cell wide
// that touches the floor only at its mouth, filled from the dead end, with two cells of corridor
// in line before the mouth so a crate can be pushed in; the crates' yard holds no goal and touches
// no alcove. Drawn for the crate counts of the levels that use the recipe.
TEST(LevelLayouts, AlcoveGoalsAreDeadEndsOneCellWide) {
    for (int k : {9, 10, 13}) {
        SCOPED_TRACE(std::to_string(k) + " crates");
        int drawn = 0;
        for (uint64_t seed = 1; seed <= 200; ++seed) {
            Rng rng(seed);
            Mask floor, goals, yard;
            std::vector<Alcove> alcoves;
            if (!carveAlcoves(rng, k, floor, goals, yard, &alcoves)) continue;
            ++drawn;
            SCOPED_TRACE("seed " + std::to_string(seed));
            EXPECT_EQ(countCells(goals), k);
            Mask inAlcove{};
            for (const Alcove& a : alcoves) {
                const int mouth = a.cells.front();
                std::string at = std::to_string(mouth % W) + "," + std::to_string(mouth / W);
                EXPECT_TRUE(open(floor, mouth - a.in) && open(floor, mouth - 2 * a.in)) << "no corridor in line before the alcove at " << at;
                for (size_t i = a.cells.size(); i-- > 0;) {
                    const int c = a.cells[i];
                    inAlcove[size_t(c)] = true;
                    int touching = 0;
                    for (int d : kDirs) touching += open(floor, c + d);
                    EXPECT_EQ(touching, i + 1 == a.cells.size() ? 1 : 2) << "the alcove at " << at << " is not a dead end one cell wide";
                    EXPECT_TRUE(open(floor, c - a.in)) << "the alcove at " << at << " is not straight";
                    EXPECT_FALSE(yard[size_t(c)]) << "the alcove at " << at << " lies in the yard";
                    for (int d : kDirs) EXPECT_FALSE(open(yard, c + d)) << "the alcove at " << at << " opens onto the yard";
                    if (i + 1 < a.cells.size()) {
                        EXPECT_FALSE(goals[size_t(c)] && !goals[size_t(a.cells[i + 1])]) << "the alcove at " << at << " is not filled from its dead end";
                    }
                }
            }
            for (int c = 0; c < N; ++c) {
                if (goals[size_t(c)]) {
                    EXPECT_TRUE(inAlcove[size_t(c)]) << "a goal outside the alcoves at " << c % W << "," << c / W;
                }
                if (yard[size_t(c)]) {
                    EXPECT_TRUE(floor[size_t(c)] && !goals[size_t(c)]);
                }
            }
        }
        EXPECT_GE(drawn, 30) << "the recipe should carve a good share of its draws";
    }
}

// Backward play gets every crate of an alcove level out into the yard on some draw, for the
// crate counts that use the recipe.
TEST(LevelLayouts, AlcoveLevelsOfNineToThirteenCratesArePlayable) {
    for (int k : {9, 10, 13}) {
        SCOPED_TRACE(std::to_string(k) + " crates");
        int played = 0;
        for (uint64_t seed = 1; seed <= 12 && played == 0; ++seed) {
            Rng rng(seed);
            Mask floor, goals, yard;
            bool carved = false;
            for (int tries = 0; tries < 200 && !carved; ++tries) carved = carveAlcoves(rng, k, floor, goals, yard);
            if (!carved) continue;
            Grid base = wrapWalls(floor);
            solver::Cells waitIn{};
            for (int c = 0; c < N; ++c) {
                if (goals[size_t(c)]) base[size_t(boardCell(c))] = TILE_GOAL;
                waitIn[size_t(boardCell(c))] = yard[size_t(c)];
            }
            solver::Geometry g(base);
            solver::Tables tb(g);
            for (int run = 0; run < 40 && played == 0; ++run) {
                Grid start;
                std::string sol;
                const double reach = run % 4 == 0 ? 1.0 : 0.2 + 0.2 * (run % 4);  // as the generator spreads them
                if (!haulPlay(rng, base, tb, 1000, start, sol, {reach, &waitIn})) continue;
                int crates = 0;
                for (TileCode t : start) crates += t == TILE_CRATE;
                EXPECT_EQ(crates, k) << "every crate starts off the goals";
                ++played;
            }
        }
        EXPECT_GT(played, 0) << "no draw gave a level";
    }
}

}  // namespace
