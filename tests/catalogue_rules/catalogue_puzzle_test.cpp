// How much puzzle the built-in levels hold, measured on board/levels.txt with this test's own
// greedy player and its own count of open floor: from level 21 on no level may be walked straight
// through, the later levels are warehouses rather than open halls, and the effort rises.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <queue>
#include <random>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "board/levels_file.h"

namespace {

constexpr int W = 14, H = 12, N = W * H;
constexpr int kSteps[4] = {-W, W, -1, 1};

using Tiles = std::array<int, N>;

// The twelve rows of every level, in order, laid out row by row for this test's own player.
std::vector<Tiles> levelTiles() {
    CatalogueText text;
    std::string error;
    EXPECT_TRUE(ReadCatalogueFile(VEK_LEVELS_TXT, text, error)) << error;
    std::vector<Tiles> out;
    for (const CatalogueLevel& block : text.levels) {
        Tiles& t = out.emplace_back();
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) t[size_t(y * W + x)] = block.layout[size_t(CellIndex(x, y))];
    }
    return out;
}

bool open(int c) { return c >= 2 && c <= 6; }

// Share of the open cells that lie in at least one 2 x 2 square of open cells.
double squareShare(const Tiles& t) {
    std::array<bool, N> in{};
    for (int y = 0; y + 1 < H; ++y)
        for (int x = 0; x + 1 < W; ++x) {
            int c = y * W + x;
            if (open(t[size_t(c)]) && open(t[size_t(c + 1)]) && open(t[size_t(c + W)]) && open(t[size_t(c + W + 1)]))
                for (int q : {c, c + 1, c + W, c + W + 1}) in[size_t(q)] = true;
        }
    int all = int(std::count_if(t.begin(), t.end(), open));
    return double(std::count(in.begin(), in.end(), true)) / std::max(all, 1);
}

// Wall cells standing alone in the floor: nothing but open cells among their eight neighbours.
// A hall of pillars has many; a warehouse's walls run from its outline or from each other.
int lonePillars(const Tiles& t) {
    int n = 0;
    for (int y = 1; y + 1 < H; ++y)
        for (int x = 1; x + 1 < W; ++x) {
            if (t[size_t(y * W + x)] != 1) continue;
            bool alone = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (dx || dy) alone = alone && open(t[size_t((y + dy) * W + x + dx)]);
            n += alone;
        }
    return n;
}

enum class Ties { FirstIn, LastIn, Random };

