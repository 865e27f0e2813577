#include "crossings.hpp"

#include <algorithm>
#include <utility>

namespace vekgen {

namespace {

// `count` lines three to five apart inside [lo, hi], leaving `margin` free at either end when
// there is room for it; fewer lines when even three apart they do not fit.
std::vector<int> placeLines(Rng& rng, int count, int lo, int hi, int margin) {
    std::vector<int> gap;
    for (int i = 0; i + 1 < count; ++i) gap.push_back(rng.range(3, 5));
    auto span = [&] {
        int s = 0;
        for (int g : gap) s += g;
        return s;
    };
    while (!gap.empty() && span() > hi - lo - 2 * margin) {
        if (auto it = std::max_element(gap.begin(), gap.end()); *it > 3) --*it;
        else if (span() > hi - lo) gap.pop_back();
        else margin = (hi - lo - span()) / 2;
    }
    std::vector<int> at{lo + margin + rng.range(0, std::max(0, hi - lo - 2 * margin - span()))};
    for (int g : gap) at.push_back(at.back() + g);
    return at;
}

// A siding's depth: most often two or three cells, now and then none or one.
int drawDepth(Rng& rng) {
    double r = rng.real();
    return r < 0.2 ? 0 : r < 0.4 ? 1 : r < 0.7 ? 2 : 3;
}

// Floor cells joined to the first one by steps over floor, and the pairs of neighbours.
std::pair<int, int> partAndPairs(const Mask& floor) {
    int first = int(std::find(floor.begin(), floor.end(), true) - floor.begin());
    if (first >= N) return {0, 0};
    Mask seen{};
    std::vector<int> todo{first};
    seen[size_t(first)] = true;
    int reached = 0, pairs = 0;
    while (!todo.empty()) {
        int c = todo.back();
        todo.pop_back();
        ++reached;
        for (int d : kDirs) {
            int n = c + d;
            if (n < 0 || n >= N || !floor[size_t(n)]) continue;
            if (d > 0) ++pairs;
            if (!seen[size_t(n)]) seen[size_t(n)] = true, todo.push_back(n);
        }
    }
    return {reached, pairs};
}

bool innerCell(int c) {
    int x = c % W, y = c / W;
    return x >= kX0 && x <= kX1 && y >= kY0 && y <= kY1;
}

}  // namespace

bool carveCrossings(Rng& rng, int k, Mask& floor, Mask& goals, std::vector<Siding>* carved) {
    floor.fill(false);
    goals.fill(false);
    // Mostly three corridors along the rows and three or four down the columns: more crossings,
    // more ways round, and a longer game; now and then a plain '#' of two by two or two by three.
    const int rowsWanted = rng.chance(0.75) ? 3 : 2, colsWanted = rowsWanted == 3 ? rng.range(3, 4) : rng.range(2, 3);
    const std::vector<int> rows = placeLines(rng, rowsWanted, kY0, kY1, 2), cols = placeLines(rng, colsWanted, kX0, kX1, 2);
    if (rows.size() < 2 || cols.size() < 2) return false;
    // The lattice between the outer crossings.
    for (int y : rows)
        for (int x = cols.front(); x <= cols.back(); ++x) floor[size_t(canvasAt(x, y))] = true;
    for (int x : cols)
        for (int y = rows.front(); y <= rows.back(); ++y) floor[size_t(canvasAt(x, y))] = true;
    // Up to half the stretches between neighbouring crossings are left out, so the lattice is not
    // a full grid; the floor stays in one piece and keeps a ring.
    struct Stretch { int from, step, length; };
    std::vector<Stretch> stretches;
    for (int y : rows)
        for (size_t i = 0; i + 1 < cols.size(); ++i) stretches.push_back({canvasAt(cols[i] + 1, y), 1, cols[i + 1] - cols[i] - 1});
    for (int x : cols)
        for (size_t i = 0; i + 1 < rows.size(); ++i) stretches.push_back({canvasAt(x, rows[i] + 1), W, rows[i + 1] - rows[i] - 1});
    const int cuts = rng.range(0, int(stretches.size()) / 2);
    for (int i = 0; i < cuts; ++i) {
        const Stretch& s = stretches[size_t(rng.range(0, int(stretches.size()) - 1))];
        Mask before = floor;
        for (int j = 0; j < s.length; ++j) floor[size_t(s.from + j * s.step)] = false;
        auto [reached, pairs] = partAndPairs(floor);
        if (reached != countCells(floor) || pairs < reached) floor = before;  // cut in two, or no ring left
    }
    // Each corridor runs on past its outer crossings into the sidings, as far as the board allows
    // (not where the stretch before the crossing was left out: no crate could go in).
    std::vector<Siding> sidings;
    auto addSiding = [&](int from, int step, int room) {
        int depth = std::min(drawDepth(rng), room);
        if (depth <= 0 || !floor[size_t(from - step)]) return;  // a crate enters only straight on
        Siding s{{}, step};
        for (int i = 1; i <= depth; ++i) s.cells.push_back(from + i * step);
        for (int c : s.cells) floor[size_t(c)] = true;
        sidings.push_back(s);
    };
    for (int y : rows) {
        addSiding(canvasAt(cols.front(), y), -1, cols.front() - kX0);
        addSiding(canvasAt(cols.back(), y), 1, kX1 - cols.back());
    }
    for (int x : cols) {
        addSiding(canvasAt(x, rows.front()), -W, rows.front() - kY0);
        addSiding(canvasAt(x, rows.back()), W, kY1 - rows.back());
    }
    // Now and then an outer corner gets a bay of two cells on the outer side of one of its
    // corridors, making a 2 x 2 square where a crate can be turned one way round the corner.
    for (int cy : {0, 1})
        for (int cx : {0, 1}) {
            if (!rng.chance(0.5)) continue;
            const int x = cx ? cols.back() : cols.front(), y = cy ? rows.back() : rows.front();
            const int sx = cx ? 1 : -1, sy = cy ? 1 : -1;  // outwards
            const bool rowSide = rng.chance(0.5);
            const int a = rowSide ? canvasAt(x, y + sy) : canvasAt(x + sx, y), b = rowSide ? canvasAt(x - sx, y + sy) : canvasAt(x + sx, y - sy);
            if (!floor[size_t(x + y * W)] || !innerCell(a) || !innerCell(b) || floor[size_t(a)] || floor[size_t(b)]) continue;
            floor[size_t(a)] = floor[size_t(b)] = true;
        }
    // The goals fill the sidings of one side of the board first (a direction drawn at random),
    // each from its dead end; at least one siding stays free.
    const double ax = rng.real() * 2 - 1, ay = rng.real() * 2 - 1;
    std::vector<std::pair<double, size_t>> order;
    for (size_t i = 0; i < sidings.size(); ++i) {
        int end = sidings[i].cells.back();
        order.push_back({ax * (end % W) + ay * (end / W) + 3 * rng.real(), i});
    }
    int need = k;
    const size_t used = fillDeadEnds(sidings, std::move(order), need, goals);
    if (carved) *carved = sidings;
    return need == 0 && used < sidings.size();
}

}  // namespace vekgen
