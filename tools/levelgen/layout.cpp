#include "layout.hpp"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

namespace vekgen {

namespace {

bool inside(int x, int y) { return x >= kX0 && x <= kX1 && y >= kY0 && y <= kY1; }

void setCell(Mask& m, int x, int y, bool v) {
    if (inside(x, y)) m[y * W + x] = v;
}

int wallNeighbours(const Mask& floor, int c) {
    int n = 0;
    for (int d : kDirs) n += !floor[c + d];
    return n;
}

// Dead-end corridor cells add little but walking; cut most of them back.
void trimDeadEnds(Rng& rng, Mask& floor, double keep) {
    for (int pass = 0; pass < 6; ++pass) {
        std::vector<int> ends;
        for (int c = 0; c < N; ++c)
            if (floor[c] && wallNeighbours(floor, c) >= 3) ends.push_back(c);
        bool changed = false;
        for (int c : ends)
            if (!rng.chance(keep)) { floor[c] = false; changed = true; }
        if (!changed) break;
    }
}

void rect(Mask& m, int x, int y, int w, int h, bool v) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) setCell(m, x + i, y + j, v);
}

void carveRooms(Rng& rng, int x0, int y0, int bw, int bh, int target, double turnable, Mask& floor) {
    struct R { int x, y, w, h; };
    std::vector<R> rooms;
    for (int tries = 0; tries < 60 && countCells(floor) < target; ++tries) {
        int rw = rng.range(2, std::min(5, bw)), rh = rng.range(2, std::min(4, bh));
        int rx = x0 + rng.range(0, bw - rw), ry = y0 + rng.range(0, bh - rh);
        rect(floor, rx, ry, rw, rh, true);
        if (!rooms.empty()) {
            const R& o = rooms[size_t(rng.range(0, int(rooms.size()) - 1))];
            int ax = rx + rng.range(0, rw - 1), ay = ry + rng.range(0, rh - 1);
            int bx = o.x + rng.range(0, o.w - 1), by = o.y + rng.range(0, o.h - 1);
            bool wide = rng.chance(0.2);
            int cx, cy;  // the corridor's corner
            if (rng.chance(0.5)) {
                for (int x = std::min(ax, bx); x <= std::max(ax, bx); ++x) { setCell(floor, x, ay, true); if (wide) setCell(floor, x, ay + 1, true); }
                for (int y = std::min(ay, by); y <= std::max(ay, by); ++y) setCell(floor, bx, y, true);
                cx = bx; cy = ay;
            } else {
                for (int y = std::min(ay, by); y <= std::max(ay, by); ++y) { setCell(floor, ax, y, true); if (wide) setCell(floor, ax + 1, y, true); }
                for (int x = std::min(ax, bx); x <= std::max(ax, bx); ++x) setCell(floor, x, by, true);
                cx = ax; cy = by;
            }
            // A widened corner lets crates travel from room to room.
            if (rng.chance(turnable)) rect(floor, cx - rng.range(0, 1), cy - rng.range(0, 1), 2, 2, true);
        }
        if (rw >= 4 && rh >= 3 && rng.chance(0.5)) setCell(floor, rx + rng.range(1, rw - 2), ry + rng.range(1, rh - 2), false);
        if (rng.chance(0.35)) {  // an alcove off the room
            int side = rng.range(0, 3);
            int ax = side < 2 ? rx + rng.range(0, rw - 1) : (side == 2 ? rx - 1 : rx + rw);
            int ay = side >= 2 ? ry + rng.range(0, rh - 1) : (side == 0 ? ry - 1 : ry + rh);
            if (ax >= x0 && ax < x0 + bw && ay >= y0 && ay < y0 + bh) setCell(floor, ax, ay, true);
        }
        rooms.push_back({rx, ry, rw, rh});
    }
}

void carveHall(Rng& rng, int x0, int y0, int bw, int bh, Mask& floor) {
    rect(floor, x0, y0, bw, bh, true);
    double pillars = 0.25 + 0.45 * rng.real();
    int ox = rng.range(0, 1), oy = rng.range(0, 1);
    for (int y = y0 + 1; y < y0 + bh - 1; ++y)
        for (int x = x0 + 1; x < x0 + bw - 1; ++x)
            if ((x - x0) % 2 == ox && (y - y0) % 2 == oy && rng.chance(pillars)) setCell(floor, x, y, false);
    int notches = rng.range(1, 4);
    for (int i = 0; i < notches; ++i) {
        int w = rng.range(1, std::max(1, bw / 3)), h = rng.range(1, std::max(1, bh / 3));
        int corner = rng.range(0, 3);
        int x = corner & 1 ? x0 + bw - w : x0, y = corner & 2 ? y0 + bh - h : y0;
        if (rng.chance(0.4)) x = x0 + rng.range(0, bw - w);
        rect(floor, x, y, w, h, false);
    }
    // A short inner wall now and then.
    if (bw >= 6 && bh >= 5 && rng.chance(0.5)) {
        bool horiz = rng.chance(0.5);
        int len = rng.range(2, 3);
        int x = x0 + rng.range(2, bw - 3), y = y0 + rng.range(2, bh - 3);
        for (int i = 0; i < len; ++i) setCell(floor, horiz ? x + i : x, horiz ? y : y + i, false);
    }
}

