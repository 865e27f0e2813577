/*
 * Solves a crate-pushing board from either end over hash tables of positions, each a crate set
 * plus the man's cell. The forward search takes walks and pushes from the start in order of cost
 * plus a weighted estimate; the backward one takes walks and pulls from the solved set in order of
 * cost alone. Both draw from cost buckets, drop entries whose position has since become cheaper,
 * and link positions to parents, from which the play's letters are rebuilt. The push distances and
 * dead cells worked out per geometry feed the forward search's estimate and pruning. The greedy
 * measures at the end run a naive player under several tie-breaks and compare its counts.
 */
#include "solver/search.h"

#include "solver/greedy.h"

#include <algorithm>
#include <climits>

namespace solver {

// The splitmix64 step. Good spreading matters at both ends of the word: the low bits pick the slot
// and the top five make the tag.
static inline uint64_t mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}
// One half of the key is mixed before the other is added, so swapping the halves does not give the
// same hash. A collision costs only extra probing, since lookups compare the whole key and the
// man.
static inline uint64_t hashOf(const Key& k, uint8_t man) { return mix(k.a ^ mix(k.b ^ (uint64_t(man) << 56))); }

NodeTable::NodeTable(size_t reserve) {
    // The slot count is a power of two so that a mask can wrap the probe, and at least twice
    // `reserve` so that many nodes fit without growing: 1000 gives 2048 slots.
    size_t s = 1;
    while (s < reserve * 2) s <<= 1;
    slots_.assign(s, kNone);
    mask_ = s - 1;
    nodes.reserve(reserve);
}

// Five hash bits placed in bits 27 to 31 of a slot, above the node's index. Comparing them first
// rejects most foreign entries without loading the node from memory.
static inline uint32_t tagOf(uint64_t hash) { return uint32_t(hash >> 59) << 27; }

// Linear probing that ends at the first empty slot. This holds because nothing is ever removed and
// insert keeps at least half the slots empty.
uint32_t NodeTable::find(const Key& k, uint8_t man) const {
    const uint64_t h = hashOf(k, man);
    const uint32_t tag = tagOf(h);
    for (size_t i = h & mask_; slots_[i] != kNone; i = (i + 1) & mask_) {
        if ((slots_[i] & ~kIndexBits) != tag) continue;
        const uint32_t id = slots_[i] & kIndexBits;
        const Node& n = nodes[id];
        if (n.man == man && n.key == k) return id;
    }
    return kNone;
}

// Returns the id of an equal position without changing it, leaving the caller to decide whether
// the new way is cheaper. Ids count up from 0 in order of storing, so the searches can open their
// root as 0. A new node may move the vector, so references into `nodes` do not outlive this call.
uint32_t NodeTable::insert(const Node& node, bool& added) {
    // Growing comes before the slot is computed, because it changes the mask.
    if ((nodes.size() + 1) * 2 > slots_.size()) grow();
    const uint64_t h = hashOf(node.key, node.man);
    const uint32_t tag = tagOf(h);
    size_t i = h & mask_;
    for (; slots_[i] != kNone; i = (i + 1) & mask_) {
        if ((slots_[i] & ~kIndexBits) != tag) continue;
        const uint32_t id = slots_[i] & kIndexBits;
        const Node& n = nodes[id];
        if (n.man == node.man && n.key == node.key) { added = false; return id; }
    }
    added = true;
    const uint32_t id = uint32_t(nodes.size());
    slots_[i] = tag | id;
    nodes.push_back(node);
    return id;
}

// Only a hint: if the table grows before the lookup, the wrong line was fetched and nothing else
// is affected.
void NodeTable::prefetch(const Key& k, uint8_t man) const { __builtin_prefetch(&slots_[hashOf(k, man) & mask_]); }

// Rebuilds the slots alone. The nodes keep their ids, so parent links and bucket entries stay
// good, and as they are all different no comparison is needed.
void NodeTable::grow() {
    size_t s = slots_.size() * 2;
    slots_.assign(s, kNone);
    mask_ = s - 1;
    for (uint32_t j = 0; j < nodes.size(); ++j) {
        const uint64_t h = hashOf(nodes[j].key, nodes[j].man);
        size_t i = h & mask_;
        while (slots_[i] != kNone) i = (i + 1) & mask_;
        slots_[i] = tagOf(h) | j;
    }
}

