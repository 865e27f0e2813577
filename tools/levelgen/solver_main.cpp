// vek-solver: checks the catalogue file and measures its levels.
//   vek-solver --check board/levels.txt        replay every solution, check every rule, print figures
//   vek-solver --measure board/levels.txt      optimal solutions (up to 8 crates), best and lower
//                                              bound above that; options --levels 1-60,75 --threads N
//                                              --nodes M (forward node cap per level, millions)
//                                              --back-nodes M (backward search cap, exact levels)
//                                              --cross-nodes M (forward cross-check cap; 0: off)
//   vek-solver --meters board/levels.txt       each greedy player, stored solution / limit and the
//                                              closest floor per level; the --greedy options and
//                                              --scores nearest,matching,... (the players; default all)
//   vek-solver --solve board/levels.txt --level N   print an optimal solution of one level
//   vek-solver --greedy board/levels.txt       the greedy player's effort under each order of ties
//                                              and the 2 x 2 floor share; --levels, --threads,
//                                              --greedy-cap M (expanded states, millions; default 1)
//                                              --random-orders R (random orders of ties; default 1)
//                                              --first-order K (the orders tried are K .. K+R-1; default 0:
//                                              a K past the generator's --final-orders gives orders it never saw)
#include "board.hpp"
#include "meters.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace vekgen;

