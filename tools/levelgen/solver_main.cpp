// vek-solver: checks the catalogue file and measures its levels.
//   vek-solver --check board/levels.txt        replay every solution, check every rule, print figures
//   vek-solver --measure board/levels.txt      optimal solutions (up to 8 crates), best and lower
//                                              bound above that; options --levels A-B --threads N
//                                              --nodes M (node cap per level, millions)
//   vek-solver --solve board/levels.txt --level N   print an optimal solution of one level
#include "board.hpp"
#include "search.hpp"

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

int check(const Catalogue& cat) {
    int problems = 0;
    std::map<std::string, int> seen;
    std::vector<double> ratios;
    if (cat.levels.size() != 100) {
        std::printf("expected 100 levels, found %zu\n", cat.levels.size());
        ++problems;
    }
    for (size_t i = 0; i < cat.levels.size(); ++i) {
        const LevelBlock& lv = cat.levels[i];
        if (lv.number != int(i) + 1) {
            std::printf("block %zu is numbered %d\n", i + 1, lv.number);
            ++problems;
        }
        auto bad = checkLevel(lv);
        if (lv.hasGrid) {
            std::string c = canonicalLayout(lv.tiles);
            auto it = seen.find(c);
            if (it != seen.end()) bad.push_back("same layout as level " + std::to_string(it->second));
            else seen[c] = lv.number;
        }
        std::string metric;
        for (auto& c : lv.comments)
            if (c.find("floor") != std::string::npos) metric = c;
        if (lv.hasGrid && !lv.solution.empty()) {
            Metrics m = measure(lv.tiles, lv.solution);
            std::printf("level %3d limit %4d floor %3d crates %2d steps %4d (%.2f) pushes %3d moved %2d box-changes %3d near-goal %d\n",
                        lv.number, lv.limit, m.floor, m.crates, m.steps, double(m.steps) / lv.limit, m.pushes, m.moved,
                        m.boxChanges, m.adjacent);
            if (m.crates <= 8) ratios.push_back(double(m.steps) / lv.limit);
        } else {
            std::printf("level %3d limit %4d (no grid or no solution)\n", lv.number, lv.limit);
        }
        for (auto& b : bad) std::printf("  PROBLEM level %d: %s\n", lv.number, b.c_str());
        problems += int(bad.size());
    }
    if (!ratios.empty()) {
        std::sort(ratios.begin(), ratios.end());
        std::printf("levels with up to 8 crates: %zu, stored steps / limit: median %.3f, minimum %.3f\n", ratios.size(),
                    ratios[ratios.size() / 2], ratios.front());
    }
    std::printf("%d problem(s)\n", problems);
    return problems == 0 ? 0 : 1;
}

struct Measured {
    int level = 0, crates = 0, limit = 0, stored = 0, opt = -1, best = -1, lower = 0;
    double seconds = 0;
    size_t nodes = 0;
};

