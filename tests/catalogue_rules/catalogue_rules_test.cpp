// Checks board/levels.txt on its own terms: the shape of every level, and every stored
// solution replayed through a small move routine of this test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <array>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/levels_file.h"

namespace {

constexpr int W = 14, H = 12, N = W * H;

const int kCrates[100] = {
    3, 3, 3, 4, 4, 4, 4, 4, 4, 4,  4, 5, 5, 5, 5, 5, 5, 5, 5, 5,
    5, 5, 6, 6, 6, 6, 6, 6, 6, 6,  6, 6, 6, 6, 6, 6, 6, 6, 6, 6,
    6, 6, 6, 6, 7, 7, 7, 7, 7, 7,  7, 8, 8, 8, 8, 8, 8, 8, 8, 8,
    9, 9, 9, 9, 9, 9, 9, 9, 9, 9,  10, 10, 10, 10, 8, 10, 10, 10, 11, 11,
    11, 11, 11, 11, 11, 12, 12, 12, 13, 13,  13, 13, 14, 14, 14, 14, 21, 24, 32, 40};

const int kLimits[100] = {
    90, 120, 65, 140, 110, 110, 50, 100, 140, 500,  600, 50, 150, 120, 60, 80, 170, 250, 250, 120,
    500, 400, 220, 160, 120, 125, 150, 130, 100, 200,  350, 400, 300, 240, 190, 400, 400, 300, 400, 590,
    500, 600, 600, 600, 200, 180, 120, 380, 500, 350,  600, 300, 150, 130, 550, 500, 150, 200, 720, 720,
    190, 120, 950, 300, 680, 1100, 600, 150, 600, 600,  160, 500, 300, 1400, 600, 600, 800, 800, 400, 450,
    750, 400, 200, 400, 800, 600, 600, 600, 800, 630,  320, 1000, 600, 690, 850, 600, 1000, 500, 250, 800};

const char* kLevelOne[H] = {
    "00000000000000", "00000000000000", "00011111110000", "00012633310000", "00012221111000", "00111422221000",
    "00122214121000", "00124212221000", "00122211111000", "00111110000000", "00000000000000", "00000000000000"};

struct Level {
    int number = 0, limit = 0, rows = 0;
    int optimal = -1;  // from the figures line, when the stored solution is proven optimal
    std::string recipe;  // from the figures line: how the level was made
    std::string solution;
    std::array<int, N> t{};
};

// The levels as the catalogue's reader gives them, laid out row by row for this test's own moves.
const std::vector<Level>& catalogue() {
    static const std::vector<Level> levels = [] {
        CatalogueText text;
        std::string error;
        EXPECT_TRUE(ReadCatalogueFile(VEK_LEVELS_TXT, text, error)) << error;
        std::vector<Level> out;
        for (const CatalogueLevel& block : text.levels) {
            Level& lv = out.emplace_back();
            lv.number = block.number;
            lv.limit = block.limit;
            lv.rows = block.hasLayout ? H : 0;
            lv.solution = block.solution;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) lv.t[size_t(y * W + x)] = block.layout[size_t(CellIndex(x, y))];
            for (const std::string& line : block.comments) {
                if (size_t at = line.find(" optimal "); at != std::string::npos) lv.optimal = std::atoi(line.c_str() + at + 9);
                if (size_t at = line.find(" recipe "); at != std::string::npos) {
                    std::istringstream words(line.substr(at + 8));
                    words >> lv.recipe;
                }
            }
        }
        return out;
    }();
    return levels;
}

bool isCrate(int c) { return c == 4 || c == 5; }
bool isGoal(int c) { return c == 3 || c == 5; }
bool isOpen(int c) { return c >= 2 && c <= 6; }

// The move rules, written out plainly: walk onto floor or goal, push one crate onto floor
// or goal beyond it, never into column 0 or off the grid.
struct Replay {
    std::array<bool, N> wall{}, goal{}, crate{};
    std::array<int, N> who{};  // which crate stands where, to count the crates that moved
    int man = -1, crates = 0;
    std::vector<bool> moved;