const char* kBlocks[] = {
    ".........", "#........", "##.......", "###......", "#.#......", "....#....",
    "##.##....", "#..#.....", "#...#....", "##.#.....", "#.......#", ".#.......",
};

void carveBlocks(Rng& rng, int x0, int y0, int bw, int bh, Mask& floor) {
    int cols = std::max(1, bw / 3), rows = std::max(1, bh / 3);
    for (int by = 0; by < rows; ++by)
        for (int bx = 0; bx < cols; ++bx) {
            const char* p = kBlocks[rng.range(0, int(std::size(kBlocks)) - 1)];
            int sym = rng.range(0, 7);
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    int si = sym & 4 ? j : i, sj = sym & 4 ? i : j;
                    if (sym & 1) si = 2 - si;
                    if (sym & 2) sj = 2 - sj;
                    setCell(floor, x0 + bx * 3 + i, y0 + by * 3 + j, p[sj * 3 + si] == '.');
                }
        }
    // Leftover strips beyond the last whole block: open them partly.
    for (int y = y0; y < y0 + bh; ++y)
        for (int x = x0; x < x0 + bw; ++x)
            if ((x - x0) >= cols * 3 || (y - y0) >= rows * 3) setCell(floor, x, y, rng.chance(0.6));
}

void carveMaze(Rng& rng, int x0, int y0, int bw, int bh, Mask& floor) {
    int cw = (bw + 1) / 2, ch = (bh + 1) / 2;
    std::vector<int> seen(size_t(cw * ch), 0), stack;
    int s = rng.range(0, cw * ch - 1);
    seen[size_t(s)] = 1;
    stack.push_back(s);
    setCell(floor, x0 + (s % cw) * 2, y0 + (s / cw) * 2, true);
    while (!stack.empty()) {
        int c = stack.back();
        int cx = c % cw, cy = c / cw;
        int opts[4], n = 0;
        const int dx[4] = {0, 0, -1, 1}, dy[4] = {-1, 1, 0, 0};
        for (int d = 0; d < 4; ++d) {
            int nx = cx + dx[d], ny = cy + dy[d];
            if (nx >= 0 && ny >= 0 && nx < cw && ny < ch && !seen[size_t(ny * cw + nx)]) opts[n++] = d;
        }
        if (n == 0) { stack.pop_back(); continue; }
        int d = opts[rng.range(0, n - 1)];
        int nx = cx + dx[d], ny = cy + dy[d];
        seen[size_t(ny * cw + nx)] = 1;
        setCell(floor, x0 + cx * 2 + dx[d], y0 + cy * 2 + dy[d], true);
        setCell(floor, x0 + nx * 2, y0 + ny * 2, true);
        stack.push_back(ny * cw + nx);
    }
    // Loops and small open rooms, so crates can be turned.
    for (int y = y0; y < y0 + bh; ++y)
        for (int x = x0; x < x0 + bw; ++x)
            if (((x - x0) + (y - y0)) % 2 == 1 && rng.chance(0.3)) setCell(floor, x, y, true);
    int rooms = rng.range(1, 3);
    for (int i = 0; i < rooms; ++i) rect(floor, x0 + rng.range(0, std::max(0, bw - 3)), y0 + rng.range(0, std::max(0, bh - 3)), rng.range(2, 3), rng.range(2, 3), true);
}