// A greedy player: best-first over states (crate cells and the man's region, named by its
// lowest cell), always taking the state whose crates need the fewest pushes to their nearest
// goals, summed; a crate is never pushed onto a cell from which no goal can be reached. Returns
// the states expanded before the solved one comes out, or cap + 1. `stream` seeds a random order.
size_t greedyPlayer(const Tiles& t, Ties ties, size_t cap, unsigned stream = 15) {
    std::array<int, N> toGoal;  // pushes from a cell to the nearest goal; -1: none (a dead cell)
    toGoal.fill(-1);
    std::vector<int> queue;
    for (int i = 0; i < N; ++i)
        if (t[size_t(i)] == 3 || t[size_t(i)] == 5) { toGoal[size_t(i)] = 0; queue.push_back(i); }
    for (size_t q = 0; q < queue.size(); ++q)  // pulls from the goals outwards
        for (int d : kSteps) {
            int from = queue[q] - d, man = from - d;
            if (from < 0 || man < 0 || !open(t[size_t(from)]) || !open(t[size_t(man)]) || toGoal[size_t(from)] >= 0) continue;
            toGoal[size_t(from)] = toGoal[size_t(queue[q])] + 1;
            queue.push_back(from);
        }
    struct State {
        std::array<uint64_t, 3> crates{};
        int man = 0;
        bool has(int c) const { return (crates[size_t(c / 64)] >> (c % 64)) & 1; }
        void flip(int c) { crates[size_t(c / 64)] ^= uint64_t(1) << (c % 64); }
        bool operator==(const State& o) const { return crates == o.crates && man == o.man; }
    };
    struct Hash {
        size_t operator()(const State& s) const {
            uint64_t h = uint64_t(s.man) * 0x9e3779b97f4a7c15ull;
            for (uint64_t w : s.crates) h = (h ^ w) * 0xff51afd7ed558ccdull, h ^= h >> 32;
            return size_t(h);
        }
    };
    auto lowestReach = [&](const State& s, int from) {
        std::array<bool, N> seen{};
        std::array<int, N> todo;
        int top = 0, low = from;
        todo[size_t(top++)] = from;
        seen[size_t(from)] = true;
        while (top > 0) {
            int c = todo[size_t(--top)];
            low = std::min(low, c);
            for (int d : kSteps)
                if (open(t[size_t(c + d)]) && !s.has(c + d) && !seen[size_t(c + d)]) { seen[size_t(c + d)] = true; todo[size_t(top++)] = c + d; }
        }
        return std::pair{low, seen};
    };
    State start;
    int goals = 0;
    for (int i = 0; i < N; ++i) {
        if (t[size_t(i)] == 4 || t[size_t(i)] == 5) start.flip(i);
        goals += t[size_t(i)] == 3 || t[size_t(i)] == 5;
        if (t[size_t(i)] == 6) start.man = i;
    }
    start.man = lowestReach(start, start.man).first;
    auto cost = [&](const State& s) {
        int sum = 0, onGoal = 0;
        for (int i = 0; i < N; ++i)
            if (s.has(i)) sum += toGoal[size_t(i)], onGoal += toGoal[size_t(i)] == 0;
        return std::pair{sum, onGoal == goals};
    };
    struct Entry {
        int h;
        uint64_t order;
        State s;
        bool operator<(const Entry& o) const { return h != o.h ? h > o.h : order > o.order; }
    };
    std::mt19937_64 random(stream);
    uint64_t made = 0;
    auto order = [&] {
        ++made;
        return ties == Ties::FirstIn ? made : ties == Ties::LastIn ? ~made : random();
    };
    std::priority_queue<Entry> frontier;
    std::unordered_set<State, Hash> known{start};
    frontier.push({cost(start).first, order(), start});
    size_t expanded = 0;
    while (!frontier.empty()) {
        State s = frontier.top().s;
        frontier.pop();
        if (cost(s).second) return expanded;
        if (++expanded > cap) return cap + 1;
        auto [low, reach] = lowestReach(s, s.man);
        for (int c = 0; c < N; ++c) {
            if (!reach[size_t(c)]) continue;
            for (int d : kSteps) {
                int crate = c + d, to = crate + d;
                if (!s.has(crate) || to < 0 || to >= N || !open(t[size_t(to)]) || s.has(to) || toGoal[size_t(to)] < 0) continue;
                State next = s;
                next.flip(crate);
                next.flip(to);
                next.man = lowestReach(next, crate).first;
                if (known.insert(next).second) frontier.push({cost(next).first, order(), next});
            }
        }
    }
    return cap + 1;
}

Tiles picture(std::initializer_list<const char*> rows) {
    Tiles t{};
    int y = 0;
    for (const char* r : rows) {
        for (int x = 0; r[x]; ++x) t[size_t(y * W + x)] = std::string(" #_.$*@").find(r[x]);
        ++y;
    }
    return t;
}

