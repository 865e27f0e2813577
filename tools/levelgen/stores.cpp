// The packed stores of the dense levels: the plans drawn at random (side, centre, corners, top)
// and the named plans, each built round an idea of its own; and the roughening of a store.
#include "layout.hpp"

#include <algorithm>
#include <vector>

namespace vekgen {

namespace {

// A store plan in a local frame of the 12 x 10 inner cells (u across, v down), placed on the board
// mirrored or not either way.
struct StoreFrame {
    Mask& floor;
    Mask& goals;
    bool mirror, flip;
    static constexpr int U = kX1 - kX0 + 1, V = kY1 - kY0 + 1;
    int cell(int u, int v) const { return (flip ? kY1 - v : kY0 + v) * W + (mirror ? kX1 - u : kX0 + u); }
    bool in(int u, int v) const { return u >= 0 && v >= 0 && u < U && v < V; }
    void open(int u0, int v0, int w, int h, bool on) {
        for (int v = v0; v < v0 + h; ++v)
            for (int u = u0; u < u0 + w; ++u)
                if (in(u, v)) floor[size_t(cell(u, v))] = on;
    }
    void goal(int u, int v) { if (in(u, v)) goals[size_t(cell(u, v))] = true; }
};

// The side store: rows of goals filling the board from one wall, a yard along the other.
bool sideStore(Rng& rng, int k, Mask& floor, Mask& goals) {
    floor.fill(false);
    goals.fill(false);
    int yard = rng.range(2, 3);
    int rowLen = StoreFrame::U - yard, rowsAvail = StoreFrame::V;
    std::vector<int> goalRows;
    // Pairs of goal rows with a lane between pairs.
    int phase = rng.range(0, 1);
    for (int v = 0; v < rowsAvail; ++v)
        if ((v + phase) % 3 != 2) goalRows.push_back(v);
    int capacity = int(goalRows.size()) * rowLen;
    if (capacity < k) return false;
    bool mirror = rng.chance(0.5), flipV = rng.chance(0.5);
    StoreFrame f{floor, goals, mirror, flipV};
    f.open(0, 0, rowLen + yard, rowsAvail, true);
    // Fill rows from the far wall, spreading the goals over the rows.
    int rows = int(goalRows.size());
    std::vector<int> fill(size_t(rows), k / rows);
    for (int i = 0; i < k % rows; ++i) fill[size_t((i * 7 + 3) % rows)]++;
    for (int r = 0; r < rows; ++r) {
        if (fill[size_t(r)] > rowLen) return false;
        for (int u = 0; u < fill[size_t(r)]; ++u) f.goal(u, goalRows[size_t(r)]);
    }
    // A few pillars in the yard and lanes for character.
    for (int i = 0; i < 2; ++i) {
        int u = rowLen + rng.range(0, yard - 1), v = rng.range(1, rowsAvail - 2);
        if (rng.chance(0.5)) f.open(u, v, 1, 1, false);
    }
    for (int i = 0; i < N; ++i)
        if (!floor[i]) goals[i] = false;
    return countCells(goals) == k;
}

// Goal lines in pairs with a lane after each pair, `lines` lines from `first` across the
// store, each `depth` long from the deep end `deep` towards the open end; `k` goals spread
// over the lines, each line filled from its deep end. `alongU`: lines run along u.
bool storeLines(StoreFrame& f, bool alongU, int first, int lines, int deep, int depth, int dir, int k) {
    std::vector<int> at;
    for (int i = 0; i < lines; ++i)
        if (i % 3 != 2) at.push_back(first + i);
    if (at.empty() || int(at.size()) * depth < k) return false;
    int n = int(at.size());
    for (int i = 0; i < n; ++i) {
        int fill = k / n + (i < k % n);
        for (int j = 0; j < fill; ++j) {
            int along = deep + dir * j;
            alongU ? f.goal(along, at[size_t(i)]) : f.goal(at[size_t(i)], along);
        }
    }
    return true;
}

// A few single pillars in the yard, never on a goal or next to one, so no lane is closed.
void yardPillars(Rng& rng, StoreFrame& f, int count) {
    for (int i = 0; i < count * 4 && count > 0; ++i) {
        int u = rng.range(1, StoreFrame::U - 2), v = rng.range(1, StoreFrame::V - 2);
        bool nearGoal = false;
        for (int dv = -1; dv <= 1; ++dv)
            for (int du = -1; du <= 1; ++du) nearGoal = nearGoal || f.goals[size_t(f.cell(u + du, v + dv))] || !f.floor[size_t(f.cell(u + du, v + dv))];
        if (nearGoal) continue;
        f.floor[size_t(f.cell(u, v))] = false;
        --count;
    }
}

// The centre store: lines open at both ends, a yard down either side, corners of the yards cut.
bool centreStore(Rng& rng, StoreFrame& f, int k) {
    int len = rng.range(5, 7), u0 = rng.range(2, StoreFrame::U - 2 - len);
    f.open(0, 0, StoreFrame::U, StoreFrame::V, true);
    int phase = rng.range(0, 1);
    if (!storeLines(f, true, phase, StoreFrame::V - phase, u0, len, 1, k)) return false;
    for (int c = 0; c < 4; ++c) {
        int w = rng.range(2, 3), h = rng.range(2, 3);
        if (rng.chance(0.7)) f.open(c % 2 ? StoreFrame::U - w : 0, c / 2 ? StoreFrame::V - h : 0, w, h, false);
    }
    yardPillars(rng, f, rng.range(1, 3));
    return true;
}

// Two stores in opposite corners, their lines open towards a yard that winds between them.
bool twoStores(Rng& rng, StoreFrame& f, int k) {
    int la = rng.range(4, 6), lb = rng.range(4, 6);
    if (la + lb > 10) lb = 10 - la;
    int ha = rng.range(4, 6), hb = StoreFrame::V - ha;
    int ka = k * la * ha / (la * ha + lb * hb), kb = k - ka;
    f.open(0, 0, StoreFrame::U, StoreFrame::V, true);
    if (!storeLines(f, true, 0, ha, 0, la, 1, ka)) return false;
    if (!storeLines(f, true, ha + (hb % 3 == 1), hb - (hb % 3 == 1), StoreFrame::U - 1, lb, -1, kb)) return false;
    // The two corners away from the stores cut off the yard.
    int cw = rng.range(2, 4), ch = rng.range(2, 3);
    f.open(StoreFrame::U - cw, 0, cw, ch, false);
    cw = rng.range(2, 4), ch = rng.range(2, 3);
    f.open(0, StoreFrame::V - ch, cw, ch, false);
    yardPillars(rng, f, rng.range(1, 3));
    return true;
}

// A store along the top wall with its lines running down into a hall that narrows below.
bool topStore(Rng& rng, StoreFrame& f, int k) {
    int depth = rng.range(4, 5), phase = rng.range(0, 1);
    f.open(0, 0, StoreFrame::U, StoreFrame::V, true);
    if (!storeLines(f, false, phase, StoreFrame::U - phase, 0, depth, 1, k)) return false;
    int cutL = rng.range(2, 4), cutR = rng.range(2, 4), rows = rng.range(3, 4);
    f.open(0, StoreFrame::V - rows, cutL, rows, false);
    f.open(StoreFrame::U - cutR, StoreFrame::V - rows, cutR, rows, false);
    yardPillars(rng, f, rng.range(1, 3));
    return true;
}

// A store of dead-end alleys one cell wide, walled from each other and each filled from its deep
// end; they open on a hall, and the yard lies beyond a wall whose one door is at an end of the
// hall, so every crate travels the hall's length before it turns into its alley.
bool deepStore(Rng& rng, StoreFrame& f, int k) {
    constexpr int U = StoreFrame::U, V = StoreFrame::V;
    int len = rng.range(5, 6), hall = rng.range(2, 3), phase = rng.range(0, 1);
    int wall = len + hall;  // the column between the hall and the yard
    if (U - wall - 1 < 2) return false;
    std::vector<int> alleys;
    for (int v = phase; v < V; v += 2) alleys.push_back(v);
    int n = int(alleys.size());
    if (n * len < k) return false;
    for (int v : alleys) f.open(0, v, len, 1, true);
    f.open(len, 0, hall, V, true);
    f.open(wall + 1, 0, U - wall - 1, V, true);
    f.open(wall, 0, 1, 1, true);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < k / n + (i < k % n); ++j) f.goal(j, alleys[size_t(i)]);
    yardPillars(rng, f, rng.range(0, 1));
    return true;
}

// Two stores either side of a lobby, their lines running from the outer walls in to the lobby;
// one door leads from the lobby down to a yard narrower than the stores, so every crate for
// either store comes through it and is turned in the lobby.
bool twinStore(Rng& rng, StoreFrame& f, int k) {
    constexpr int U = StoreFrame::U, V = StoreFrame::V;
    int h = rng.range(4, 5), lobby = rng.range(2, 3);
    int a = rng.range(4, U - lobby - 4), b = U - lobby - a;
    int ka = k / 2, kb = k - ka;
    f.open(0, 0, U, h, true);
    if (!storeLines(f, true, 0, h, 0, a, 1, ka) || !storeLines(f, true, 0, h, U - 1, b, -1, kb)) return false;
    f.open(a + rng.range(0, lobby - 1), h, 1, 1, true);
    int rows = std::min(V - h - 1, rng.range(3, 4)), left = rng.range(1, 3), right = rng.range(1, 3);
    f.open(left, h + 1, U - left - right, rows, true);
    yardPillars(rng, f, rng.range(0, 1));
    return true;
}

// A band of goal lines across the middle, every line open to a yard above and a yard below; the
// lanes between pairs of lines are the only ways from one yard to the other, so the man and the
// crates bound for the far half cross the band between lines that are filling up.
bool crossRows(Rng& rng, StoreFrame& f, int k) {
    constexpr int U = StoreFrame::U, V = StoreFrame::V;
    int phase = rng.range(0, 2), lines = 0;
    for (int u = 0; u < U; ++u) lines += (u + phase) % 3 != 2;
    int depth = (k + lines - 1) / lines;
    if (depth > V - 4) return false;  // a yard of two rows at least on either side
    int top = rng.range(2, V - depth - 2);
    f.open(0, top, U, depth, true);
    for (int u = 0, placed = 0; u < U; ++u) {
        if ((u + phase) % 3 == 2) continue;
        int fill = k / lines + (placed < k % lines);
        ++placed;
        for (int j = 0; j < fill; ++j) f.goal(u, top + (depth - fill) / 2 + j);
    }
    // The yards: narrower than the band, each over its own stretch of it; they share three
    // columns or more, so at least one lane joins them.
    int w = rng.range(5, 8), at = rng.range(0, U - w);
    f.open(at, 0, w, top, true);
    int w2 = rng.range(5, 8), at2 = rng.range(std::max(0, at - w2 + 3), std::min(U - w2, at + w - 3));
    f.open(at2, top + depth, w2, V - top - depth, true);
    return true;
}

// A big store of goal lines, each filled from its deep end, with a hall along their open ends;
// beside it a narrow yard where the crates wait, joined to the hall by one door, so they go in
// one at a time.
bool queueYard(Rng& rng, StoreFrame& f, int k) {
    constexpr int U = StoreFrame::U, V = StoreFrame::V;
    int hall = rng.range(1, 2), store = rng.range(7, 8), depth = store - hall, phase = rng.range(0, 1);
    if (U - store - 1 < 3) return false;
    f.open(0, 0, store, V, true);
    if (!storeLines(f, true, phase, V - phase, 0, depth, 1, k)) return false;
    f.open(store, rng.range(2, V - 3), 1, 1, true);
    f.open(store + 1, 0, U - store - 1, V, true);
    return true;
}

}  // namespace