// Small rooms far apart, joined by narrow corridors that crates cannot turn in: each room is
// its own small puzzle and the man's walks between them count.
void carveWings(Rng& rng, int x0, int y0, int bw, int bh, int rooms, Mask& floor, Mask& area) {
    struct R { int x, y, w, h; };
    std::vector<R> placed;
    for (int tries = 0; tries < 400 && int(placed.size()) < rooms; ++tries) {
        int rw = rng.range(3, 4), rh = rng.range(3, 4);
        if (rw > bw || rh > bh) return;
        int rx = x0 + rng.range(0, bw - rw), ry = y0 + rng.range(0, bh - rh);
        bool clash = false;
        for (auto& o : placed)
            if (rx <= o.x + o.w + 1 && o.x <= rx + rw + 1 && ry <= o.y + o.h + 1 && o.y <= ry + rh + 1) clash = true;
        if (clash) continue;
        placed.push_back({rx, ry, rw, rh});
    }
    for (size_t i = 0; i < placed.size(); ++i) {
        const R& r = placed[i];
        rect(floor, r.x, r.y, r.w, r.h, true);
        rect(area, r.x, r.y, r.w, r.h, true);
        if (rng.chance(0.5)) {  // a pillar or a cut corner gives the room a shape
            int px = r.x + (rng.chance(0.5) ? 0 : r.w - 1), py = r.y + (rng.chance(0.5) ? 0 : r.h - 1);
            if (rng.chance(0.5)) { px = r.x + rng.range(1, r.w - 2); py = r.y + rng.range(1, r.h - 2); }
            setCell(floor, px, py, false);
            setCell(area, px, py, false);
        }
    }
    for (size_t i = 1; i < placed.size(); ++i) {
        const R& a = placed[i - 1];
        const R& b = placed[i];
        int ax = a.x + rng.range(0, a.w - 1), ay = a.y + rng.range(0, a.h - 1);
        int bx = b.x + rng.range(0, b.w - 1), by = b.y + rng.range(0, b.h - 1);
        if (rng.chance(0.5)) {
            for (int x = std::min(ax, bx); x <= std::max(ax, bx); ++x) setCell(floor, x, ay, true);
            for (int y = std::min(ay, by); y <= std::max(ay, by); ++y) setCell(floor, bx, y, true);
        } else {
            for (int y = std::min(ay, by); y <= std::max(ay, by); ++y) setCell(floor, ax, y, true);
            for (int x = std::min(ax, bx); x <= std::max(ax, bx); ++x) setCell(floor, x, by, true);
        }
    }
}

// A warehouse's rooms and aisles before the doors: rectangles of the box, and the walls between them.
struct Rect { int x, y, w, h; };

// Divides the box again and again by walls one cell thick, across the longer side, into rooms at
// least three wide (so crates can be turned in them) and aisles one wide; some walls stop short of
// the far side, leaving a spur from one wall. Returns the rooms; `wall` gets the walls.
std::vector<Rect> divideIntoRooms(Rng& rng, int x0, int y0, int bw, int bh, Mask& wall) {
    std::vector<Rect> todo{{x0, y0, bw, bh}}, rooms;
    wall.fill(false);
    while (!todo.empty()) {
        Rect r = todo.back();
        todo.pop_back();
        bool across = r.w >= r.h;
        int side = across ? r.w : r.h;
        bool aisle = rng.chance(0.25);
        int minPart = aisle ? 1 : 3;
        bool stop = r.w <= 1 || r.h <= 1 || side < 2 * minPart + 1 || (r.w * r.h <= rng.range(12, 30) && rng.chance(0.7));
        if (stop) { rooms.push_back(r); continue; }
        int at = aisle ? (rng.chance(0.5) ? 1 : side - 2) : rng.range(3, side - 4);
        int len = across ? r.h : r.w, gap = len >= 4 && rng.chance(0.25) ? rng.range(1, 2) : 0;
        bool gapFirst = rng.chance(0.5);
        for (int i = 0; i < len; ++i) {
            if (gap && (gapFirst ? i < gap : i >= len - gap)) continue;
            int x = across ? r.x + at : r.x + i, y = across ? r.y + i : r.y + at;
            wall[size_t(y * W + x)] = true;
        }
        if (across) {
            todo.push_back({r.x, r.y, at, r.h});
            todo.push_back({r.x + at + 1, r.y, r.w - at - 1, r.h});
        } else {
            todo.push_back({r.x, r.y, r.w, at});
            todo.push_back({r.x, r.y + at + 1, r.w, r.h - at - 1});
        }
    }
    return rooms;
}

