#include "solver/geometry.h"

namespace solver {

namespace {
bool Open(TileCode t) { return !TileOf(t).fixed; }
}  // namespace

Geometry::Geometry(const BoardGrid& t) : Geometry(t, t) {}

Geometry::Geometry(const BoardGrid& t, const BoardGrid& goalMap) {
    index.fill(-1);
    for (int y = 0; y < BOARD_ROWS; ++y)
        for (int x = 0; x < BOARD_COLUMNS; ++x) {
            const int i = CellIndex(x, y);
            const TileCode c = t[size_t(i)];
            inner[i] = Open(c) && !OnEdge(i);
            goal[i] = inner[i] && (ShowsGoal(c) || goalMap[size_t(i)] == TILE_GOAL);
            if (inner[i]) {
                index[i] = int8_t(cells.size());
                cells.push_back(i);
            }
            if (goal[i]) goals.push_back(i);
        }
}

Position startPosition(const BoardGrid& t) {
    Position p;
    for (int i = 0; i < N; ++i) {
        p.crate[i] = IsCrate(t[size_t(i)]);
        if (IsMan(t[size_t(i)])) p.man = i;  // the last, as the game finds him
    }
    return p;
}

Key keyOf(const Geometry& g, const Cells& crate) {
    Key k;
    for (size_t j = 0; j < g.cells.size(); ++j)
        if (crate[g.cells[j]]) k.set(int(j));
    return k;
}

void unpack(const Geometry& g, const Key& k, Cells& crate) {
    crate.fill(false);
    for (size_t j = 0; j < g.cells.size(); ++j)
        if (k.test(int(j))) crate[g.cells[j]] = true;
}

Key goalKey(const Geometry& g) {
    Key k;
    for (int c : g.goals) k.set(g.index[c]);
    return k;
}

bool playLetter(const Geometry& g, Position& p, char c) {
    int d = -1;
    bool push = false;
    for (int i = 0; i < 4; ++i) {
        if (c == kWalk[i]) d = i;
        if (c == kPush[i]) { d = i; push = true; }
    }
    // The man stands on an inner cell, so his neighbours and theirs lie on the grid.
    if (d < 0 || p.man < 0 || !g.inner[p.man]) return false;
    const int to = p.man + kDirs[d];
    if (!g.inner[to]) return false;
    if (!p.crate[to]) {
        if (push) return false;
        p.man = to;
        return true;
    }
    const int beyond = to + kDirs[d];
    if (!push || !g.inner[beyond] || p.crate[beyond]) return false;
    p.crate[to] = false;
    p.crate[beyond] = true;
    p.man = to;
    return true;
}

bool isSolved(const Geometry& g, const Position& p) {
    for (int c : g.goals)
        if (!p.crate[c]) return false;
    return true;
}

void walkDistances(const Geometry& g, const Cells& crate, int from, std::array<int16_t, N>& dist) {
    dist.fill(-1);
    if (from < 0 || from >= N || !g.inner[from]) return;
    int q[N];
    int head = 0, tail = 0;
    dist[from] = 0;
    q[tail++] = from;
    while (head < tail) {
        int c = q[head++];
        for (int d = 0; d < 4; ++d) {
            int n = c + kDirs[d];
            if (g.inner[n] && !crate[n] && dist[n] < 0) {
                dist[n] = int16_t(dist[c] + 1);
                q[tail++] = n;
            }
        }
    }
}

std::string walkPath(const Geometry& g, const Cells& crate, int a, int b) {
    std::string path;
    if (a == b) return path;
    std::array<int16_t, N> dist;
    walkDistances(g, crate, b, dist);  // distances to b; step downhill from a
    if (a < 0 || dist[a] < 0) return path;
    int c = a;
    while (c != b) {
        for (int d = 0; d < 4; ++d) {
            int n = c + kDirs[d];
            if (g.inner[n] && !crate[n] && dist[n] >= 0 && dist[n] == dist[c] - 1) {
                path += kWalk[d];
                c = n;
                break;
            }
        }
    }
    return path;
}

}  // namespace solver
