#include "solver/greedy.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace solver {

const char* scoreName(Score s) { return s == Score::Nearest ? "nearest" : "matching"; }

namespace {

constexpr int kNoWay = 1000;  // push distance of a crate that cannot reach a goal

// Cheapest assignment of crates (rows) to distinct goals (columns): the Hungarian method.
int cheapestMatching(const std::vector<std::vector<int>>& cost) {
    const int n = int(cost.size());
    std::vector<int> u(size_t(n) + 1, 0), v(size_t(n) + 1, 0), p(size_t(n) + 1, 0), way(size_t(n) + 1, 0);
    for (int i = 1; i <= n; ++i) {
        p[0] = i;
        int j0 = 0;
        std::vector<int> minv(size_t(n) + 1, INT_MAX);
        std::vector<char> used(size_t(n) + 1, 0);
        do {
            used[size_t(j0)] = 1;
            int i0 = p[size_t(j0)], delta = INT_MAX, j1 = 0;
            for (int j = 1; j <= n; ++j) {
                if (used[size_t(j)]) continue;
                int cur = cost[size_t(i0 - 1)][size_t(j - 1)] - u[size_t(i0)] - v[size_t(j)];
                if (cur < minv[size_t(j)]) minv[size_t(j)] = cur, way[size_t(j)] = j0;
                if (minv[size_t(j)] < delta) delta = minv[size_t(j)], j1 = j;
            }
            for (int j = 0; j <= n; ++j)
                if (used[size_t(j)]) u[size_t(p[size_t(j)])] += delta, v[size_t(j)] -= delta;
                else minv[size_t(j)] -= delta;
            j0 = j1;
        } while (p[size_t(j0)] != 0);
        do {
            int j1 = way[size_t(j0)];
            p[size_t(j0)] = p[size_t(j1)];
            j0 = j1;
        } while (j0);
    }
    int total = 0;
    for (int j = 1; j <= n; ++j) total += cost[size_t(p[size_t(j)] - 1)][size_t(j - 1)];
    return total;
}

}  // namespace

size_t greedyPlay(const BoardGrid& tiles, Score score, Ties ties, size_t cap, int stream, std::string* solution) {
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
    std::vector<std::vector<int>> costs(g.goals.size(), std::vector<int>(g.goals.size()));
    auto matching = [&] {  // of the crates in `crate`
        size_t i = 0;
        for (int c : g.cells) {
            if (!crate[c]) continue;
            for (size_t j = 0; j < g.goals.size(); ++j) costs[i][j] = tb.pushDist[j][c] < 0 ? kNoWay : tb.pushDist[j][c];
            ++i;
        }
        return i == costs.size() ? cheapestMatching(costs) : kNoWay;
    };
    struct Open {
        int h;
        uint64_t tie;
        uint32_t id;
        bool operator<(const Open& o) const { return h != o.h ? h > o.h : tie > o.tie; }  // smallest on top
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
    int h0 = 0;
    if (score == Score::Matching) h0 = matching();
    else
        for (int c : g.cells)
            if (crate[c]) h0 += nearest[c];
    open.push_back({h0, tieOf(), 0});
    size_t expanded = 0;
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
        if (expanded++ >= cap || table.nodes.size() >= NodeTable::kMostNodes) return cap + 1;
        unpack(g, n.key, crate);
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
                    int h = score == Score::Matching ? matching() : top.h - nearest[b] + nearest[t];
                    open.push_back({h, tieOf(), id}), std::push_heap(open.begin(), open.end());
                }
                crate[t] = false;
                crate[b] = true;
            }
        }
    }
    return cap + 1;  // no solution at all: as hard as it gets
}

}  // namespace solver