bool carveStore(Rng& rng, int k, int plans, Mask& floor, Mask& goals) {
    if (plans <= 1) return sideStore(rng, k, floor, goals);
    int plan = rng.range(0, std::min(plans, 4) - 1);
    if (plan == 0) return sideStore(rng, k, floor, goals);
    floor.fill(false);
    goals.fill(false);
    StoreFrame f{floor, goals, rng.chance(0.5), rng.chance(0.5)};
    bool made = plan == 1 ? centreStore(rng, f, k) : plan == 2 ? twoStores(rng, f, k) : topStore(rng, f, k);
    if (!made) return false;
    for (int i = 0; i < N; ++i)
        if (!floor[i]) goals[i] = false;
    Mask kept = floor;
    keepLargestPart(kept);
    return kept == floor && countCells(goals) == k;
}

bool roughen(Rng& rng, Mask& floor, const Mask& goals, double maxShare, int maxCells) {
    // Each round walls the one cell, or the two cells either side of one (which leaves that cell an
    // alcove or a passage), that lowers the share most; the scan starts at a random cell.
    double share = openSquareShare(wrapWalls(floor));
    while (share > maxShare && maxCells > 0) {
        double best = share;
        int bestA = -1, bestB = -1;
        int offset = rng.range(0, N - 1);
        for (int i = 0; i < N; ++i) {
            int c = (i + offset) % N;
            if (!floor[size_t(c)]) continue;
            const int moves[3][2] = {{c, -1}, {c - 1, c + 1}, {c - W, c + W}};
            for (auto& mv : moves) {
                if (mv[1] >= 0 && maxCells < 2) continue;
                bool fits = true;
                for (int m : mv)
                    if (m >= 0) fits = fits && m < N && floor[size_t(m)] && !goals[size_t(m)];
                if (!fits) continue;
                Mask trial = floor;
                for (int m : mv)
                    if (m >= 0) trial[size_t(m)] = false;
                double s = openSquareShare(wrapWalls(trial));
                if (s >= best - 1e-12) continue;
                Mask kept = trial;
                keepLargestPart(kept);
                if (kept != trial) continue;
                best = s, bestA = mv[0], bestB = mv[1];
            }
        }
        if (bestA < 0) break;
        floor[size_t(bestA)] = false;
        if (bestB >= 0) floor[size_t(bestB)] = false;
        maxCells -= bestB >= 0 ? 2 : 1;
        share = best;
    }
    return share <= maxShare;
}

const char* const kStorePlanNames[kStorePlans] = {"deep-store", "twin-store", "cross-rows", "queue-yard"};

bool carveNamedStore(Rng& rng, int k, int plan, Mask& floor, Mask& goals) {
    floor.fill(false);
    goals.fill(false);
    StoreFrame f{floor, goals, rng.chance(0.5), rng.chance(0.5)};
    bool (*const plans[kStorePlans])(Rng&, StoreFrame&, int) = {deepStore, twinStore, crossRows, queueYard};
    if (plan < 0 || plan >= kStorePlans || !plans[plan](rng, f, k)) return false;
    for (int i = 0; i < N; ++i)
        if (!floor[size_t(i)]) goals[size_t(i)] = false;
    Mask kept = floor;
    keepLargestPart(kept);
    return kept == floor && countCells(goals) == k;
}

}  // namespace vekgen