// Opens doors one or two cells wide in the walls so every part is reached, as a tree with a loop
// now and then. A door that would leave a stub of wall standing free (a pillar) is put elsewhere
// along the same wall where it can be.
void openDoors(Rng& rng, const Mask& wall, Mask& floor) {
    // Parts: the open cells joined without doors (a spur's gap joins the rooms either side).
    std::array<int, N> part;
    part.fill(-1);
    int parts = 0;
    for (int s = 0; s < N; ++s) {
        if (!floor[size_t(s)] || part[size_t(s)] >= 0) continue;
        std::vector<int> q{s};
        part[size_t(s)] = parts;
        for (size_t h = 0; h < q.size(); ++h)
            for (int d : kDirs) {
                int n = q[h] + d;
                if (floor[size_t(n)] && part[size_t(n)] < 0) { part[size_t(n)] = parts; q.push_back(n); }
            }
        ++parts;
    }
    // Door cells: walls with different parts on opposite sides, in random order.
    struct Door { int a, b, cell; };
    std::vector<Door> doors;
    for (int c = 0; c < N; ++c) {
        if (!wall[size_t(c)] || !inside(c % W, c / W)) continue;
        for (int d : {1, W}) {
            int a = part[size_t(c - d)], b = part[size_t(c + d)];
            if (a >= 0 && b >= 0 && a != b) doors.push_back({std::min(a, b), std::max(a, b), c});
        }
    }
    for (size_t i = doors.size(); i > 1; --i) std::swap(doors[i - 1], doors[size_t(rng.range(0, int(i) - 1))]);
    std::vector<int> up(static_cast<size_t>(parts));
    for (int i = 0; i < parts; ++i) up[size_t(i)] = i;
    auto root = [&](int a) { while (up[size_t(a)] != a) a = up[size_t(a)] = up[size_t(up[size_t(a)])]; return a; };
    auto pillars = [&](const Mask& m) { return pillarCount(wrapWalls(m)); };
    std::set<std::pair<int, int>> joinedPairs;
    for (const Door& d : doors) {
        bool tree = root(d.a) != root(d.b);
        bool loop = !tree && !joinedPairs.count({d.a, d.b}) && rng.chance(0.12);
        if (!tree && !loop) continue;
        up[size_t(root(d.a))] = root(d.b);
        joinedPairs.insert({d.a, d.b});
        int before = pillars(floor), cell = d.cell;
        for (const Door& e : doors) {
            if (e.a != d.a || e.b != d.b) continue;
            Mask trial = floor;
            trial[size_t(e.cell)] = true;
            if (pillars(trial) <= before) { cell = e.cell; break; }
        }
        floor[size_t(cell)] = true;
        if (rng.chance(0.2))  // a wide door: the next wall cell along, if it parts the same two
            for (const Door& e : doors)
                if (e.a == d.a && e.b == d.b && (std::abs(e.cell - cell) == 1 || std::abs(e.cell - cell) == W)) {
                    Mask trial = floor;
                    trial[size_t(e.cell)] = true;
                    if (pillars(trial) <= before) floor = trial;
                    break;
                }
    }
}

// Gives the outline a shape: a room on the edge walled up now and then (never cutting the floor in
// two), a corner cut.
void shapeOutline(Rng& rng, const std::vector<Rect>& rooms, int x0, int y0, int bw, int bh, Mask& floor) {
    for (int i = rng.range(0, 2); i > 0 && rooms.size() > 3; --i) {
        const Rect& r = rooms[size_t(rng.range(0, int(rooms.size()) - 1))];
        bool edge = r.x == x0 || r.y == y0 || r.x + r.w == x0 + bw || r.y + r.h == y0 + bh;
        if (!edge) continue;
        Mask trial = floor;
        rect(trial, r.x, r.y, r.w, r.h, false);
        Mask kept = trial;
        keepLargestPart(kept);
        if (kept == trial && countCells(trial) > 0) floor = trial;
    }
    if (rng.chance(0.5)) {
        int w = rng.range(1, std::max(1, bw / 4)), h = rng.range(1, std::max(1, bh / 4)), corner = rng.range(0, 3);
        rect(floor, corner & 1 ? x0 + bw - w : x0, corner & 2 ? y0 + bh - h : y0, w, h, false);
    }
}

// The store: up to four rooms taken at random until they hold about 1.75 cells per goal, room for the
// man to work among them (the crates must be pulled out one by one); or, now and then or when the
// rooms are too small, all the floor.
void pickStore(Rng& rng, const std::vector<Rect>& rooms, int k, const Mask& floor, Mask& area) {
    area.fill(false);
    if (rng.chance(0.8)) {
        std::vector<int> order(rooms.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
        for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[size_t(rng.range(0, int(i) - 1))]);
        int cells = 0, taken = 0, wanted = k * 7 / 4 + 2;
        for (int i : order) {
            const Rect& r = rooms[size_t(i)];
            if (r.w * r.h < 4 || taken == 4 || cells >= wanted) continue;
            rect(area, r.x, r.y, r.w, r.h, true);
            cells += r.w * r.h;
            ++taken;
        }
        if (cells < wanted) area.fill(false);
    }
    if (countCells(area) == 0) area = floor;
}

