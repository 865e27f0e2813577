#include "room_chain.hpp"

#include "haul_play.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace vekgen {

namespace {

struct Box { int x, y, w, h; };

// n runs of lo..hi cells along `length`, walls one or two thick between them (a thick wall makes
// the door a short passage), at a random offset; empty when they do not fit.
std::vector<std::pair<int, int>> runs(Rng& rng, int length, int n, int lo, int hi) {
    for (int t = 0; t < 20; ++t) {
        std::vector<int> size(static_cast<size_t>(n)), wall(static_cast<size_t>(n), 0);
        int total = 0;
        for (int i = 0; i < n; ++i) total += size[size_t(i)] = rng.range(lo, hi);
        for (int i = 0; i + 1 < n; ++i) total += wall[size_t(i)] = rng.chance(0.3) ? 2 : 1;
        if (total > length) continue;
        std::vector<std::pair<int, int>> out;
        int at = rng.range(0, length - total);
        for (int i = 0; i < n; ++i) {
            out.push_back({at, size[size_t(i)]});
            at += size[size_t(i)] + wall[size_t(i)];
        }
        return out;
    }
    return {};
}

// The door between two rooms, one or two cells through the wall between them, away from the
// rooms' corners (a crate pushed in along a wall could never leave it); empty when the rooms are
// not neighbours.
std::vector<int> doorBetween(Rng& rng, const Box& a, const Box& b) {
    std::vector<int> cells;
    for (int turn = 0; turn < 2 && cells.empty(); ++turn) {
        const Box& p = turn ? b : a;
        const Box& q = turn ? a : b;
        int gapX = q.x - (p.x + p.w), gapY = q.y - (p.y + p.h);
        if (gapX >= 1 && gapX <= 2) {  // q right of p
            int lo = std::max(p.y, q.y) + 1, hi = std::min(p.y + p.h, q.y + q.h) - 2;
            if (lo > hi) continue;
            int y = rng.range(lo, hi);
            for (int x = p.x + p.w; x < q.x; ++x) cells.push_back(y * W + x);
        } else if (gapY >= 1 && gapY <= 2) {  // q below p
            int lo = std::max(p.x, q.x) + 1, hi = std::min(p.x + p.w, q.x + q.w) - 2;
            if (lo > hi) continue;
            int x = rng.range(lo, hi);
            for (int y = p.y + p.h; y < q.y; ++y) cells.push_back(y * W + x);
        }
    }
    return cells;
}

// Rooms of the box in two bands side by side: a narrow band of two or three small rooms (the
// goals' end of the chain) and a deep band of one or two big rooms, where the crates wait off the
// walls. Along rows or columns, each band at its own offset.
// The long way has three small rooms along a row, four deep, to leave one empty.
std::vector<Box> layRooms(Rng& rng, bool longWay, std::vector<bool>& small) {
    const bool rows = longWay || rng.chance(0.6);
    const int across = rows ? kY1 - kY0 + 1 : kX1 - kX0 + 1, along = rows ? kX1 - kX0 + 1 : kY1 - kY0 + 1;
    int thin = longWay ? 4 : rng.range(3, 4), deep = rng.range(5, std::min(8, across - 1 - thin));
    if (deep < 5) return {};
    int at = rng.range(0, across - thin - deep - 1);
    bool thinFirst = rng.chance(0.5);
    int thinAt = thinFirst ? at : at + deep + 1, deepAt = thinFirst ? at + thin + 1 : at;
    std::vector<Box> box;
    small.clear();
    auto band = [&](int from, int size, int n, int lo, int hi, bool isSmall) {
        for (auto [at2, len] : runs(rng, along, n, lo, hi)) {
            box.push_back(rows ? Box{kX0 + at2, kY0 + from, len, size} : Box{kX0 + from, kY0 + at2, size, len});
            small.push_back(isSmall);
        }
    };
    band(thinAt, thin, longWay ? 3 : rows ? rng.range(2, 3) : 2, 3, 4, true);
    band(deepAt, deep, rng.range(1, 2), 4, 7, false);
    return box;
}

// Whether a crate on `c` can be pulled off it: the man has two cells in a line beside it.
bool pullable(const Mask& floor, int c) {
    for (int d : kDirs) {
        int far = c + 2 * d;
        if (far >= 0 && far < N && std::abs(far % W - c % W) <= 2 && floor[size_t(c + d)] && floor[size_t(far)]) return true;
    }
    return false;
}

// Walking distances over the floor from `from`.
std::array<int, N> distancesFrom(const Mask& floor, int from) {
    std::array<int, N> dist;
    dist.fill(-1);
    std::vector<int> q{from};
    dist[size_t(from)] = 0;
    for (size_t h = 0; h < q.size(); ++h)
        for (int d : kDirs) {
            int n = q[h] + d;
            if (floor[size_t(n)] && dist[size_t(n)] < 0) dist[size_t(n)] = dist[size_t(q[h])] + 1, q.push_back(n);
        }
    return dist;
}

}  // namespace

