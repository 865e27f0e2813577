/*
 * Measures, compares and checks levels for the level generator. Most functions scan the grid
 * directly; those about a solution build a Geometry and a start Position, then play the letters
 * one by one with playLetter. checkLevel ties these together: it tests the layout first, then
 * plays the solution, and last judges it by what measure reports. A cell index runs down the
 * columns, so cell i lies at x = i / H, y = i % H.
 */
#include "board.hpp"

#include <algorithm>
#include <array>
#include <map>

namespace vekgen {

using solver::N;
using solver::kDirs;
using solver::kPush;
constexpr int W = BOARD_COLUMNS, H = BOARD_ROWS;

namespace {
TileCode at(const Grid& t, int x, int y) { return t[size_t(CellIndex(x, y))]; }
bool open(TileCode c) { return solver::CanHold(c); }
}  // namespace

// Levels numbered outside the built-in range are skipped, and if a number occurs twice the later
// level's values stand.
LevelTable tableOf(const CatalogueText& cat) {
    LevelTable t;
    for (const CatalogueLevel& lv : cat.levels)
        if (lv.number >= 1 && lv.number <= BUILTIN_LEVEL_COUNT) {
            t.crates[lv.number - 1] = CrateCount(lv.layout);
            t.limits[lv.number - 1] = lv.limit;
        }
    return t;
}

int floorCount(const Grid& t) {
    // Inner cells the man could reach if no crate stood in the way.
    int man = -1;
    for (int i = 0; i < N; ++i)
        if (IsMan(t[size_t(i)])) man = i;
    if (man < 0) return 0;
    Geometry g(t);
    // An empty crate map lets the walk pass through the cells where crates stand; cells it can't
    // reach keep a negative distance.
    std::array<bool, N> none{};
    std::array<int16_t, N> dist;
    walkDistances(g, none, man, dist);
    int n = 0;
    for (int i = 0; i < N; ++i) n += dist[i] >= 0;
    return n;
}

// Tells whether the solution wastes steps: the crates stand as they did at an earlier moment, and
// the man could have walked between his two places in fewer steps than were spent. With the same
// crates after steps 5 and 15 and a walk of 4, 10 > 4 gives true. An illegal letter ends the
// search with false.
bool keepsRoundTrip(const Grid& t, const std::string& sol) {
    Geometry g(t);
    Position p = startPosition(t);
    struct Visit {
        int step, man;
    };
    std::map<Key, std::vector<Visit>> visits{{keyOf(g, p.crate), {{0, p.man}}}};
    std::array<int16_t, N> walk;
    for (size_t i = 0; i < sol.size(); ++i) {
        const char c = sol[i];
        if (!playLetter(g, p, c)) return false;
        // Walking leaves the crates alone, so comparing after each push, and with the start, is
        // enough.
        if (std::find(std::begin(kPush), std::end(kPush), c) == std::end(kPush)) continue;
        std::vector<Visit>& before = visits[keyOf(g, p.crate)];
        walkDistances(g, p.crate, p.man, walk);
        const int step = int(i + 1);
        // A negative distance means the man has got into a region he couldn't walk to before; that
        // round trip achieved something and doesn't count.
        for (const Visit& v : before)
            if (walk[size_t(v.man)] >= 0 && step - v.step > walk[size_t(v.man)]) return true;
        before.push_back({step, p.man});
    }
    return false;
}

// Rebuilds the solution from its pushes, leaving out those between two equal states, and fills in
// the walks anew. A state is the crates plus the man's region rather than his exact cell, since he
// can walk anywhere within a region. The input comes back unchanged if a letter is unknown or
// illegal, or if the result is no shorter.
std::string withoutLoops(const Grid& t, const std::string& sol) {
    Geometry g(t);
    const Position start = startPosition(t);
    Position p = start;
    struct Push {
        int crate, dir;
    };
    std::vector<Push> pushes;
    // The crates and the man's region before the first push and after each one kept.
    std::vector<std::pair<Key, int>> states{{keyOf(g, p.crate), solver::regionCell(g, p.crate, p.man)}};
    for (char c : sol) {
        int d = 0;
        while (d < 4 && c != kPush[d] && c != solver::kWalk[d]) ++d;
        if (d == 4) return sol;
        const int crate = p.man + kDirs[d];
        if (!playLetter(g, p, c)) return sol;
        if (c != kPush[d]) continue;
        std::pair<Key, int> now{keyOf(g, p.crate), solver::regionCell(g, p.crate, p.man)};
        auto seen = std::find(states.begin(), states.end(), now);
        if (seen != states.end()) {  // back where it was: forget the round trip
            // `states` is kept one longer than `pushes`, the start being states[0]. If a push
            // leads back to states[2], three states and two pushes remain.
            states.erase(seen + 1, states.end());
            pushes.resize(states.size() - 1);
        } else {
            states.push_back(now);
            pushes.push_back({crate, d});
        }
    }
    std::string out;
    p = start;
    for (const Push& push : pushes) {
        out += walkPath(g, p.crate, p.man, push.crate - kDirs[push.dir]);
        // The man is set down where the walk just written ends, beside the crate, so the push can
        // be played without playing the walk.
        p.man = push.crate - kDirs[push.dir];
        out += kPush[push.dir];
        playLetter(g, p, kPush[push.dir]);
    }
    return out.size() < sol.size() ? out : sol;
}

// Expects a solution that plays from start to end, as the result of playLetter is not looked at,
// and crates off the board's edge, as neighbours are indexed unchecked.
Metrics measure(const Grid& t, const std::string& sol) {
    Geometry g(t);
    Position p = startPosition(t);
    Metrics m;
    m.floor = floorCount(t);
    // Give every crate an identity to follow it through the solution.
    std::array<int, N> id;
    id.fill(-1);
    int k = 0;
    for (int i = 0; i < N; ++i)
        if (p.crate[i]) id[i] = k++;
    m.crates = k;
    for (int i = 0; i < N; ++i) {
        if (!p.crate[i] || g.goal[i]) continue;
        for (int d = 0; d < 4; ++d)
            if (g.goal[i + kDirs[d]]) { ++m.adjacent; break; }
    }
    std::vector<int> pushesOf(k, 0), runsOf(k, 0), lastDir(k, -1);
    int last = -1;
    for (char c : sol) {
        ++m.steps;
        int d = -1;
        for (int i = 0; i < 4; ++i)
            if (c == kPush[i]) d = i;
        if (d >= 0) {
            // Taken before the letter is played, while the man still stands behind the crate.
            int from = p.man + kDirs[d];
            int who = id[from];
            ++m.pushes;
            if (who >= 0) {
                // A run is a stretch of pushes of one crate in one direction, with no other crate
                // pushed in between. Crate A right, A right, B up, A right makes two box changes
                // and gives A two runs, although A never turned.
                if (who != last) {
                    if (last >= 0) ++m.boxChanges;
                    ++runsOf[who];
                } else if (lastDir[who] != d) {
                    ++runsOf[who];
                }
                ++pushesOf[who];
                lastDir[who] = d;
                last = who;
                id[from + kDirs[d]] = who;
                id[from] = -1;
            }
        }
        playLetter(g, p, c);
    }
    bool straight = true;
    for (int i = 0; i < k; ++i) {
        if (pushesOf[i] > 0) ++m.moved;
        // One run at most for each crate keeps `straight` true, so a solution without pushes
        // counts as straight too.
        if (runsOf[i] > 1) straight = false;
    }
    m.straightHome = straight;
    return m;
}

std::string canonicalLayout(const Grid& t) {
    // Crop to the used rectangle, then take the smallest text over the eight symmetries.
    int x0 = W, x1 = -1, y0 = H, y1 = -1;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (at(t, x, y) != TILE_OUTSIDE) {
                x0 = std::min(x0, x); x1 = std::max(x1, x);
                y0 = std::min(y0, y); y1 = std::max(y1, y);
            }
    if (x1 < 0) return "";
    int w = x1 - x0 + 1, h = y1 - y0 + 1;
    std::string best;
    for (int s = 0; s < 8; ++s) {
        bool swap = s & 4;
        int ow = swap ? h : w, oh = swap ? w : h;
        // The size is part of the text, so equal cells in rectangles of different shape stay
        // apart. Sizes compare as text: "10x8:" comes before "8x10:".
        std::string r = std::to_string(ow) + "x" + std::to_string(oh) + ":";
        for (int y = 0; y < oh; ++y)
            for (int x = 0; x < ow; ++x) {
                // The output cell is traced back to its source: bit 4 swaps the axes, then bits 1
                // and 2 mirror within the uncropped width and height of the source rectangle.
                int sx = swap ? y : x, sy = swap ? x : y;
                if (s & 1) sx = w - 1 - sx;
                if (s & 2) sy = h - 1 - sy;
                r += char('0' + at(t, x0 + sx, y0 + sy));
            }
        if (best.empty() || r < best) best = r;
    }
    return best;
}

std::string canonicalShape(const Grid& t) {
    // The rooms alone: every open cell the same, whatever stands on it.
    Grid rooms = t;
    for (auto& c : rooms)
        if (open(c)) c = TILE_FLOOR;
    return canonicalLayout(rooms);
}

int openCells(const Grid& t) {
    return int(std::count_if(t.begin(), t.end(), open));
}

// The share of open cells lying in at least one fully open two by two block; a cell in several
// blocks counts once. A two by two room with a one-wide corridor of four cells gives 4 / 8 = 0.5.
double openSquareShare(const Grid& t) {
    auto openAt = [&](int x, int y) { return open(at(t, x, y)); };
    std::array<bool, N> inSquare{};
    for (int y = 0; y + 1 < H; ++y)
        for (int x = 0; x + 1 < W; ++x)
            if (openAt(x, y) && openAt(x + 1, y) && openAt(x, y + 1) && openAt(x + 1, y + 1))
                for (int c : {CellIndex(x, y), CellIndex(x + 1, y), CellIndex(x, y + 1), CellIndex(x + 1, y + 1)}) inSquare[size_t(c)] = true;
    int n = openCells(t);
    return n == 0 ? 0.0 : double(std::count(inSquare.begin(), inSquare.end(), true)) / n;
}

int pillarCount(const Grid& t) {
    std::array<bool, N> seen{};
    int pillars = 0;
    for (int s = 0; s < N; ++s) {
        if (t[size_t(s)] != TILE_WALL || seen[size_t(s)]) continue;
        // One piece of wall; it stands free when none of it touches outside or the board's edge.
        std::vector<int> piece{s};
        seen[size_t(s)] = true;
        bool outline = false;
        // `piece` is both queue and result: it grows while the loop walks it by index. Neighbours
        // include diagonals, so walls touching at a corner are one piece.
        for (size_t h = 0; h < piece.size(); ++h) {
            int x = piece[h] / H, y = piece[h] % H;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    // The fill goes on after meeting the outline, so that the whole piece is
                    // marked seen and no remainder is later taken for a pillar.
                    if (!InsideGrid(nx, ny) || at(t, nx, ny) == TILE_OUTSIDE) { outline = true; continue; }
                    int n = CellIndex(nx, ny);
                    if (t[size_t(n)] == TILE_WALL && !seen[size_t(n)]) { seen[size_t(n)] = true; piece.push_back(n); }
                }
        }
        // Free pieces of one or two cells count; three walls in a row do not.
        pillars += !outline && piece.size() <= 2;
    }
    return pillars;
}