// A bay aisle: an aisle two cells wide with bays one cell wide off its long walls, one to three
// deep, teeth of wall between them, and a yard at one or both ends, most of them rooms behind a
// door. The goals are the bays. A crate goes into a bay from the far lane of the aisle, so crates
// standing in the aisle close the way to the bays beyond them, and a deep bay must be filled
// before its mouth: the store fills in order. `across` false: the aisle runs along a row, true:
// down a column.
void carveBayAisle(Rng& rng, int x0, int y0, int length, int width, bool across, Mask& floor, Mask& area) {
    auto set = [&](Mask& m, int u, int v, bool on) { across ? setCell(m, x0 + v, y0 + u, on) : setCell(m, x0 + u, y0 + v, on); };
    auto open = [&](Mask& m, int u, int v) { set(m, u, v, true); };
    int top = rng.range(0, std::min(3, width - 2)), bottom = std::min(3, width - 2 - top);
    if (top + bottom == 0) return;
    int yardA = rng.range(2, std::min(4, length - 6)), yardB = rng.chance(0.5) ? rng.range(2, 3) : 0;
    if (length - yardA - yardB < 6) yardB = 0;  // an aisle long enough for a few bays, doors and all
    for (int u = 0; u < length; ++u)
        for (int v = top; v < top + 2; ++v) open(floor, u, v);
    for (int u = 0; u < yardA; ++u)
        for (int v = 0; v < width; ++v) open(floor, u, v);
    for (int u = length - yardB; u < length; ++u)
        for (int v = 0; v < width; ++v) open(floor, u, v);
    // Most yards open onto the aisle through a door one cell wide: the man must get behind each
    // crate that comes through, and a crate left by the door shuts him out.
    for (int u : {yardA, length - yardB - 1})
        if (u > 0 && u < length - 1 && rng.chance(0.6)) {
            int door = top + rng.range(0, 1);
            for (int v = 0; v < width; ++v)
                if (v != door) set(floor, u, v, false);
        }
    // Bays along each long wall between the yards, at least one tooth apart.
    for (int side = 0; side < 2; ++side) {
        int depth = side == 0 ? top : bottom;
        for (int u = yardA + 1; u < length - yardB - 1 && depth > 0; ++u) {
            if (!rng.chance(0.8)) continue;
            int d = rng.chance(0.7) ? depth : rng.range(1, depth);
            for (int j = 0; j < d; ++j) {
                int v = side == 0 ? top - 1 - j : top + 2 + j;
                open(floor, u, v);
                open(area, u, v);
            }
            ++u;  // a tooth of wall before the next bay
        }
    }
}

// A warehouse: rooms and aisles divided by walls that run from the outline or from other walls,
// joined by doors, with a store for the goals.
void carveWarehouse(Rng& rng, int x0, int y0, int bw, int bh, int k, Mask& floor, Mask& area) {
    Mask wall;
    std::vector<Rect> rooms = divideIntoRooms(rng, x0, y0, bw, bh, wall);
    rect(floor, x0, y0, bw, bh, true);
    for (int c = 0; c < N; ++c)
        if (wall[size_t(c)]) floor[size_t(c)] = false;
    openDoors(rng, wall, floor);
    shapeOutline(rng, rooms, x0, y0, bw, bh, floor);
    pickStore(rng, rooms, k, floor, area);
}

}  // namespace

int countCells(const Mask& m) { return int(std::count(m.begin(), m.end(), true)); }

void keepLargestPart(Mask& floor) {
    std::array<int, N> part;
    part.fill(-1);
    int best = -1, bestSize = 0, parts = 0;
    for (int s = 0; s < N; ++s) {
        if (!floor[s] || part[s] >= 0) continue;
        int q[N], head = 0, tail = 0, size = 0;
        q[tail++] = s;
        part[s] = parts;
        while (head < tail) {
            int c = q[head++];
            ++size;
            for (int d : kDirs) {
                int n = c + d;
                if (n >= 0 && n < N && floor[n] && part[n] < 0) { part[n] = parts; q[tail++] = n; }
            }
        }
        if (size > bestSize) { bestSize = size; best = parts; }
        ++parts;
    }
    for (int i = 0; i < N; ++i) floor[i] = floor[i] && part[i] == best;
}

