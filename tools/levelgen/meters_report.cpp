/*
 * Plays the greedy players on the chosen levels, finds each level's closest floor in the catalogue
 * and prints a line per level, then medians and totals. The floors are computed first, a pool of
 * threads then fills one row per level, and the printing starts only after all threads are joined,
 * so the output follows the catalogue's order.
 */
#include "meters.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

namespace vekgen {

namespace {

template <class T>
T median(std::vector<T> v) {
    // Both middle indices are the same for an odd count. For an even count the two are averaged,
    // rounding down for whole numbers: 3 and 4 give 3.
    std::sort(v.begin(), v.end());
    return v.empty() ? T() : (v[(v.size() - 1) / 2] + v[v.size() / 2]) / 2;
}

}  // namespace

int metersReport(const CatalogueText& cat, const MetersOptions& opt) {
    const size_t players = opt.players.size();
    struct Row { std::vector<size_t> least; int greedySteps = 0; int closest = 0; double diff = 9; };
    const size_t n = cat.levels.size();
    std::vector<Row> rows(n);
    std::vector<FloorMap> floors(n);
    for (size_t i = 0; i < n; ++i)
        if (cat.levels[i].hasLayout) floors[i] = reachableFloor(cat.levels[i].layout);
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic counter gives each index to one thread, which writes only that row and reads
        // the finished floors, so no lock is needed.
        for (size_t i; (i = next++) < n;) {
            const CatalogueLevel& lv = cat.levels[i];
            if (!lv.hasLayout) continue;
            Row& r = rows[i];
            for (size_t j = 0; j < n; ++j) {
                if (j == i || !cat.levels[j].hasLayout) continue;
                double d = floorDifference(floors[i], floors[j]);
                if (d < r.diff) r.diff = d, r.closest = cat.levels[j].number;
            }
            // The choice limits the greedy plays alone: closest floors are sought for unchosen
            // levels too, and among them.
            if (!opt.chosen[size_t(lv.number)]) continue;
            // Each player's least over the orders; the shortest play any of them finds first in or last in.
            std::string shortest, sol;
            for (const Player& p : opt.players) {
                // One above the cap means that nobody got through, and figure prints it as the cap
                // with a plus.
                size_t least = opt.cap + 1;
                for (Ties t : {Ties::FirstIn, Ties::LastIn}) {
                    least = std::min(least, greedyPlay(lv.layout, p, t, opt.cap, 0, &sol));
                    if (!sol.empty() && (shortest.empty() || sol.size() < shortest.size())) shortest = sol;
                }
                // Random orders can lower the effort but hand back no play, so the shortest play
                // comes from the two fixed orders only.
                for (int o = opt.firstOrder; o < opt.firstOrder + opt.randomOrders; ++o)
                    least = std::min(least, greedyPlay(lv.layout, p, Ties::Random, opt.cap, o));
                r.least.push_back(least);
            }
            r.greedySteps = int(shortest.size());
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < opt.threads; ++t) pool.emplace_back(work);
    for (auto& t : pool) t.join();

    auto figure = [&](size_t e) { return e > opt.cap ? std::to_string(opt.cap) + "+" : std::to_string(e); };
    std::vector<double> ratios;
    int under35 = 0, over90 = 0, alike = 0;
    std::vector<std::vector<int>> walked(players);
    std::vector<std::vector<size_t>> block[5];
    for (auto& b : block) b.resize(players);
    for (size_t i = 0; i < n; ++i) {
        const CatalogueLevel& lv = cat.levels[i];
        if (!lv.hasLayout) continue;
        const Row& r = rows[i];
        double ratio = double(lv.solution.size()) / lv.limit;
        // The ratio and likeness totals count every level with a layout, while the block medians
        // count only chosen ones.
        ratios.push_back(ratio);
        under35 += ratio < 0.35;
        over90 += lv.number <= 20 && ratio > 0.9;
        alike += r.diff < 0.2;
        bool chosen = opt.chosen[size_t(lv.number)];
        std::printf("level %3d stored %4zu of %4d (%.2f)", lv.number, lv.solution.size(), lv.limit, ratio);
        std::string fell;
        if (chosen) {
            for (size_t p = 0; p < players; ++p) {
                std::printf("  %s %7s", playerName(opt.players[p]).c_str(), figure(r.least[p]).c_str());
                // Levels 1 to 20 fall in block 0 and 81 to 100 in block 4, so a chosen level's
                // number must lie in 1 to 100.
                block[(lv.number - 1) / 20][p].push_back(r.least[p]);
                if (lv.number >= 21 && r.least[p] <= 2000) walked[p].push_back(lv.number), fell += " " + playerName(opt.players[p]);
            }
            std::printf("  greedy play %4d", r.greedySteps);
        }
        std::printf("  closest floor %3d (%.0f%%)%s%s%s\n", r.closest, 100 * r.diff, r.diff < 0.2 ? " ALIKE" : "",
                    fell.empty() ? "" : " WALKED by", fell.c_str());
    }
    for (int b = 0; b < 5; ++b) {
        // Each chosen level adds one figure for every player, so the first player's list shows
        // whether the block has any.
        if (block[b].empty() || block[b][0].empty()) continue;
        std::printf("levels %d-%d: median", 20 * b + 1, 20 * b + 20);
        for (size_t p = 0; p < players; ++p) std::printf("%s %s %s", p ? "," : "", playerName(opt.players[p]).c_str(), figure(median(block[b][p])).c_str());
        std::printf("\n");
    }
    std::printf("from level 21, walked through within 2000 states:\n");
    for (size_t p = 0; p < players; ++p) {
        std::printf("  %s %zu:", playerName(opt.players[p]).c_str(), walked[p].size());
        for (int l : walked[p]) std::printf(" %d", l);
        std::printf("\n");
    }
    std::printf("stored / limit: median %.3f, %d under 0.35, %d of levels 1-20 over 0.90\n", median(ratios), under35, over90);
    std::printf("levels whose floor is within 20%% of another's: %d\n", alike);
    return 0;
}

}  // namespace vekgen
