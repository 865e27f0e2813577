/*
 * Builds a crate puzzle's start position and a forward solution by undoing pushes from the solved
 * state. Each round of haulPlay runs reachOf for every crate still on its goal, picks one crate
 * and an end state, and lets pullAlong carry out the chosen route. The crate mask, the man's cell
 * and the list of pieces are shared and change with each pull, so every later search sees the
 * crates already moved. finishBackwardPlay then joins the pieces in reverse order, and withPieces
 * draws the result.
 */
#include "haul_play.hpp"

#include <algorithm>
#include <cmath>
#include <queue>
#include <vector>

namespace vekgen {

// Takes lowercase step letters only, as anything but u, d or l turns into l. For example "uur" is
// reversed to "ruu" and then flipped to "ldd".
std::string backwards(const std::string& walk) {
    std::string r(walk.rbegin(), walk.rend());
    for (char& ch : r) ch = ch == 'u' ? 'd' : ch == 'd' ? 'u' : ch == 'l' ? 'r' : 'l';
    return r;
}

std::array<int, solver::N> pushesToNearestGoal(const Tables& tb) {
    std::array<int, solver::N> toGoal;
    for (int c = 0; c < solver::N; ++c) {
        int b = 10000;
        // A negative distance means that goal can't be reached from the cell, so it must not enter
        // the minimum.
        for (auto& pd : tb.pushDist)
            if (pd[size_t(c)] >= 0) b = std::min<int>(b, pd[size_t(c)]);
        toGoal[size_t(c)] = b;
    }
    return toGoal;
}

bool finishBackwardPlay(const Geometry& g, const solver::Cells& crate, int& man, std::vector<std::string>& pieces, int steps,
                        int limit, std::string& sol) {
    if (g.goal[size_t(man)]) {
        std::array<int16_t, solver::N> dist;
        walkDistances(g, crate, man, dist);
        int q = -1;
        // A distance above 0 leaves out both the man's own cell and cells he can't reach; the
        // strict comparison keeps the first of equally near cells.
        for (int c : g.cells)
            if (dist[size_t(c)] > 0 && !g.goal[size_t(c)] && (q < 0 || dist[size_t(c)] < dist[size_t(q)])) q = c;
        if (q < 0) return false;
        // This piece is pushed last, so it becomes the opening of the forward solution: the walk
        // from q to where the man stood.
        pieces.push_back(backwards(walkPath(g, crate, man, q)));
        steps += int(pieces.back().size());
        man = q;
    }
    // On failure `sol` keeps its old content, but `man` and `pieces` may already have changed.
    if (steps > limit) return false;
    sol.clear();
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) sol += *it;
    return true;
}

Grid withPieces(Grid t, const solver::Cells& crate, int man) {
    for (int i = 0; i < solver::N; ++i)
        if (crate[size_t(i)]) t[size_t(i)] = t[size_t(i)] == TILE_GOAL ? TILE_CRATE_ON_GOAL : TILE_CRATE;
    // The man's tile replaces whatever was there, so a goal under him would be lost;
    // finishBackwardPlay has to move him off it first.
    t[size_t(man)] = TILE_MAN_UP;
    return t;
}

namespace {
constexpr int NC = solver::N;
}  // namespace

CrateReach reachOf(const Geometry& g, solver::Cells crate, int from, int man, int budget) {
    CrateReach r;
    r.cost.assign(size_t(NC * NC), -1);
    r.parent.assign(size_t(NC * NC), -1);
    r.via.assign(size_t(NC * NC), {-1, -1});
    std::vector<int> best(size_t(NC * NC), INT32_MAX);
    using Item = std::pair<int, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    // `crate` is a copy, so the moving crate can be lifted out here and set down for each state
    // without touching the caller's mask.
    crate[size_t(from)] = false;
    int s0 = from * NC + man;
    best[size_t(s0)] = 0;
    open.push({0, s0});
    std::array<int16_t, NC> dist;
    while (!open.empty()) {
        auto [c, s] = open.top();
        open.pop();
        // A state may be queued several times as cheaper ways turn up; the first one popped is the
        // cheapest and later ones are dropped.
        if (r.cost[size_t(s)] >= 0) continue;
        r.cost[size_t(s)] = c;
        r.settled.push_back(s);
        int b = s / NC, m = s % NC;
        crate[size_t(b)] = true;
        walkDistances(g, crate, m, dist);
        for (int d = 0; d < 4; ++d) {
            // The man stands on `at` and steps back to `to`, drawing the crate onto `at`. Forwards
            // this is a push in direction d.
            int at = b - solver::kDirs[d], to = at - solver::kDirs[d];
            if (!g.inner[size_t(at)] || dist[size_t(at)] < 0 || !g.inner[size_t(to)] || crate[size_t(to)]) continue;
            // After a walk of 3 cells the pull adds 4 to the cost.
            int nc = c + dist[size_t(at)] + 1, ns = at * NC + to;
            if (nc > budget || nc >= best[size_t(ns)]) continue;
            best[size_t(ns)] = nc;
            r.parent[size_t(ns)] = s;
            r.via[size_t(ns)] = {at, d};
            open.push({nc, ns});
        }
        // Lift the crate again, or it would stay behind as an obstacle in the next state.
        crate[size_t(b)] = false;
    }
    return r;
}

// Tests a single first pull, with the man walking round the crates as they stand; it doesn't show
// how far that crate could then go.
bool canTakeAnother(const Geometry& g, const solver::Cells& crate, const std::vector<int>& left, int man) {
    std::array<int16_t, NC> dist;
    walkDistances(g, crate, man, dist);
    for (int b : left)
        for (int d = 0; d < 4; ++d) {
            int at = b - solver::kDirs[d], to = at - solver::kDirs[d];
            if (g.inner[size_t(at)] && dist[size_t(at)] >= 0 && g.inner[size_t(to)] && !crate[size_t(to)]) return true;
        }
    return false;
}