bool carve(Rng& rng, int style, int x0, int y0, int bw, int bh, int target, double turnable, int k, Mask& floor, Mask& area) {
    floor.fill(false);
    area.fill(false);
    switch (style) {
    case Wings: carveWings(rng, x0, y0, bw, bh, std::clamp(target / 14, 2, 6), floor, area); break;
    case Rooms: carveRooms(rng, x0, y0, bw, bh, target, turnable, floor); break;
    case Hall: carveHall(rng, x0, y0, bw, bh, floor); break;
    case Warehouse: carveWarehouse(rng, x0, y0, bw, bh, k, floor, area); break;
    case Blocks: carveBlocks(rng, x0, y0, bw, bh, floor); break;
    case BayAisle: bw >= bh ? carveBayAisle(rng, x0, y0, bw, bh, false, floor, area) : carveBayAisle(rng, x0, y0, bh, bw, true, floor, area); break;
    default: carveMaze(rng, x0, y0, bw, bh, floor); break;
    }
    keepLargestPart(floor);
    trimDeadEnds(rng, floor, style == BayAisle ? 1.0 : style == Maze ? 0.4 : style == Wings ? 0.0 : style == Warehouse ? 0.05 : 0.3);
    keepLargestPart(floor);
    if (style != Wings && style != Warehouse && style != BayAisle) area = floor;
    for (int i = 0; i < N; ++i) area[i] = area[i] && floor[i];
    int n = countCells(floor);
    return n >= std::max(9, target * 6 / 10) && n <= target * 15 / 10 + 4;
}