int roomDifference(const Grid& a, const Grid& b) {
    // Open cells as points, b's under each symmetry moved so both start at the same corner, then
    // shifted a little either way; the count is of cells open in one and not the other.
    auto points = [](const Grid& t) {
        std::vector<std::pair<int, int>> p;
        for (int i = 0; i < N; ++i)
            if (open(t[size_t(i)])) p.push_back({i / H, i % H});
        return p;
    };
    auto normalised = [](std::vector<std::pair<int, int>> p) {
        int mx = 1 << 20, my = 1 << 20;
        for (auto& [x, y] : p) mx = std::min(mx, x), my = std::min(my, y);
        for (auto& [x, y] : p) x -= mx, y -= my;
        return p;
    };
    auto pa = normalised(points(a)), pb = points(b);
    constexpr int S = 16;  // both fit: at most 14 wide or tall
    std::array<bool, S * S> inA{};
    for (auto [x, y] : pa) inA[size_t(y * S + x)] = true;
    // Starts at the count for no overlap at all, which is also the answer when either grid has no
    // open cells.
    int best = int(pa.size() + pb.size());
    for (int s = 0; s < 8; ++s) {
        std::vector<std::pair<int, int>> q;
        for (auto [x, y] : pb) {
            int u = s & 1 ? -x : x, v = s & 2 ? -y : y;
            if (s & 4) std::swap(u, v);
            q.push_back({u, v});
        }
        q = normalised(q);
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                int both = 0;
                for (auto [x, y] : q) {
                    int u = x + dx, v = y + dy;
                    // A shift can push a cell off the square, as 13 + 3 = 16 does; such a cell
                    // counts as unmatched.
                    both += u >= 0 && v >= 0 && u < S && v < S && inA[size_t(v * S + u)];
                }
                // Cells open in just one of the two: with 30 and 32 open cells and 28 shared, 62 -
                // 56 = 6.
                best = std::min(best, int(pa.size() + q.size()) - 2 * both);
            }
    }
    return best;
}