int pullAlong(const Geometry& g, const CrateReach& reach, int from, int end, solver::Cells& crate, int& man, std::vector<std::string>& pieces) {
    std::vector<Pull> pulls;
    // The start state has no parent and ends the chain, so an `end` equal to the start gives no
    // pulls and 0 steps.
    for (int s = end; reach.parent[size_t(s)] >= 0; s = reach.parent[size_t(s)]) pulls.push_back(reach.via[size_t(s)]);
    std::reverse(pulls.begin(), pulls.end());
    int b = from, steps = 0;
    for (const Pull& p : pulls) {
        // The solved position has the man anywhere: he starts at the first pull.
        std::string walk = pieces.empty() ? "" : walkPath(g, crate, man, p.from);
        crate[size_t(b)] = false;
        crate[size_t(p.from)] = true;
        b = p.from;
        man = p.from - solver::kDirs[p.dir];
        // The walk came before the pull, so forwards it follows the push: a walk "ll" gives the
        // push letter and then "rr". It must be found before the crate moves, since it goes round
        // the crate's old cell.
        pieces.push_back(std::string(1, solver::kPush[p.dir]) + backwards(walk));
        steps += int(pieces.back().size());
    }
    return steps;
}

bool haulPlay(Rng& rng, const Grid& base, const Tables& tb, int limit, Grid& outTiles, std::string& sol, const HaulSpread& spread) {
    const double reach = spread.reach;
    const Geometry& g = tb.geo;
    solver::Cells crate{};
    for (int c : g.goals) crate[size_t(c)] = true;
    const std::array<int, NC> toGoal = pushesToNearestGoal(tb);
    std::vector<int> free;
    for (int c : g.cells)
        if (!crate[size_t(c)]) free.push_back(c);
    if (free.empty()) return false;
    int man = free[size_t(rng.range(0, int(free.size()) - 1))];
    std::vector<int> left = g.goals;  // crates still in the store
    std::vector<std::string> pieces;  // forward pieces, last first
    int steps = 0;
    while (!left.empty()) {
        std::vector<int> order = left;
        for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[size_t(rng.range(0, int(i) - 1))]);
        // The crate that can be taken furthest goes; a crate that can only shuffle inside the
        // store would block the others.
        int bestFar = -1, bestFrom = -1, bestEnd = -1;
        CrateReach bestReach;
        for (int from : order) {
            // The search may only spend what earlier crates have left of the limit.
            CrateReach r = reachOf(g, crate, from, man, limit - steps);
            std::vector<int> rest;
            for (int b : left)
                if (b != from) rest.push_back(b);
            // The cells furthest from the goals first, the cheapest way there first.
            std::vector<int> ends;
            for (int s : r.settled)
                if (s / NC != from && !g.goal[size_t(s / NC)]) ends.push_back(s);
            // One cell can appear several times, once for each place the man may end up beside it.
            std::stable_sort(ends.begin(), ends.end(), [&](int a, int b) {
                if (toGoal[size_t(a / NC)] != toGoal[size_t(b / NC)]) return toGoal[size_t(a / NC)] > toGoal[size_t(b / NC)];
                return r.cost[size_t(a)] < r.cost[size_t(b)];
            });
            std::vector<int> picks;  // a few far cells, each with its cheapest end that leaves the way open
            const size_t fewPicks = reach < 1 ? 16 : 4;
            auto pickAmong = [&](bool waitingOnly) {
                std::vector<char> seen(size_t(NC), 0);
                for (int s : ends) {
                    if (picks.size() >= fewPicks) break;
                    int b = s / NC;
                    if (seen[size_t(b)] || (waitingOnly && !(*spread.waitIn)[size_t(b)])) continue;
                    solver::Cells after = crate;
                    after[size_t(from)] = false;
                    after[size_t(b)] = true;
                    // The last crate has nobody to keep the way open for. A refused cell isn't
                    // marked as seen, so a dearer end with the man elsewhere can still win it.
                    if (!rest.empty() && !canTakeAnother(g, after, rest, s % NC)) continue;
                    seen[size_t(b)] = 1;
                    picks.push_back(s);
                }
            };
            if (spread.waitIn) pickAmong(true);  // the waiting cells where the crate reaches one
            if (picks.empty()) pickAmong(false);
            // The strict gain means the first of equal crates in the shuffled order is kept.
            if (picks.empty() || toGoal[size_t(picks[0] / NC)] <= bestFar) continue;
            // Among the furthest cells at random (a nearer one could stand in the way of the next),
            // or among the far ones when the crates are to spread.
            size_t ties = 1;
            while (ties < picks.size() && toGoal[size_t(picks[ties] / NC)] >= reach * toGoal[size_t(picks[0] / NC)]) ++ties;
            size_t pick = size_t(rng.range(0, int(ties) - 1));
            // Crates are compared by the furthest they could go, even when the draw chooses a
            // nearer cell.
            bestFar = toGoal[size_t(picks[0] / NC)], bestFrom = from, bestEnd = picks[pick];
            // The reach is kept with its crate, because pullAlong follows the parents of that very
            // search.
            bestReach = std::move(r);
        }
        if (bestFrom < 0) return false;
        steps += pullAlong(g, bestReach, bestFrom, bestEnd, crate, man, pieces);
        left.erase(std::find(left.begin(), left.end(), bestFrom));
    }
    if (!finishBackwardPlay(g, crate, man, pieces, steps, limit, sol)) return false;
    outTiles = withPieces(base, crate, man);
    return true;
}

}  // namespace vekgen
