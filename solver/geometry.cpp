#include "solver/geometry.h"

#include <algorithm>

namespace solver {

Geometry::Geometry(const BoardGrid& t) : Geometry(t, t) {}

Geometry::Geometry(const BoardGrid& t, const BoardGrid& goalMap) {
    index.fill(-1);
    for (int y = 0; y < BOARD_ROWS; ++y)
        for (int x = 0; x < BOARD_COLUMNS; ++x) {
            const int i = CellIndex(x, y);
            const TileCode c = t[size_t(i)];
            inner[i] = CanHold(c) && !OnEdge(i);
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
    // Only the set bits: a set holds a few crates among many cells.
    for (uint64_t m = k.a; m; m &= m - 1) crate[size_t(g.cells[size_t(__builtin_ctzll(m))])] = true;
    for (uint64_t m = k.b; m; m &= m - 1) crate[size_t(g.cells[size_t(__builtin_ctzll(m) + 64)])] = true;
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

int regionCell(const Geometry& g, const Cells& crate, int man) {
    Cells seen{};
    int todo[N], top = 0, first = man;
    todo[top++] = man;
    seen[man] = true;
    while (top > 0) {
        const int c = todo[--top];
        first = std::min(first, c);
        for (int d : kDirs) {
            const int n = c + d;
            if (g.inner[n] && !crate[n] && !seen[n]) {
                seen[n] = true;
                todo[top++] = n;
            }
        }
    }
    return first;
}

std::array<int, 2> lowestCells(const Geometry& g, const std::array<int16_t, N>& walk) {
    std::array<int, 2> lowest{N, N};
    for (int c : g.cells) {
        if (walk[c] < 0) continue;
        if (c < lowest[0]) {
            lowest[1] = lowest[0];
            lowest[0] = c;
        } else if (c < lowest[1]) {
            lowest[1] = c;
        }
    }
    return lowest;
}

namespace {

// Whether a crate on `cell` leaves its free neighbours joined: joined round the eight cells about it,
// they are joined anywhere.
bool staysWhole(const Geometry& g, const Cells& crate, int cell) {
    constexpr int R = BOARD_ROWS;
    constexpr int ring[8] = {-1, R - 1, R, R + 1, 1, 1 - R, -R, -R - 1};  // clockwise from above
    bool free[8];
    int start = -1;
    for (int k = 0; k < 8; ++k) {
        const int n = cell + ring[k];
        free[k] = g.inner[n] && !crate[n];
        if (!free[k]) start = k;
    }
    if (start < 0) return true;
    int runs = 0;
    bool side = false;  // the run going on holds a side neighbour (not a corner)
    for (int i = 1; i <= 8; ++i) {
        const int k = (start + i) % 8;
        if (free[k]) {
            side |= k % 2 == 0;
        } else {
            runs += side;
            side = false;
        }
    }
    return runs <= 1;
}

}  // namespace

int regionCellAfter(const Geometry& g, const Cells& crate, const std::array<int16_t, N>& walk, const std::array<int, 2>& lowest,
                    int freed, int filled, int man) {
    // The cell the crate left touches `filled`; left a pocket of its own, it makes a second run of
    // free cells round it, and the cut is seen there.
    for (int d : kDirs) {
        const int n = freed + d;
        if (g.inner[n] && !crate[n] && walk[n] < 0) return regionCell(g, crate, man);
    }
    if (walk[filled] >= 0 && !staysWhole(g, crate, filled)) return regionCell(g, crate, man);
    return std::min(filled == lowest[0] ? lowest[1] : lowest[0], freed);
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
