/*
 * Measures a level by running greedy players over it and by comparing its floor with that of
 * another level. The effort functions rest on greedyPlay and treat a result above the given cap as
 * a player that did not get through. greedyHoldOut only asks whether greedyFeller found nobody,
 * and floorDifference works on the maps that reachableFloor makes. The functions here keep no
 * state of their own between calls.
 */
#include "meters.hpp"

#include <algorithm>
#include <climits>
#include <vector>

namespace vekgen {

using solver::N;
using solver::goalKey;
using solver::kDirs;
using solver::keyOf;
using solver::kPush;

size_t greedyLeast(const Grid& tiles, const Player& player, size_t cap, int randomOrders, int firstOrder) {
    size_t e = std::min(greedyPlay(tiles, player, Ties::FirstIn, cap), greedyPlay(tiles, player, Ties::LastIn, cap));
    // With firstOrder 10 and randomOrders 3 the orders 10, 11 and 12 are played; at 0 the loop
    // ends, since no play can go lower.
    for (int r = firstOrder; r < firstOrder + randomOrders && e > 0; ++r) e = std::min(e, greedyPlay(tiles, player, Ties::Random, cap, r));
    return e;
}

std::string greedyFeller(const Grid& tiles, const std::vector<Player>& players, size_t states, int randomOrders, int firstOrder) {
    for (const Player& p : players) {
        if (greedyPlay(tiles, p, Ties::FirstIn, states) <= states || greedyPlay(tiles, p, Ties::LastIn, states) <= states) return playerName(p);
        for (int r = firstOrder; r < firstOrder + randomOrders; ++r)
            if (greedyPlay(tiles, p, Ties::Random, states, r) <= states) return playerName(p);
    }
    // An empty list of players also ends here, so greedyHoldOut is then true.
    return "";
}

bool greedyHoldOut(const Grid& tiles, const std::vector<Player>& players, size_t states, int randomOrders, int firstOrder) {
    return greedyFeller(tiles, players, states, randomOrders, firstOrder).empty();
}

std::vector<Player> allPlayers() {
    return {{Score::Nearest},
            {Score::Matching},
            {Score::Goals},
            {Score::Walk},
            {Score::Matching, Order::DepthFirst},
            {Score::Walk, Order::DepthFirst},
            {Score::Matching, Order::Beam, 4},
            {Score::Matching, Order::Beam, 16},
            {Score::Matching, Order::Beam, 32},
            {Score::Walk, Order::Beam, 16}};
}

std::string greedyShortest(const Grid& tiles, size_t cap, const std::vector<Player>& players) {
    std::string best, sol;
    for (const Player& p : players)
        for (Ties t : {Ties::FirstIn, Ties::LastIn}) {
            greedyPlay(tiles, p, t, cap, 0, &sol);
            // The strict comparison keeps the earlier of two equally short plays.
            if (!sol.empty() && (best.empty() || sol.size() < best.size())) best = sol;
        }
    return best;
}

FloorMap reachableFloor(const Grid& tiles) {
    Geometry g(tiles);
    Position p = startPosition(tiles);
    FloorMap f{};
    std::vector<int> todo{p.man};
    // Cells are marked when they are pushed, not when popped, so each enters the list at most
    // once.
    f[size_t(p.man)] = true;
    while (!todo.empty()) {
        int c = todo.back();
        todo.pop_back();
        for (int d : kDirs)
            if (g.inner[size_t(c + d)] && !f[size_t(c + d)]) f[size_t(c + d)] = true, todo.push_back(c + d);
    }
    return f;
}

// Cells in one floor only are both counts less twice the overlap: floors of 30 and 40 cells that
// share 27 at best differ by 16 cells, 16 / 30 = 0.53.
double floorDifference(const FloorMap& a, const FloorMap& b) {
    // Each floor as rows of bits from its own top left corner; b under each symmetry.
    struct Rows { std::array<uint64_t, 16> r{}; int w = 0, h = 0, cells = 0; };
    auto rows = [](const FloorMap& f, int sym) {
        std::vector<std::pair<int, int>> p;
        for (int i = 0; i < N; ++i)
            if (f[size_t(i)]) {
                int x = i / BOARD_ROWS, y = i % BOARD_ROWS;  // the game's cells run column by column
                int u = sym & 1 ? -x : x, v = sym & 2 ? -y : y;
                // Two flips and this swap make the eight symmetries. The swap turns columns into
                // rows, so width and height must both fit the 16 rows.
                if (sym & 4) std::swap(u, v);
                p.push_back({u, v});
            }
        Rows out;
        int mx = INT_MAX, my = INT_MAX;
        for (auto [x, y] : p) mx = std::min(mx, x), my = std::min(my, y);
        for (auto [x, y] : p) {
            out.r[size_t(y - my)] |= uint64_t(1) << (x - mx + 16);
            out.w = std::max(out.w, x - mx + 1), out.h = std::max(out.h, y - my + 1);
        }
        out.cells = int(p.size());
        return out;
    };
    Rows ra = rows(a, 0);
    int best = 0;
    for (int s = 0; s < 8; ++s) {
        Rows rb = rows(b, s);
        for (int dy = -(rb.h - 1); dy < ra.h; ++dy)
            for (int dx = -(rb.w - 1); dx < ra.w; ++dx) {
                int both = 0;
                for (int y = std::max(0, dy); y < std::min(ra.h, dy + rb.h); ++y) {
                    // Row y of a meets row y - dy of b. A negative shift count is undefined, hence
                    // the two directions.
                    uint64_t row = dx >= 0 ? rb.r[size_t(y - dy)] << dx : rb.r[size_t(y - dy)] >> -dx;
                    both += __builtin_popcountll(ra.r[size_t(y)] & row);
                }
                best = std::max(best, both);
            }
    }
    // The 1 avoids a division by zero when a floor is empty.
    int smaller = std::max(1, std::min(ra.cells, rows(b, 0).cells));
    return double(ra.cells + rows(b, 0).cells - 2 * best) / smaller;
}

}  // namespace vekgen