namespace {

// Runs checkLevel on each level, then compares its floor with the levels before it, and counts
// everything found. The result becomes the program's exit status: 0 without problems, 1 with at
// least one.
int check(const CatalogueText& cat) {
    const LevelTable table = tableOf(cat);
    int problems = 0;
    // From canonical shape to the first level that has it; later levels of the same shape are
    // reported against that one.
    std::map<std::string, int> seen;
    std::vector<double> ratios;
    if (cat.levels.size() != 100) {
        std::printf("expected 100 levels, found %zu\n", cat.levels.size());
        ++problems;
    }
    for (size_t i = 0; i < cat.levels.size(); ++i) {
        const CatalogueLevel& lv = cat.levels[i];
        // Levels must stand in the file in the order of their numbers, starting at 1, as the index
        // i + 1 is what each number is held against.
        if (lv.number != int(i) + 1) {
            std::printf("block %zu is numbered %d\n", i + 1, lv.number);
            ++problems;
        }
        auto bad = checkLevel(lv, table);
        if (lv.hasLayout) {
            std::string c = canonicalShape(lv.layout);
            auto it = seen.find(c);
            if (it != seen.end()) bad.push_back("same room shape as level " + std::to_string(it->second));
            else seen[c] = lv.number;
            // Only earlier levels are compared, so a pair is reported once, at the later level. A
            // level already reported for the same shape skips this. The iterator still tells the
            // two cases apart after the insertion above, because inserting into a std::map leaves
            // its iterators valid.
            for (size_t j = 0; j < i && it == seen.end(); ++j) {
                const CatalogueLevel& other = cat.levels[j];
                if (!other.hasLayout) continue;
                int d = roomDifference(lv.layout, other.layout), m = std::min(openCells(lv.layout), openCells(other.layout));
                // Compares percentages without dividing: 9 differing cells with a smaller floor of
                // 50 give 900 against 50 times kAlikePercent, so they stand for 18 percent.
                if (100 * d < kAlikePercent * m)
                    bad.push_back("room like level " + std::to_string(other.number) + "'s (differs in " + std::to_string(d) + " of " +
                                  std::to_string(m) + " cells)");
            }
        }
        std::string metric;
        for (auto& c : lv.comments)
            if (c.find("floor") != std::string::npos) metric = c;
        if (lv.hasLayout && !lv.solution.empty()) {
            Metrics m = measure(lv.layout, lv.solution);
            std::printf("level %3d limit %4d floor %3d crates %2d steps %4d (%.2f) pushes %3d moved %2d box-changes %3d near-goal %d\n",
                        lv.number, lv.limit, m.floor, m.crates, m.steps, double(m.steps) / lv.limit, m.pushes, m.moved,
                        m.boxChanges, m.adjacent);
            // Eight crates is also the bound up to which measureAll looks for a proven optimum, so
            // this median can be set beside the one printed there.
            if (m.crates <= 8) ratios.push_back(double(m.steps) / lv.limit);
        } else {
            std::printf("level %3d limit %4d (no grid or no solution)\n", lv.number, lv.limit);
        }
        for (auto& b : bad) std::printf("  PROBLEM level %d: %s\n", lv.number, b.c_str());
        problems += int(bad.size());
    }
    if (!ratios.empty()) {
        std::sort(ratios.begin(), ratios.end());
        // The middle is taken at size / 2, which for an even count is the upper of the two middle
        // values: the third of four.
        std::printf("levels with up to 8 crates: %zu, stored steps / limit: median %.3f, minimum %.3f\n", ratios.size(),
                    ratios[ratios.size() / 2], ratios.front());
    }
    std::printf("%d problem(s)\n", problems);
    return problems == 0 ? 0 : 1;
}

// What one thread finds out about one level. In opt, best and fwdOpt a value of -1 means that none
// was found, and the report branches on that, so a real length must never be negative.
struct Measured {
    int level = 0, crates = 0, limit = 0, stored = 0, opt = -1, best = -1, lower = 0;
    double seconds = 0;
    size_t nodes = 0;
    // The forward A* run beside the backward search on exact levels: its optimum, or its
    // lower bound when its cap stopped it (fwdOpt < 0).
    int fwdOpt = -1, fwdLower = 0;
    // The forward figures are kept apart from nodes and seconds, so the cost of the cross-check
    // does not blur that of the main search.
    size_t fwdNodes = 0;
    double fwdSeconds = 0;
    bool replayed = false;  // the optimal solution replays and solves within the limit
};

// Plays the letters by the board's own rules instead of relying on the search that produced them.
// The level must be solved after the last letter and not before: with three letters, isSolved has
// to be false after the first and second and true after the third. An empty solution or one over
// the limit fails.
bool replays(const CatalogueLevel& lv, const std::string& sol) {
    if (int(sol.size()) > lv.limit) return false;
    Geometry g(lv.layout);
    Position p = startPosition(lv.layout);
    for (size_t i = 0; i < sol.size(); ++i)
        if (!playLetter(g, p, sol[i]) || (isSolved(g, p) != (i + 1 == sol.size()))) return false;
    return !sol.empty();
}

// The steady clock does not jump when the system time is changed, so the differences stay
// meaningful.
double since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// Levels of up to 8 crates: the optimum comes from the backward search (walks and pulls from the
// solved set, stopped once the start is settled); the forward A* with a smaller cap cross-checks
// it where it gets through. Bigger levels: forward A*, then weighted A* for a best solution.
int measureAll(const CatalogueText& cat, const std::vector<bool>& chosen, int threads, size_t nodeCap, size_t backCap, size_t crossCap) {
    // Supplies the crate counts, indexed by level number less one; they decide both the order of
    // work and which search a level gets.
    const LevelTable table = tableOf(cat);
    std::vector<const CatalogueLevel*> todo;
    for (auto& lv : cat.levels)
        if (lv.number >= 1 && lv.number <= 100 && chosen[size_t(lv.number)] && lv.hasLayout) todo.push_back(&lv);
    // Big searches first so the pool finishes together.
    std::stable_sort(todo.begin(), todo.end(), [&](auto* a, auto* b) { return a->limit * table.crates[a->number - 1] > b->limit * table.crates[b->number - 1]; });
    std::vector<Measured> out(todo.size());
    std::atomic<size_t> next{0};
    std::mutex io;
    auto t0 = std::chrono::steady_clock::now();
    auto work = [&] {
        // Every thread takes the next untaken index until the list runs out, so a long search
        // holds up only its own thread.
        for (size_t i; (i = next++) < todo.size();) {
            const CatalogueLevel& lv = *todo[i];
            Measured m;
            m.level = lv.number;
            m.limit = lv.limit;
            m.crates = table.crates[lv.number - 1];
            m.stored = int(lv.solution.size());
            auto s0 = std::chrono::steady_clock::now();
            bool exact = m.crates <= 8;
            if (exact) {
                // The level's limit goes in beside the node cap. If the search ends unsolved, opt
                // and best stay at -1, and the stored solution is not put in their place as it is
                // for bigger levels.
                SolveResult r = solveBack(lv.layout, backCap, lv.limit);
                m.nodes = r.nodes;
                m.lower = r.lowerBound;
                if (r.solved) {
                    m.opt = m.best = int(r.solution.size());
                    m.replayed = replays(lv, r.solution);
                }
                // Taken before the cross-check starts, which has a clock of its own.
                m.seconds = since(s0);
                if (crossCap > 0) {
                    auto f0 = std::chrono::steady_clock::now();
                    SolveResult f = solve(lv.layout, crossCap, lv.limit, 1);
                    m.fwdNodes = f.nodes;
                    m.fwdLower = f.lowerBound;
                    // Without a solution fwdOpt stays at -1 and fwdLower is what the report tests
                    // instead.
                    if (f.solved) m.fwdOpt = int(f.solution.size());
                    m.fwdSeconds = since(f0);
                }
            } else {
                SolveResult r = solve(lv.layout, nodeCap, lv.limit, 1);
                // A solution from this first run counts as the optimum, so the best length and the
                // lower bound both meet it.
                if (r.solved) { m.opt = int(r.solution.size()); m.best = m.opt; m.lower = m.opt; }
                else {
                    m.lower = r.lowerBound;
                    // The weighted run may give a longer play than the optimum, so its length goes
                    // into best and never into opt.
                    SolveResult w = solve(lv.layout, nodeCap, lv.limit, 3);
                    if (w.solved) m.best = int(w.solution.size());
                    // The stored solution wins if it is shorter, or if the search found none: 410
                    // from the search and 395 stored give 395. A stored length of 0 means that
                    // there is no solution to use.
                    if (m.stored > 0 && (m.best < 0 || m.stored < m.best)) m.best = m.stored;
                }
                // The nodes are those of the first run only, while the seconds also cover the
                // weighted run if there was one.
                m.nodes = r.nodes;
                m.seconds = since(s0);
            }
            // Taken only once the searches are over, so the threads do not wait on each other
            // while they work.
            std::lock_guard<std::mutex> lock(io);
            out[i] = m;
            // Progress goes to stderr in the order of finishing, which leaves stdout to the sorted
            // report. The time here includes the cross-check, unlike the seconds in the report.
            std::fprintf(stderr, "level %d done in %.1fs\n", m.level, since(s0));
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(work);
    for (auto& t : pool) t.join();
    double total = since(t0);
    // The work was sorted by expected size, so the results are put back into level order for
    // printing.
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.level < b.level; });
    std::vector<double> ratios;
    // These counts overlap: a capped level whose bound contradicts the optimum is counted both as
    // capped and as a disagreement.
    int mismatches = 0, crossAgree = 0, crossCapped = 0, crossDisagree = 0;
    for (auto& m : out) {
        bool exact = m.crates <= 8;
        if (m.opt >= 0) {
            std::string note, cross;
            if (exact && m.stored != m.opt) note += "  STORED NOT OPTIMAL";
            if (exact && !m.replayed) note += "  OPTIMAL SOLUTION DOES NOT REPLAY";
            if (exact && crossCap > 0) {
                char buf[96];
                // Both searches claim the shortest length here, so any difference means that one
                // of them is wrong.
                if (m.fwdOpt >= 0) {
                    std::snprintf(buf, sizeof buf, "  forward %4d nodes %9zu %6.1fs", m.fwdOpt, m.fwdNodes, m.fwdSeconds);
                    if (m.fwdOpt == m.opt) ++crossAgree;
                    else { ++crossDisagree; note += "  FORWARD DISAGREES"; }
                } else {
                    std::snprintf(buf, sizeof buf, "  forward capped, bound %4d %6.1fs", m.fwdLower, m.fwdSeconds);
                    ++crossCapped;
                    // A lower bound may not exceed the optimum. A capped run with bound 205 is
                    // consistent with an optimum of 210, while a bound of 212 contradicts it.
                    if (m.fwdLower > m.opt) { ++crossDisagree; note += "  FORWARD BOUND ABOVE OPTIMUM"; }
                }
                cross = buf;
            }
            std::printf("level %3d crates %2d limit %4d optimal %4d (%.2f) stored %4d nodes %9zu %7.1fs%s%s\n", m.level, m.crates,
                        m.limit, m.opt, double(m.opt) / m.limit, m.stored, m.nodes, m.seconds, cross.c_str(), note.c_str());
            if (exact) ratios.push_back(double(m.opt) / m.limit);
            // A level counts once even when both its length and its replay fail.
            if (exact && (m.stored != m.opt || !m.replayed)) ++mismatches;
        } else {
            std::printf("level %3d crates %2d limit %4d best %4d lower-bound %4d stored %4d nodes %9zu %7.1fs%s\n", m.level,
                        m.crates, m.limit, m.best, m.lower, m.stored, m.nodes, m.seconds,
                        exact ? "  NOT SOLVED EXACTLY" : "");
            // An exact level that the search left open is not confirmed either. Bigger levels
            // never count here, whatever their result.
            if (exact) ++mismatches;
        }
    }
    if (!ratios.empty()) {
        std::sort(ratios.begin(), ratios.end());
        std::printf("exactly solved levels with up to 8 crates: %zu; optimum / limit: median %.3f, minimum %.3f\n",
                    ratios.size(), ratios[ratios.size() / 2], ratios.front());
    }
    if (crossCap > 0)
        std::printf("forward A* cross-check (cap %.1f million nodes): %d agree, %d capped, %d disagree\n", crossCap / 1e6,
                    crossAgree, crossCapped, crossDisagree);
    std::printf("wall time %.1f s on %d threads; %d level(s) not confirmed optimal\n", total, threads, mismatches);
    // Disagreements fail the run too, even if every stored solution has the optimal length.
    return mismatches == 0 && crossDisagree == 0 ? 0 : 1;
}

// The greedy meter per level and the median effort of each block of 20 levels.
int greedyAll(const CatalogueText& cat, const std::vector<bool>& chosen, int threads, size_t cap, int randomOrders, int firstOrder) {
    // The three efforts are first in, last in and the least of the random orders, in that order.
    struct Row { size_t e[3] = {0, 0, 0}; double square = 0; int pillars = 0; double seconds = 0; };
    std::vector<Row> rows(cat.levels.size());
    std::vector<size_t> todo;
    for (size_t i = 0; i < cat.levels.size(); ++i)
        if (cat.levels[i].hasLayout && chosen[size_t(cat.levels[i].number)]) todo.push_back(i);
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t j; (j = next++) < todo.size();) {
            const CatalogueLevel& lv = cat.levels[todo[j]];
            auto s0 = std::chrono::steady_clock::now();
            Row& r = rows[todo[j]];
            r.e[0] = greedyExpansions(lv.layout, Ties::FirstIn, cap);
            r.e[1] = greedyExpansions(lv.layout, Ties::LastIn, cap);
            r.e[2] = cap + 1;  // the least over the random orders
            // The start value above the cap gives way to any order that gets through. With
            // firstOrder 5 and randomOrders 2, the orders 5 and 6 are played.
            for (int s = firstOrder; s < firstOrder + randomOrders; ++s) r.e[2] = std::min(r.e[2], greedyExpansions(lv.layout, Ties::Random, cap, s));
            r.square = openSquareShare(lv.layout);
            r.pillars = pillarCount(lv.layout);
            r.seconds = since(s0);
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(work);
    for (auto& t : pool) t.join();
    // Keyed by block number, so the blocks come out in ascending order and a block without chosen
    // levels does not appear at all.
    std::map<int, std::vector<size_t>> blocks;
    std::map<int, std::vector<double>> squares;
    std::map<int, std::vector<int>> pillars;
    for (size_t i : todo) {
        const Row& r = rows[i];
        // The least is above the cap only if all three efforts are, and the line then carries a
        // plus.
        size_t least = std::min({r.e[0], r.e[1], r.e[2]});
        int number = cat.levels[i].number;
        std::printf("level %3d greedy %8zu (first in %8zu, last in %8zu, random %8zu)%s square %.3f pillars %2d %5.1fs\n", number, least,
                    r.e[0], r.e[1], r.e[2], least > cap ? "+" : " ", r.square, r.pillars, r.seconds);
        blocks[(number - 1) / 20].push_back(least);
        squares[(number - 1) / 20].push_back(r.square);
        pillars[(number - 1) / 20].push_back(r.pillars);
    }
    for (auto& [b, v] : blocks) {
        // The medians below need sorted lists, and the highest share and pillar count are read
        // from the back of theirs.
        std::sort(v.begin(), v.end());
        auto& q = squares[b];
        std::sort(q.begin(), q.end());
        auto& p = pillars[b];
        std::sort(p.begin(), p.end());
        size_t under = size_t(std::count_if(v.begin(), v.end(), [](size_t e) { return e <= 2000; }));
        // For an even count the two middle efforts are averaged in whole numbers: 1500 and 2501
        // give 2000.
        std::printf("levels %d-%d: median greedy %zu, %zu at most 2000; 2 x 2 share median %.3f, highest %.3f; pillars at most %d\n",
                    20 * b + 1, 20 * b + 20, (v[(v.size() - 1) / 2] + v[v.size() / 2]) / 2, under,
                    (q[(q.size() - 1) / 2] + q[q.size() / 2]) / 2, q.back(), p.back());
    }
    return 0;
}

// "10,11,21-22" -> chosen[10], chosen[11], chosen[21], chosen[22].
bool parseLevels(const std::string& v, std::vector<bool>& chosen) {
    // Clears the default of all levels, so that the list replaces it. An empty list is accepted
    // and chooses nothing.
    std::fill(chosen.begin(), chosen.end(), false);
    size_t p = 0;
    while (p < v.size()) {
        size_t e = v.find(',', p);
        if (e == std::string::npos) e = v.size();
        std::string part = v.substr(p, e - p);
        int a = 0, b = 0;
        // A single number fills only one of the two fields, so it is read again as a range of one:
        // 75 becomes 75 to 75. Text without a number becomes 0, which the range test refuses.
        if (std::sscanf(part.c_str(), "%d-%d", &a, &b) != 2) b = a = std::atoi(part.c_str());
        // Also keeps the writes below inside the 101 entries that main allocates.
        if (a < 1 || b > 100 || a > b) return false;
        for (int i = a; i <= b; ++i) chosen[size_t(i)] = true;
        // Steps over the comma. After the last part this lies beyond the end, which stops the
        // loop.
        p = e + 1;
    }
    return true;
}

}  // namespace

