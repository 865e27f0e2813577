#include "meters.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

namespace vekgen {

namespace {

template <class T>
T median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? T() : (v[(v.size() - 1) / 2] + v[v.size() / 2]) / 2;
}

}  // namespace

int metersReport(const CatalogueText& cat, const MetersOptions& opt) {
    struct Row { size_t e[2][3]{}; size_t least[2]{}; int greedySteps = 0; int closest = 0; double diff = 9; };
    const size_t n = cat.levels.size();
    std::vector<Row> rows(n);
    std::vector<FloorMap> floors(n);
    for (size_t i = 0; i < n; ++i)
        if (cat.levels[i].hasLayout) floors[i] = reachableFloor(cat.levels[i].layout);
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < n;) {
            const CatalogueLevel& lv = cat.levels[i];
            if (!lv.hasLayout) continue;
            Row& r = rows[i];
            for (size_t j = 0; j < n; ++j) {
                if (j == i || !cat.levels[j].hasLayout) continue;
                double d = floorDifference(floors[i], floors[j]);
                if (d < r.diff) r.diff = d, r.closest = cat.levels[j].number;
            }
            if (!opt.chosen[size_t(lv.number)]) continue;
            for (int s = 0; s < 2; ++s) {
                Score sc = s == 0 ? Score::Nearest : Score::Matching;
                r.e[s][0] = greedyPlay(lv.layout, sc, Ties::FirstIn, opt.cap);
                r.e[s][1] = greedyPlay(lv.layout, sc, Ties::LastIn, opt.cap);
                r.e[s][2] = opt.cap + 1;
                for (int o = opt.firstOrder; o < opt.firstOrder + opt.randomOrders; ++o)
                    r.e[s][2] = std::min(r.e[s][2], greedyPlay(lv.layout, sc, Ties::Random, opt.cap, o));
                r.least[s] = std::min({r.e[s][0], r.e[s][1], r.e[s][2]});
            }
            r.greedySteps = int(greedyShortest(lv.layout, opt.cap).size());
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < opt.threads; ++t) pool.emplace_back(work);
    for (auto& t : pool) t.join();

    std::vector<double> ratios;
    int under35 = 0, over90 = 0, walked[2] = {0, 0}, alike = 0;
    std::vector<size_t> block[2][5];
    for (size_t i = 0; i < n; ++i) {
        const CatalogueLevel& lv = cat.levels[i];
        if (!lv.hasLayout) continue;
        const Row& r = rows[i];
        double ratio = double(lv.solution.size()) / lv.limit;
        ratios.push_back(ratio);
        under35 += ratio < 0.35;
        over90 += lv.number <= 20 && ratio > 0.9;
        alike += r.diff < 0.2;
        bool chosen = opt.chosen[size_t(lv.number)];
        std::printf("level %3d stored %4zu of %4d (%.2f)", lv.number, lv.solution.size(), lv.limit, ratio);
        if (chosen) {
            std::printf("  nearest %7zu%s matching %7zu%s  greedy play %4d", r.least[0], r.least[0] > opt.cap ? "+" : " ", r.least[1],
                        r.least[1] > opt.cap ? "+" : " ", r.greedySteps);
            for (int s = 0; s < 2; ++s) {
                walked[s] += lv.number >= 21 && r.least[s] <= 2000;
                block[s][(lv.number - 1) / 20].push_back(r.least[s]);
            }
        }
        std::printf("  closest floor %3d (%.0f%%)%s%s\n", r.closest, 100 * r.diff, r.diff < 0.2 ? " ALIKE" : "",
                    chosen && lv.number >= 21 && std::min(r.least[0], r.least[1]) <= 2000 ? " WALKED" : "");
    }
    for (int b = 0; b < 5; ++b)
        if (!block[0][b].empty())
            std::printf("levels %d-%d: median nearest %zu, median matching %zu\n", 20 * b + 1, 20 * b + 20, median(block[0][b]),
                        median(block[1][b]));
    std::printf("from level 21, walked through within 2000 states: nearest %d, matching %d\n", walked[0], walked[1]);
    std::printf("stored / limit: median %.3f, %d under 0.35, %d of levels 1-20 over 0.90\n", median(ratios), under35, over90);
    std::printf("levels whose floor is within 20%% of another's: %d\n", alike);
    return 0;
}

}  // namespace vekgen
