#include "spokes.hpp"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace vekgen {

namespace {

bool open(const Mask& m, int c) { return c >= 0 && c < N && m[size_t(c)]; }

// A side of the yard.
struct Side {
    int along, out;  // canvas steps: along the side, and out of the yard
    int first;       // the yard cell at the side's start
    int length;      // yard cells along it
    int room;        // free inner cells outside it, up to the board's outer ring
};

// Cells of a lane from one spoke's tip to another's round the yard's corner: along the row of the
// spoke running up or down, then along the column of the spoke running left or right. Empty when
// the lane would touch floor on its way (a lane is the man's path alone).
std::vector<int> laneBetween(const Mask& floor, const Spoke& upDown, const Spoke& leftRight) {
    const int a = upDown.cells.back(), b = leftRight.cells.back();
    const int ax = a % W, ay = a / W, bx = b % W, by = b / W;
    std::vector<int> path;
    for (int x = ax; x != bx;) path.push_back(canvasAt(x += bx > ax ? 1 : -1, ay));
    for (int y = ay; y != by;) path.push_back(canvasAt(bx, y += by > ay ? 1 : -1));
    path.pop_back();  // b itself
    if (path.empty()) return {};
    for (size_t i = 0; i < path.size(); ++i) {
        const int c = path[i], before = i == 0 ? a : path[i - 1], after = i + 1 == path.size() ? b : path[i + 1];
        if (floor[size_t(c)]) return {};
        for (int d : kDirs)
            if (c + d != before && c + d != after && open(floor, c + d)) return {};
    }
    return path;
}

}  // namespace

bool carveSpokes(Rng& rng, int k, Mask& floor, Mask& goals, std::vector<Spoke>* carved) {
    floor.fill(false);
    goals.fill(false);
    // The yard, with room for spokes of two cells or more on every side.
    const int w = rng.range(3, 5), h = rng.range(3, std::min(5, 20 / w));
    const int x0 = rng.range(kX0 + 2, kX1 - 1 - w), y0 = rng.range(kY0 + 2, kY1 - 1 - h);
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) floor[size_t(canvasAt(x, y))] = true;
    if (w >= 4 && h >= 4 && rng.chance(0.5))  // a pillar: the man walks round it
        floor[size_t(canvasAt(rng.range(x0 + 1, x0 + w - 2), rng.range(y0 + 1, y0 + h - 2)))] = false;
    const Side sides[4] = {
        {1, -W, canvasAt(x0, y0), w, y0 - kY0},
        {1, W, canvasAt(x0, y0 + h - 1), w, kY1 - (y0 + h - 1)},
        {W, -1, canvasAt(x0, y0), h, x0 - kX0},
        {W, 1, canvasAt(x0 + w - 1, y0), h, kX1 - (x0 + w - 1)},
    };
    // One or two spokes out of each side, two cells or more apart.
    std::vector<Spoke> spokes;
    for (const Side& s : sides) {
        const int count = rng.chance(0.55) ? 2 : 1;
        std::vector<int> at;
        for (int tries = 0; tries < 8 && int(at.size()) < count; ++tries) {
            const int i = rng.range(0, s.length - 1);
            const bool straightIn = floor[size_t(s.first + i * s.along - s.out)];  // not the pillar behind the mouth
            if (straightIn && std::all_of(at.begin(), at.end(), [&](int j) { return std::abs(i - j) >= 2; })) at.push_back(i);
        }
        for (int i : at) {
            const int length = rng.range(2, std::min(6, s.room));
            Spoke spoke{{}, s.out, false};
            for (int j = 1; j <= length; ++j) spoke.cells.push_back(s.first + i * s.along + j * s.out);
            for (int c : spoke.cells) floor[size_t(c)] = true;
            spokes.push_back(spoke);
        }
    }
    // Lanes round the yard's corners, each joining a spoke up or down to one left or right.
    std::vector<std::pair<size_t, size_t>> pairs;
    for (size_t i = 0; i < spokes.size(); ++i)
        for (size_t j = 0; j < spokes.size(); ++j)
            if (std::abs(spokes[i].out) == W && std::abs(spokes[j].out) == 1) pairs.push_back({i, j});
    const int lanesWanted = rng.range(1, 3);
    for (int lanes = 0, tries = 0; lanes < lanesWanted && tries < 12 && !pairs.empty(); ++tries) {
        auto [i, j] = pairs[size_t(rng.range(0, int(pairs.size()) - 1))];
        if (spokes[i].joined || spokes[j].joined) continue;
        const std::vector<int> lane = laneBetween(floor, spokes[i], spokes[j]);
        if (lane.empty()) continue;
        for (int c : lane) floor[size_t(c)] = true;
        spokes[i].joined = spokes[j].joined = true;
        ++lanes;
    }
    // The goals fill spokes that end in dead ends, in an order drawn at random.
    std::vector<Spoke> deadEnds;
    for (const Spoke& s : spokes)
        if (!s.joined) deadEnds.push_back(s);
    std::vector<std::pair<double, size_t>> order;
    for (size_t i = 0; i < deadEnds.size(); ++i) order.push_back({rng.real(), i});
    int need = k;
    const size_t used = fillDeadEnds(deadEnds, std::move(order), need, goals);
    if (carved) *carved = spokes;
    return need == 0 && used < spokes.size();
}

}  // namespace vekgen