bool carveRoomChain(Rng& rng, int k, double maxShare, bool longWay, RoomChain& out) {
    std::vector<bool> small;
    std::vector<Box> box = layRooms(rng, longWay, small);
    const int rooms = int(box.size());
    if (rooms < 3) return false;
    std::vector<std::vector<int>> link(static_cast<size_t>(rooms));
    for (int a = 0; a < rooms; ++a)
        for (int b = a + 1; b < rooms; ++b) {
            Rng probe(0);
            if (!doorBetween(probe, box[size_t(a)], box[size_t(b)]).empty()) link[size_t(a)].push_back(b), link[size_t(b)].push_back(a);
        }
    // The chain: from a small room through the other small ones into the big ones, the longest of
    // a few random walks.
    std::vector<int> chain;
    for (int t = 0; t < 30; ++t) {
        std::vector<int> walk{rng.range(0, rooms - 1)};
        if (!small[size_t(walk[0])]) continue;
        std::vector<bool> used(size_t(rooms), false);
        used[size_t(walk[0])] = true;
        for (;;) {
            std::vector<int> next, nextSmall;
            for (int n : link[size_t(walk.back())])
                if (!used[size_t(n)]) (small[size_t(n)] ? nextSmall : next).push_back(n);
            if (!small[size_t(walk.back())]) nextSmall.clear();  // once among the big rooms, stay there
            if (!nextSmall.empty()) next = nextSmall;
            if (next.empty()) break;
            int n = next[size_t(rng.range(0, int(next.size()) - 1))];
            used[size_t(n)] = true;
            walk.push_back(n);
        }
        if (walk.size() > chain.size()) chain = walk;
    }
    if (chain.size() < 3) return false;

    out = RoomChain{};
    out.room.fill(-1);
    out.depth.assign(size_t(rooms), -1);
    out.holdsGoals.assign(size_t(rooms), false);
    out.hall.assign(size_t(rooms), false);
    out.cells.assign(size_t(rooms), 0);
    auto open = [&](int r, int parent) {
        const Box& b = box[size_t(r)];
        for (int y = b.y; y < b.y + b.h; ++y)
            for (int x = b.x; x < b.x + b.w; ++x) out.floor[size_t(y * W + x)] = true, out.room[size_t(y * W + x)] = r;
        out.cells[size_t(r)] = b.w * b.h;
        if (parent < 0) return -1;
        int door = -1;  // the door's cell next to the parent
        for (int c : doorBetween(rng, b, box[size_t(parent)])) {
            out.floor[size_t(c)] = true;
            for (int d : kDirs)
                if (out.room[size_t(c + d)] == parent) door = c;
        }
        return door;
    };
    std::vector<int> outerDoor(size_t(rooms), -1);  // the door by which a goal room is entered
    for (size_t i = 0; i < chain.size(); ++i) {
        out.depth[size_t(chain[i])] = int(i);
        int door = open(chain[i], i ? chain[i - 1] : -1);
        if (i) outerDoor[size_t(chain[i - 1])] = door;
    }

    // Rooms off the chain hang off a big room as side rooms, or are walled up.
    std::vector<int> rest;
    for (int r = 0; r < rooms; ++r)
        if (out.depth[size_t(r)] < 0) rest.push_back(r);
    for (size_t i = rest.size(); i > 1; --i) std::swap(rest[i - 1], rest[size_t(rng.range(0, int(i) - 1))]);
    for (int r : rest) {
        if (!rng.chance(0.6)) continue;
        std::vector<int> hosts;
        for (int n : link[size_t(r)])
            if (out.depth[size_t(n)] >= 0 && !small[size_t(n)]) hosts.push_back(n);
        if (hosts.empty()) continue;
        int h = hosts[size_t(rng.range(0, int(hosts.size()) - 1))];
        out.depth[size_t(r)] = out.depth[size_t(h)] + 1;
        open(r, h);
    }

    // The lanes: in front of every door the three cells a crate needs to come in or go out
    // straight and the cells either side of the middle one, so that the man can turn it, and a
    // shortest way between the doors of a room. Crates never wait on them, so every door
    // stays open to the crates behind it.
    std::vector<std::vector<int>> mouths(static_cast<size_t>(rooms));
    for (int c = 0; c < N; ++c) {
        if (!out.floor[size_t(c)] || out.room[size_t(c)] >= 0) continue;
        for (int d : kDirs) {
            int n = c + d, r = out.room[size_t(n)];
            if (r < 0) continue;
            mouths[size_t(r)].push_back(n);
            out.lane[size_t(n)] = true;
            for (int step = 1; step <= 2 && out.room[size_t(n + step * d)] == r; ++step) out.lane[size_t(n + step * d)] = true;
            for (int side : kDirs)
                if (side != d && side != -d && out.room[size_t(n + d + side)] == r) out.lane[size_t(n + d + side)] = true;
        }
    }
    for (int r = 0; r < rooms; ++r)
        for (size_t i = 1; i < mouths[size_t(r)].size(); ++i) {
            // Back from the other mouth along falling distances within the room.
            Mask inRoom{};
            for (int c = 0; c < N; ++c) inRoom[size_t(c)] = out.room[size_t(c)] == r;
            std::array<int, N> dist = distancesFrom(inRoom, mouths[size_t(r)][0]);
            for (int c = mouths[size_t(r)][i]; dist[size_t(c)] > 0;) {
                out.lane[size_t(c)] = true;
                for (int d : kDirs)
                    if (inRoom[size_t(c + d)] && dist[size_t(c + d)] == dist[size_t(c)] - 1) { c += d; break; }
            }
        }
    // Open rooms are all 2 x 2 squares: teeth along their walls, never on a lane.
    Mask keep = out.lane;
    for (int c = 0; c < N; ++c) keep[size_t(c)] = keep[size_t(c)] || (out.floor[size_t(c)] && out.room[size_t(c)] < 0);
    if (maxShare < 1.0 && !roughen(rng, out.floor, keep, maxShare, 14)) return false;
    for (int c = 0; c < N; ++c)
        if (!out.floor[size_t(c)]) out.room[size_t(c)] = -1;
    // The goals fill the first rooms of the chain, each from the side away from its outer door,
    // on cells a crate can be pushed onto, no room fuller than about two thirds.
    // The long way: the last small room before the big ones stays empty, a hall every crate crosses.
    int goalEnd = int(chain.size()) - 1;  // the goals go into rooms before this one
    if (longWay) {
        goalEnd = 0;
        while (goalEnd < int(chain.size()) && small[size_t(chain[size_t(goalEnd)])]) ++goalEnd;
        if (--goalEnd < 1) return false;
        out.hall[size_t(chain[size_t(goalEnd)])] = true;
    }
    int goalRooms = 0;
    for (int left = k; left > 0; ++goalRooms) {
        if (goalRooms >= goalEnd) return false;  // a room at least for the crates
        int r = chain[size_t(goalRooms)];
        std::array<int, N> dist = distancesFrom(out.floor, outerDoor[size_t(r)]);
        std::vector<std::pair<int, int>> far;
        for (int c = 0; c < N; ++c)
            if (out.room[size_t(c)] == r) far.push_back({-(2 * dist[size_t(c)] + rng.range(0, 2)), c});
        std::sort(far.begin(), far.end());
        // A goal is taken only where its crate can still be pulled off with the deeper goals full.
        int quota = std::min({left, 7, std::max(2, int(out.cells[size_t(r)] * (0.35 + 0.2 * rng.real())))});
        int placed = 0;
        for (size_t g = 0; g < far.size() && placed < quota; ++g) {
            Mask free = out.floor;
            for (int c = 0; c < N; ++c) free[size_t(c)] = free[size_t(c)] && !out.goals[size_t(c)];
            if (pullable(free, far[g].second)) out.goals[size_t(far[g].second)] = true, ++placed;
        }
        quota = placed;
        out.holdsGoals[size_t(r)] = quota > 0;
        left -= quota;
    }
    // Crates wait inside the outer rooms, off the walls and the lanes: enough such cells for all.
    int room = 0;
    for (int c = 0; c < N; ++c) {
        int r = out.room[size_t(c)];
        if (r < 0 || out.holdsGoals[size_t(r)] || out.hall[size_t(r)] || out.lane[size_t(c)]) continue;
        int open = 0;
        for (int d : kDirs) open += out.floor[size_t(c + d)];
        room += open == 4;
    }
    return 3 * room >= 2 * k;
}

