// vek-levelgen: builds the built-in catalogue (levels 2..100) and fills in level 1's solution.
//   vek-levelgen --seed 1 --out board/levels.txt [--levels A-B] [--threads N] [--attempts M] [--nodes M]
// Levels outside --levels are kept as they are in the file. The same seed and options give the
// same file on any machine and with any thread count.
#include "alcoves.hpp"
#include "board.hpp"
#include "crossings.hpp"
#include "spokes.hpp"
#include "haul_play.hpp"
#include "layout.hpp"
#include "meters.hpp"
#include "room_chain.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace vekgen;

namespace {

// The crates and limits of the levels, from the input file.
LevelTable levelTable;

struct Options {
    uint64_t seed = 1;
    int from = 2, to = 100;
    int threads = 0;
    int attempts = 0;  // 0: a default per kind of level
    size_t nodes = 6'000'000;
    size_t haulNodes = 12'000'000;  // haul layouts: deep, narrow searches
    int hauls = 30;                 // haul draws per haul level
    int freeHauls = 0;              // more haul draws with free corridor shapes
    int storePlans = 1;             // dense levels: how many store plans to draw from
    std::vector<int> storePlan = std::vector<int>(101, -1);  // per dense level: a named plan (kStorePlanNames), its recipe
    int pickFirst = 0;              // a level given its room before the others of the run
    int alikePercent = 0;           // rooms differing in fewer cells than this share count as alike
    double maxSquare = 1.0;         // layouts with more of their floor in 2 x 2 squares are drawn again
    size_t greedyMin = 0;           // candidates a greedy player solves within this many states are refused
    int randomOrders = 8;           // random orders of ties the greedy filter tries besides first in and last in
    bool warehouse = false;         // every ordinary layout a warehouse of walled rooms and aisles
    int maxPillars = -1;            // layouts with more pillars standing free are drawn again
    int finalOrders = 0;            // the candidate taken must also hold out against this many random orders
    bool farPlay = false;           // every other backward play of an ordinary or dense layout takes each crate as far as it goes
    bool cutLoops = false;          // solutions lose their round trips before the searches for shorter ones
    size_t finalShorten = 0;        // and its shortest play, searched this many nodes per judge weight, stay at 0.35 of the limit
    double slackAbove = 1.0;        // backward-play levels whose best solution passes this share of the limit score lower
    std::vector<Player> players = {Player{}};  // the greedy filters' players (default: the nearest score alone)
    double floorAlike = 0;          // reachable floors differing in less than this share count as alike
    double ratioMax = 1.0;          // candidates whose shortest solution passes this share of the limit are refused
    double ratioMin = 0.0;          // exact candidates whose optimum is under this share of it are refused
    bool refuseShort = false;       // and those under 0.35 of it, instead of taking them last
    bool screenPlays = false;       // every backward play of a layout faces the filter's players before the best few are judged
    bool shorten = false;           // backward-play candidates are judged by the shortest solution found
    size_t shortenOnly = 0;         // keep the chosen levels, search this many nodes per weight for shorter solutions
    std::vector<int> shortenWeights = {3, 2};  // the weights of those searches, in order, each under the best so far
    std::vector<Player> shortenPlayers = {Player{Score::Nearest}, Player{Score::Matching}};  // the greedy players of --shorten(-only)
    std::vector<int> judgeWeights = {3};       // the weights --shorten judges candidates with (high ones find short plays of many crates)
    size_t judgeNodes = 300'000;               // the nodes of each of those searches
    std::string keptRecipe;         // the recipe the chosen levels were made by, for figures lines that name none
    bool recipes = false;           // the figures line names the recipe
    int recipeCap = 0;              // at most this many levels of 61-100 from one recipe
    std::vector<int> styles;        // the styles ordinary layouts are drawn from (empty: all of them)
    std::vector<bool> chosen = std::vector<bool>(101, false);  // levels to make
    bool verbose = false;
};

struct Candidate {
    bool ok = false;
    double score = -1e18;
    Grid tiles{};
    std::string solution;
    bool exact = false;  // solution proven optimal
    int lower = 0;       // lower bound on the optimum when not exact
    bool belowFloor = false;  // an optimum under 0.35 of the limit: taken only when nothing else is
    Metrics m;
    int attempt = 0;
    std::string recipe;
    std::string refusal;  // why a candidate was refused, for --verbose
};

// The figures line gives the greedy meter's count up to this many expanded states.
constexpr size_t kGreedyFigureCap = 200'000;

// A candidate the greedy player walks through (under any order of ties) is no puzzle; several
// random orders, so that a level does not pass on the luck of one.
bool greedyRefuses(const Grid& tiles, const Options& opt) {
    if (opt.greedyMin == 0) return false;
    return !greedyHoldOut(tiles, opt.players, opt.greedyMin, opt.randomOrders);
}

const char* const kStyleNames[] = {"rooms", "hall", "blocks", "maze", "wings", "warehouse", "bay-aisle", "haul", "free-haul", "room-chain", "alcoves", "crossings", "spokes"};
// Hauls, room chains and corridors with alcoves as styles of the backward-play levels (the exact
// levels draw their hauls apart); crossings and spokes each a plan of their own, drawn in place of a box.
constexpr int kHaulStyle = 7, kFreeHaulStyle = 8, kRoomChainStyle = 9, kAlcovesStyle = 10, kCrossingsStyle = 11, kSpokesStyle = 12;

bool better(const Candidate& a, const Candidate& b) {
    if (a.ok != b.ok) return a.ok;
    if (a.belowFloor != b.belowFloor) return b.belowFloor;
    if (a.score != b.score) return a.score > b.score;
    return a.attempt < b.attempt;
}

enum Family { Normal, Small, NarrowTall, Wide, FullWidth, FullHeight, kFamilies };

// Floor cells a level of this size and limit wants, roughly.
int floorWanted(int k, int limit) {
    int l = std::min(limit, 200);
    return std::clamp(8 + 2 * k + l / 7 + (limit - l) / 10, 14, 92);
}

bool longLevel(int level) { return levelTable.limits[level - 1] >= 60 * levelTable.crates[level - 1]; }

int leadingWalk(const std::string& s) {
    int n = 0;
    while (n < int(s.size()) && s[size_t(n)] >= 'a') ++n;
    return n;
}

int crateMatchingBound(const Grid& tiles) {
    Geometry g(tiles);
    Tables tb(g);
    return tb.lowerBound(startPosition(tiles).crate);
}

double scoreOf(int level, const Metrics& m, int steps, int limit, int lb) {
    int k = m.crates;
    double ratio = double(steps) / limit;
    double s = 100 * ratio;
    if (ratio < 0.6) s -= 200 * (0.6 - ratio);
    if (ratio > 1.0) s -= 1000;
    s += 4.0 * std::min(m.boxChanges - (k - 1), 3 * k);
    s += 0.8 * std::min(m.pushes - lb, 40);
    s -= 10.0 * m.adjacent;
    int lead = 0;  // a long walk before anything happens is dull
    (void)lead;
    if (level >= 2 && level <= 96 && m.moved < k) s -= 1000;
    if (level >= 97 && 2 * m.moved < k) s -= 1000;
    if (level >= 2 && m.straightHome) s -= 1000;
    return s;
}

// A best solution that fills nearly all of the limit leaves a player no room for detours: past
// `--slack` of the limit a candidate loses score again, so the best sit near it.
double slackPenalty(const Options& opt, int steps, int limit) {
    double over = double(steps) / limit - opt.slackAbove;
    return over > 0 ? 200 * over : 0;
}

// Picks a box for the layout: its family decides the proportions, the floor wanted its area.
void pickBox(Rng& rng, int family, int floor, double spread, int& x0, int& y0, int& bw, int& bh) {
    int area = int(floor * spread);
    switch (family) {
    case Small: bw = rng.range(4, 7); bh = rng.range(4, 7); break;
    case NarrowTall: bw = rng.range(3, 5); bh = rng.range(9, 10); break;
    case Wide: bh = rng.range(3, 5); bw = rng.range(10, 12); break;
    case FullWidth: bw = 12; bh = std::clamp(area / 12 + rng.range(0, 1), 3, 10); break;
    case FullHeight: bh = 10; bw = std::clamp(area / 10 + rng.range(0, 1), 3, 12); break;
    default: {
        double r = 0.6 + 0.9 * rng.real();
        bw = std::clamp(int(std::lround(std::sqrt(area * r))), 3, 12);
        bh = std::clamp((area + bw - 1) / bw, 3, 10);
    }
    }
    x0 = 1 + rng.range(0, 12 - bw);
    y0 = 1 + rng.range(0, 10 - bh);
}

double styleSpread(int style) { return style == Hall ? 1.3 : style == Blocks || style == Warehouse ? 1.5 : 1.7; }

int levelFamily(int level) {
    static const int order[] = {Normal, Small, Wide, NarrowTall, Normal, FullWidth, Normal, FullHeight, Small, Wide, Normal, NarrowTall};
    return order[(level * 7) % 12];
}

// Goal cells must let a crate leave them by a pull, or it could never have to move.
bool pullable(const Mask& floor, int c) {
    for (int d : kDirs) {
        int a = c - d, b = c - 2 * d;
        if (a >= 0 && b >= 0 && a < N && b < N && floor[size_t(a)] && floor[size_t(b)]) return true;
    }
    return false;
}

bool placeGoals(Rng& rng, const Mask& floor, const Mask& area, int k, Mask& goals) {
    goals.fill(false);
    std::vector<int> ok;
    for (int c = 0; c < N; ++c)
        if (area[size_t(c)] && pullable(floor, c)) ok.push_back(c);
    if (int(ok.size()) < k + 3) return false;
    int mode = countCells(area) < countCells(floor) ? 0 : rng.range(0, 2);
    if (mode == 0) {
        for (int i = 0; i < k;) {
            int c = ok[size_t(rng.range(0, int(ok.size()) - 1))];
            if (!goals[size_t(c)]) { goals[size_t(c)] = true; ++i; }
        }
        return true;
    }
    // A store: cells taken in walking order from one or two seeds.
    int placed = 0;
    int seeds = mode == 1 ? 1 : 2;
    for (int s = 0; s < seeds && placed < k; ++s) {
        int want = s + 1 == seeds ? k - placed : k / 2;
        int start = ok[size_t(rng.range(0, int(ok.size()) - 1))];
        std::vector<int> q{start};
        std::array<bool, N> seen{};
        seen[size_t(start)] = true;
        for (size_t h = 0; h < q.size() && want > 0; ++h) {
            int c = q[h];
            if (!goals[size_t(c)] && pullable(floor, c) && rng.chance(0.75)) { goals[size_t(c)] = true; --want; ++placed; }
            for (int d : kDirs) {
                int n = c + d;
                if (floor[size_t(n)] && !seen[size_t(n)]) { seen[size_t(n)] = true; q.push_back(n); }
            }
        }
    }
    for (int i = placed; i < k;) {
        int c = ok[size_t(rng.range(0, int(ok.size()) - 1))];
        if (!goals[size_t(c)]) { goals[size_t(c)] = true; ++i; }
    }
    return true;
}

Grid baseTiles(const Mask& floor, const Mask& goals) {
    Grid t = wrapWalls(floor);
    for (int i = 0; i < N; ++i)
        if (goals[size_t(i)]) t[size_t(boardCell(i))] = TILE_GOAL;
    return t;
}

// Exact levels with a generous limit also try haul layouts, after their ordinary attempts.
bool haulLevel(int level) { return levelTable.crates[level - 1] <= 8 && levelTable.limits[level - 1] >= 50 * levelTable.crates[level - 1]; }
int haulAttempts(int level, int draws) { return haulLevel(level) ? draws : 0; }
// Crowded hauls (seven or eight crates) also try each haul draw with a 4-wide start room, where the
// man can get round every crate that arrives, and a store filled from its deep end. Their
// optima lie 20 to 110 million positions deep for the forward A*; only the levels vek-solver has
// confirmed are listed.
bool crowdedHaul(int level) {
    static const int kCrowded[] = {48, 49, 50, 51, 59, 75};
    return std::find(std::begin(kCrowded), std::end(kCrowded), level) != std::end(kCrowded);
}

bool makeHaul(Rng& rng, int k, int limit, bool crowded, bool bigStart, bool free, Mask& floor, Mask& goals) {
    // k crates over a corridor of D cells cost about (2k - 1) D steps; aim at 0.6 of the limit.
    int d = int(0.6 * limit / (2 * k - 1) * (0.75 + 0.5 * rng.real()));
    if (crowded) d = std::min(d, k >= 9 ? 30 : 20);  // leaves the board room for the 4 x 4 rooms
    // Nine crates and more need rooms of 4 x 5 and 5 x 5: more draws, the corridor shortened as they fail.
    int draws = k >= 9 ? 400 : 60;
    for (int tries = 0; tries < draws; ++tries)
        if ((free ? carveFreeHaul : carveHaul)(rng, k, k >= 9 ? std::max(8, d - tries / 40) : d, crowded, bigStart, floor, goals)) return true;
    return false;
}

// How far out the crates of an alcove level are spread over the yard: some runs queue them at
// its far end, most spread them over it.
double alcoveReach(int run) { return run % 4 == 0 ? 1.0 : 0.2 + 0.2 * (run % 4); }

// Corridors with alcoves: a draw with too few alcoves for the crates is drawn again.
// `yard` gets the board cells where the crates wait. Many draws leave crates no way out of the
// store, so a draw is taken only when a few backward plays get every crate out.
bool makeAlcoves(Rng& rng, int k, int limit, Mask& floor, Mask& goals, solver::Cells& yard) {
    Mask far;
    for (int tries = 0, played = 0; tries < 200 && played < 6; ++tries) {
        if (!carveAlcoves(rng, k, floor, goals, far)) continue;
        ++played;
        yard.fill(false);
        for (int c = 0; c < N; ++c) yard[size_t(boardCell(c))] = far[size_t(c)];
        Grid base = baseTiles(floor, goals);
        Geometry geo(base);
        Tables tb(geo);
        Grid start;
        std::string sol;
        for (int run = 0; run < 8; ++run)
            if (haulPlay(rng, base, tb, limit, start, sol, {alcoveReach(run), &yard})) return true;
    }
    return false;
}

// A chain of rooms with at most `maxSquare` of its floor in 2 x 2 squares; a limit of 100 steps a
// crate and more asks for the long way, through an empty room.
bool makeRoomChain(Rng& rng, int k, int limit, double maxSquare, RoomChain& chain) {
    for (int tries = 0; tries < 200; ++tries)
        if (carveRoomChain(rng, k, maxSquare, limit >= 100 * k, chain)) return true;
    return false;
}

bool makeShape(Rng& rng, int level, int attempt, int k, int limit, const Options& opt, Mask& floor, Mask& goals, std::string& recipe) {
    int want = floorWanted(k, limit);
    for (int tries = 0; tries < 60; ++tries) {
        int style = rng.range(0, kStyles - 1);
        if (longLevel(level) && rng.chance(0.6)) style = Wings;  // rooms apart: long play, few positions
        if (opt.warehouse) style = Warehouse;
        if (!opt.styles.empty()) style = opt.styles[size_t(attempt) % opt.styles.size()];  // each attempt its own recipe
        if (style == kCrossingsStyle || style == kSpokesStyle) {  // a plan of its own, not a box
            recipe = kStyleNames[style];
            if (style == kCrossingsStyle ? carveCrossings(rng, k, floor, goals) : carveSpokes(rng, k, floor, goals)) return true;
            continue;
        }
        if (style >= kHaulStyle) return false;  // not a carving: see playAttempt
        recipe = kStyleNames[style];
        int family = (attempt % 3 == 0) ? levelFamily(level) : rng.range(0, kFamilies - 1);
        if (tries > 30) family = Normal;
        int target = std::max(10, int(want * (0.7 + 0.55 * rng.real())));
        int x0, y0, bw, bh;
        pickBox(rng, family, target, styleSpread(style), x0, y0, bw, bh);
        if (style == Wings) { bw = rng.range(9, 12); bh = rng.range(7, 10); x0 = 1 + rng.range(0, 12 - bw); y0 = 1 + rng.range(0, 10 - bh); }
        if (style == BayAisle) {  // as long as the board allows, the aisle and its bays across
            bool down = rng.chance(0.3);
            int length = rng.range(8, down ? 10 : 12), width = rng.range(4, 8);
            bw = down ? width : length, bh = down ? length : width;
            x0 = 1 + rng.range(0, 12 - bw), y0 = 1 + rng.range(0, 10 - bh);
        }
        if (bw * bh < target) continue;
        Mask area;
        if (!carve(rng, style, x0, y0, bw, bh, target, 0.4, k, floor, area)) continue;
        Grid walled = wrapWalls(floor);
        if (openSquareShare(walled) > opt.maxSquare) continue;  // an open hall, not a warehouse
        if (opt.maxPillars >= 0 && pillarCount(walled) > opt.maxPillars) continue;  // a hall of pillars, not rooms
        if (!placeGoals(rng, floor, area, k, goals)) continue;
        return true;
    }
    return false;
}

// ---- levels of up to about 8 crates: exhaustive search backwards from the solved set ----

// `draw` seeds the layout; a haul's two start rooms share one draw (the same corridor and store).
Candidate exactAttempt(int level, int attempt, int draw, int haul, const Options& opt) {
    Candidate best;
    best.attempt = attempt;
    int k = levelTable.crates[level - 1], limit = levelTable.limits[level - 1];
    Rng rng(opt.seed * 1000003ull + uint64_t(level) * 7919ull + uint64_t(draw));
    Mask floor, goals;
    std::string recipe = haul == 0 ? "" : haul >= 3 ? "free-haul" : "haul";
    if (haul ? !makeHaul(rng, k, limit, crowdedHaul(level), haul % 2 == 0, haul >= 3, floor, goals) : !makeShape(rng, level, attempt, k, limit, opt, floor, goals, recipe)) return best;
    Grid base = baseTiles(floor, goals);
    Geometry geo(base);
    BackResult back;
    searchBack(geo, limit, haul ? opt.haulNodes : opt.nodes, back);
    const auto& nodes = back.table.nodes;
    int D = back.exactDepth;
    if (opt.verbose) {
        int deepest = 0;
        for (const Node& n : nodes) deepest = std::max<int>(deepest, n.g);
        std::fprintf(stderr, "level %d attempt %d: floor %d, %zu nodes, exact to %d%s, deepest %d\n", level, attempt, countCells(floor),
                     nodes.size(), D, back.capped ? " (capped)" : "", deepest);
    }
    std::vector<uint32_t> idx;
    idx.reserve(nodes.size());
    for (uint32_t i = 1; i < nodes.size(); ++i)
        if (nodes[i].g <= D) idx.push_back(i);
    std::sort(idx.begin(), idx.end(), [&](uint32_t a, uint32_t b) {
        if (!(nodes[a].key == nodes[b].key)) return nodes[a].key < nodes[b].key;
        return a < b;
    });
    struct Group { size_t from, to; int maxg; };
    std::vector<Group> groups;
    for (size_t i = 0; i < idx.size();) {
        size_t j = i;
        int mg = 0;
        while (j < idx.size() && nodes[idx[j]].key == nodes[idx[i]].key) { mg = std::max<int>(mg, nodes[idx[j]].g); ++j; }
        groups.push_back({i, j, mg});
        i = j;
    }
    // Look closely only at the crate sets that are furthest from solved.
    std::vector<int> hist(size_t(D) + 2, 0);
    for (auto& gr : groups) hist[size_t(gr.maxg)]++;
    int thr = D, acc = 0;
    while (thr > 0 && acc + hist[size_t(thr)] <= 4000) acc += hist[size_t(thr--)];
    thr = std::max(thr, 1);
    struct Pick { double pre; uint32_t node; int man; int opt; };
    std::vector<Pick> picks;
    std::array<bool, N> crate;
    for (auto& gr : groups) {
        if (gr.maxg < thr) continue;
        unpack(geo, nodes[idx[gr.from]].key, crate);
        // Multi-source walk: best[s] = min over nodes (dist(s, p) + g).
        std::array<int, N> cost;
        std::array<uint32_t, N> via;
        cost.fill(INT32_MAX);
        std::vector<std::pair<int, int>> heap;
        for (size_t j = gr.from; j < gr.to; ++j) {
            const Node& n = nodes[idx[j]];
            if (n.g < cost[n.man]) { cost[n.man] = n.g; via[n.man] = idx[j]; heap.push_back({-int(n.g), canvasCell(n.man)}); }
        }
        std::make_heap(heap.begin(), heap.end());
        while (!heap.empty()) {
            std::pop_heap(heap.begin(), heap.end());
            auto [negc, at] = heap.back();
            heap.pop_back();
            int c = boardCell(at);
            if (-negc != cost[size_t(c)]) continue;
            for (int d : solver::kDirs) {
                int n = c + d;
                if (!geo.inner[size_t(n)] || crate[size_t(n)]) continue;
                if (cost[size_t(c)] + 1 < cost[size_t(n)]) {
                    cost[size_t(n)] = cost[size_t(c)] + 1;
                    via[size_t(n)] = via[size_t(c)];
                    heap.push_back({-cost[size_t(n)], canvasCell(n)});
                    std::push_heap(heap.begin(), heap.end());
                }
            }
        }
        int bestS = -1;
        for (int c : geo.cells) {
            if (crate[size_t(c)] || geo.goal[size_t(c)] || cost[size_t(c)] == INT32_MAX || cost[size_t(c)] > D) continue;
            if (bestS < 0 || cost[size_t(c)] > cost[size_t(bestS)]) bestS = c;
        }
        if (bestS < 0) continue;
        int adj = 0, on = 0;
        for (int c : geo.cells) {
            if (!crate[size_t(c)]) continue;
            if (geo.goal[size_t(c)]) { ++on; continue; }
            for (int d : solver::kDirs)
                if (geo.goal[size_t(c + d)]) { ++adj; break; }
        }
        double pre = double(cost[size_t(bestS)]) / limit - 0.06 * adj - 0.04 * on;
        picks.push_back({pre, via[size_t(bestS)], bestS, cost[size_t(bestS)]});
    }
    std::sort(picks.begin(), picks.end(), [](const Pick& a, const Pick& b) {
        if (a.pre != b.pre) return a.pre > b.pre;
        return a.node != b.node ? a.node < b.node : a.man < b.man;
    });
    if (picks.size() > 150) picks.resize(150);
    for (auto& p : picks) {
        Candidate c;
        c.attempt = attempt;
        unpack(geo, nodes[p.node].key, crate);
        c.tiles = withPieces(base, crate, p.man);
        c.solution = forwardFromBack(geo, back, p.node, p.man);
        if (int(c.solution.size()) != p.opt) continue;  // never expected; keeps the claim honest
        c.exact = true;
        c.recipe = recipe;
        c.belowFloor = double(c.solution.size()) < 0.35 * limit;
        const double steps = double(c.solution.size());
        if ((opt.refuseShort && c.belowFloor) || steps < opt.ratioMin * limit || steps > opt.ratioMax * limit) continue;
        c.m = measure(c.tiles, c.solution);
        int lb = crateMatchingBound(c.tiles);
        c.score = scoreOf(level, c.m, int(c.solution.size()), limit, lb);
        int lead = leadingWalk(c.solution);
        if (lead > int(c.solution.size()) / 4) c.score -= 0.4 * (lead - int(c.solution.size()) / 4);
        c.ok = checkLevel({level, limit, c.solution, true, c.tiles, {}}, levelTable).empty();
        if (better(c, best) && !(c.ok && greedyRefuses(c.tiles, opt))) best = c;
    }
    return best;
}

// ---- bigger levels: pulling crates out of the solved position at random ----

struct PlayParams {
    int target, limit, minMoved;
    double tau, unmovedBias;
    bool restartWhenStuck = false;  // walled rooms trap the man often: begin again rather than give up
};

bool reversePlay(Rng& rng, const Grid& base, const Tables& tb, const PlayParams& pp, Grid& outTiles, std::string& sol) {
    const Geometry& g = tb.geo;
    std::array<bool, N> crate;
    std::array<int, N> id;
    const int k = int(g.goals.size());
    auto cratesOnGoals = [&] {  // the solved position, where reverse play starts
        crate.fill(false);
        id.fill(-1);
        for (int i = 0; i < k; ++i) { crate[size_t(g.goals[size_t(i)])] = true; id[size_t(g.goals[size_t(i)])] = i; }
    };
    cratesOnGoals();
    std::vector<int> free;
    for (int c : g.cells)
        if (!crate[size_t(c)]) free.push_back(c);
    if (free.empty()) return false;
    int man = free[size_t(rng.range(0, int(free.size()) - 1))];
    const std::array<int, N> toGoal = pushesToNearestGoal(tb);
    std::vector<std::string> pieces;
    std::vector<char> moved(size_t(k), 0);
    int movedCount = 0, steps = 0, last = -1, lastDir = -1;
    bool first = true;
    std::array<int16_t, N> dist;
    struct Opt { int c, d, cost; double w; };
    std::vector<Opt> opts;
    for (int iter = 0; iter < 3000; ++iter) {
        walkDistances(g, crate, man, dist);
        opts.clear();
        double total = 0;
        for (int c : g.cells) {
            if (dist[size_t(c)] < 0 && !first) continue;
            if (crate[size_t(c)]) continue;
            for (int d = 0; d < 4; ++d) {
                int b = c + solver::kDirs[d], m = c - solver::kDirs[d];
                if (!crate[size_t(b)] || !g.inner[size_t(m)] || crate[size_t(m)]) continue;
                int walk = first ? 0 : dist[size_t(c)];
                int cost = walk + 1;
                if (steps + cost > pp.limit) continue;
                double w = std::exp(-walk / pp.tau);
                int gain = toGoal[size_t(c)] - toGoal[size_t(b)];
                w *= gain > 0 ? 3.0 : gain == 0 ? 1.0 : 0.35;
                int who = id[size_t(b)];
                if (!moved[size_t(who)]) w *= pp.unmovedBias;
                if (who == last) w *= d == lastDir ? 2.0 : 1.3;
                if (g.goal[size_t(c)]) w *= 0.5;
                else
                    for (int e : solver::kDirs)
                        if (g.goal[size_t(c + e)] && !crate[size_t(c + e)]) { w *= 0.6; break; }
                opts.push_back({c, d, cost, w});
                total += w;
            }
        }
        if (opts.empty() && pp.restartWhenStuck && !first) {
            cratesOnGoals();
            pieces.clear();
            steps = 0;
            std::fill(moved.begin(), moved.end(), 0);
            movedCount = 0;
            last = lastDir = -1;
            first = true;
            continue;
        }
        if (opts.empty()) break;
        double r = rng.real() * total;
        size_t pick = 0;
        while (pick + 1 < opts.size() && r >= opts[pick].w) { r -= opts[pick].w; ++pick; }
        const Opt& o = opts[pick];
        int b = o.c + solver::kDirs[o.d], m = o.c - solver::kDirs[o.d];
        std::string walk = first ? "" : walkPath(g, crate, man, o.c);
        int who = id[size_t(b)];
        crate[size_t(b)] = false;
        crate[size_t(o.c)] = true;
        id[size_t(o.c)] = who;
        id[size_t(b)] = -1;
        man = m;
        pieces.push_back(std::string(1, solver::kPush[o.d]) + backwards(walk));
        steps += int(pieces.back().size());
        if (!moved[size_t(who)]) { moved[size_t(who)] = 1; ++movedCount; }
        last = who;
        lastDir = o.d;
        first = false;
        bool solved = true;
        for (int c : g.goals) solved = solved && crate[size_t(c)];
        if (solved) {  // back where we began: start over from here
            pieces.clear();
            steps = 0;
            std::fill(moved.begin(), moved.end(), 0);
            movedCount = 0;
            first = true;
            continue;
        }
        if (steps >= pp.target && movedCount >= pp.minMoved) break;
    }
    if (movedCount < pp.minMoved || pieces.empty()) return false;
    if (!finishBackwardPlay(g, crate, man, pieces, steps, pp.limit, sol)) return false;
    outTiles = withPieces(base, crate, man);
    return true;
}

// Reverse play leaves long solutions; the limit must be judged against the shortest one a player
// could find, so the greedy players and a weighted search try for shorter ones. The shortest that
// keeps the rules is stored; returns the length of the shortest play found at all, which may
// leave a crate where it stands.
int shortenSolution(int level, int limit, Candidate& c, size_t greedyStates, size_t nodes, const std::vector<int>& weights,
                    const std::vector<Player>& players, bool cutLoops) {
    int shortest = int(c.solution.size());
    auto offer = [&](const std::string& s) {
        if (s.empty() || s.size() >= c.solution.size()) return;
        shortest = std::min(shortest, int(s.size()));
        if (checkLevel({level, limit, s, true, c.tiles, {}}, levelTable).empty()) c.solution = s, c.m = measure(c.tiles, s);
    };
    if (cutLoops) offer(withoutLoops(c.tiles, c.solution));  // first, so the searches below aim under it
    offer(greedyShortest(c.tiles, greedyStates, players));
    for (int w : weights) {
        SolveResult r = solve(c.tiles, nodes, int(c.solution.size()) - 1, w);
        if (r.solved) offer(r.solution);
    }
    return shortest;
}

Candidate playAttempt(int level, int attempt, const Options& opt) {
    Candidate best;
    best.attempt = attempt;
    int k = levelTable.crates[level - 1], limit = levelTable.limits[level - 1];
    bool dense = level >= 97;
    Rng rng(opt.seed * 1000003ull + uint64_t(level) * 7919ull + uint64_t(attempt));
    Mask floor, goals;
    int plan = opt.storePlan[size_t(level)];
    std::string recipe = plan >= 0 ? kStorePlanNames[plan] : "store";
    int style = opt.styles.empty() ? -1 : opt.styles[size_t(attempt) % opt.styles.size()];
    bool haul = !dense && (style == kHaulStyle || style == kFreeHaulStyle);  // every crate pulled out to the far end of a long corridor
    bool alcoves = !dense && style == kAlcovesStyle;  // crates pulled out of the alcoves and spread over the far end
    solver::Cells yard{};
    bool roomChain = !dense && style == kRoomChainStyle;
    RoomChain chain;
    if (alcoves) {
        recipe = kStyleNames[style];
        if (!makeAlcoves(rng, k, limit, floor, goals, yard)) return best;
    } else if (roomChain) {
        recipe = kStyleNames[style];
        if (!makeRoomChain(rng, k, limit, opt.maxSquare, chain)) return best;
        floor = chain.floor, goals = chain.goals;
    } else if (haul) {
        recipe = kStyleNames[style];
        if (!makeHaul(rng, k, limit, true, attempt / 2 % 2 == 0, style == kFreeHaulStyle, floor, goals)) return best;
    } else if (dense) {
        bool ok = false;
        for (int t = 0; t < 20 && !ok; ++t)
            ok = (plan >= 0 ? carveNamedStore(rng, k, plan, floor, goals) : carveStore(rng, k, opt.storePlans, floor, goals)) &&
                 (opt.maxSquare >= 1.0 || roughen(rng, floor, goals, opt.maxSquare, 20));
        if (!ok) return best;
    } else if (!makeShape(rng, level, attempt, k, limit, opt, floor, goals, recipe)) {
        return best;
    }
    Grid base = baseTiles(floor, goals);
    Geometry geo(base);
    Tables tb(geo);
    std::vector<Candidate> found;
    for (int run = 0; run < 40; ++run) {
        PlayParams pp;
        pp.limit = limit;
        pp.target = int(limit * (dense ? 0.6 + 0.35 * rng.real() : 0.3 + 0.4 * rng.real()));
        pp.minMoved = dense ? k / 2 + 1 + rng.range(0, k / 8) : k;
        pp.tau = dense ? 2.5 : 6.0;
        pp.unmovedBias = dense ? 3.0 : 4.0;
        pp.restartWhenStuck = opt.warehouse || !opt.styles.empty();  // walled rooms trap the man
        Candidate c;
        c.attempt = attempt;
        c.recipe = recipe;
        // Random pulls leave most crates near their goals, so a long limit is not felt; far play
        // pulls each crate in turn to the furthest cell it reaches, the store emptied deep end last.
        bool far = haul || (opt.farPlay && run % 2 == 1);
        bool played = alcoves   ? haulPlay(rng, base, tb, limit, c.tiles, c.solution, {alcoveReach(run), &yard})
                      : roomChain ? roomChainPlay(rng, chain, base, tb, limit, c.tiles, c.solution)
                      : far       ? haulPlay(rng, base, tb, limit, c.tiles, c.solution)
                                  : reversePlay(rng, base, tb, pp, c.tiles, c.solution);
        if (!played) continue;
        c.m = measure(c.tiles, c.solution);
        int lb = crateMatchingBound(c.tiles);
        c.lower = lb;
        c.score = scoreOf(level, c.m, int(c.solution.size()), limit, lb) + (dense ? 30.0 : 120.0) * lb / std::max(1, c.m.pushes) -
                  slackPenalty(opt, int(c.solution.size()), limit);
        c.ok = checkLevel({level, limit, c.solution, true, c.tiles, {}}, levelTable).empty();
        found.push_back(c);
    }
    // Most plays of a layout leave crates a narrow beam pushes home; with --screen-plays the
    // players try each under first in and last in, so the few judged below are ones they miss.
    if (opt.screenPlays && opt.greedyMin > 0)
        for (Candidate& c : found)
            if (c.ok && !greedyFeller(c.tiles, opt.players, opt.greedyMin, 0).empty()) c.ok = false;
    std::sort(found.begin(), found.end(), better);
    // Look for shorter solutions of the most promising few; judge them by what is found.
    for (size_t i = 0; i < found.size() && i < 3; ++i) {
        Candidate& c = found[i];
        if (!c.ok) continue;
        // The board does not change below, only its solution: a board a naive player walks through
        // is refused before the costly searches for shorter plays.
        if (opt.greedyMin > 0) {
            c.refusal = greedyFeller(c.tiles, opt.players, opt.greedyMin, opt.randomOrders);  // who walks through
            if (!c.refusal.empty()) {
                c.ok = false;
                if (better(c, best)) best = c;
                continue;
            }
        }
        SolveResult r = solve(c.tiles, dense ? 200'000 : 400'000, int(c.solution.size()) - 1, 2);
        if (r.solved) {
            Metrics m = measure(c.tiles, r.solution);
            CatalogueLevel lv{level, limit, r.solution, true, c.tiles, {}};
            if (checkLevel(lv, levelTable).empty()) { c.solution = r.solution; c.m = m; }
        }
        int shortest = opt.shorten ? shortenSolution(level, limit, c, 50'000, opt.judgeNodes, opt.judgeWeights, opt.shortenPlayers, opt.cutLoops) : int(c.solution.size());
        SolveResult lbr = solve(c.tiles, 150'000, int(c.solution.size()), 1);
        c.lower = std::max(c.lower, lbr.solved ? int(lbr.solution.size()) : lbr.lowerBound);
        if (lbr.solved && int(lbr.solution.size()) == int(c.solution.size())) c.exact = true;
        c.score = scoreOf(level, c.m, int(c.solution.size()), limit, crateMatchingBound(c.tiles)) +
                  (dense ? 30.0 : 120.0) * c.lower / std::max<int>(1, int(c.solution.size())) - slackPenalty(opt, int(c.solution.size()), limit);
        c.ok = checkLevel({level, limit, c.solution, true, c.tiles, {}}, levelTable).empty();
        if (!c.ok) c.refusal = "rules";
        if (c.ok && opt.refuseShort && shortest < 0.35 * limit) c.ok = false, c.refusal = "short play " + std::to_string(shortest);
        // A round trip left after the cut is one the rules need: crates that could stay home are moved
        // only by pushing them off and back, so the level's real play leaves them where they stand.
        if (c.ok && opt.cutLoops && withoutLoops(c.tiles, c.solution).size() < c.solution.size()) c.ok = false, c.refusal = "round trip";
        if (better(c, best)) best = c;
    }
    return best;
}

// The best acceptable candidate that also holds out against the greedy player under
// `--final-orders` random orders of ties: the filter's few orders let through levels that a rare
// order walks through. With `--final-shorten` its limit must also stay felt under a harder search
// than the one that judged it (the quick search misses short plays of many crates); the shortest
// play that keeps the rules is then stored. Candidates are tried in order, a thread's worth at a time.
template <class Alike>
bool firstHoldingOut(int level, const std::vector<Candidate>& cs, const Alike& alike, const Options& opt, Candidate& pick) {
    std::vector<const Candidate*> fit;
    for (auto& c : cs)
        if (c.ok && !alike(c)) fit.push_back(&c);
    int limit = levelTable.limits[level - 1];
    for (size_t from = 0; from < fit.size(); from += size_t(opt.threads)) {
        size_t to = std::min(fit.size(), from + size_t(opt.threads));
        std::vector<char> holds(to - from, 0);
        std::vector<Candidate> checked(to - from);
        std::vector<int> shortest(to - from, 0);
        std::vector<std::thread> pool;
        size_t states = std::max<size_t>(opt.greedyMin, 1);
        for (size_t i = from; i < to; ++i)
            pool.emplace_back([&, i] {
                Candidate& c = checked[i - from];
                c = *fit[i];
                bool ok = opt.finalOrders == 0 || greedyHoldOut(c.tiles, opt.players, states, opt.finalOrders);
                if (ok && opt.finalShorten > 0) {
                    shortest[i - from] = shortenSolution(level, limit, c, 200'000, opt.finalShorten, opt.judgeWeights, opt.shortenPlayers, opt.cutLoops);
                    ok = shortest[i - from] >= 0.35 * limit;
                }
                // The searches above may store a play with a round trip that no cut removes within the
                // rules: a crate moved only off and back, which the level's real play leaves alone.
                if (ok && opt.cutLoops && keepsRoundTrip(c.tiles, c.solution)) ok = false;
                holds[i - from] = ok;
            });
        for (auto& t : pool) t.join();
        for (size_t i = from; i < to; ++i) {
            if (opt.verbose)
                std::fprintf(stderr, "  final check attempt %d: %s, shortest play %d\n", fit[i]->attempt, holds[i - from] ? "holds" : "refused",
                             shortest[i - from]);
            if (holds[i - from]) { pick = checked[i - from]; return true; }
        }
    }
    return false;
}

std::string figureOf(size_t states) { return states > kGreedyFigureCap ? std::to_string(kGreedyFigureCap) + "+" : std::to_string(states); }
std::string greedyFigure(size_t greedy) { return " greedy " + figureOf(greedy); }

std::string metricsLine(const Candidate& c, bool recipe) {
    char buf[240];
    if (c.exact)
        std::snprintf(buf, sizeof buf, "; floor %d crates %d steps %d pushes %d optimal %d moved %d box-changes %d", c.m.floor,
                      c.m.crates, c.m.steps, c.m.pushes, c.m.steps, c.m.moved, c.m.boxChanges);
    else
        std::snprintf(buf, sizeof buf, "; floor %d crates %d steps %d pushes %d best %d lower-bound %d moved %d box-changes %d",
                      c.m.floor, c.m.crates, c.m.steps, c.m.pushes, c.m.steps, c.lower, c.m.moved, c.m.boxChanges);
    return recipe && !c.recipe.empty() ? std::string(buf) + " recipe " + c.recipe : std::string(buf);
}

// Adds the greedy figures (nearest score, then matching score) to every figures line written without them (it takes seconds per level,
// so the levels share the threads).
void addGreedyFigures(CatalogueText& cat, int threads) {
    std::vector<CatalogueLevel*> todo;
    for (auto& lv : cat.levels)
        if (lv.hasLayout)
            for (auto& c : lv.comments)
                if (c.rfind("; floor ", 0) == 0 && (c.find(" greedy ") == std::string::npos || c.find(" matching ") == std::string::npos)) todo.push_back(&lv);
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < todo.size();) {
            for (auto& c : todo[i]->comments) {
                if (c.rfind("; floor ", 0) != 0) continue;
                if (c.find(" greedy ") == std::string::npos) c += greedyFigure(greedyEffort(todo[i]->layout, kGreedyFigureCap));
                if (c.find(" matching ") == std::string::npos)
                    c += " matching " + figureOf(greedyLeast(todo[i]->layout, Player{Score::Matching}, kGreedyFigureCap, 1));
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(work);
    for (auto& t : pool) t.join();
}

// "10,5,3,2" -> {10, 5, 3, 2}; every weight at least 1.
std::vector<int> weightList(const std::string& v) {
    std::vector<int> weights;
    for (size_t at = 0; at < v.size();) {
        size_t comma = v.find(',', at);
        if (comma == std::string::npos) comma = v.size();
        weights.push_back(std::max(1, std::atoi(v.substr(at, comma - at).c_str())));
        at = comma + 1;
    }
    return weights;
}

// --shorten-only: the chosen levels of more than 8 crates keep their boards; weighted searches
// with a larger cap and the greedy players look for shorter solutions.
bool shortenKept(CatalogueText& cat, const Options& opt, const std::string& out) {
    std::vector<CatalogueLevel*> todo;
    for (auto& lv : cat.levels)
        if (lv.hasLayout && opt.chosen[size_t(lv.number)] && levelTable.crates[lv.number - 1] > 8) todo.push_back(&lv);
    std::atomic<size_t> next{0};
    std::mutex mu;
    auto work = [&] {
        for (size_t i; (i = next++) < todo.size();) {
            CatalogueLevel& lv = *todo[i];
            Candidate c;
            c.tiles = lv.layout;
            c.solution = lv.solution;
            for (auto& line : lv.comments) {
                if (size_t at = line.find(" recipe "); at != std::string::npos) c.recipe = line.substr(at + 8, line.find(' ', at + 8) - at - 8);
                if (size_t at = line.find(" lower-bound "); at != std::string::npos) c.lower = std::atoi(line.c_str() + at + 13);
            }
            size_t before = c.solution.size();
            int shortest = shortenSolution(lv.number, lv.limit, c, 200'000, opt.shortenOnly, opt.shortenWeights, opt.shortenPlayers, opt.cutLoops);
            c.m = measure(c.tiles, c.solution);
            std::lock_guard<std::mutex> lock(mu);
            if (c.solution.size() < before) {
                lv.solution = c.solution;
                lv.comments = {metricsLine(c, opt.recipes)};
            }
            std::fprintf(stderr, "level %3d: %zu -> %zu steps of %d (shortest play found %d)\n", lv.number, before, c.solution.size(), lv.limit, shortest);
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < opt.threads; ++t) pool.emplace_back(work);
    for (auto& t : pool) t.join();
    addGreedyFigures(cat, opt.threads);
    if (!WriteCatalogueFile(out, cat)) return false;
    std::fprintf(stderr, "wrote %s\n", out.c_str());
    return true;
}

// --kept-recipe NAME: the chosen levels keep everything; a figures line that names no recipe gets
// NAME before its greedy figures (the runs that made those levels predate the names).
bool nameKept(CatalogueText& cat, const Options& opt, const std::string& out) {
    for (auto& lv : cat.levels)
        if (lv.hasLayout && opt.chosen[size_t(lv.number)])
            for (auto& c : lv.comments)
                if (c.rfind("; floor ", 0) == 0 && c.find(" recipe ") == std::string::npos) {
                    size_t at = c.find(" greedy ");
                    c.insert(at == std::string::npos ? c.size() : at, " recipe " + opt.keptRecipe);
                }
    addGreedyFigures(cat, opt.threads);
    if (!WriteCatalogueFile(out, cat)) return false;
    std::fprintf(stderr, "wrote %s\n", out.c_str());
    return true;
}

int defaultAttempts(int level) {
    int k = levelTable.crates[level - 1];
    if (level >= 97) return 16;
    if (k <= 8 && longLevel(level)) return 18;
    return k <= 8 ? 12 : 10;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    std::string out = "board/levels.txt", in;
    bool levelsGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto val = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--seed") opt.seed = std::stoull(val());
        else if (a == "--out") out = val();
        else if (a == "--in") in = val();
        else if (a == "--levels") {  // e.g. 2-30 or 10,11,21-22
            std::string v = val();
            opt.from = 101, opt.to = 0;
            for (size_t p = 0; p < v.size();) {
                size_t e = v.find(',', p);
                if (e == std::string::npos) e = v.size();
                int a0 = 0, b0 = 0;
                int got = std::sscanf(v.substr(p, e - p).c_str(), "%d-%d", &a0, &b0);
                if (got == 1) b0 = a0;
                if (got < 1) { std::fprintf(stderr, "bad --levels %s\n", v.c_str()); return 2; }
                for (int l = std::max(a0, 0); l <= std::min(b0, 100); ++l) opt.chosen[size_t(l)] = true;
                opt.from = std::min(opt.from, a0), opt.to = std::max(opt.to, b0);
                p = e + 1;
            }
            levelsGiven = true;
        }
        else if (a == "--haul-nodes") opt.haulNodes = size_t(std::atof(val().c_str()) * 1e6); else if (a == "--threads") opt.threads = std::atoi(val().c_str());
        else if (a == "--hauls") opt.hauls = std::max(0, std::atoi(val().c_str()));
        else if (a == "--pick-first") opt.pickFirst = std::atoi(val().c_str());
        else if (a == "--store-plans") opt.storePlans = std::max(1, std::atoi(val().c_str()));
        else if (a == "--store-plan") {  // NAME for every dense level, or LEVEL:NAME,LEVEL:NAME
            std::string v = val();
            for (size_t p = 0; p < v.size();) {
                size_t e = std::min(v.find(',', p), v.size()), colon = v.find(':', p);
                int only = colon < e ? std::atoi(v.c_str() + p) : 0;
                std::string name = v.substr(colon < e ? colon + 1 : p, e - (colon < e ? colon + 1 : p));
                auto it = std::find(std::begin(kStorePlanNames), std::end(kStorePlanNames), name);
                if (it == std::end(kStorePlanNames) || (colon < e && (only < 97 || only > 100))) {
                    std::fprintf(stderr, "bad store plan %s\n", v.substr(p, e - p).c_str());
                    return 2;
                }
                for (int l = 97; l <= 100; ++l)
                    if (only == 0 || only == l) opt.storePlan[size_t(l)] = int(it - std::begin(kStorePlanNames));
                p = e + 1;
            }
        }
        else if (a == "--alike") opt.alikePercent = std::max(0, std::atoi(val().c_str()));  // vek-solver --check uses 12
        else if (a == "--max-square") opt.maxSquare = std::atof(val().c_str());
        else if (a == "--warehouse") opt.warehouse = true;
        else if (a == "--max-pillars") opt.maxPillars = std::atoi(val().c_str());
        else if (a == "--slack") opt.slackAbove = std::atof(val().c_str());
        else if (a == "--final-orders") opt.finalOrders = std::max(0, std::atoi(val().c_str()));
        else if (a == "--far-play") opt.farPlay = true;
        else if (a == "--cut-loops") opt.cutLoops = true;
        else if (a == "--final-shorten") opt.finalShorten = size_t(std::atof(val().c_str()) * 1e6);
        else if (a == "--random-orders") opt.randomOrders = std::max(1, std::atoi(val().c_str()));
        else if (a == "--greedy-min") opt.greedyMin = size_t(std::max(0, std::atoi(val().c_str())));
        else if (a == "--free-hauls") opt.freeHauls = std::max(0, std::atoi(val().c_str()));
        else if (a == "--attempts") opt.attempts = std::atoi(val().c_str());
        else if (a == "--verbose") opt.verbose = true;
        else if (a == "--both-scores") opt.players = {Player{Score::Nearest}, Player{Score::Matching}};
        else if (a == "--scores" || a == "--shorten-scores") {  // e.g. nearest,matching,goals,walk,dfs,beam16
            std::string bad;
            if (!solver::playersByNames(val(), a == "--scores" ? opt.players : opt.shortenPlayers, bad)) {
                std::fprintf(stderr, "unknown greedy player %s\n", bad.c_str());
                return 2;
            }
        }
        else if (a == "--floor-alike") opt.floorAlike = std::atof(val().c_str()) / 100;
        else if (a == "--ratio-max") opt.ratioMax = std::atof(val().c_str());
        else if (a == "--ratio-min") opt.ratioMin = std::atof(val().c_str());
        else if (a == "--refuse-short") opt.refuseShort = true;
        else if (a == "--screen-plays") opt.screenPlays = true;
        else if (a == "--shorten") opt.shorten = true;
        else if (a == "--shorten-only") opt.shortenOnly = size_t(std::atof(val().c_str()) * 1e6);
        else if (a == "--shorten-weights") opt.shortenWeights = weightList(val());  // e.g. 10,5,3,2
        else if (a == "--judge-weights") opt.judgeWeights = weightList(val());      // e.g. 20,12,8,5,3
        else if (a == "--judge-nodes") opt.judgeNodes = size_t(std::atof(val().c_str()) * 1e6);
        else if (a == "--kept-recipe") opt.keptRecipe = val();
        else if (a == "--recipes") opt.recipes = true;
        else if (a == "--recipe-cap") opt.recipeCap = std::atoi(val().c_str());
        else if (a == "--styles") {  // e.g. rooms,maze,wings
            std::string v = val();
            for (size_t p = 0; p < v.size();) {
                size_t e = std::min(v.find(',', p), v.size());
                auto it = std::find(std::begin(kStyleNames), std::end(kStyleNames), v.substr(p, e - p));
                if (it == std::end(kStyleNames)) { std::fprintf(stderr, "unknown style %s\n", v.substr(p, e - p).c_str()); return 2; }
                opt.styles.push_back(int(it - std::begin(kStyleNames)));
                p = e + 1;
            }
        }
        else if (a == "--nodes") opt.nodes = size_t(std::atof(val().c_str()) * 1e6);
        else { std::fprintf(stderr, "unknown argument %s\n", a.c_str()); return 2; }
    }
    if (in.empty()) in = out;
    if (opt.threads <= 0) opt.threads = int(std::max(1u, std::thread::hardware_concurrency()));
    opt.from = std::max(opt.from, 2);
    opt.to = std::min(opt.to, 100);
    if (!levelsGiven)
        for (int l = opt.from; l <= opt.to; ++l) opt.chosen[size_t(l)] = true;
    opt.chosen[0] = opt.chosen[1] = false;
    CatalogueText cat;
    std::string err;
    if (!ReadCatalogueFile(in, cat, err)) { std::fprintf(stderr, "%s\n", err.c_str()); return 2; }
    if (cat.levels.size() < 100 || !cat.levels[0].hasLayout) { std::fprintf(stderr, "%s: need 100 blocks and level 1's grid\n", in.c_str()); return 2; }
    levelTable = tableOf(cat);
    for (int lv = 2; lv <= 100; ++lv)
        if (opt.chosen[size_t(lv)] && levelTable.crates[lv - 1] == 0) { std::fprintf(stderr, "%s: level %d has no layout to count its crates\n", in.c_str(), lv); return 2; }
    auto t0 = std::chrono::steady_clock::now();

    // Level 1 is given; it only gets its optimal solution and figures.
    {
        CatalogueLevel& l1 = cat.levels[0];
        SolveResult r = solve(l1.layout, 5'000'000, l1.limit, 1);
        if (!r.solved) { std::fprintf(stderr, "level 1 has no solution within its limit\n"); return 1; }
        Candidate c;
        c.solution = r.solution;
        c.exact = true;
        c.m = measure(l1.layout, r.solution);
        l1.solution = r.solution;
        l1.comments = {metricsLine(c, false)};
    }

    if (!opt.keptRecipe.empty()) return nameKept(cat, opt, out) ? 0 : 1;
    if (opt.shortenOnly > 0) return shortenKept(cat, opt, out) ? 0 : 1;

    struct Task { int level, attempt, draw, haul; };  // haul: 0 no; 1, 2 lattice, 3, 4 free; odd start room 3 wide, even 4
    std::vector<Task> tasks;
    for (int lv = opt.from; lv <= opt.to; ++lv) {
        if (!opt.chosen[size_t(lv)]) continue;
        int n = opt.attempts > 0 ? opt.attempts : defaultAttempts(lv), h = haulAttempts(lv, opt.hauls);
        for (int a = 0; a < n; ++a) tasks.push_back({lv, a, a, 0});
        for (int a = 0; a < h; ++a) tasks.push_back({lv, n + a, n + a, 1});
        if (crowdedHaul(lv))
            for (int a = 0; a < h; ++a) tasks.push_back({lv, n + h + a, n + a, 2});
        int f = haulLevel(lv) ? opt.freeHauls : 0, base = n + 2 * h;
        for (int a = 0; a < f; ++a) tasks.push_back({lv, base + a, base + a, 3});
        if (crowdedHaul(lv))
            for (int a = 0; a < f; ++a) tasks.push_back({lv, base + f + a, base + a, 4});
    }
    std::stable_sort(tasks.begin(), tasks.end(), [](const Task& a, const Task& b) {
        auto cost = [](const Task& t) { int k = levelTable.crates[t.level - 1]; return k <= 8 ? levelTable.limits[t.level - 1] * k : 1000; };
        return cost(a) > cost(b);
    });
    std::map<int, std::vector<Candidate>> results;
    std::mutex mu;
    std::atomic<size_t> next{0};
    std::atomic<int> done{0};
    auto worker = [&] {
        for (size_t i; (i = next++) < tasks.size();) {
            const Task& t = tasks[i];
            bool exact = levelTable.crates[t.level - 1] <= 8 && t.level <= 96;
            Candidate c = exact ? exactAttempt(t.level, t.attempt, t.draw, t.haul, opt) : playAttempt(t.level, t.attempt, opt);
            std::lock_guard<std::mutex> lock(mu);
            results[t.level].push_back(c);
            int d = ++done;
            if (d % 20 == 0 || d == int(tasks.size()))
                std::fprintf(stderr, "%d/%zu attempts, %.0fs\n", d, tasks.size(),
                             std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < opt.threads; ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();

    // Choose per level in order; a room shape already used (under any symmetry) is passed over,
    // and with --alike a room that differs from a used one in too few cells.
    std::map<std::string, int> used;                // canonical room -> level
    std::vector<std::pair<Grid, int>> usedRooms;
    std::vector<std::pair<FloorMap, int>> usedFloors;
    std::map<std::string, int> upperRecipes;  // levels of 61-100 per recipe
    int picking = 0;                          // the level being chosen
    auto take = [&](const Grid& t, int level, const std::string& recipe) {
        used.emplace(canonicalShape(t), level);
        usedRooms.push_back({t, level});
        usedFloors.push_back({reachableFloor(t), level});
        if (level >= 61 && !recipe.empty()) ++upperRecipes[recipe];
    };
    // The level whose room this candidate repeats, or 0; -1 when its recipe has had its share.
    auto alike = [&](const Candidate& c) {
        const Grid& t = c.tiles;
        if (auto it = used.find(canonicalShape(t)); it != used.end()) return it->second;
        if (opt.alikePercent > 0)
            for (const auto& [u, level] : usedRooms)
                if (100 * roomDifference(t, u) < opt.alikePercent * std::min(openCells(t), openCells(u))) return level;
        if (opt.floorAlike > 0) {
            FloorMap f = reachableFloor(t);
            for (const auto& [u, level] : usedFloors)
                if (floorDifference(f, u) < opt.floorAlike) return level;
        }
        if (opt.recipeCap > 0 && picking >= 61 && !c.recipe.empty() && upperRecipes[c.recipe] >= opt.recipeCap) return -1;
        return 0;
    };
    for (auto& lv : cat.levels)
        if (lv.hasLayout && !opt.chosen[size_t(lv.number)]) {
            std::string recipe;
            for (auto& line : lv.comments)
                if (size_t at = line.find(" recipe "); at != std::string::npos) recipe = line.substr(at + 8, line.find(' ', at + 8) - at - 8);
            take(lv.layout, lv.number, recipe);
        }
    int failures = 0;
    std::vector<int> pickOrder;
    if (opt.pickFirst >= opt.from && opt.pickFirst <= opt.to && opt.chosen[size_t(opt.pickFirst)]) pickOrder.push_back(opt.pickFirst);
    for (int lv = opt.from; lv <= opt.to; ++lv)
        if (lv != opt.pickFirst) pickOrder.push_back(lv);
    for (int lv : pickOrder) {
        if (!opt.chosen[size_t(lv)]) continue;
        picking = lv;
        auto& cs = results[lv];
        std::sort(cs.begin(), cs.end(), better);
        if (opt.verbose)
            for (size_t i = 0; i < std::min<size_t>(cs.size(), 40); ++i)
                std::fprintf(stderr, "  candidate attempt %d: %s, %zu steps, score %.1f, like level %d %s\n", cs[i].attempt,
                             cs[i].ok ? "ok" : "rejected", cs[i].solution.size(), cs[i].score, cs[i].ok ? alike(cs[i]) : 0,
                             cs[i].refusal.c_str());
        const Candidate* pick = nullptr;
        Candidate finalPick;
        if (opt.finalOrders > 0 || opt.finalShorten > 0) {
            if (firstHoldingOut(lv, cs, alike, opt, finalPick)) pick = &finalPick;
        } else {
            for (auto& c : cs)
                if (c.ok && !alike(c)) { pick = &c; break; }
        }
        CatalogueLevel& b = cat.levels[size_t(lv - 1)];
        if (!pick) {
            std::fprintf(stderr, "level %d: no acceptable candidate\n", lv);
            ++failures;
            continue;
        }
        take(pick->tiles, lv, pick->recipe);
        b.layout = pick->tiles;
        b.hasLayout = true;
        b.solution = pick->solution;
        b.comments = {metricsLine(*pick, opt.recipes)};
        std::fprintf(stderr, "level %3d: %s  (score %.1f, attempt %d)\n", lv, b.comments[0].c_str() + 2, pick->score, pick->attempt);
    }
    addGreedyFigures(cat, opt.threads);
    if (!WriteCatalogueFile(out, cat)) { std::fprintf(stderr, "cannot write %s\n", out.c_str()); return 1; }
    std::fprintf(stderr, "wrote %s in %.0fs\n", out.c_str(),
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    return failures == 0 ? 0 : 1;
}
