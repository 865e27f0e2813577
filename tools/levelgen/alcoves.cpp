#include "alcoves.hpp"

#include <algorithm>
#include <tuple>
#include <utility>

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

}  // namespace

bool carveAlcoves(Rng& rng, int k, Mask& floor, Mask& goals, Mask& yard, std::vector<Alcove>* carved) {
    floor.fill(false);
    goals.fill(false);
    yard.fill(false);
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
    int need = k;
    const size_t used = fillDeadEnds(alcoves, std::move(order), need, goals);
    // The crates wait on the corridors' two-wide stretches, off the rungs (the man's loops) and
    // off the cells where the corridors come in from the store.
    for (int r : at)
        for (int u = farFrom; u < length; ++u) yard[size_t(cell(u, r + 1))] = true, yard[size_t(cell(u, r))] = u > farFrom;
    if (carved) *carved = alcoves;
    return need == 0 && (k >= 12 || used < alcoves.size());
}

}  // namespace vekgen