std::vector<std::string> checkLevel(const CatalogueLevel& lv, const LevelTable& table) {
    std::vector<std::string> bad;
    auto fail = [&](const std::string& s) { bad.push_back(s); };
    // Must come first, because the number indexes the table below.
    if (lv.number < 1 || lv.number > BUILTIN_LEVEL_COUNT) { fail("level number out of range"); return bad; }
    if (!lv.hasLayout) { fail("no grid"); return bad; }
    if (lv.limit != table.limits[lv.number - 1]) fail("limit differs from the table");
    const Grid& t = lv.layout;
    int men = 0, crates = 0, goals = 0;
    for (int i = 0; i < N; ++i) {
        if (!IsLayoutTile(t[i])) fail("bad tile code");
        men += IsMan(t[i]);
        crates += IsCrate(t[i]);
        goals += ShowsGoal(t[i]);
        if (solver::OnEdge(i) && open(t[i])) fail("inner tile on the edge");
    }
    if (men != 1) fail("not exactly one man");
    if (crates != table.crates[lv.number - 1]) fail("crate count differs from the table");
    if (goals != crates) fail("goals differ from crates");
    // The steps below rely on a single man and on open cells keeping off the edge, where a
    // neighbour's index could leave the board.
    if (!bad.empty()) return bad;
    Geometry g(t);
    Position p = startPosition(t);
    std::array<bool, N> none{};
    std::array<int16_t, N> dist;
    walkDistances(g, none, p.man, dist);
    for (int i = 0; i < N; ++i) {
        if (dist[i] < 0) continue;
        for (int d = 0; d < 4; ++d)
            if (t[i + kDirs[d]] == TILE_OUTSIDE) { fail("reachable cell next to the outside"); break; }
    }
    if (isSolved(g, p)) fail("solved at the start");
    if (lv.solution.empty()) { fail("no solution"); return bad; }
    if (int(lv.solution.size()) > lv.limit) fail("solution longer than the limit");
    for (size_t s = 0; s < lv.solution.size(); ++s) {
        if (!playLetter(g, p, lv.solution[s])) { fail("illegal step " + std::to_string(s + 1)); return bad; }
        // The last letter must be the one that solves; a solution that carries on after solving is
        // refused.
        if (isSolved(g, p) && s + 1 != lv.solution.size()) { fail("solved before the last step"); return bad; }
    }
    if (!isSolved(g, p)) fail("solution does not solve");
    Metrics m = measure(t, lv.solution);
    if (lv.number >= 2 && lv.number <= 96 && m.moved != m.crates) fail("a crate is never moved");
    // Doubling avoids rounding: of 9 crates, 5 moved pass (10 >= 9) and 4 fail (8 < 9).
    if (lv.number >= 97 && 2 * m.moved < m.crates) fail("fewer than half the crates moved");
    if (lv.number >= 2 && m.straightHome) fail("every crate goes home in one straight run");
    return bad;
}

}  // namespace vekgen