    explicit Replay(const std::array<int, N>& t) {
        who.fill(-1);
        for (int i = 0; i < N; ++i) {
            wall[i] = !isOpen(t[i]);
            goal[i] = isGoal(t[i]);
            crate[i] = isCrate(t[i]);
            if (crate[i]) who[i] = crates++;
            if (t[i] == 6) man = i;
        }
        moved.assign(size_t(crates), false);
    }
    bool solved() const {
        for (int i = 0; i < N; ++i)
            if (goal[i] && !crate[i]) return false;
        return true;
    }
    static bool cell(int x, int y) { return x >= 1 && x < W && y >= 0 && y < H; }  // column 0 is never entered
    // Returns an empty string, or what is wrong with the letter.
    std::string step(char c) {
        int dx = 0, dy = 0;
        switch (c) {
        case 'u': case 'U': dy = -1; break;
        case 'd': case 'D': dy = 1; break;
        case 'l': case 'L': dx = -1; break;
        case 'r': case 'R': dx = 1; break;
        default: return std::string("unknown letter ") + c;
        }
        bool push = c >= 'A' && c <= 'Z';
        int x = man % W + dx, y = man / W + dy;
        if (!cell(x, y) || wall[y * W + x]) return "blocked step";
        int to = y * W + x;
        if (!crate[to]) {
            if (push) return "a walk written as a push";
            man = to;
            return "";
        }
        if (!push) return "a push written as a walk";
        int bx = x + dx, by = y + dy;
        if (!cell(bx, by) || wall[by * W + bx] || crate[by * W + bx]) return "blocked push";
        int beyond = by * W + bx;
        crate[to] = false;
        crate[beyond] = true;
        who[beyond] = who[to];
        moved[size_t(who[to])] = true;
        who[to] = -1;
        man = to;
        return "";
    }
    int movedCount() const { return int(std::count(moved.begin(), moved.end(), true)); }
};

// Plays a whole solution; empty string when it solves exactly at its last step within `limit`.
std::string playSolution(const std::array<int, N>& t, const std::string& sol, int limit, int* moved = nullptr) {
    Replay r(t);
    if (int(sol.size()) > limit) return "longer than the limit";
    for (size_t i = 0; i < sol.size(); ++i) {
        std::string e = r.step(sol[i]);
        if (!e.empty()) return e + " at step " + std::to_string(i + 1);
        if (r.solved() && i + 1 < sol.size()) return "solved before the last step";
    }
    if (!r.solved()) return "not solved at the end";
    if (moved) *moved = r.movedCount();
    return "";
}

// The step after which a solution stands where it stood before (the same crates, the man on the same
// floor) having taken more steps since than the man needs to walk there: the steps between are a
// round trip, and the walk instead is shorter. 0 when there is none. (A crate pushed aside and back
// can be the shorter way, so coming back alone is no fault.)
int firstRoundTrip(const std::array<int, N>& t, const std::string& sol) {
    Replay r(t);
    // Walking distances from the man over the floor the crates leave free; -1 where he cannot go.
    auto walks = [&r] {
        std::vector<int> dist(N, -1);
        std::vector<int> queue{r.man};
        dist[size_t(r.man)] = 0;
        for (size_t q = 0; q < queue.size(); ++q)
            for (int d : {-W, W, -1, 1}) {
                int c = queue[q] + d;
                if (c > 0 && c < N && !r.wall[size_t(c)] && !r.crate[size_t(c)] && dist[size_t(c)] < 0)
                    dist[size_t(c)] = dist[size_t(queue[q])] + 1, queue.push_back(c);
            }
        return dist;
    };
    struct Visit { int step, man; };
    std::map<std::string, std::vector<Visit>> visits;  // crate cells -> when the man stood where
    auto arrive = [&](int step) {
        std::string crates(r.crate.begin(), r.crate.end());
        std::vector<Visit>& before = visits[crates];
        std::vector<int> dist = walks();
        for (const Visit& v : before)
            if (dist[size_t(v.man)] >= 0 && step - v.step > dist[size_t(v.man)]) return true;
        before.push_back({step, r.man});
        return false;
    };
    arrive(0);
    for (size_t i = 0; i < sol.size(); ++i) {
        if (!r.step(sol[i]).empty()) return 0;
        if (std::isupper(static_cast<unsigned char>(sol[i])) && arrive(int(i + 1))) return int(i + 1);
    }
    return 0;
}