TEST(CataloguePuzzleMeters, OnSmallRooms) {
    auto straight = picture({"#######", "#@_$_.#", "#######"});
    auto twoWays = picture({"######", "#@___#", "#_$$_#", "#_.._#", "#____#", "######"});
    auto cornered = picture({"#####", "#@__#", "#__$#", "#.__#", "#####"});  // the crate can never leave its wall
    for (Ties ties : {Ties::FirstIn, Ties::LastIn, Ties::Random}) {
        EXPECT_EQ(greedyPlayer(straight, ties, 100), 2u) << "two pushes, nothing else to try";
        EXPECT_EQ(greedyPlayer(twoWays, ties, 100), 2u) << "each crate straight down";
        EXPECT_EQ(greedyPlayer(cornered, ties, 100), 101u) << "no way to the goal counts as the cap passed";
    }
    EXPECT_DOUBLE_EQ(squareShare(twoWays), 1.0);
    EXPECT_DOUBLE_EQ(squareShare(straight), 0.0);
    // A 3 x 3 room with a corridor of three cells: nine of twelve cells in squares.
    EXPECT_DOUBLE_EQ(squareShare(picture({"#####", "#@__####", "#_____.#", "#$__####", "#####"})), 9.0 / 12);
    // One pillar stands alone; walls beside other walls, diagonally too, do not.
    auto pillars = picture({"#########", "#@______#", "#_#__#__#", "#_____#_#", "#__##___#", "#_$____.#", "#########"});
    EXPECT_EQ(lonePillars(pillars), 1);
    EXPECT_EQ(lonePillars(picture({"#######", "#@____#", "#_#_#_#", "#_____#", "#_#$#.#", "#_____#", "#######"})), 4);
}

// Effort is judged up to this many states under each order of ties (the figures lines give more).
constexpr size_t kCap = 10'000;

// The least effort over first in, last in and three random orders of ties.
size_t leastEffort(const Tiles& t) {
    size_t least = std::min(greedyPlayer(t, Ties::FirstIn, kCap), greedyPlayer(t, Ties::LastIn, kCap));
    for (unsigned stream : {15u, 16u, 17u}) least = std::min(least, greedyPlayer(t, Ties::Random, kCap, stream));
    return least;
}

TEST(CataloguePuzzleMeters, GreedyPlayerNeedsMoreThan2000StatesFromLevel21AndMoreInLaterBlocks) {
    auto levels = levelTiles();
    ASSERT_EQ(levels.size(), 100u);
    std::vector<size_t> effort(100, 0);
    std::vector<std::thread> pool;
    std::atomic<int> next{0};
    for (int w = 0; w < 4; ++w)
        pool.emplace_back([&] {
            for (int i; (i = next++) < 100;) effort[size_t(i)] = leastEffort(levels[size_t(i)]);
        });
    for (auto& th : pool) th.join();
    size_t lastMedian = 0;
    for (int block = 0; block < 5; ++block) {
        std::vector<size_t> v;
        for (int i = 20 * block; i < 20 * block + 20; ++i) {
            if (i >= 20) {
                EXPECT_GT(effort[size_t(i)], 2000u) << "level " << i + 1 << " is walked through";
            }
            v.push_back(effort[size_t(i)]);
        }
        std::sort(v.begin(), v.end());
        size_t median = (v[9] + v[10]) / 2;
        EXPECT_GE(median, lastMedian) << "levels " << 20 * block + 1 << "-" << 20 * block + 20;
        lastMedian = median;
    }
}

TEST(CataloguePuzzleMeters, LaterLevelsAreWarehousesNotHalls) {
    auto levels = levelTiles();
    ASSERT_EQ(levels.size(), 100u);
    std::vector<double> shares;
    std::vector<int> pillars;
    for (int n = 61; n <= 100; ++n) {
        double s = squareShare(levels[size_t(n - 1)]);
        EXPECT_LE(s, 0.95) << "level " << n << " is an open hall";
        shares.push_back(s);
        int p = lonePillars(levels[size_t(n - 1)]);
        EXPECT_LE(p, 3) << "level " << n << " is a hall of pillars";
        pillars.push_back(p);
    }
    std::sort(shares.begin(), shares.end());
    EXPECT_LE((shares[19] + shares[20]) / 2, 0.85) << "median 2 x 2 share of levels 61-100";
    std::sort(pillars.begin(), pillars.end());
    EXPECT_LE(pillars[20], 1) << "levels 61-100 are mostly halls of pillars";
}

}  // namespace
