// How much puzzle the built-in levels hold, measured on board/levels.txt with this test's own
// greedy players (best-first and beams) and its own count of open floor: from level 21 on no level
// may be walked straight through, the later levels are warehouses rather than open halls, and the
// effort rises.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <queue>
#include <random>
#include <set>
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
enum class Score { Nearest, Matching };

// Pushes from every cell to the goals in `from` (pulls outwards from them); -1 where none is reached.
std::array<int, N> pushesTo(const Tiles& t, std::vector<int> queue) {
    std::array<int, N> dist;
    dist.fill(-1);
    for (int g : queue) dist[size_t(g)] = 0;
    for (size_t q = 0; q < queue.size(); ++q)
        for (int d : kSteps) {
            int from = queue[q] - d, man = from - d;
            if (from < 0 || man < 0 || !open(t[size_t(from)]) || !open(t[size_t(man)]) || dist[size_t(from)] >= 0) continue;
            dist[size_t(from)] = dist[size_t(queue[q])] + 1;
            queue.push_back(from);
        }
    return dist;
}

// Cheapest assignment of rows (crates) to distinct columns (goals) of a square cost table, kept
// with its potentials so that one row can be given new costs and the assignment mended by one
// shortest augmenting path (Dijkstra over reduced costs) instead of being made again.
struct Assignment {
    std::vector<std::vector<int>> cost;
    std::vector<int> rowPot, colPot, colOf, rowOfCol;

    explicit Assignment(std::vector<std::vector<int>> table) : cost(std::move(table)) {
        size_t n = cost.size();
        rowPot.assign(n, 0), colPot.assign(n, 0), colOf.assign(n, -1), rowOfCol.assign(n, -1);
        for (int r = 0; r < int(n); ++r) {
            rowPot[size_t(r)] = *std::min_element(cost[size_t(r)].begin(), cost[size_t(r)].end());
            augment(r);
        }
    }
    void replaceRow(int r, const std::vector<int>& costs) {
        rowOfCol[size_t(colOf[size_t(r)])] = -1;
        colOf[size_t(r)] = -1;
        cost[size_t(r)] = costs;
        int low = 1 << 29;
        for (size_t c = 0; c < costs.size(); ++c) low = std::min(low, costs[c] - colPot[c]);
        rowPot[size_t(r)] = low;
        augment(r);
    }
    int total() const {
        int sum = 0;
        for (size_t r = 0; r < cost.size(); ++r) sum += cost[r][size_t(colOf[r])];
        return sum;
    }

private:
    int reduced(int r, int c) const { return cost[size_t(r)][size_t(c)] - rowPot[size_t(r)] - colPot[size_t(c)]; }
    // Matches the free row r along the cheapest path to a free column, keeping every reduced cost
    // non-negative and every matched pair's zero.
    void augment(int r) {
        const int n = int(cost.size());
        std::vector<int> dist(size_t(n), 0), prevCol(size_t(n), -1), finished;
        std::vector<char> done(size_t(n), 0);
        for (int c = 0; c < n; ++c) dist[size_t(c)] = reduced(r, c);
        int end = -1, reached = 0;
        while (end < 0) {
            int c = -1;
            for (int j = 0; j < n; ++j)
                if (!done[size_t(j)] && (c < 0 || dist[size_t(j)] < dist[size_t(c)])) c = j;
            done[size_t(c)] = 1;
            finished.push_back(c);
            reached = dist[size_t(c)];
            int owner = rowOfCol[size_t(c)];
            if (owner < 0) { end = c; break; }
            for (int j = 0; j < n; ++j)
                if (!done[size_t(j)] && reached + reduced(owner, j) < dist[size_t(j)]) dist[size_t(j)] = reached + reduced(owner, j), prevCol[size_t(j)] = c;
        }
        for (int c : finished) {
            colPot[size_t(c)] -= reached - dist[size_t(c)];
            if (rowOfCol[size_t(c)] >= 0) rowPot[size_t(rowOfCol[size_t(c)])] += reached - dist[size_t(c)];
        }
        rowPot[size_t(r)] += reached;
        for (int c = end; c >= 0;) {  // flip the path
            int p = prevCol[size_t(c)];
            int row = p < 0 ? r : rowOfCol[size_t(p)];
            rowOfCol[size_t(c)] = row;
            colOf[size_t(row)] = c;
            c = p;
        }
    }
};