int measureAll(const Catalogue& cat, int from, int to, int threads, size_t nodeCap) {
    std::vector<const LevelBlock*> todo;
    for (auto& lv : cat.levels)
        if (lv.number >= from && lv.number <= to && lv.hasGrid) todo.push_back(&lv);
    // Big searches first so the pool finishes together.
    std::stable_sort(todo.begin(), todo.end(), [](auto* a, auto* b) { return a->limit * kCrates[a->number - 1] > b->limit * kCrates[b->number - 1]; });
    std::vector<Measured> out(todo.size());
    std::atomic<size_t> next{0};
    std::mutex io;
    auto t0 = std::chrono::steady_clock::now();
    auto work = [&] {
        for (size_t i; (i = next++) < todo.size();) {
            const LevelBlock& lv = *todo[i];
            Measured m;
            m.level = lv.number;
            m.limit = lv.limit;
            m.crates = kCrates[lv.number - 1];
            m.stored = int(lv.solution.size());
            auto s0 = std::chrono::steady_clock::now();
            bool exact = m.crates <= 8;
            SolveResult r = solve(lv.tiles, nodeCap, lv.limit, 1);
            if (r.solved) { m.opt = int(r.solution.size()); m.best = m.opt; m.lower = m.opt; }
            else {
                m.lower = r.lowerBound;
                if (!exact) {
                    SolveResult w = solve(lv.tiles, nodeCap, lv.limit, 3);
                    if (w.solved) m.best = int(w.solution.size());
                }
                if (m.stored > 0 && (m.best < 0 || m.stored < m.best)) m.best = m.stored;
            }
            m.nodes = r.nodes;
            m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - s0).count();
            std::lock_guard<std::mutex> lock(io);
            out[i] = m;
            std::fprintf(stderr, "level %d done in %.1fs\n", m.level, m.seconds);
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(work);
    for (auto& t : pool) t.join();
    double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.level < b.level; });
    std::vector<double> ratios;
    int mismatches = 0;
    for (auto& m : out) {
        if (m.opt >= 0) {
            std::printf("level %3d crates %2d limit %4d optimal %4d (%.2f) stored %4d nodes %9zu %7.1fs%s\n", m.level, m.crates,
                        m.limit, m.opt, double(m.opt) / m.limit, m.stored, m.nodes, m.seconds,
                        m.stored != m.opt && m.crates <= 8 ? "  STORED NOT OPTIMAL" : "");
            if (m.crates <= 8) ratios.push_back(double(m.opt) / m.limit);
            if (m.stored != m.opt && m.crates <= 8) ++mismatches;
        } else {
            std::printf("level %3d crates %2d limit %4d best %4d lower-bound %4d stored %4d nodes %9zu %7.1fs%s\n", m.level,
                        m.crates, m.limit, m.best, m.lower, m.stored, m.nodes, m.seconds,
                        m.crates <= 8 ? "  NOT SOLVED EXACTLY" : "");
            if (m.crates <= 8) ++mismatches;
        }
    }
    if (!ratios.empty()) {
        std::sort(ratios.begin(), ratios.end());
        std::printf("exactly solved levels with up to 8 crates: %zu; optimum / limit: median %.3f, minimum %.3f\n",
                    ratios.size(), ratios[ratios.size() / 2], ratios.front());
    }
    std::printf("wall time %.1f s on %d threads; %d level(s) not confirmed optimal\n", total, threads, mismatches);
    return mismatches == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode, file;
    int from = 1, to = 100, level = 0;
    int threads = int(std::max(1u, std::thread::hardware_concurrency()));
    size_t nodeCap = 12'000'000;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto val = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--check" || a == "--measure" || a == "--solve") { mode = a; file = val(); }
        else if (a == "--levels") { std::string v = val(); std::sscanf(v.c_str(), "%d-%d", &from, &to); if (v.find('-') == std::string::npos) to = from; }
        else if (a == "--level") level = std::atoi(val().c_str());
        else if (a == "--threads") threads = std::max(1, std::atoi(val().c_str()));
        else if (a == "--nodes") nodeCap = size_t(std::atof(val().c_str()) * 1e6);
        else { std::fprintf(stderr, "unknown argument %s\n", a.c_str()); return 2; }
    }
    if (mode.empty() || file.empty()) {
        std::fprintf(stderr, "usage: vek-solver --check FILE | --measure FILE [--levels A-B] [--threads N] [--nodes M] | --solve FILE --level N\n");
        return 2;
    }
    Catalogue cat;
    std::string err;
    if (!readCatalogue(file, cat, err)) { std::fprintf(stderr, "%s\n", err.c_str()); return 2; }
    if (mode == "--check") return check(cat);
    if (mode == "--measure") return measureAll(cat, from, to, threads, nodeCap);
    for (auto& lv : cat.levels)
        if (lv.number == level && lv.hasGrid) {
            SolveResult r = solve(lv.tiles, nodeCap, lv.limit, 1);
            if (!r.solved) { std::printf("no solution found (lower bound %d)\n", r.lowerBound); return 1; }
            std::printf("%zu %s\n", r.solution.size(), r.solution.c_str());
            return 0;
        }
    std::fprintf(stderr, "no level %d with a grid\n", level);
    return 2;
}