// For each goal, a breadth-first search backwards gives the pushes a lone crate needs from each
// cell, -1 where it cannot get there. Other crates and the man's way round are ignored, so the
// figure can be too low but not too high.
Tables::Tables(const Geometry& g) : geo(g) {
    for (int goal : g.goals) {
        std::array<int16_t, N> pd;
        pd.fill(-1);
        int q[N], head = 0, tail = 0;
        pd[goal] = 0;
        q[tail++] = goal;
        while (head < tail) {
            int x = q[head++];
            for (int d = 0; d < 4; ++d) {
                // A crate pushed onto x in direction d came from y, with the man one cell further
                // back on m; both cells must be floor.
                int y = x - kDirs[d], m = y - kDirs[d];
                if (y < 0 || m < 0 || !g.inner[y] || !g.inner[m] || pd[y] >= 0) continue;
                pd[y] = int16_t(pd[x] + 1);
                q[tail++] = y;
            }
        }
        pushDist.push_back(pd);
    }
    // A cell with no push path to any goal is dead: other crates can only take ways away, so a
    // crate there never gets home.
    for (int c : g.cells) {
        bool live = false;
        for (auto& pd : pushDist) live |= pd[c] >= 0;
        dead[c] = !live;
    }
}

// A figure the remaining steps cannot undercut, capped at 10000, which also stands for a crate
// with no goal to go to. Solve relies on it not being too high, both for its order and for
// dropping positions over the cost limit.
int Tables::lowerBound(const std::array<bool, N>& crate) const {
    int cr[64], k = 0;
    for (int c : geo.cells)
        if (crate[c] && k < 64) cr[k++] = c;
    const int big = 10000;
    if (k <= 10 && k == int(pushDist.size())) {
        // Cheapest assignment of crates to goals by push distance.
        int full = (1 << k) - 1;
        int dp[1 << 10];
        std::fill(dp, dp + full + 1, INT_MAX / 2);
        dp[0] = 0;
        // dp[mask] is the least cost of putting the first popcount(mask) crates on the goals in
        // mask. With three crates, mask 101 has two bits, so crate 2 comes next and can only take
        // goal 1, giving 111. Adding a bit makes the number larger, so counting upwards finds each
        // entry final when it is read.
        for (int mask = 0; mask < full; ++mask) {
            if (dp[mask] >= INT_MAX / 2) continue;
            int i = __builtin_popcount(mask);
            for (int j = 0; j < k; ++j) {
                if (mask & (1 << j)) continue;
                int d = pushDist[j][cr[i]];
                int v = dp[mask] + (d < 0 ? big : d);
                if (v < dp[mask | (1 << j)]) dp[mask | (1 << j)] = v;
            }
        }
        return std::min(dp[full], big);
    }
    // With more crates, or a different number of goals, each crate counts its nearest goal.
    // Several may share one, which makes the bound weaker but still valid.
    int sum = 0;
    for (int i = 0; i < k; ++i) {
        int best = big;
        for (auto& pd : pushDist)
            if (pd[cr[i]] >= 0) best = std::min<int>(best, pd[cr[i]]);
        sum += best;
    }
    return std::min(sum, big);
}