TEST(CatalogueFile, HoldsLevelsOneToHundredWithTheirLimits) {
    const auto& levels = catalogue();
    ASSERT_EQ(levels.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(levels[size_t(i)].number, i + 1);
        EXPECT_EQ(levels[size_t(i)].limit, kLimits[i]) << "level " << i + 1;
        EXPECT_EQ(levels[size_t(i)].rows, H) << "level " << i + 1;
        EXPECT_FALSE(levels[size_t(i)].solution.empty()) << "level " << i + 1;
    }
    ASSERT_FALSE(levels.empty());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) EXPECT_EQ(levels[0].t[y * W + x], kLevelOne[y][x] - '0') << "level 1 at " << x << "," << y;
}

TEST(CatalogueLevels, TilesManEdgesAndWalls) {
    for (const Level& lv : catalogue()) {
        SCOPED_TRACE("level " + std::to_string(lv.number));
        int men = 0, crates = 0, goals = 0, man = -1;
        for (int i = 0; i < N; ++i) {
            int c = lv.t[i], x = i % W, y = i / W;
            ASSERT_TRUE(c >= 0 && c <= 6) << "code " << c;
            if (x == 0 || y == 0 || x == W - 1 || y == H - 1) {
                EXPECT_LE(c, 1) << "edge cell " << x << "," << y;
            }
            men += c == 6;
            if (c == 6) man = i;
            crates += isCrate(c);
            goals += isGoal(c);
        }
        ASSERT_EQ(men, 1);
        EXPECT_EQ(crates, kCrates[lv.number - 1]);
        EXPECT_EQ(goals, crates);
        // Closed: nothing the man can reach touches the outside.
        std::vector<int> todo{man};
        std::array<bool, N> seen{};
        seen[size_t(man)] = true;
        while (!todo.empty()) {
            int c = todo.back();
            todo.pop_back();
            for (int d : {-W, W, -1, 1}) {
                int n = c + d;
                ASSERT_NE(lv.t[n], 0) << "reachable cell " << c % W << "," << c / W << " touches the outside";
                if (isOpen(lv.t[n]) && !seen[size_t(n)]) { seen[size_t(n)] = true; todo.push_back(n); }
            }
        }
        EXPECT_FALSE(Replay(lv.t).solved()) << "solved at the start";
    }
}

// Open cells (floor, goals, crates, the man) as points.
std::vector<std::pair<int, int>> openCells(const std::array<int, N>& t) {
    std::vector<std::pair<int, int>> p;
    for (int i = 0; i < N; ++i)
        if (t[i] >= 2) p.push_back({i % W, i / W});
    return p;
}

// How many open cells two levels' rooms differ by where they match best: b under each of the
// eight symmetries, corner to corner with a, then shifted up to three cells either way.
int roomDifference(const std::array<int, N>& a, const std::array<int, N>& b) {
    auto atCorner = [](std::vector<std::pair<int, int>> p) {
        int mx = 99, my = 99;
        for (auto [x, y] : p) mx = std::min(mx, x), my = std::min(my, y);
        for (auto& [x, y] : p) x -= mx, y -= my;
        return p;
    };
    auto pa = atCorner(openCells(a)), pb = openCells(b);
    std::array<std::array<bool, 20>, 20> inA{};
    for (auto [x, y] : pa) inA[size_t(y)][size_t(x)] = true;
    int best = int(pa.size() + pb.size());
    for (int s = 0; s < 8; ++s) {
        std::vector<std::pair<int, int>> q;
        for (auto [x, y] : pb) {
            int u = s & 1 ? -x : x, v = s & 2 ? -y : y;
            q.push_back(s & 4 ? std::pair{v, u} : std::pair{u, v});
        }
        q = atCorner(q);
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                int both = 0;
                for (auto [x, y] : q)
                    both += x + dx >= 0 && y + dy >= 0 && x + dx < 20 && y + dy < 20 && inA[size_t(y + dy)][size_t(x + dx)];
                best = std::min(best, int(pa.size() + q.size()) - 2 * both);
            }
    }
    return best;
}