// A greedy player: best-first over states (crate cells and the man's region, named by its
// lowest cell), always taking the state of the lowest score: the crates' pushes to their nearest
// goals, summed, or the cheapest matching of crates to distinct goals by pushes. A crate is never
// pushed onto a cell from which no goal can be reached. Returns the states expanded before the
// solved one comes out, or cap + 1. `stream` seeds a random order. With a `beam` width the player
// goes push by push instead, keeping only the `beam` best states of each number of pushes.
size_t greedyPlayer(const Tiles& t, Ties ties, size_t cap, unsigned stream = 15, Score score = Score::Nearest, size_t beam = 0) {
    std::vector<int> goalCells;
    for (int i = 0; i < N; ++i)
        if (t[size_t(i)] == 3 || t[size_t(i)] == 5) goalCells.push_back(i);
    const std::array<int, N> toGoal = pushesTo(t, goalCells);  // -1: a dead cell
    std::vector<std::array<int, N>> toEach;
    for (int g : goalCells) toEach.push_back(pushesTo(t, {g}));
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
    int crates = 0;
    for (int i = 0; i < N; ++i) {
        if (t[size_t(i)] == 4 || t[size_t(i)] == 5) start.flip(i), ++crates;
        if (t[size_t(i)] == 6) start.man = i;
    }
    if (crates != int(goalCells.size())) {
        ADD_FAILURE() << crates << " crates for " << goalCells.size() << " goals";
        return 0;
    }
    start.man = lowestReach(start, start.man).first;
    constexpr int kNoWay = 1000;  // pushes of a crate that can reach no goal, so a matching always exists
    auto pushRow = [&](int cell) {
        std::vector<int> row;
        for (auto& d : toEach) row.push_back(d[size_t(cell)] < 0 ? kNoWay : d[size_t(cell)]);
        return row;
    };
    auto solved = [&](const State& s) {
        for (int g : goalCells)
            if (!s.has(g)) return false;
        return true;
    };
    // The state's crates in cell order, and the cheapest matching of them.
    auto matchingOf = [&](const State& s, std::vector<int>& cells) {
        std::vector<std::vector<int>> table;
        cells.clear();
        for (int i = 0; i < N; ++i)
            if (s.has(i)) cells.push_back(i), table.push_back(pushRow(i));
        return Assignment(table);
    };
    auto nearestSum = [&](const State& s) {
        int sum = 0;
        for (int i = 0; i < N; ++i)
            if (s.has(i)) sum += toGoal[size_t(i)];
        return sum;
    };
    std::vector<int> cells;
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
    std::unordered_set<State, Hash> known{start};
    // Every push from s to a state not seen before, with its score.
    auto children = [&](const State& s, auto&& take) {
        std::optional<Assignment> here;
        if (score == Score::Matching) here.emplace(matchingOf(s, cells));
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
                if (!known.insert(next).second) continue;
                int h = nearestSum(next);
                if (here) {  // the moved crate's row gets its new cell's pushes
                    Assignment m = *here;
                    m.replaceRow(int(std::find(cells.begin(), cells.end(), crate) - cells.begin()), pushRow(to));
                    h = m.total();
                }
                take(Entry{h, order(), next});
            }
        }
    };
    Entry first{score == Score::Nearest ? nearestSum(start) : matchingOf(start, cells).total(), order(), start};
    size_t expanded = 0;
    if (beam > 0) {
        std::vector<Entry> layer{first}, next;
        while (!layer.empty()) {
            next.clear();
            for (const Entry& e : layer) {
                if (solved(e.s)) return expanded;
                if (++expanded > cap) return cap + 1;
                children(e.s, [&](Entry child) { next.push_back(child); });
            }
            // Entry's order puts the best last; keep the `beam` best.
            std::sort(next.begin(), next.end(), [](const Entry& a, const Entry& b) { return b < a; });
            if (next.size() > beam) next.resize(beam);
            layer.swap(next);
        }
        return cap + 1;
    }
    std::priority_queue<Entry> frontier;
    frontier.push(first);
    while (!frontier.empty()) {
        State s = frontier.top().s;
        frontier.pop();
        if (solved(s)) return expanded;
        if (++expanded > cap) return cap + 1;
        children(s, [&](Entry child) { frontier.push(child); });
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
    for (Score score : {Score::Nearest, Score::Matching})
        for (Ties ties : {Ties::FirstIn, Ties::LastIn, Ties::Random}) {
            EXPECT_EQ(greedyPlayer(straight, ties, 100, 15, score), 2u) << "two pushes, nothing else to try";
            EXPECT_EQ(greedyPlayer(twoWays, ties, 100, 15, score), 2u) << "each crate straight down";
            EXPECT_EQ(greedyPlayer(cornered, ties, 100, 15, score), 101u) << "no way to the goal counts as the cap passed";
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

// The matching mended one row at a time must stay the cheapest: checked against every
// assignment of small random tables, rows replaced one after another.
TEST(CataloguePuzzleMeters, MatchingStaysCheapestWhenARowChanges) {
    std::mt19937 random(7);
    auto cheapest = [](const std::vector<std::vector<int>>& c) {
        std::vector<int> p(c.size());
        for (size_t i = 0; i < p.size(); ++i) p[i] = int(i);
        int best = 1 << 30;
        do {
            int sum = 0;
            for (size_t r = 0; r < p.size(); ++r) sum += c[r][size_t(p[r])];
            best = std::min(best, sum);
        } while (std::next_permutation(p.begin(), p.end()));
        return best;
    };
    for (int round = 0; round < 200; ++round) {
        size_t n = 1 + random() % 6;
        auto row = [&] {
            std::vector<int> r(n);
            for (int& v : r) v = random() % 4 == 0 ? 1000 : int(random() % 12);  // 1000: no way to that goal
            return r;
        };
        std::vector<std::vector<int>> table(n);
        for (auto& r : table) r = row();
        Assignment m(table);
        ASSERT_EQ(m.total(), cheapest(table)) << "round " << round;
        for (int change = 0; change < 4; ++change) {
            int r = int(random() % n);
            table[size_t(r)] = row();
            m.replaceRow(r, table[size_t(r)]);
            ASSERT_EQ(m.total(), cheapest(table)) << "round " << round << ", change " << change;
        }
    }
}

// Where the two scores part: both crates are nearest to the goal on the left, so the nearest
// score keeps pushing the second one towards a goal already taken; the matching sends it right.
TEST(CataloguePuzzleMeters, MatchingScoreGivesEachCrateItsOwnGoal) {
    auto shared = picture({"############", "#__________#", "#._$_$____.#", "#______@___#", "############"});
    for (Ties ties : {Ties::FirstIn, Ties::LastIn}) {
        size_t nearest = greedyPlayer(shared, ties, 1000, 15, Score::Nearest);
        size_t matching = greedyPlayer(shared, ties, 1000, 15, Score::Matching);
        EXPECT_LT(matching, nearest);
        EXPECT_LE(matching, 8u) << "one straight run each, and the walks between";
    }
}

// Levels made before the matching player was measured that it still walks through, to be drawn
// again; every other level from 21 on must hold out against both players.
const std::set<int> kNotYetRedrawn = {};

// Effort is judged up to this many states under each order of ties (the figures lines give more).
constexpr size_t kCap = 10'000;

// The least effort over first in, last in and three random orders of ties.
size_t leastEffort(const Tiles& t, Score score) {
    size_t least = std::min(greedyPlayer(t, Ties::FirstIn, kCap, 15, score), greedyPlayer(t, Ties::LastIn, kCap, 15, score));
    for (unsigned stream : {15u, 16u, 17u}) least = std::min(least, greedyPlayer(t, Ties::Random, kCap, stream, score));
    return least;
}

TEST(CataloguePuzzleMeters, GreedyPlayersNeedMoreThan2000StatesFromLevel21AndMoreInLaterBlocks) {
    auto levels = levelTiles();
    ASSERT_EQ(levels.size(), 100u);
    for (Score score : {Score::Nearest, Score::Matching}) {
        const char* name = score == Score::Nearest ? "nearest-goal score" : "matching score";
        std::vector<size_t> effort(100, 0);
        std::vector<std::thread> pool;
        std::atomic<int> next{0};
        for (int w = 0; w < 4; ++w)
            pool.emplace_back([&] {
                for (int i; (i = next++) < 100;) effort[size_t(i)] = leastEffort(levels[size_t(i)], score);
            });
        for (auto& th : pool) th.join();
        size_t lastMedian = 0;
        for (int block = 0; block < 5; ++block) {
            std::vector<size_t> v;
            for (int i = 20 * block; i < 20 * block + 20; ++i) {
                if (i >= 20 && kNotYetRedrawn.count(i + 1) == 0) {
                    EXPECT_GT(effort[size_t(i)], 2000u) << "level " << i + 1 << " is walked through by the " << name;
                }
                v.push_back(effort[size_t(i)]);
            }
            std::sort(v.begin(), v.end());
            size_t median = (v[9] + v[10]) / 2;
            EXPECT_GE(median, lastMedian) << "levels " << 20 * block + 1 << "-" << 20 * block + 20 << ", " << name;
            lastMedian = median;
        }
    }
}

// Two goals in the corners above two crates. Up to a goal, a crate shuts the man out from the
// far side of the other, so the order matters, and at each push the matching ties between a good
// push and a fatal one. Best-first comes back from a wrong choice; a beam of one cannot, and every
// order of ties chooses wrong once; a beam of two keeps both.
TEST(CataloguePuzzleMeters, ABeamKeepsOnlyItsBestPositions) {
    auto corners = picture({"#####", "#._.#", "#_$$#", "#@__#", "#####"});
    for (Ties ties : {Ties::FirstIn, Ties::LastIn, Ties::Random}) {
        EXPECT_LE(greedyPlayer(corners, ties, 100, 15, Score::Matching), 6u);
        EXPECT_EQ(greedyPlayer(corners, ties, 100, 15, Score::Matching, 1), 101u) << "the beam of one is shut out";
        EXPECT_LE(greedyPlayer(corners, ties, 100, 15, Score::Matching, 2), 6u) << "a wider beam keeps the right push";
    }
}

// Levels drawn before the beam players were measured that a beam still walks through, to be drawn
// again. The list names exactly the levels that fall, so a level drawn again must come off it.
const std::set<int> kBeamWalkedNotYetRedrawn = {68, 70, 73, 83, 89};

// A beam guided by the matching, the strongest naive player found: it goes push by push and keeps
// the few positions whose crates lie nearest their own goals.
TEST(CataloguePuzzleMeters, BeamPlayersNeedMoreThan2000StatesFromLevel21) {
    auto levels = levelTiles();
    ASSERT_EQ(levels.size(), 100u);
    constexpr size_t kBeamCap = 2000;
    std::vector<size_t> effort(100, 0);
    std::vector<std::thread> pool;
    std::atomic<int> next{20};
    for (int w = 0; w < 4; ++w)
        pool.emplace_back([&] {
            for (int i; (i = next++) < 100;) {
                size_t least = kBeamCap + 1;
                for (size_t width : {4u, 16u, 32u}) {
                    const Tiles& t = levels[size_t(i)];
                    least = std::min({least, greedyPlayer(t, Ties::FirstIn, kBeamCap, 15, Score::Matching, width),
                                      greedyPlayer(t, Ties::LastIn, kBeamCap, 15, Score::Matching, width)});
                    for (unsigned stream = 15; stream < 23; ++stream) least = std::min(least, greedyPlayer(t, Ties::Random, kBeamCap, stream, Score::Matching, width));
                }
                effort[size_t(i)] = least;
            }
        });
    for (auto& th : pool) th.join();
    for (int n = 21; n <= 100; ++n) {
        if (kBeamWalkedNotYetRedrawn.count(n)) {
            EXPECT_LE(effort[size_t(n - 1)], kBeamCap) << "level " << n << " holds against the beams now: take it off the list";
        } else {
            EXPECT_GT(effort[size_t(n - 1)], kBeamCap) << "level " << n << " is walked through by a beam in " << effort[size_t(n - 1)] << " states";
        }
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