namespace {

// The cells of a polyline through `waypoints`, each pair on one row or column.
std::vector<int> cellsAlong(const std::vector<int>& waypoints) {
    std::vector<int> cells;
    for (size_t i = 0; i + 1 < waypoints.size(); ++i) {
        int a = waypoints[i], b = waypoints[i + 1];
        int step = (b - a) % W == 0 ? (b > a ? W : -W) : (b > a ? 1 : -1);
        for (int c = a; c != b; c += step) cells.push_back(c);
    }
    cells.push_back(waypoints.back());
    return cells;
}

// Corridor cells start to end; at a corner C entered along a and left along b a bay on
// C - b and C - a - b, where the man stands to turn the crate. `order` numbers the cells
// along the way, so the rooms can be kept off the far parts. `noShortcuts`: refuse a corridor
// whose cells touch another part of it.
bool carveCorridor(const std::vector<int>& cells, bool noShortcuts, Mask& floor, std::array<int, N>& order) {
    floor.fill(false);
    order.fill(-1);
    for (size_t i = 0; i < cells.size(); ++i) { floor[size_t(cells[i])] = true; order[size_t(cells[i])] = int(i); }
    for (size_t i = 1; i + 1 < cells.size(); ++i) {
        int a = cells[i] - cells[i - 1], b = cells[i + 1] - cells[i];
        if (a == b) continue;
        for (int c : {cells[i] - b, cells[i] - a - b}) {
            if (!inside(c % W, c / W)) return false;
            floor[size_t(c)] = true;
            if (order[size_t(c)] < 0) order[size_t(c)] = int(i);
        }
    }
    if (noShortcuts)
        for (int c = 0; c < N; ++c)
            if (floor[size_t(c)])
                for (int d : {1, W})
                    if (c + d < N && floor[size_t(c + d)] && std::abs(order[size_t(c)] - order[size_t(c + d)]) > 1) return false;
    return true;
}

// The corridor along `cells` (or along them backwards when a bay would fall on the edge), a
// start room at its first cell and the store at its last, each touching only its own end.
bool carveHaulAlong(Rng& rng, std::vector<int> cells, bool noShortcuts, int k, bool crowded, bool bigStart, Mask& floor,
                    Mask& goals) {
    std::array<int, N> order;
    if (!carveCorridor(cells, noShortcuts, floor, order)) {
        std::reverse(cells.begin(), cells.end());
        if (!carveCorridor(cells, noShortcuts, floor, order)) return false;
    }
    int len = int(cells.size());
    // With many crates the store must not touch the start room (or the corridor is no way at all),
    // and a room's doors lie in the middle of a side: from a corner only the crates along one wall
    // could be taken out or put away.
    const bool apart = k >= 9;
    auto room = [&](int c, int w, int h, bool atEnd, Mask* area) {
        for (int tries = 0; tries < 40; ++tries) {
            bool tall = rng.chance(0.5);
            int rw = tall ? w : h, rh = tall ? h : w;
            int x = c % W, y = c / W;
            int rx = x - rng.range(-1, rw), ry = y - rng.range(-1, rh);
            if (rx < kX0 || ry < kY0 || rx + rw - 1 > kX1 || ry + rh - 1 > kY1) continue;
            bool clash = false, touch = false;
            for (int j = -1; j <= rh && !clash; ++j)
                for (int i = -1; i <= rw; ++i) {
                    bool edge = i < 0 || j < 0 || i == rw || j == rh;
                    if (edge && (i < 0 || i == rw) && (j < 0 || j == rh)) continue;  // corners don't join
                    int cc = (ry + j) * W + rx + i;
                    if (cc < 0 || cc >= N) continue;
                    if (apart && floor[size_t(cc)] && order[size_t(cc)] < 0) { clash = true; break; }  // the other room
                    if (order[size_t(cc)] < 0) continue;
                    int o = order[size_t(cc)];
                    bool near = atEnd ? o >= len - 3 : o <= 2;
                    if (!near) { clash = true; break; }
                    bool middle = (i < 0 || i == rw) ? j >= 1 && j <= rh - 2 : (j < 0 || j == rh) ? i >= 1 && i <= rw - 2 : true;
                    if (apart && edge && !middle) { clash = true; break; }
                    touch = true;
                }
            if (clash || !touch) continue;
            rect(floor, rx, ry, rw, rh, true);
            if (area) rect(*area, rx, ry, rw, rh, true);
            return true;
        }
        return false;
    };
    int big = k >= 5 ? 4 : 3, wide = k >= 7 ? 4 : 3;
    int startW = bigStart ? 4 : 3, startH = big;
    if (k >= 9) {  // many crates wait at the start: a room of 4 x 5 or 5 x 5; twelve and more need 5 x 6
        startW = bigStart ? 5 : 4, startH = 5;
        if (k >= 11) big = wide = 5;  // a store of 4 x 4 filled with eleven leaves no room to turn them in
        if (k >= 12) startW = 5, startH = bigStart ? 6 : 5;
    }
    Mask store{};
    if (!room(cells.front(), startW, startH, false, nullptr)) return false;
    if (!room(cells.back(), wide, big, true, &store)) return false;
    std::vector<int> spots;
    for (int c = 0; c < N; ++c)
        if (store[size_t(c)] && floor[size_t(c)]) spots.push_back(c);
    if (int(spots.size()) < k + 1) return false;
    if (crowded) {
        // A crowded store is filled from its deep end, so the cells by the door stay free to
        // turn the crates in: the goals are the cells furthest from the corridor, give or take one.
        int door = -1;
        for (int c = 0; c < N; ++c)
            if (order[size_t(c)] == len - 4) door = c;
        std::array<int16_t, N> dist;
        dist.fill(-1);
        std::vector<int> q{door};
        dist[size_t(door)] = 0;
        for (size_t h = 0; h < q.size(); ++h)
            for (int d : kDirs) {
                int n = q[h] + d;
                if (floor[size_t(n)] && dist[size_t(n)] < 0) { dist[size_t(n)] = int16_t(dist[size_t(q[h])] + 1); q.push_back(n); }
            }
        std::vector<std::pair<int, int>> far;
        for (int c : spots) far.push_back({-(2 * dist[size_t(c)] + rng.range(0, 2)), c});
        std::sort(far.begin(), far.end());
        for (int i = 0; i < k; ++i) goals[size_t(far[size_t(i)].second)] = true;
        return true;
    }
    for (int i = 0; i < k;) {
        int c = spots[size_t(rng.range(0, int(spots.size()) - 1))];
        if (!goals[size_t(c)]) { goals[size_t(c)] = true; ++i; }
    }
    return true;
}

// A snake whose runs end where they like: three runs along rows (three apart) or three or four
// along columns, each turn at its own place near its side.
std::vector<int> freeSnake(Rng& rng) {
    bool byRows = rng.chance(0.5);
    int runs = byRows ? 3 : rng.range(3, 4);
    int across = byRows ? kY1 - kY0 + 1 : kX1 - kX0 + 1, along = byRows ? kX1 - kX0 + 1 : kY1 - kY0 + 1;
    int first = 1 + rng.range(0, across - 2 - 3 * (runs - 1) - 1);  // leaves a row or column for the outer bays
    int lo = 1, hi = along - 2;                                       // ends, counted from kX0 or kY0
    int reach = std::max(2, along / 3);
    std::vector<int> ends;  // where each run starts, then the last run's end
    bool right = rng.chance(0.5);
    ends.push_back(right ? lo + rng.range(0, reach - 1) : hi - rng.range(0, reach - 1));
    for (int r = 0; r < runs; ++r) {
        ends.push_back(right ? hi - rng.range(0, reach - 1) : lo + rng.range(0, reach - 1));
        right = !right;
    }
    std::vector<int> way;
    for (int r = 0; r < runs; ++r) {
        int a = ends[size_t(r)], b = ends[size_t(r) + 1], t = first + 3 * r;
        auto cell = [&](int u) { return byRows ? (kY0 + t) * W + kX0 + u : (kY0 + u) * W + kX0 + t; };
        way.push_back(cell(a));
        way.push_back(cell(b));
    }
    return way;
}

// A spiral inwards round a box, three cells between its rings, turning one way throughout.
std::vector<int> spiral(Rng& rng) {
    int x1 = 2 + rng.range(0, 2), x2 = 11 - rng.range(0, 2), y1 = 2 + rng.range(0, 1), y2 = 9 - rng.range(0, 1);
    bool mx = rng.chance(0.5), my = rng.chance(0.5);
    std::vector<int> way;
    int x = x1, y = y1, w = x2 - x1, h = y2 - y1;
    auto put = [&] { way.push_back((my ? H - 1 - y : y) * W + (mx ? W - 1 - x : x)); };
    put();
    static const int dx[] = {1, 0, -1, 0}, dy[] = {0, 1, 0, -1};
    // Right w, down h, left w, then each turn three shorter than the one before its last.
    for (int s = 0;; ++s) {
        int len = s == 0 ? w : s % 2 ? h - 3 * ((s - 1) / 2) : w - 3 * ((s - 2) / 2);
        if (len < 3) break;
        x += dx[s % 4] * len, y += dy[s % 4] * len;
        put();
    }
    return way;
}

// About `want` cells of `cells`, from a random place along them.
std::vector<int> stretch(Rng& rng, const std::vector<int>& cells, int want) {
    int n = std::clamp(want, 4, int(cells.size()));
    int from = rng.range(0, int(cells.size()) - n);
    return {cells.begin() + from, cells.begin() + from + n};
}

}  // namespace