std::array<int, N> picture(std::initializer_list<const char*> rows) {
    std::array<int, N> t{};
    int y = 0;
    for (const char* r : rows) {
        for (int x = 0; r[x]; ++x) t[y * W + x] = r[x] == '#' ? 1 : r[x] == ' ' ? 0 : 2;
        ++y;
    }
    return t;
}

TEST(CatalogueLevels, RoomDifferenceSeesThroughMirrorsAndShifts) {
    auto room = picture({"######", "#....#", "#.##.#", "#....###", "###....#", "  ######"});
    auto turnedAndMoved = picture({"", "", "    #####", "    #...#", "   ##.#.#", "   #..#.#", "   #....#", "   #.####", "   #.#", "   ###"});
    auto oneMore = turnedAndMoved;
    oneMore[3 * W + 5] = 1;  // a wall where the turned room had floor
    EXPECT_EQ(roomDifference(room, room), 0);
    EXPECT_EQ(roomDifference(room, turnedAndMoved), 0);
    EXPECT_EQ(roomDifference(turnedAndMoved, room), 0);
    EXPECT_EQ(roomDifference(room, oneMore), 1);
    EXPECT_GT(roomDifference(room, picture({"#####", "#...#", "#...#", "#####"})), 5);
}

// Two levels count as alike when their rooms (walls and open cells, whatever stands on them)
// differ in fewer than 12% of the smaller room's cells, under mirrors, rotations and shifts.
TEST(CatalogueLevels, NoTwoRoomsAlike) {
    const auto& levels = catalogue();
    for (size_t i = 0; i < levels.size(); ++i)
        for (size_t j = i + 1; j < levels.size(); ++j) {
            int d = roomDifference(levels[i].t, levels[j].t);
            int smaller = int(std::min(openCells(levels[i].t).size(), openCells(levels[j].t).size()));
            EXPECT_GE(100 * d, 12 * smaller) << "levels " << levels[i].number << " and " << levels[j].number << " differ in only "
                                             << d << " of " << smaller << " cells";
        }
}

TEST(CatalogueSolutions, EachSolvesWithinItsLimitAndMovesTheCrates) {
    for (const Level& lv : catalogue()) {
        SCOPED_TRACE("level " + std::to_string(lv.number));
        int moved = 0;
        EXPECT_EQ(playSolution(lv.t, lv.solution, lv.limit, &moved), "");
        int crates = kCrates[lv.number - 1];
        if (lv.number >= 2 && lv.number <= 96) {
            EXPECT_EQ(moved, crates) << "every crate must move";
        } else if (lv.number >= 97) {
            EXPECT_GE(2 * moved, crates) << "at least half the crates must move";
        }
    }
}

// Every limit must matter: the stored solution (the proven optimum up to 8 crates, the shortest
// found above) uses at least 35% of the limit in every level and 60% in the median one; in the
// first block at most 90%, so a beginner has room for a detour.
// Levels whose shortest solution found (the mended weighted search with weights up to 20, and the
// naive players' plays) is under 35% of the limit, still to be drawn again.
const std::set<int> kLimitNotYetFelt = {};

TEST(CatalogueQuality, EveryLimitMatters) {
    std::vector<double> ratios;
    for (const Level& lv : catalogue()) {
        SCOPED_TRACE("level " + std::to_string(lv.number));
        if (kCrates[lv.number - 1] <= 8) {
            EXPECT_EQ(lv.optimal, int(lv.solution.size())) << "the figures line must give the stored solution as optimal";
        }
        double r = double(lv.solution.size()) / lv.limit;
        if (kLimitNotYetFelt.count(lv.number) == 0) {
            EXPECT_GE(r, 0.35) << lv.solution.size() << " of " << lv.limit << " steps";
        } else {
            EXPECT_LT(r, 0.35) << "level " << lv.number << " has been drawn again: take it off the list";
        }
        if (lv.number <= 20) {
            EXPECT_LE(r, 0.90) << lv.solution.size() << " of " << lv.limit << " steps leave no room for a detour";
        }
        ratios.push_back(r);
    }
    ASSERT_EQ(ratios.size(), 100u);
    std::sort(ratios.begin(), ratios.end());
    EXPECT_GE((ratios[49] + ratios[50]) / 2, 0.60) << "median shortest solution / limit";
}

