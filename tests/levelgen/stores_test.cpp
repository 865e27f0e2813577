// The named store plans of the dense levels: whatever the draw, each keeps the idea it is named for.
#include "layout.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace vekgen;

struct Store {
    Mask floor, goals;
    bool open(int x, int y) const { return x >= 0 && y >= 0 && x < W && y < H && floor[size_t(y * W + x)]; }
    bool goal(int x, int y) const { return open(x, y) && goals[size_t(y * W + x)]; }
};

// The parts of the floor left when the cells `gone` are taken out.
std::vector<std::vector<int>> partsWithout(const Mask& floor, const std::set<int>& gone) {
    std::vector<std::vector<int>> parts;
    std::vector<bool> seen(N, false);
    for (int s = 0; s < N; ++s) {
        if (!floor[size_t(s)] || seen[size_t(s)] || gone.count(s)) continue;
        parts.push_back({s});
        seen[size_t(s)] = true;
        for (size_t i = 0; i < parts.back().size(); ++i)
            for (int d : kDirs) {
                int n = parts.back()[i] + d;
                if (n >= 0 && n < N && floor[size_t(n)] && !seen[size_t(n)] && !gone.count(n)) seen[size_t(n)] = true, parts.back().push_back(n);
            }
    }
    return parts;
}

bool holdsGoal(const Store& s, const std::vector<int>& part) {
    return std::any_of(part.begin(), part.end(), [&](int c) { return s.goals[size_t(c)]; });
}

// A yard of at least `cells` cells without goals that reaches the rest through one door cell.
bool yardBehindOneDoor(const Store& s, int cells) {
    for (int door = 0; door < N; ++door) {
        if (!s.floor[size_t(door)]) continue;
        for (const auto& p : partsWithout(s.floor, {door}))
            if (!holdsGoal(s, p) && int(p.size()) >= cells && int(p.size()) < countCells(s.floor) - 1) return true;
    }
    return false;
}

// Every line of goals runs unbroken from a wall: walking from any goal one way along its row (or
// its column), only goals come before the wall.
bool linesFromTheDeepEnd(const Store& s, bool rows) {
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (!s.goal(x, y)) continue;
            bool fromWall = false;
            for (int dir : {-1, 1}) {
                int u = x, v = y;
                while (s.goal(u, v)) (rows ? u : v) += dir;
                fromWall = fromWall || !s.open(u, v);
            }
            if (!fromWall) return false;
        }
    return true;
}

bool deepStoreKeepsItsIdea(const Store& s, std::string& why) {
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (s.goal(x, y) && (s.open(x, y - 1) || s.open(x, y + 1)) && (s.open(x - 1, y) || s.open(x + 1, y)))
                return why = "a goal outside an alley one cell wide", false;
    if (!linesFromTheDeepEnd(s, true) && !linesFromTheDeepEnd(s, false)) return why = "an alley not filled from its dead end", false;
    if (!yardBehindOneDoor(s, 12)) return why = "no yard behind one door", false;
    return true;
}

bool twinStoreKeepsItsIdea(const Store& s, std::string& why) {
    // The goals' columns: two stores with a lobby of at least two columns between them.
    std::vector<bool> goalColumn(W, false);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) goalColumn[size_t(x)] = goalColumn[size_t(x)] || s.goal(x, y);
    int runs = 0, gap = 0, lobby = 0;
    for (int x = 0; x < W; ++x) {
        if (!goalColumn[size_t(x)]) { ++gap; continue; }
        if (x == 0 || !goalColumn[size_t(x - 1)]) {
            if (++runs == 2) lobby = gap;
        }
        gap = 0;
    }
    if (runs != 2 || lobby < 2) return why = "not two stores either side of a lobby", false;
    if (!linesFromTheDeepEnd(s, true)) return why = "a line not filled from the outer wall", false;
    if (!yardBehindOneDoor(s, 12)) return why = "no yard behind one door", false;
    return true;
}

bool crossRowsKeepsItsIdea(const Store& s, std::string& why) {
    std::set<int> band;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (s.goal(x, y))
                for (int u = 0; u < W; ++u) band.insert(y * W + u);
    auto yards = partsWithout(s.floor, band);
    if (yards.size() != 2) return why = "not two yards either side of the band", false;
    for (const auto& y : yards)
        if (y.size() < 6) return why = "a yard of fewer than six cells", false;
    // The lanes cross the band: the man walks from one yard to the other without stepping on a goal.
    std::set<int> goals;
    for (int c = 0; c < N; ++c)
        if (s.goals[size_t(c)]) goals.insert(c);
    for (const auto& part : partsWithout(s.floor, goals)) {
        bool first = std::count(part.begin(), part.end(), yards[0][0]) > 0, second = std::count(part.begin(), part.end(), yards[1][0]) > 0;
        if (first != second) return why = "the yards meet only over goals", false;
    }
    return true;
}

bool queueYardKeepsItsIdea(const Store& s, std::string& why) {
    if (!linesFromTheDeepEnd(s, true)) return why = "a line not filled from the outer wall", false;
    if (!yardBehindOneDoor(s, 20)) return why = "no yard behind one door", false;
    return true;
}

TEST(StorePlans, EachDrawKeepsTheIdeaOfItsPlan) {
    struct Case {
        const char* plan;
        int crates;
        std::function<bool(const Store&, std::string&)> keepsIdea;
    };
    const Case cases[] = {
        {"deep-store", 21, deepStoreKeepsItsIdea},
        {"twin-store", 24, twinStoreKeepsItsIdea},
        {"cross-rows", 32, crossRowsKeepsItsIdea},
        {"queue-yard", 40, queueYardKeepsItsIdea},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plan);
        int plan = int(std::find(std::begin(kStorePlanNames), std::end(kStorePlanNames), std::string(c.plan)) - std::begin(kStorePlanNames));
        ASSERT_LT(plan, kStorePlans);
        int made = 0;
        std::set<std::string> shapes;
        for (uint64_t seed = 1; seed <= 200; ++seed) {
            Rng rng(seed);
            Store s;
            if (!carveNamedStore(rng, c.crates, plan, s.floor, s.goals)) continue;
            ++made;
            shapes.insert(std::string(s.floor.begin(), s.floor.end()));
            EXPECT_EQ(countCells(s.goals), c.crates) << "seed " << seed;
            EXPECT_EQ(partsWithout(s.floor, {}).size(), 1u) << "seed " << seed;
            for (int i = 0; i < N; ++i) EXPECT_TRUE(!s.goals[size_t(i)] || s.floor[size_t(i)]) << "a goal off the floor, seed " << seed;
            std::string why;
            EXPECT_TRUE(c.keepsIdea(s, why)) << why << ", seed " << seed;
        }
        // Draws succeed often enough, and they are not one board drawn again and again.
        EXPECT_GT(made, 50);
        EXPECT_GT(shapes.size(), 8u);
    }
}

// A plan outside the table, or more crates than a plan's store holds, carves nothing rather than
// reading past the table or drawing from an empty range.
TEST(StorePlans, WhatNoPlanCanHoldIsRefused) {
    Mask floor, goals;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        Rng rng(seed);
        EXPECT_FALSE(carveNamedStore(rng, 21, kStorePlans, floor, goals));
        EXPECT_FALSE(carveNamedStore(rng, 21, -1, floor, goals));
        for (int plan = 0; plan < kStorePlans; ++plan)
            for (int crates : {56, 90}) EXPECT_FALSE(carveNamedStore(rng, crates, plan, floor, goals)) << kStorePlanNames[plan] << ", " << crates;
    }
}

}  // namespace