bool roomChainPlay(Rng& rng, const RoomChain& chain, const Grid& base, const Tables& tb, int limit, Grid& outTiles,
                   std::string& sol) {
    constexpr int NC = solver::N;
    const Geometry& g = tb.geo;
    std::vector<int> roomOf(size_t(NC), -1);
    for (int c = 0; c < N; ++c)
        if (chain.floor[size_t(c)]) roomOf[size_t(boardCell(c))] = chain.room[size_t(c)];
    // A crate never waits on a lane: the crates behind it could not get past.
    std::vector<char> mouth(size_t(NC), 0);
    for (int c = 0; c < N; ++c)
        if (chain.lane[size_t(c)]) mouth[size_t(boardCell(c))] = 1;
    // No outer room is packed fuller than about half its floor, so the crates spread over them.
    std::vector<int> room(chain.cells.size(), 0), held(chain.cells.size(), 0);
    for (size_t r = 0; r < room.size(); ++r)
        room[r] = chain.holdsGoals[r] || chain.hall[r] ? 0 : std::max(1, int(chain.cells[r] * (0.35 + 0.2 * rng.real()) + 0.5));
    solver::Cells crate{};
    for (int c : g.goals) crate[size_t(c)] = true;
    const std::array<int, NC> toGoal = pushesToNearestGoal(tb);
    std::vector<int> free;  // the man starts in an outer room, not shut in behind the crates at home
    for (int c : g.cells)
        if (roomOf[size_t(c)] >= 0 && !chain.holdsGoals[size_t(roomOf[size_t(c)])]) free.push_back(c);
    if (free.empty()) return false;
    int man = free[size_t(rng.range(0, int(free.size()) - 1))];
    std::vector<int> left = g.goals;
    std::vector<std::string> pieces;
    int steps = 0;
    while (!left.empty()) {
        std::vector<int> order = left;
        for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[size_t(rng.range(0, int(i) - 1))]);
        // Each crate's best waiting cell: far from the goals, in a room with room left, the way
        // back to the others open; the crate with the best of them goes.
        double bestValue = -1e9;
        int bestFrom = -1, bestEnd = -1;
        CrateReach bestReach;
        for (int from : order) {
            CrateReach r = reachOf(g, crate, from, man, limit - steps);
            std::vector<int> rest;
            for (int b : left)
                if (b != from) rest.push_back(b);
            std::vector<std::pair<double, int>> ends;
            std::vector<char> seen(size_t(NC), 0);
            for (int s : r.settled) {  // the cheapest way to each cell comes first
                int b = s / NC, rm = roomOf[size_t(b)];
                if (b == from || seen[size_t(b)] || rm < 0 || mouth[size_t(b)] || held[size_t(rm)] >= room[size_t(rm)]) continue;
                seen[size_t(b)] = 1;
                int beside = 0;  // crates around it: the crates spread rather than stand in a block
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy) beside += crate[size_t(b + dx * BOARD_ROWS + dy)];
                ends.push_back({toGoal[size_t(b)] + 6.0 * rng.real() - 1.5 * held[size_t(rm)] - 4.0 * beside, s});
            }
            std::stable_sort(ends.begin(), ends.end(), [](auto& a, auto& b) { return a.first > b.first; });
            for (size_t i = 0; i < ends.size(); ++i) {
                int s = ends[i].second;
                if (ends[i].first <= bestValue) break;
                solver::Cells after = crate;
                after[size_t(from)] = false;
                after[size_t(s / NC)] = true;
                if (!rest.empty() && !canTakeAnother(g, after, rest, s % NC)) continue;
                bestValue = ends[i].first, bestFrom = from, bestEnd = s;
                bestReach = std::move(r);
                break;
            }
        }
        if (bestFrom < 0) return false;
        steps += pullAlong(g, bestReach, bestFrom, bestEnd, crate, man, pieces);
        ++held[size_t(roomOf[size_t(bestEnd / NC)])];
        left.erase(std::find(left.begin(), left.end(), bestFrom));
    }
    if (!finishBackwardPlay(g, crate, man, pieces, steps, limit, sol)) return false;
    outTiles = withPieces(base, crate, man);
    return true;
}

}  // namespace vekgen