// Levels kept from before whose stored play still holds a round trip, to be drawn again; the list
// names exactly those.
const std::set<int> kRoundTripNotYetCut = {};

// The stored solution is the shortest found, so it never comes back to a position it has been in.
TEST(CatalogueQuality, NoStoredSolutionMakesARoundTrip) {
    for (const Level& lv : catalogue()) {
        int at = firstRoundTrip(lv.t, lv.solution);
        if (kRoundTripNotYetCut.count(lv.number)) {
            EXPECT_GT(at, 0) << "level " << lv.number << " makes no round trip now: take it off the list";
        } else {
            EXPECT_EQ(at, 0) << "level " << lv.number << " comes back to where it stood at step " << at;
        }
    }
}

// The floor the man can reach (whatever stands on it) as points.
std::vector<std::pair<int, int>> reachableFloor(const std::array<int, N>& t) {
    int man = int(std::find(t.begin(), t.end(), 6) - t.begin());
    std::vector<std::pair<int, int>> p;
    if (man >= N) return p;
    std::array<bool, N> seen{};
    std::vector<int> todo{man};
    seen[size_t(man)] = true;
    while (!todo.empty()) {
        int c = todo.back();
        todo.pop_back();
        p.push_back({c % W, c / W});
        for (int d : {-W, W, -1, 1})
            if (c + d >= 0 && c + d < N && isOpen(t[size_t(c + d)]) && !seen[size_t(c + d)]) seen[size_t(c + d)] = true, todo.push_back(c + d);
    }
    return p;
}

// Share of the smaller floor by which two floors differ where they match best, over the eight
// mirrors and quarter turns of b and every shift: each pair of a point of a and a point of b
// votes for the shift that lays one on the other; the most voted shift overlaps most.
double floorDifference(const std::vector<std::pair<int, int>>& a, const std::vector<std::pair<int, int>>& b) {
    int most = 0;
    for (int s = 0; s < 8; ++s) {
        std::array<int, 64 * 64> votes{};
        for (auto [bx, by] : b) {
            int u = s & 1 ? -bx : bx, v = s & 2 ? -by : by;
            if (s & 4) std::swap(u, v);
            for (auto [ax, ay] : a) {
                int i = (ax - u + 32) * 64 + (ay - v + 32);
                most = std::max(most, ++votes[size_t(i)]);
            }
        }
    }
    double smaller = double(std::max<size_t>(1, std::min(a.size(), b.size())));
    return double(a.size() + b.size() - 2 * size_t(most)) / smaller;
}

TEST(CatalogueLevels, FloorDifferenceSeesThroughTurnsAndAnyShiftAndOnlyCountsReachableFloor) {
    auto floorOf = [](std::initializer_list<const char*> rows) {  // '@' the man, '.' floor, 'o' a cell he cannot reach
        std::array<int, N> t{};
        int y = 0;
        for (const char* r : rows) {
            for (int x = 0; r[x]; ++x) t[size_t(y * W + x)] = r[x] == '#' ? 1 : r[x] == '@' ? 6 : r[x] == ' ' ? 0 : 2;
            ++y;
        }
        return reachableFloor(t);
    };
    // An L of twelve cells, and the same L turned and moved six cells right: too far for a
    // search of small shifts, the same floor all the same.
    auto el = floorOf({"####", "#@.#", "#..#", "#..#", "#..#", "#....#", "######"});
    auto turned = floorOf({"", "", "", "      #######", "      #.....#", "      #....@#", "      #.#####", "      #.#", "      ###"});
    EXPECT_DOUBLE_EQ(floorDifference(el, el), 0.0);
    EXPECT_DOUBLE_EQ(floorDifference(el, turned), 0.0);
    // A pocket walled off from the man is no part of his floor.
    auto pocket = floorOf({"########", "#@.#oo##", "#..#oo##", "#..#####", "#..#", "#....#", "######"});
    EXPECT_DOUBLE_EQ(floorDifference(el, pocket), 0.0);
    // One cell more: one cell of difference over the twelve of the smaller floor.
    auto longer = floorOf({"####", "#@.#", "#..#", "#..#", "#..#", "#.....#", "#######"});
    EXPECT_DOUBLE_EQ(floorDifference(el, longer), 1.0 / 12);
}

