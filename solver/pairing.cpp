#include "solver/pairing.h"

namespace solver {

namespace {

constexpr int kMostPlaces = 64;

// The cells a crate on `from` can be pushed onto (forwards), or the cells from which a crate can
// be pushed onto `from` (backwards), `from` included; pushes only, no other crate in the way.
Cells pushReach(const Geometry& g, int from, bool forwards) {
    Cells seen{};
    int q[N], head = 0, tail = 0;
    seen[from] = true;
    q[tail++] = from;
    while (head < tail) {
        const int x = q[head++];
        for (int d : kDirs) {
            // Forwards the crate goes from x to x + d, the man behind it on x - d; backwards it
            // comes to x from y = x - d, the man on y - d.
            const int y = forwards ? x + d : x - d, man = forwards ? x - d : y - d;
            if (!g.inner[y] || !g.inner[man] || seen[y]) continue;
            seen[y] = true;
            q[tail++] = y;
        }
    }
    return seen;
}

}  // namespace

Pairing Pairing::ToGoals(const Geometry& g) {
    Pairing p;
    p.placeCount_ = int(g.goals.size());
    p.tested_ = p.placeCount_ <= kMostPlaces;
    p.places_.assign(g.cells.size(), 0);
    if (!p.tested_) return p;
    for (size_t j = 0; j < g.goals.size(); ++j) {
        const Cells from = pushReach(g, g.goals[j], false);
        for (size_t i = 0; i < g.cells.size(); ++i)
            if (from[g.cells[i]]) p.places_[i] |= uint64_t(1) << j;
    }
    return p;
}

Pairing Pairing::FromCrates(const Geometry& g, const Cells& start) {
    Pairing p;
    p.places_.assign(g.cells.size(), 0);
    int j = 0;
    for (int c : g.cells) j += start[c];
    p.placeCount_ = j;
    p.tested_ = j <= kMostPlaces;
    if (!p.tested_) return p;
    j = 0;
    for (int c : g.cells) {
        if (!start[c]) continue;
        const Cells to = pushReach(g, c, true);
        for (size_t i = 0; i < g.cells.size(); ++i)
            if (to[g.cells[i]]) p.places_[i] |= uint64_t(1) << j;
        ++j;
    }
    return p;
}

// Kuhn's augmenting paths: the crate on `cell` takes a free place, or one whose crate can move on to
// another.
bool Pairing::place(int cell, std::array<int8_t, 64>& owner, uint64_t& tried) const {
    for (uint64_t m = places_[size_t(cell)] & ~tried; m; m &= m - 1) {
        const int j = __builtin_ctzll(m);
        tried |= uint64_t(1) << j;
        if (owner[size_t(j)] < 0 || place(owner[size_t(j)], owner, tried)) {
            owner[size_t(j)] = int8_t(cell);
            return true;
        }
    }
    return false;
}

bool Pairing::pair(const Key& key, Paired& out) const {
    out.owner.fill(-1);
    if (!tested_) return true;
    // Each crate takes a free place where it has one; the rest take theirs along augmenting paths.
    uint64_t free = ~uint64_t(0);
    int rest[64], left = 0;
    for (int half = 0; half < 2; ++half)
        for (uint64_t m = half ? key.b : key.a; m; m &= m - 1) {
            const int cell = __builtin_ctzll(m) + 64 * half;
            const uint64_t open = places_[size_t(cell)] & free;
            if (!open) {
                if (left == 64) return false;  // more crates than places
                rest[left++] = cell;
                continue;
            }
            const int j = __builtin_ctzll(open);
            free &= ~(uint64_t(1) << j);
            out.owner[size_t(j)] = int8_t(cell);
        }
    for (int i = 0; i < left; ++i) {
        uint64_t tried = 0;
        if (!place(rest[i], out.owner, tried)) return false;
    }
    for (int j = 0; j < placeCount_; ++j)
        if (out.owner[size_t(j)] >= 0) out.placeOf[size_t(out.owner[size_t(j)])] = int8_t(j);
    return true;
}

bool Pairing::possible(const Key& key) const {
    Paired paired;
    return pair(key, paired);
}

bool Pairing::possibleAfter(const Paired& paired, int from, int to) const {
    if (!tested_) return true;
    const int j = paired.placeOf[size_t(from)];
    if ((places_[size_t(to)] >> j) & 1) return true;
    std::array<int8_t, 64> owner = paired.owner;
    owner[size_t(j)] = -1;
    uint64_t tried = 0;
    return place(to, owner, tried);
}

}  // namespace solver