bool carveHaul(Rng& rng, int k, int corridor, bool crowded, bool bigStart, Mask& floor, Mask& goals) {
    floor.fill(false);
    goals.fill(false);
    // Waypoints on a 4 x 3 lattice of pitch 3 (x 2..11, y 2..8): two wall rows between parallel
    // runs, one of which a bay may take, and a free edge row or column for the outer bays.
    const int cols = 4, rows = 3;
    auto pt = [&](int i) { return (2 + 3 * (i / cols)) * W + 2 + 3 * (i % cols); };
    // A snake over the whole lattice, by rows or by columns, mirrored at random; the corridor
    // is a stretch of it.
    std::vector<int> snake;
    bool byRows = rng.chance(0.5), mx = rng.chance(0.5), my = rng.chance(0.5);
    int outer = byRows ? rows : cols, inner = byRows ? cols : rows;
    for (int o = 0; o < outer; ++o)
        for (int j = 0; j < inner; ++j) {
            int i = o % 2 ? inner - 1 - j : j;
            int x = byRows ? i : o, y = byRows ? o : i;
            if (mx) x = cols - 1 - x;
            if (my) y = rows - 1 - y;
            snake.push_back(y * cols + x);
        }
    int want = std::clamp(corridor / 3 + 1, 3, cols * rows);
    int from = rng.range(0, cols * rows - want);
    std::vector<int> way;
    for (int i = from; i < from + want; ++i) way.push_back(pt(snake[size_t(i)]));
    if (rng.chance(0.5)) std::reverse(way.begin(), way.end());
    return carveHaulAlong(rng, cellsAlong(way), false, k, crowded, bigStart, floor, goals);
}

bool carveFreeHaul(Rng& rng, int k, int corridor, bool crowded, bool bigStart, Mask& floor, Mask& goals) {
    floor.fill(false);
    goals.fill(false);
    std::vector<int> cells = cellsAlong(rng.chance(0.5) ? freeSnake(rng) : spiral(rng));
    cells = stretch(rng, cells, corridor + 1);
    if (rng.chance(0.5)) std::reverse(cells.begin(), cells.end());
    return carveHaulAlong(rng, cells, true, k, crowded, bigStart, floor, goals);
}


Grid wrapWalls(const Mask& floor) {
    Grid t{};
    for (int i = 0; i < N; ++i) {
        int x = i % W, y = i / W;
        TileCode& tile = t[size_t(boardCell(i))];
        if (floor[i]) { tile = TILE_FLOOR; continue; }
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < W && ny < H && floor[ny * W + nx]) tile = TILE_WALL;
            }
    }
    return t;
}

}  // namespace vekgen
