#include "solver/greedy.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <iterator>
#include <vector>

namespace solver {

namespace {

constexpr const char* kScoreNames[] = {"nearest", "matching", "goals", "walk"};
constexpr int kNoWay = 1000;        // push distance of a crate that cannot reach a goal
constexpr int kPerCrateOff = 1 << 16;  // the goals score: one crate off a goal outweighs any matching

// Cheapest assignment of crates (rows) to distinct goals (columns) by the Hungarian method, kept
// with its potentials: a push changes one crate's row, and one augmenting path mends the
// assignment instead of solving it again.
class Assignment {
public:
    void solve(const std::vector<std::vector<int>>& cost) {
        cost_ = &cost;
        n_ = int(cost.size());
        u_.assign(size_t(n_) + 1, 0), v_.assign(size_t(n_) + 1, 0), p_.assign(size_t(n_) + 1, 0), way_.assign(size_t(n_) + 1, 0);
        for (int i = 1; i <= n_; ++i) augment(i);
    }
    int total() const { return totalWith(-1, nullptr); }
    // The cost of the cheapest assignment with row r's costs replaced by `row`; `scratch` is worked on.
    int totalWithRow(int r, const std::vector<int>& row, Assignment& scratch) const {
        scratch.cost_ = cost_, scratch.n_ = n_;
        scratch.u_ = u_, scratch.v_ = v_, scratch.p_ = p_, scratch.way_ = way_;
        for (int j = 1; j <= n_; ++j)
            if (scratch.p_[size_t(j)] == r + 1) scratch.p_[size_t(j)] = 0;
        scratch.u_[size_t(r) + 1] = 0;
        scratch.augment(r + 1, r, &row);
        return scratch.totalWith(r, &row);
    }

private:
    int cost(int r, int c, int changed, const std::vector<int>* row) const {
        return r == changed ? (*row)[size_t(c)] : (*cost_)[size_t(r)][size_t(c)];
    }
    int totalWith(int changed, const std::vector<int>* row) const {
        int sum = 0;
        for (int j = 1; j <= n_; ++j) sum += cost(p_[size_t(j)] - 1, j - 1, changed, row);
        return sum;
    }
    // Matches the free row i along a shortest augmenting path, keeping the potentials feasible
    // and every matched pair tight (row `changed`, if any, costs `row`).
    void augment(int i, int changed = -1, const std::vector<int>* row = nullptr) {
        p_[0] = i;
        int j0 = 0;
        minv_.assign(size_t(n_) + 1, INT_MAX);
        used_.assign(size_t(n_) + 1, 0);
        do {
            used_[size_t(j0)] = 1;
            int i0 = p_[size_t(j0)], delta = INT_MAX, j1 = 0;
            for (int j = 1; j <= n_; ++j) {
                if (used_[size_t(j)]) continue;
                int cur = cost(i0 - 1, j - 1, changed, row) - u_[size_t(i0)] - v_[size_t(j)];
                if (cur < minv_[size_t(j)]) minv_[size_t(j)] = cur, way_[size_t(j)] = j0;
                if (minv_[size_t(j)] < delta) delta = minv_[size_t(j)], j1 = j;
            }
            for (int j = 0; j <= n_; ++j)
                if (used_[size_t(j)]) u_[size_t(p_[size_t(j)])] += delta, v_[size_t(j)] -= delta;
                else minv_[size_t(j)] -= delta;
            j0 = j1;
        } while (p_[size_t(j0)] != 0);
        do {
            int j1 = way_[size_t(j0)];
            p_[size_t(j0)] = p_[size_t(j1)];
            j0 = j1;
        } while (j0);
    }
    const std::vector<std::vector<int>>* cost_ = nullptr;  // owned by the caller, kept while in use
    int n_ = 0;
    std::vector<int> u_, v_, p_, way_, minv_;
    std::vector<char> used_;
};

}  // namespace

const char* scoreName(Score s) { return kScoreNames[int(s)]; }

bool playerByName(const std::string& name, Player& out) {
    Player p;
    std::string rest = name;
    if (rest.rfind("dfs", 0) == 0) {
        p.order = Order::DepthFirst;
        rest = rest.substr(3);
    } else if (rest.rfind("beam", 0) == 0) {
        size_t digits = 4;
        while (digits < rest.size() && digits < 8 && std::isdigit(static_cast<unsigned char>(rest[digits]))) ++digits;
        if (digits == 4) return false;
        p.order = Order::Beam;
        p.width = std::stoi(rest.substr(4, digits - 4));
        if (p.width < 1) return false;
        rest = rest.substr(digits);
    }
    if (p.order != Order::BestFirst) {
        if (rest.empty()) rest = "matching";
        else if (rest[0] == '-') rest = rest.substr(1);
        else return false;
    }
    for (int s = 0; s < int(std::size(kScoreNames)); ++s)
        if (rest == kScoreNames[s]) {
            p.score = Score(s);
            out = p;
            return true;
        }
    return false;
}

std::string playerName(const Player& p) {
    std::string score = scoreName(p.score);
    if (p.order == Order::DepthFirst) return "dfs-" + score;
    if (p.order == Order::Beam) return "beam" + std::to_string(p.width) + "-" + score;
    return score;
}

bool playersByNames(const std::string& list, std::vector<Player>& out, std::string& bad) {
    out.clear();
    for (size_t p = 0; p <= list.size();) {
        size_t e = std::min(list.find(',', p), list.size());
        Player pl;
        if (!playerByName(list.substr(p, e - p), pl)) {
            bad = list.substr(p, e - p);
            return false;
        }
        out.push_back(pl);
        p = e + 1;
    }
    return true;
}

size_t greedyPlay(const BoardGrid& tiles, const Player& player, Ties ties, size_t cap, int stream, std::string* solution) {
    const Score score = player.score;
    if (solution) solution->clear();
    Geometry g(tiles);
    Tables tb(g);
    std::array<int, N> nearest;
    nearest.fill(0);
    for (int c : g.cells) {
        int best = INT_MAX;
        for (auto& pd : tb.pushDist)
            if (pd[c] >= 0) best = std::min<int>(best, pd[c]);
        nearest[c] = best == INT_MAX ? 0 : best;
    }
    std::array<bool, N> crate;
    std::array<bool, N> seen;
    int stack[N];
    // The man's region under `crate` from `from`: marks `seen`, returns its lowest cell.
    auto region = [&](int from) {
        seen.fill(false);
        int top = 0, first = from;
        stack[top++] = from;
        seen[from] = true;
        while (top > 0) {
            int c = stack[--top];
            first = std::min(first, c);
            for (int d : kDirs) {
                int n = c + d;
                if (g.inner[n] && !crate[n] && !seen[n]) { seen[n] = true; stack[top++] = n; }
            }
        }
        return first;
    };
    // The matching of the state being expanded, its crates' rows by cell, and a child's matching
    // mended from it (a push moves one crate: its row gets the new cell's costs).
    const bool matches = score != Score::Nearest;
    std::vector<std::vector<int>> costs(g.goals.size(), std::vector<int>(g.goals.size()));
    std::vector<int> moved(g.goals.size());
    std::array<int, N> rowOf;
    Assignment here, scratch;
    bool fits = false;  // as many crates as goals
    auto costsOf = [&](int c, std::vector<int>& row) {
        for (size_t j = 0; j < g.goals.size(); ++j) row[j] = tb.pushDist[j][c] < 0 ? kNoWay : tb.pushDist[j][c];
    };
    auto matchHere = [&] {  // of the crates in `crate`
        size_t i = 0;
        for (int c : g.cells) {
            if (!crate[c]) continue;
            if (i < costs.size()) costsOf(c, costs[i]), rowOf[c] = int(i);
            ++i;
        }
        fits = i == costs.size();
        if (!fits) return kNoWay;
        here.solve(costs);
        return here.total();
    };
    auto matchChild = [&](int from, int to) {
        if (!fits) return kNoWay;
        costsOf(to, moved);
        return here.totalWithRow(rowOf[from], moved, scratch);
    };
    // Steps from `from` to the nearest cell the man can push a crate from one push nearer its
    // nearest goal; 0 when there is none.
    std::array<int16_t, N> walk;
    std::vector<int> queue;
    queue.reserve(N);
    auto walkToPush = [&](int from) {
        walk.fill(-1);
        queue.assign(1, from);
        walk[from] = 0;
        for (size_t q = 0; q < queue.size(); ++q) {
            int c = queue[q];
            for (int d : kDirs)
                if (crate[c + d] && g.inner[c + 2 * d] && !crate[c + 2 * d] && !tb.dead[c + 2 * d] && nearest[c + 2 * d] < nearest[c + d])
                    return int(walk[c]);
            for (int d : kDirs)
                if (g.inner[c + d] && !crate[c + d] && walk[c + d] < 0) walk[c + d] = int16_t(walk[c] + 1), queue.push_back(c + d);
        }
        return 0;
    };
    // The score of the position in `crate` with the man on `man`, given its matching.
    auto scoreOf = [&](int man, int matching) {
        int h = 0;
        switch (score) {
            case Score::Nearest:
                for (int c : g.cells)
                    if (crate[c]) h += nearest[c];
                return h;
            case Score::Matching: return matching;
            case Score::Goals:
                for (int c : g.cells) h += crate[c] && !g.goal[c];
                return h * kPerCrateOff + matching;
            case Score::Walk: return matching + walkToPush(man);
        }
        return h;
    };
    // Best-first ranks every state alike; depth-first takes the deepest, a beam the shallowest.
    auto rankOf = [&](int depth) { return player.order == Order::DepthFirst ? -depth : player.order == Order::Beam ? depth : 0; };
    struct Open {
        int rank;
        int h;
        uint64_t tie;
        uint32_t id;
        int depth;
        bool operator<(const Open& o) const {  // smallest on top
            if (rank != o.rank) return rank > o.rank;
            return h != o.h ? h > o.h : tie > o.tie;
        }
    };
    std::vector<Open> open;
    uint64_t count = 0, rnd = 0x2545f4914f6cdd1dull + 0x9e3779b97f4a7c15ull * uint64_t(stream);
    auto tieOf = [&]() -> uint64_t {
        ++count;
        if (ties == Ties::FirstIn) return count;
        if (ties == Ties::LastIn) return ~count;
        rnd ^= rnd << 13, rnd ^= rnd >> 7, rnd ^= rnd << 17;
        return rnd;
    };
    NodeTable table(1 << 14);
    Position start = startPosition(tiles);
    crate = start.crate;
    Key goal = goalKey(g);
    Node root{};
    root.key = keyOf(g, crate);
    root.man = uint8_t(region(start.man));
    root.parent = NodeTable::kNone;
    bool added;
    table.insert(root, added);
    open.push_back({rankOf(0), scoreOf(start.man, matches ? matchHere() : 0), tieOf(), 0, 0});
    size_t expanded = 0;
    int beamDepth = -1, beamTaken = 0;
    while (!open.empty()) {
        std::pop_heap(open.begin(), open.end());
        Open top = open.back();
        open.pop_back();
        Node n = table.nodes[top.id];
        if (n.key == goal) {
            if (solution) {
                std::vector<uint32_t> chain;
                for (uint32_t i = top.id; i != NodeTable::kNone; i = table.nodes[i].parent) chain.push_back(i);
                std::reverse(chain.begin(), chain.end());
                int man = start.man;
                for (size_t s = 1; s < chain.size(); ++s) {
                    const Key &from = table.nodes[chain[s - 1]].key, &to = table.nodes[chain[s]].key;
                    unpack(g, from, crate);
                    int b = -1, t = -1;
                    for (int c : g.cells) {
                        if (from.test(g.index[c]) && !to.test(g.index[c])) b = c;
                        if (!from.test(g.index[c]) && to.test(g.index[c])) t = c;
                    }
                    int d = 0;
                    while (kDirs[d] != t - b) ++d;
                    *solution += walkPath(g, crate, man, b - kDirs[d]);
                    *solution += kPush[d];
                    man = b;
                }
            }
            return expanded;
        }
        if (player.order == Order::Beam) {  // the rest of a depth beyond the width is dropped
            if (top.depth != beamDepth) beamDepth = top.depth, beamTaken = 0;
            if (beamTaken++ >= player.width) continue;
        }
        if (expanded++ >= cap || table.nodes.size() >= NodeTable::kMostNodes) return cap + 1;
        unpack(g, n.key, crate);
        if (matches) matchHere();
        region(n.man);
        std::array<bool, N> reach = seen;
        for (int c : g.cells) {
            if (!reach[c]) continue;
            for (int d = 0; d < 4; ++d) {
                int b = c + kDirs[d], t = b + kDirs[d];
                if (!crate[b] || !g.inner[t] || crate[t] || tb.dead[t]) continue;
                crate[b] = false;
                crate[t] = true;
                Node m{};
                m.key = n.key;
                m.key.reset(g.index[b]);
                m.key.set(g.index[t]);
                m.man = uint8_t(region(b));
                m.parent = top.id;
                uint32_t id = table.insert(m, added);
                if (added) {
                    int h = matches ? scoreOf(b, matchChild(b, t)) : top.h - nearest[b] + nearest[t];
                    open.push_back({rankOf(top.depth + 1), h, tieOf(), id, top.depth + 1}), std::push_heap(open.begin(), open.end());
                }
                crate[t] = false;
                crate[b] = true;
            }
        }
    }
    return cap + 1;  // no solution at all: as hard as it gets
}

}  // namespace solver