// Reads the options, loads the catalogue and hands it to one mode. The exit status is 2 for bad
// arguments, an unreadable catalogue or a missing level, and otherwise the mode's own result.
int main(int argc, char** argv) {
    std::string mode, file;
    int level = 0;
    // One entry more than the hundred levels, so that a level's number is its index; entry 0
    // stands for no level.
    std::vector<bool> chosen(101, true);
    // hardware_concurrency may return 0 when the number is not known, and the pool needs at least
    // one thread.
    int threads = int(std::max(1u, std::thread::hardware_concurrency()));
    size_t nodeCap = 12'000'000;
    size_t backCap = 60'000'000;   // backward search, exact levels
    size_t crossCap = 2'000'000;   // forward A* cross-check of the exact levels; 0: none
    size_t greedyCap = 1'000'000;  // expanded states of the greedy meter
    int randomOrders = 1;          // random orders of ties it tries
    int firstOrder = 0;            // and the first of them
    std::vector<Player> players = allPlayers();  // --meters' columns
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and moves the loop past it. At the end of the line it gives an
        // empty string, which the numeric options read as 0 and which, as the file name, leads to
        // the usage text.
        auto val = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--check" || a == "--measure" || a == "--solve" || a == "--greedy" || a == "--meters") { mode = a; file = val(); }
        else if (a == "--levels") { if (!parseLevels(val(), chosen)) { std::fprintf(stderr, "bad --levels\n"); return 2; } }
        else if (a == "--level") level = std::atoi(val().c_str());
        else if (a == "--threads") threads = std::max(1, std::atoi(val().c_str()));
        else if (a == "--nodes") nodeCap = size_t(std::atof(val().c_str()) * 1e6);
        else if (a == "--back-nodes") backCap = size_t(std::atof(val().c_str()) * 1e6);
        else if (a == "--random-orders") randomOrders = std::max(1, std::atoi(val().c_str()));
        else if (a == "--first-order") firstOrder = std::max(0, std::atoi(val().c_str()));
        else if (a == "--greedy-cap") greedyCap = size_t(std::atof(val().c_str()) * 1e6);
        else if (a == "--cross-nodes") crossCap = size_t(std::atof(val().c_str()) * 1e6);
        else if (a == "--scores") {
            std::string bad;
            if (!solver::playersByNames(val(), players, bad)) { std::fprintf(stderr, "unknown greedy player %s\n", bad.c_str()); return 2; }
        }
        else { std::fprintf(stderr, "unknown argument %s\n", a.c_str()); return 2; }
    }
    if (mode.empty() || file.empty()) {
        std::fprintf(stderr, "usage: vek-solver --check FILE | --measure FILE [--levels 1-60,75] [--threads N] [--nodes M] [--back-nodes M] [--cross-nodes M] | --solve FILE --level N | --greedy FILE [--levels L] [--greedy-cap M] [--random-orders R] [--first-order K] | --meters FILE [the --greedy options] [--scores P,Q,...]\n");
        return 2;
    }
    CatalogueText cat;
    std::string err;
    if (!ReadCatalogueFile(file, cat, err)) { std::fprintf(stderr, "%s\n", err.c_str()); return 2; }
    if (mode == "--check") return check(cat);
    // The options are filled by position, so this list must follow the order of the fields in
    // MetersOptions.
    if (mode == "--meters") return metersReport(cat, {chosen, threads, greedyCap, randomOrders, firstOrder, players});
    if (mode == "--greedy") return greedyAll(cat, chosen, threads, greedyCap, randomOrders, firstOrder);
    if (mode == "--measure") return measureAll(cat, chosen, threads, nodeCap, backCap, crossCap);
    // Only --solve is left at this point. Without --level the number stays 0.
    for (auto& lv : cat.levels)
        if (lv.number == level && lv.hasLayout) {
            // Uses the cap set by --nodes, and fails with status 1 if the search ends without a
            // solution.
            SolveResult r = solve(lv.layout, nodeCap, lv.limit, 1);
            if (!r.solved) { std::printf("no solution found (lower bound %d)\n", r.lowerBound); return 1; }
            std::printf("%zu %s\n", r.solution.size(), r.solution.c_str());
            return 0;
        }
    std::fprintf(stderr, "no level %d with a grid\n", level);
    return 2;
}
