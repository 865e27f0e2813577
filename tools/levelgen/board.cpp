#include "board.hpp"

#include <algorithm>
#include <fstream>
#include <queue>
#include <sstream>

namespace vekgen {

const int kCrates[100] = {
    3, 3, 3, 4, 4, 4, 4, 4, 4, 4,  4, 5, 5, 5, 5, 5, 5, 5, 5, 5,
    5, 5, 6, 6, 6, 6, 6, 6, 6, 6,  6, 6, 6, 6, 6, 6, 6, 6, 6, 6,
    6, 6, 6, 6, 7, 7, 7, 7, 7, 7,  7, 8, 8, 8, 8, 8, 8, 8, 8, 8,
    9, 9, 9, 9, 9, 9, 9, 9, 9, 9,  10, 10, 10, 10, 8, 10, 10, 10, 11, 11,
    11, 11, 11, 11, 11, 12, 12, 12, 13, 13,  13, 13, 14, 14, 14, 14, 21, 24, 32, 40};

const int kLimits[100] = {
    90, 120, 65, 140, 110, 110, 50, 100, 140, 500,  600, 50, 150, 120, 60, 80, 170, 250, 250, 120,
    500, 400, 220, 160, 120, 125, 150, 130, 100, 200,  350, 400, 300, 240, 190, 400, 400, 300, 400, 590,
    500, 600, 600, 600, 200, 180, 120, 380, 500, 350,  600, 300, 150, 130, 550, 500, 150, 200, 720, 720,
    190, 120, 950, 300, 680, 1100, 600, 150, 600, 600,  160, 500, 300, 1400, 600, 600, 800, 800, 400, 450,
    750, 400, 200, 400, 800, 600, 600, 600, 800, 630,  320, 1000, 600, 690, 850, 600, 1000, 500, 250, 800};

static std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

bool readCatalogue(const std::string& path, Catalogue& out, std::string& error) {
    std::ifstream in(path);
    if (!in) { error = "cannot open " + path; return false; }
    out = {};
    std::string line;
    int row = 0, lineNo = 0;
    LevelBlock* cur = nullptr;
    while (std::getline(in, line)) {
        ++lineNo;
        std::string t = trim(line);
        if (t.empty()) continue;
        if (t[0] == ';') {
            if (cur) cur->comments.push_back(t); else out.header.push_back(t);
            continue;
        }
        std::istringstream ss(t);
        std::string word;
        ss >> word;
        if (word == "level") {
            out.levels.emplace_back();
            cur = &out.levels.back();
            ss >> cur->number;
            row = 0;
        } else if (!cur) {
            error = "line " + std::to_string(lineNo) + ": data before the first level";
            return false;
        } else if (word == "limit") {
            ss >> cur->limit;
        } else if (word == "solution") {
            ss >> cur->solution;
        } else if (t.size() == W && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            if (row >= H) { error = "line " + std::to_string(lineNo) + ": too many rows"; return false; }
            for (int x = 0; x < W; ++x) cur->tiles[row * W + x] = uint8_t(t[x] - '0');
            ++row;
            cur->hasGrid = row == H;
        } else {
            error = "line " + std::to_string(lineNo) + ": cannot read '" + t + "'";
            return false;
        }
    }
    return true;
}

bool writeCatalogue(const std::string& path, const Catalogue& cat) {
    std::ofstream out(path);
    if (!out) return false;
    for (const auto& h : cat.header) out << h << '\n';
    for (const auto& lv : cat.levels) {
        out << '\n' << "level " << lv.number << '\n' << "limit " << lv.limit << '\n';
        for (const auto& c : lv.comments) out << c << '\n';
        if (!lv.solution.empty()) out << "solution " << lv.solution << '\n';
        if (lv.hasGrid)
            for (int y = 0; y < H; ++y) {
                for (int x = 0; x < W; ++x) out << char('0' + lv.tiles[y * W + x]);
                out << '\n';
            }
    }
    return bool(out);
}

Geometry::Geometry(const Grid& t) {
    index.fill(-1);
    for (int i = 0; i < N; ++i) {
        uint8_t c = t[i];
        inner[i] = c >= Floor && c <= Man;
        goal[i] = c == Goal || c == CrateOnGoal;
        if (inner[i]) {
            index[i] = int8_t(cells.size());
            cells.push_back(i);
        }
        if (goal[i]) goals.push_back(i);
    }
}

Position startPosition(const Grid& t) {
    Position p;
    for (int i = 0; i < N; ++i) {
        p.crate[i] = t[i] == Crate || t[i] == CrateOnGoal;
        if (t[i] == Man) p.man = i;
    }
    return p;
}

Key keyOf(const Geometry& g, const std::array<bool, N>& crate) {
    Key k;
    for (size_t j = 0; j < g.cells.size(); ++j)
        if (crate[g.cells[j]]) k.set(int(j));
    return k;
}

void unpack(const Geometry& g, const Key& k, std::array<bool, N>& crate) {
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
    if (d < 0 || p.man < 0) return false;
    int s = kDirs[d];
    int to = p.man + s;
    // Column 0 and the grid edge are never entered.
    if (to < 0 || to >= N || to % W == 0 || (d >= 2 && (to / W) != (p.man / W))) return false;
    if (!g.inner[to]) return false;
    if (!p.crate[to]) {
        if (push) return false;
        p.man = to;
        return true;
    }
    int beyond = to + s;
    if (!push || beyond < 0 || beyond >= N || beyond % W == 0 || (d >= 2 && beyond / W != to / W)) return false;
    if (!g.inner[beyond] || p.crate[beyond]) return false;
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

void walkDistances(const Geometry& g, const std::array<bool, N>& crate, int from, std::array<int16_t, N>& dist) {
    dist.fill(-1);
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

std::string walkPath(const Geometry& g, const std::array<bool, N>& crate, int a, int b) {
    std::string path;
    if (a == b) return path;
    std::array<int16_t, N> dist;
    walkDistances(g, crate, b, dist);  // distances to b; step downhill from a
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

int floorCount(const Grid& t) {
    // Inner cells the man could reach if no crate stood in the way.
    int man = -1;
    for (int i = 0; i < N; ++i)
        if (t[i] == Man) man = i;
    if (man < 0) return 0;
    Geometry g(t);
    std::array<bool, N> none{};
    std::array<int16_t, N> dist;
    walkDistances(g, none, man, dist);
    int n = 0;
    for (int i = 0; i < N; ++i) n += dist[i] >= 0;
    return n;
}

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
            int from = p.man + kDirs[d];
            int who = id[from];
            ++m.pushes;
            if (who >= 0) {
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
            if (t[y * W + x] != Outside) {
                x0 = std::min(x0, x); x1 = std::max(x1, x);
                y0 = std::min(y0, y); y1 = std::max(y1, y);
            }
    if (x1 < 0) return "";
    int w = x1 - x0 + 1, h = y1 - y0 + 1;
    std::string best;
    for (int s = 0; s < 8; ++s) {
        bool swap = s & 4;
        int ow = swap ? h : w, oh = swap ? w : h;
        std::string r = std::to_string(ow) + "x" + std::to_string(oh) + ":";
        for (int y = 0; y < oh; ++y)
            for (int x = 0; x < ow; ++x) {
                int sx = swap ? y : x, sy = swap ? x : y;
                if (s & 1) sx = w - 1 - sx;
                if (s & 2) sy = h - 1 - sy;
                r += char('0' + t[(y0 + sy) * W + x0 + sx]);
            }
        if (best.empty() || r < best) best = r;
    }
    return best;
}

std::string canonicalShape(const Grid& t) {
    // The rooms alone: every open cell the same, whatever stands on it.
    Grid open = t;
    for (auto& c : open)
        if (c != Outside && c != Wall) c = Floor;
    return canonicalLayout(open);
}

int openCells(const Grid& t) {
    return int(std::count_if(t.begin(), t.end(), [](int c) { return c != Outside && c != Wall; }));
}

double openSquareShare(const Grid& t) {
    auto open = [&](int i) { return t[size_t(i)] != Outside && t[size_t(i)] != Wall; };
    std::array<bool, N> inSquare{};
    for (int y = 0; y + 1 < H; ++y)
        for (int x = 0; x + 1 < W; ++x) {
            int c = y * W + x;
            if (open(c) && open(c + 1) && open(c + W) && open(c + W + 1))
                inSquare[size_t(c)] = inSquare[size_t(c + 1)] = inSquare[size_t(c + W)] = inSquare[size_t(c + W + 1)] = true;
        }
    int n = openCells(t);
    return n == 0 ? 0.0 : double(std::count(inSquare.begin(), inSquare.end(), true)) / n;
}

int pillarCount(const Grid& t) {
    std::array<bool, N> seen{};
    int pillars = 0;
    for (int s = 0; s < N; ++s) {
        if (t[size_t(s)] != Wall || seen[size_t(s)]) continue;
        // One piece of wall; it stands free when none of it touches outside or the board's edge.
        std::vector<int> piece{s};
        seen[size_t(s)] = true;
        bool outline = false;
        for (size_t h = 0; h < piece.size(); ++h) {
            int x = piece[h] % W, y = piece[h] / W;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy, n = ny * W + nx;
                    if (nx < 0 || ny < 0 || nx >= W || ny >= H || t[size_t(n)] == Outside) { outline = true; continue; }
                    if (t[size_t(n)] == Wall && !seen[size_t(n)]) { seen[size_t(n)] = true; piece.push_back(n); }
                }
        }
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
            if (t[i] != Outside && t[i] != Wall) p.push_back({i % W, i / W});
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
                    both += u >= 0 && v >= 0 && u < S && v < S && inA[size_t(v * S + u)];
                }
                best = std::min(best, int(pa.size() + q.size()) - 2 * both);
            }
    }
    return best;
}

std::vector<std::string> checkLevel(const LevelBlock& lv) {
    std::vector<std::string> bad;
    auto fail = [&](const std::string& s) { bad.push_back(s); };
    if (lv.number < 1 || lv.number > 100) { fail("level number out of range"); return bad; }
    if (!lv.hasGrid) { fail("no grid"); return bad; }
    if (lv.limit != kLimits[lv.number - 1]) fail("limit differs from the table");
    const Grid& t = lv.tiles;
    int men = 0, crates = 0, goals = 0;
    for (int i = 0; i < N; ++i) {
        if (t[i] > Man) fail("bad tile code");
        men += t[i] == Man;
        crates += t[i] == Crate || t[i] == CrateOnGoal;
        goals += t[i] == Goal || t[i] == CrateOnGoal;
        int x = i % W, y = i / W;
        if ((x == 0 || x == W - 1 || y == 0 || y == H - 1) && t[i] > Wall) fail("inner tile on the edge");
    }
    if (men != 1) fail("not exactly one man");
    if (crates != kCrates[lv.number - 1]) fail("crate count differs from the table");
    if (goals != crates) fail("goals differ from crates");
    if (!bad.empty()) return bad;
    Geometry g(t);
    Position p = startPosition(t);
    std::array<bool, N> none{};
    std::array<int16_t, N> dist;
    walkDistances(g, none, p.man, dist);
    for (int i = 0; i < N; ++i) {
        if (dist[i] < 0) continue;
        for (int d = 0; d < 4; ++d)
            if (t[i + kDirs[d]] == Outside) { fail("reachable cell next to the outside"); break; }
    }
    if (isSolved(g, p)) fail("solved at the start");
    if (lv.solution.empty()) { fail("no solution"); return bad; }
    if (int(lv.solution.size()) > lv.limit) fail("solution longer than the limit");
    for (size_t s = 0; s < lv.solution.size(); ++s) {
        if (!playLetter(g, p, lv.solution[s])) { fail("illegal step " + std::to_string(s + 1)); return bad; }
        if (isSolved(g, p) && s + 1 != lv.solution.size()) { fail("solved before the last step"); return bad; }
    }
    if (!isSolved(g, p)) fail("solution does not solve");
    Metrics m = measure(t, lv.solution);
    if (lv.number >= 2 && lv.number <= 96 && m.moved != m.crates) fail("a crate is never moved");
    if (lv.number >= 97 && 2 * m.moved < m.crates) fail("fewer than half the crates moved");
    if (lv.number >= 2 && m.straightHome) fail("every crate goes home in one straight run");
    return bad;
}

}  // namespace vekgen