// A crate is frozen when it can move along neither axis; neighbours on the current chain
// count as walls, so mutually blocking groups are found.
bool Tables::frozen(const std::array<bool, N>& crate, std::array<bool, N>& onPath, int c, bool& offGoal) const {
    // The mark lasts only while the chain through this crate is followed; it is cleared before
    // returning so that another branch can judge the crate afresh. It also ends the recursion when
    // crates form a ring.
    onPath[c] = true;
    bool axis[2];
    for (int a = 0; a < 2; ++a) {
        int s = a == 0 ? kDirs[3] : kDirs[1];  // across, then up and down
        int l = c - s, r = c + s;
        bool wl = !geo.inner[l] || onPath[l], wr = !geo.inner[r] || onPath[r];
        // A push along an axis needs both neighbours, one for the man and one for the crate, so a
        // wall on either side blocks it. Two dead neighbours block it as well, since either push
        // would lose the crate.
        if (wl || wr || (dead[l] && dead[r])) { axis[a] = true; continue; }
        bool blocked = false;
        // A neighbouring crate blocks only if it is frozen itself. Its off-goal finding goes to
        // `og` first, so a neighbour that can still move does not count.
        if (crate[l]) {
            bool og = false;
            if (frozen(crate, onPath, l, og)) { blocked = true; offGoal |= og; }
        }
        if (!blocked && crate[r]) {
            bool og = false;
            if (frozen(crate, onPath, r, og)) { blocked = true; offGoal |= og; }
        }
        axis[a] = blocked;
    }
    onPath[c] = false;
    bool f = axis[0] && axis[1];
    // Crates frozen on goals do no harm; one off its goal anywhere in the blocking group makes the
    // position lost.
    if (f && !geo.goal[c]) offGoal = true;
    return f;
}

// Looks only at the group around the crate just pushed, which must already stand on `moved` in
// `crate`. `offGoal` means something only when the crate turns out frozen, hence the order of the
// two tests.
bool Tables::frozenDeadlock(const std::array<bool, N>& crate, int moved) const {
    std::array<bool, N> onPath{};
    bool offGoal = false;
    return frozen(crate, onPath, moved, offGoal) && offGoal;
}

namespace {

// Checks just the two cells the push changes, so the sets must be one push apart. Gives -1 if no
// direction from `man` fits.
int pushDirection(const Key& from, const Key& to, const Geometry& g, int man) {
    // The push from `man` that turns crate set `from` into `to`.
    for (int d = 0; d < 4; ++d) {
        int c = man + kDirs[d], t = c + kDirs[d];
        if (t < 0 || t >= N || !g.inner[c] || !g.inner[t]) continue;
        int ci = g.index[c], ti = g.index[t];
        if (from.test(ci) && !from.test(ti) && to.test(ti) && !to.test(ci)) return d;
    }
    return -1;
}

}  // namespace

// Needs each node's `man` to be the cell where he really stood after the push. The search by
// regions keeps another cell there, so MeetSearch::run copies `at` into `man` before calling this.
std::string forwardPlay(const Geometry& g, const NodeTable& table, uint32_t id) {
    // Rebuild the steps from the chain of parents.
    std::vector<uint32_t> chain;
    for (; id != NodeTable::kNone; id = table.nodes[id].parent) chain.push_back(id);
    std::reverse(chain.begin(), chain.end());
    std::array<bool, N> crate;
    std::string sol;
    for (size_t i = 1; i < chain.size(); ++i) {
        const Node& a = table.nodes[chain[i - 1]];
        const Node& b = table.nodes[chain[i]];
        // b.man is where the pushed crate stood; the push started one cell behind it.
        int d = -1;
        // The direction is not stored, so each is tried. With a step of 1 and b.man 30, he pushed
        // from 29 and the crate went from 30 to 31.
        for (int e = 0; e < 4; ++e) {
            int from = int(b.man) - kDirs[e];
            if (from >= 0 && g.inner[from] && pushDirection(a.key, b.key, g, from) == e) { d = e; break; }
        }
        // The walk is found among the crates as they stood before the push, when the crate still
        // filled b.man.
        unpack(g, a.key, crate);
        sol += walkPath(g, crate, a.man, int(b.man) - kDirs[d]);
        sol += kPush[d];
    }
    return sol;
}

SolveResult solve(const BoardGrid& tiles, size_t maxNodes, int maxCost, int weight) {
    return solve(Geometry(tiles), startPosition(tiles), maxNodes, maxCost, weight);
}

