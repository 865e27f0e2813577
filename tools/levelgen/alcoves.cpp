#include "alcoves.hpp"

#include <algorithm>
#include <tuple>

namespace vekgen {

namespace {

// The warehouse's own frame: u along the corridors, v across them, placed on the canvas at
// (x0, y0), the corridors along rows or (`down`) down columns.
struct Frame {
    bool down;
    int x0, y0;
    int cell(int u, int v) const { return down ? (y0 + u) * W + x0 + v : (y0 + v) * W + x0 + u; }
    int alongStep() const { return down ? W : 1; }
    int acrossStep() const { return down ? 1 : W; }
};

bool innerCell(int c) {
    int x = c % W, y = c / W;
    return x >= kX0 && x <= kX1 && y >= kY0 && y <= kY1;
}

// How many cells, up to `depth`, a dead end from `from` along `step` can take while touching the
// floor only through its own chain: each cell inside the board, not floor yet, and no floor
// beside it or beyond it but the cell it is entered from.
int alcoveRoom(const Mask& floor, int from, int step, int depth) {
    int fit = 0;
    for (int i = 1; i <= depth; ++i) {
        int c = from + i * step;
        if (!innerCell(c) || floor[size_t(c)]) break;
        bool alone = true;
        for (int d : kDirs)
            if (d != -step && floor[size_t(c + d)]) alone = false;
        if (!alone) break;
        fit = i;
    }
    return fit;
}

// Up to `count` columns in [lo, hi], two or more apart, spread over the range: each one drawn in
// its own share of it.
std::vector<int> spreadColumns(Rng& rng, int lo, int hi, int count) {
    std::vector<int> cols;
    for (int i = 0; i < count; ++i) {
        int a = lo + (hi - lo + 1) * i / count, b = lo + (hi - lo + 1) * (i + 1) / count - 1;
        int u = rng.range(a, std::max(a, b));
        if (!cols.empty() && u - cols.back() < 2) u = cols.back() + 2;
        if (u > hi) break;
        cols.push_back(u);
    }
    return cols;
}

// A dead end's length: most often two or three cells, now and then one; many crates want deep ones.
int drawDepth(Rng& rng, int k) {
    double r = rng.real();
    return k >= 12 ? (r < 0.3 ? 2 : 3) : r < 0.15 ? 1 : r < 0.45 ? 2 : 3;
}

// The long way: one corridor winding from the room where the crates wait to a dead end, a bay
// at every corner to turn the crates in, and past every corner an alcove straight on from the run
// that comes into it. The goals fill the alcoves furthest along first.
bool carveLongWay(Rng& rng, int k, Mask& floor, Mask& goals, Mask& yard, std::vector<Alcove>* carved) {
    std::vector<int> cells = cellsAlong(rng.chance(0.5) ? freeSnake(rng) : spiral(rng));
    cells = stretch(rng, cells, rng.range(24, 34));
    if (rng.chance(0.5)) std::reverse(cells.begin(), cells.end());
    std::array<int, N> order;
    if (!carveCorridor(cells, true, floor, order)) {
        std::reverse(cells.begin(), cells.end());
        if (!carveCorridor(cells, true, floor, order)) return false;
    }
    // The room, 4 x 5 or 5 x 5, touches only the corridor's first cells, in the middle of a side.
    const int len = int(cells.size()), across = k >= 12 ? 5 : 4;
    bool placed = false;
    for (int tries = 0; tries < 100 && !placed; ++tries) {
        bool tall = rng.chance(0.5);
        int w = tall ? across : 5, h = tall ? 5 : across;
        int x = cells.front() % W, y = cells.front() / W;
        int rx = x - rng.range(-1, w), ry = y - rng.range(-1, h);
        if (rx < kX0 || ry < kY0 || rx + w - 1 > kX1 || ry + h - 1 > kY1) continue;
        bool clash = false, touch = false;
        for (int j = -1; j <= h && !clash; ++j)
            for (int i = -1; i <= w && !clash; ++i) {
                bool outX = i < 0 || i == w, outY = j < 0 || j == h;
                int c = (ry + j) * W + rx + i;
                if ((outX && outY) || !floor[size_t(c)]) continue;  // corners don't join
                if (order[size_t(c)] > 2) clash = true;
                if (outX || outY) clash = clash || !(outX ? j >= 1 && j <= h - 2 : i >= 1 && i <= w - 2);
                touch = true;
            }
        if (clash || !touch) continue;
        // The crates wait in the room off the cells by the door, so the man gets past them.
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                int c = (ry + j) * W + rx + i;
                bool byDoor = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) byDoor = byDoor || (floor[size_t(c + dy * W + dx)] && order[size_t(c + dy * W + dx)] >= 0);
                yard[size_t(c)] = !byDoor;
            }
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) floor[size_t((ry + j) * W + rx + i)] = true;
        placed = true;
    }
    if (!placed) return false;
    // The alcoves past the corners and past the corridor's end, furthest along first.
    std::vector<Alcove> alcoves;
    auto dig = [&](int from, int step) {
        int depth = alcoveRoom(floor, from, step, rng.range(2, 3));
        if (depth == 0) return;
        Alcove a{{}, step};
        for (int i = 1; i <= depth; ++i) {
            a.cells.push_back(from + i * step);
            floor[size_t(a.cells.back())] = true;
        }
        alcoves.push_back(a);
    };
    dig(cells[size_t(len - 1)], cells[size_t(len - 1)] - cells[size_t(len - 2)]);
    for (int i = len - 2; i > 2; --i) {
        int in = cells[size_t(i)] - cells[size_t(i - 1)];
        if (in != cells[size_t(i + 1)] - cells[size_t(i)]) dig(cells[size_t(i)], in);
    }
    // Alcoves off the side of a straight run, each with a bay of two cells across from it on the
    // room's side: the man comes round the crate through the bay to push it in.
    auto freeAround = [&](int c, int a, int b) {  // c open to be carved, touching only a and b
        if (!innerCell(c) || floor[size_t(c)]) return false;
        for (int d : kDirs)
            if (c + d != a && c + d != b && floor[size_t(c + d)]) return false;
        return true;
    };
    for (int i = len - 4; i > 3; --i) {
        int m = cells[size_t(i)], d = m - cells[size_t(i - 1)];
        if (d != cells[size_t(i + 1)] - m || d != cells[size_t(i - 1)] - cells[size_t(i - 2)] || !rng.chance(0.7)) continue;
        int side = std::abs(d) == 1 ? W : 1;
        if (rng.chance(0.5)) side = -side;
        int b1 = m - side, b2 = m - d - side;
        if (!freeAround(b1, m, b2) || !freeAround(b2, m - d, b1) || alcoveRoom(floor, m, side, 1) == 0) continue;
        floor[size_t(b1)] = floor[size_t(b2)] = true;
        size_t before = alcoves.size();
        dig(m, side);
        if (alcoves.size() == before) floor[size_t(b1)] = floor[size_t(b2)] = false;
        else i -= 2;  // a tooth of wall before the next
    }
    int need = k;
    for (const Alcove& a : alcoves)
        for (auto c = a.cells.rbegin(); c != a.cells.rend() && need > 0; ++c, --need) goals[size_t(*c)] = true;
    if (carved) *carved = alcoves;
    return need == 0;
}

}  // namespace