// No two levels alike: the floors the man can reach differ in at least 20% of the smaller one.
TEST(CatalogueLevels, NoTwoFloorsAlike) {
    const auto& levels = catalogue();
    std::vector<std::vector<std::pair<int, int>>> floors;
    for (const Level& lv : levels) floors.push_back(reachableFloor(lv.t));
    for (size_t i = 0; i < levels.size(); ++i)
        for (size_t j = i + 1; j < levels.size(); ++j) {
            double d = floorDifference(floors[i], floors[j]);
            EXPECT_GE(d, 0.20) << "levels " << levels[i].number << " and " << levels[j].number << " have floors "
                               << int(100 * d) << "% apart";
        }
}

// Warehouses of 61-96 made before the remake and not yet drawn again; they do not count against
// the share of their recipe until they are.
const std::set<int> kOldWarehouses = {};

// Levels 21-100 name the recipe they were made by, and no recipe gives more than 12 of 61-100.
TEST(CatalogueLevels, UpperLevelsComeFromSeveralRecipes) {
    std::map<std::string, int> upper;
    for (const Level& lv : catalogue()) {
        if (lv.number < 21) continue;
        EXPECT_FALSE(lv.recipe.empty()) << "level " << lv.number << " names no recipe";
        if (lv.number < 61) continue;
        if (kOldWarehouses.count(lv.number)) {
            EXPECT_EQ(lv.recipe, "warehouse") << "level " << lv.number << " has been drawn again: take it off the list";
            continue;
        }
        ++upper[lv.recipe];
    }
    for (const auto& [recipe, count] : upper) EXPECT_LE(count, 12) << count << " levels of 61-100 are " << recipe;
}

// The replay itself must catch the faults a broken solution line would have.
TEST(CatalogueSolutions, ReplayRejectsFaultySolutions) {
    // #######
    // #@$ . #    man (1,1), crate (2,1), goal (4,1)
    // #######
    std::array<int, N> t{};
    const char* rows[3] = {"1111111", "1642321", "1111111"};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) t[y * W + x] = rows[y][x] - '0';
    struct Case { const char* sol; int limit; const char* fault; };
    const Case cases[] = {
        {"RR", 10, ""},
        {"rR", 10, "a push written as a walk at step 1"},
        {"RRr", 10, "solved before the last step"},
        {"RL", 10, "a walk written as a push at step 2"},
        {"R", 10, "not solved at the end"},
        {"lRR", 10, "blocked step at step 1"},
        {"RR", 1, "longer than the limit"},
        {"RxR", 10, "unknown letter x at step 2"},
        {"u", 10, "blocked step at step 1"},
    };
    for (const auto& c : cases) EXPECT_EQ(playSolution(t, c.sol, c.limit), c.fault) << c.sol;
    // A crate against the far wall cannot be pushed on.
    std::array<int, N> stuck = t;
    stuck[1 * W + 2] = 2;
    stuck[1 * W + 5] = 4;
    stuck[1 * W + 4] = 2;
    stuck[1 * W + 3] = 3;
    EXPECT_EQ(playSolution(stuck, "rrrR", 10), "blocked push at step 4");
}

// A crate pushed on and back: after the sixth step the crates and the man's floor are as at the start.
TEST(CatalogueSolutions, RoundTripsAreSeen) {
    // #######
    // #@$  .#    man (1,1), crate (2,1), goal (5,1), a passage below
    // #     #
    // #######
    std::array<int, N> t{};
    const char* rows[4] = {"1111111", "1642231", "1222221", "1111111"};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 7; ++x) t[y * W + x] = rows[y][x] - '0';
    EXPECT_EQ(firstRoundTrip(t, "RRR"), 0);
    EXPECT_EQ(playSolution(t, "RdrruLdlluRRR", 20), "");
    EXPECT_EQ(firstRoundTrip(t, "RdrruLdlluRRR"), 6);
    EXPECT_EQ(firstRoundTrip(t, "RlrRR"), 0) << "a walk there and back moves no crate";
}

}  // namespace