// Weighted A*. At weight 1 the first solved set taken is a cheapest one; a larger weight leans on
// the estimate and may settle for a longer play. `exhausted` is set when the node cap or the stop
// cut the search short; unsolved without it means there is no play within `maxCost`.
SolveResult solve(const Geometry& g, const Position& start, size_t maxNodes, int maxCost, int weight, const Stop* stop) {
    maxNodes = std::min(maxNodes, NodeTable::kMostNodes);
    Tables tb(g);
    SolveResult res;
    Key goal = goalKey(g);
    NodeTable table(std::min<size_t>(maxNodes + 16, 1 << 20));
    Node root{};
    root.key = keyOf(g, start.crate);
    root.man = uint8_t(start.man);
    root.parent = NodeTable::kNone;
    root.g = 0;
    int h0 = tb.lowerBound(start.crate);
    root.h = uint16_t(std::min(h0, 60000));
    res.lowerBound = h0;
    if (h0 >= 10000 || h0 > maxCost) { res.exhausted = false; res.lowerBound = maxCost + 1; return res; }
    bool added;
    table.insert(root, added);
    // Stored positions keep cost + h within maxCost, so for weights of 1 or more the bucket number
    // stays within maxCost * weight: cost 40, h 60 and weight 3 give 220, under 300.
    Buckets open(maxCost * weight + 2);
    open.push(root.h * weight, 0);
    std::array<bool, N> crate;
    std::array<int16_t, N> dist;
    uint32_t found = NodeTable::kNone;
    size_t expanded = 0;
    struct Push { Key key; int from, to, cost; };
    // A cell and a direction give at most one push, hence 4 * N entries.
    static thread_local Push pushes[4 * N];  // one expansion's pushes, tried before they are stored
    while (true) {
        int f = open.next();
        if (f < 0) break;
        uint32_t id = open.b[size_t(f)].back();
        open.b[size_t(f)].pop_back();
        // A copy, because storing the children may move the node vector.
        Node n = table.nodes[id];
        // A position that gets cheaper is opened again and its old entry stays behind. Stored at
        // 12 + 5 in bucket 17 and later reached at 9, it is handled from bucket 14, and the entry
        // in 17 no longer matches.
        if (n.g + n.h * weight != f) continue;
        // At weight 1 everything below f has been dealt with, so no play can cost less than f.
        if (weight == 1) res.lowerBound = std::max(res.lowerBound, f);
        // Tested when taken rather than when stored, since a cheaper way to the solved set may
        // still turn up in between.
        if (n.key == goal) { found = id; break; }
        // Checked once per expansion, so the table can end somewhat above the cap.
        if (table.nodes.size() >= maxNodes) { res.exhausted = true; break; }
        if (stop && stop->due(++expanded)) { res.exhausted = res.stopped = true; break; }
        unpack(g, n.key, crate);
        walkDistances(g, crate, n.man, dist);
        // The pushes that leave no frozen crate first, each one's slot fetched while the next is
        // tried; then the table.
        int count = 0;
        for (int c : g.cells) {
            if (dist[c] < 0) continue;
            for (int d = 0; d < 4; ++d) {
                int b = c + kDirs[d], t = b + kDirs[d];
                if (!crate[b] || !g.inner[t] || crate[t] || tb.dead[t]) continue;
                int cost = n.g + dist[c] + 1;
                if (cost > maxCost) continue;
                // The crate is moved on the shared board only for the test and put back after it,
                // as the remaining pushes of this expansion start from the same position.
                crate[b] = false;
                crate[t] = true;
                if (!tb.frozenDeadlock(crate, t)) {
                    Key k = n.key;
                    k.reset(g.index[b]);
                    k.set(g.index[t]);
                    table.prefetch(k, uint8_t(b));
                    pushes[count++] = {k, b, t, cost};
                }
                crate[t] = false;
                crate[b] = true;
            }
        }
        for (int i = 0; i < count; ++i) {
            const auto [k, b, t, cost] = pushes[i];
            uint32_t old = table.find(k, uint8_t(b));
            if (old == NodeTable::kNone) {
                crate[b] = false;
                crate[t] = true;
                int h = tb.lowerBound(crate);
                crate[t] = false;
                crate[b] = true;
                // A position over the limit is not stored, so a cheaper way to it later is still
                // judged afresh.
                if (cost + h <= maxCost) {
                    Node m{};
                    m.key = k;
                    m.man = uint8_t(b);
                    m.g = uint16_t(cost);
                    m.h = uint16_t(h);
                    m.parent = id;
                    uint32_t nid = table.insert(m, added);
                    open.push(cost + h * weight, nid);
                }
            } else if (cost < table.nodes[old].g) {
                // The estimate depends on the crates alone, so only the cost and parent change.
                Node& m = table.nodes[old];
                m.g = uint16_t(cost);
                m.parent = id;
                open.push(cost + m.h * weight, old);
            }
        }
    }
    res.nodes = table.nodes.size();
    if (found == NodeTable::kNone) {
        if (!res.exhausted) res.lowerBound = maxCost + 1;
        return res;
    }
    const std::string sol = forwardPlay(g, table, found);
    res.solved = true;
    res.solution = sol;
    res.lowerBound = int(sol.size());
    return res;
}