bool carveAlcoves(Rng& rng, int k, bool longWay, Mask& floor, Mask& goals, Mask& yard, std::vector<Alcove>* carved) {
    floor.fill(false);
    goals.fill(false);
    yard.fill(false);
    if (longWay) return carveLongWay(rng, k, floor, goals, yard, carved);
    // Many crates want the long store half of corridors along the rows.
    const bool down = rng.chance(0.4) && k < 12;
    const int maxAlong = down ? kY1 - kY0 + 1 : kX1 - kX0 + 1, maxAcross = down ? kX1 - kX0 + 1 : kY1 - kY0 + 1;
    const int length = rng.range(maxAlong - 1, maxAlong);
    // Corridors three or four apart (two or three rows of wall between), with a margin outside
    // the first and last for their alcoves.
    int corridors = maxAcross >= 11 && rng.chance(0.5) ? 4 : 3;
    std::vector<int> gap;
    for (int i = 0; i + 1 < corridors; ++i) gap.push_back(rng.range(3, 4));
    int before = rng.range(1, 3), after = rng.range(1, 3);
    auto span = [&] {
        int s = before + after + 1;
        for (int g : gap) s += g;
        return s;
    };
    while (span() > maxAcross) {
        if (before > 1 && before >= after) --before;
        else if (after > 1) --after;
        else if (auto it = std::find(gap.begin(), gap.end(), 4); it != gap.end()) *it = 3;
        else { gap.pop_back(); --corridors; }
    }
    const int x0 = kX0 + rng.range(0, (down ? maxAcross : maxAlong) - (down ? span() : length));
    const int y0 = kY0 + rng.range(0, (down ? maxAlong : maxAcross) - (down ? length : span()));
    // u = 0 is the store's end: the frame is mirrored along the corridors at random.
    const bool flip = rng.chance(0.5);
    auto cell = [&](int u, int v) {
        if (flip) u = length - 1 - u;
        return down ? (y0 + u) * W + x0 + v : (y0 + v) * W + x0 + u;
    };
    const int along = (down ? W : 1) * (flip ? -1 : 1), acrossStep = down ? 1 : W;
    std::vector<int> at{before};  // each corridor's v
    for (int g : gap) at.push_back(at.back() + g);

    // Rungs between neighbouring corridors. Near the store one or two, so a crate bound for an
    // alcove of another corridor goes the long way round; in the far half one every three or
    // four cells, and there each corridor is two wide: the crates wait there, spread out, and
    // the man gets round them.
    const int half = length / 2;
    std::vector<std::vector<int>> rungs(size_t(corridors - 1));
    int farFrom = half;
    // Many crates: the rungs near the store cross every corridor as streets, so a crate can be
    // passed from one corridor to the next (the man stands in the street behind it).
    const std::vector<int> streets = k >= 12 ? spreadColumns(rng, 3, half - 1, 2) : std::vector<int>{};
    for (size_t p = 0; p + 1 < size_t(corridors); ++p) {
        rungs[p] = k >= 12 ? streets : spreadColumns(rng, 2, half - 1, rng.range(1, 2));
        farFrom = std::max(farFrom, rungs[p].back() + 2);
    }
    farFrom += rng.range(0, 1);
    if (farFrom > length - 4) return false;
    for (size_t p = 0; p + 1 < size_t(corridors); ++p) {
        for (int u = farFrom + 1 + rng.range(0, 1); u < length; u += rng.range(3, 4)) rungs[p].push_back(u);
        if (rungs[p].back() < farFrom) rungs[p].push_back(length - 1);
        for (int u : rungs[p])
            for (int v = at[p] + 1; v < at[p + 1]; ++v) floor[size_t(cell(u, v))] = true;
    }
    std::vector<Alcove> alcoves;
    // Each corridor runs from its first junction to the far end, on past the first into a dead
    // end on the store's side, and two wide in the far half.
    for (size_t r = 0; r < size_t(corridors); ++r) {
        int lo = length;
        for (size_t p : {r - 1, r})
            if (p < rungs.size())
                for (int u : rungs[p]) lo = std::min(lo, u);
        int end = std::max(0, lo - drawDepth(rng, k));
        for (int u = end; u < length; ++u) floor[size_t(cell(u, at[r]))] = true;
        for (int u = farFrom; u < length; ++u) floor[size_t(cell(u, at[r] + 1))] = true;
        Alcove a{{}, -along};
        for (int u = lo - 1; u >= end; --u) a.cells.push_back(cell(u, at[r]));
        if (!a.cells.empty()) alcoves.push_back(a);
    }
    // Rungs carried on past a corridor into the wall beyond: dead ends the man also stands in to
    // push a crate from the corridor into the rung. Near the store most rungs have them.
    for (size_t p = 0; p < rungs.size(); ++p)
        for (int u : rungs[p])
            for (auto [r, dir] : {std::pair{p, -1}, std::pair{p + 1, 1}}) {
                int from = cell(u, at[r]), step = dir * acrossStep;
                int depth = u < farFrom ? drawDepth(rng, k) : 0;
                depth = std::min(depth, alcoveRoom(floor, from, step, 3));
                if (depth == 0) continue;
                Alcove a{{}, step};
                for (int i = 1; i <= depth; ++i) {
                    a.cells.push_back(from + i * step);
                    floor[size_t(a.cells.back())] = true;
                }
                alcoves.push_back(a);
            }
    // The goals fill the alcoves nearest the store's end, each from its dead end; with fewer than
    // twelve crates at least one alcove stays empty.
    std::vector<std::pair<double, size_t>> order;
    for (size_t i = 0; i < alcoves.size(); ++i) {
        int mouth = alcoves[i].cells.front(), u = down ? mouth / W - y0 : mouth % W - x0;
        if (flip) u = length - 1 - u;
        order.push_back({u + 1.5 * rng.real(), i});
    }
    std::sort(order.begin(), order.end());
    int need = k;
    size_t used = 0;
    for (auto& [key, i] : order) {
        if (need == 0) break;
        ++used;
        for (auto c = alcoves[i].cells.rbegin(); c != alcoves[i].cells.rend() && need > 0; ++c, --need) goals[size_t(*c)] = true;
    }
    // The crates wait on the corridors' two-wide stretches, off the rungs (the man's loops) and
    // off the cells where the corridors come in from the store.
    for (int r : at)
        for (int u = farFrom; u < length; ++u) yard[size_t(cell(u, r + 1))] = true, yard[size_t(cell(u, r))] = u > farFrom;
    if (carved) *carved = alcoves;
    return need == 0 && (k >= 12 || used < alcoves.size());
}

}  // namespace vekgen