// Cheapest-first search by pulls. The table stays in `out` for rebuilding plays. With a target it
// looks for the cheapest position with the target's crates that its man can walk to.
void searchBack(const Geometry& g, int maxDepth, size_t maxNodes, BackResult& out, const BackTarget* target, const Stop* stop) {
    maxNodes = std::min(maxNodes, NodeTable::kMostNodes);
    NodeTable& table = out.table;
    table = NodeTable(std::min<size_t>(maxNodes + 16, 1 << 20));
    Node root{};
    root.key = goalKey(g);
    root.man = 255;  // anywhere
    root.parent = NodeTable::kNone;
    bool added;
    table.insert(root, added);
    Buckets open(maxDepth + 1);
    open.push(0, 0);
    std::array<bool, N> crate;
    std::array<int16_t, N> dist;
    out.capped = false;
    out.exactDepth = maxDepth;
    out.targetCost = -1;
    out.targetNode = NodeTable::kNone;
    std::array<int16_t, N> targetWalk;
    size_t expanded = 0;
    static thread_local Node children[4 * N];  // one expansion's children, made before they are stored
    // The crates are the same in each match, so one set of walk distances from the target's man
    // serves them all.
    if (target) {
        unpack(g, target->key, crate);
        walkDistances(g, crate, target->man, targetWalk);
    }
    while (true) {
        int f = open.next();
        if (f < 0) break;
        // Nodes come in order of cost, so nothing still open can beat the best target cost.
        if (out.targetCost >= 0 && f >= out.targetCost) break;
        uint32_t id = open.b[size_t(f)].back();
        open.b[size_t(f)].pop_back();
        Node n = table.nodes[id];
        if (n.g != f) continue;
        if (target && n.key == target->key && n.man != 255 && targetWalk[n.man] >= 0) {
            // The man's opening walk is added here, so the first match need not be the best: one
            // at 20 with a walk of 3 costs 23, while one at 21 with a walk of 1 costs 22. The
            // search therefore runs on until the buckets reach the best total.
            int c = f + targetWalk[n.man];
            if (c <= maxDepth && (out.targetCost < 0 || c < out.targetCost)) { out.targetCost = c; out.targetNode = id; }
            if (out.targetCost == f) break;
        }
        if (table.nodes.size() >= maxNodes || (stop && stop->due(++expanded))) {
            out.capped = true;
            // Each pull costs at least one step, so positions costing up to f came from cheaper
            // ones, all expanded by now; their costs are final.
            out.exactDepth = f;
            break;
        }
        unpack(g, n.key, crate);
        // From the solved set the man may begin on any free cell at no cost, since a play may end
        // with him anywhere.
        if (n.man == 255) {
            for (int c : g.cells) dist[c] = crate[c] ? -1 : 0;
        } else {
            walkDistances(g, crate, n.man, dist);
        }
        // The children first, each one's slot fetched while the next is made; then the table.
        int count = 0;
        for (int c : g.cells) {
            if (dist[c] < 0) continue;
            for (int d = 0; d < 4; ++d) {
                int b = c + kDirs[d], m = c - kDirs[d];
                // The man on c draws the crate from b onto c and steps back to m, which must be
                // free. Played forwards, he pushes from m and ends on c.
                if (!crate[b] || !g.inner[m] || crate[m]) continue;
                int cost = n.g + dist[c] + 1;
                if (cost > maxDepth) continue;
                Key k = n.key;
                k.reset(g.index[b]);
                k.set(g.index[c]);
                Node& child = children[count++];
                child = Node{};
                child.key = k;
                child.man = uint8_t(m);
                child.g = uint16_t(cost);
                child.parent = id;
                table.prefetch(k, child.man);
            }
        }
        for (int i = 0; i < count; ++i) {
            const Node& child = children[i];
            const int cost = child.g;
            uint32_t nid = table.insert(child, added);
            if (added) {
                open.push(cost, nid);
            } else if (cost < table.nodes[nid].g) {
                table.nodes[nid].g = uint16_t(cost);
                table.nodes[nid].parent = id;
                open.push(cost, nid);
            }
        }
    }
}

SolveResult solveBack(const BoardGrid& tiles, size_t maxNodes, int maxCost) {
    return solveBack(Geometry(tiles), startPosition(tiles), maxNodes, maxCost);
}

SolveResult solveBack(const Geometry& g, const Position& start, size_t maxNodes, int maxCost, const Stop* stop) {
    SolveResult res;
    BackTarget target{keyOf(g, start.crate), start.man};
    BackResult back;
    searchBack(g, maxCost, maxNodes, back, &target, stop);
    // The node cap and the stop both come back as capped, so the stop is asked again to tell them
    // apart.
    res.stopped = back.capped && stop && stop->due(0);
    res.nodes = back.table.nodes.size();
    // Stopped by the cap at depth D, a start cost above D is only an upper bound.
    if (back.capped && back.targetCost > back.exactDepth) back.targetCost = -1;
    if (back.targetCost < 0) {
        res.exhausted = back.capped;
        // Capped at depth D: every node up to D is settled and the start was not among them.
        res.lowerBound = back.capped ? back.exactDepth : maxCost + 1;
        return res;
    }
    res.solved = true;
    res.solution = forwardFromBack(g, back, back.targetNode, start.man);
    res.lowerBound = int(res.solution.size());
    return res;
}

// A parent here lies nearer the solved set, so following the links already gives the play in
// forward order. Each node's `man` is where he must stand for the next push.
std::string forwardFromBack(const Geometry& g, const BackResult& back, uint32_t start, int manStart) {
    const auto& nodes = back.table.nodes;
    std::array<bool, N> crate;
    std::string sol;
    const Node* n = &nodes[start];
    unpack(g, n->key, crate);
    sol += walkPath(g, crate, manStart, n->man);
    while (n->parent != NodeTable::kNone) {
        const Node& p = nodes[n->parent];
        int d = pushDirection(n->key, p.key, g, n->man);
        sol += kPush[d];
        // After the push he stands where the crate was, and walks from there to the next push.
        int at = n->man + kDirs[d];
        // The last push ends the play, so no walk follows it.
        if (p.man != 255) {
            unpack(g, p.key, crate);
            sol += walkPath(g, crate, at, p.man);
        }
        n = &p;
    }
    return sol;
}

}  // namespace solver

namespace solver {

size_t greedyExpansions(const BoardGrid& tiles, Ties ties, size_t cap, int stream) {
    return greedyPlay(tiles, Score::Nearest, ties, cap, stream);
}

// The count of the luckiest player over the tie-breaks: 900, 700 and then random runs of 650 and
// 820 give 650. It is cap + 1 when none solved the board, and 0 ends the loop as nothing can beat
// it.
size_t greedyEffort(const BoardGrid& tiles, size_t cap, int randomOrders) {
    size_t e = std::min(greedyExpansions(tiles, Ties::FirstIn, cap), greedyExpansions(tiles, Ties::LastIn, cap));
    for (int r = 0; r < randomOrders && e > 0; ++r) e = std::min(e, greedyExpansions(tiles, Ties::Random, cap, r));
    return e;
}

// A run stopped by the cap returns states + 1, so a count within `states` means that player solved
// the board. The first such run settles the answer, sparing the others.
bool greedyHoldsOut(const BoardGrid& tiles, size_t states, int randomOrders) {
    if (greedyExpansions(tiles, Ties::FirstIn, states) <= states || greedyExpansions(tiles, Ties::LastIn, states) <= states) return false;
    for (int r = 0; r < randomOrders; ++r)
        if (greedyExpansions(tiles, Ties::Random, states, r) <= states) return false;
    return true;
}

}  // namespace solver
