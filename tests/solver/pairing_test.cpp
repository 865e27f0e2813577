// Crates paired with places of their own: goals forwards, the start's crates backwards. A set that
// cannot be paired is dropped by the search from both ends, so the test must never fail on a set
// a play passes.
#include "solver/pairing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <string>
#include <vector>

#include "board/catalogue.h"
#include "tests/solver/picture.h"

namespace {

using namespace solver;

Key CratesOf(const Geometry& g, const PlayPosition& p) { return keyOf(g, startPosition(p.board).crate); }

TEST(Pairing, CratesThatCannotEachReachAGoalOfTheirOwnAreLost) {
    const struct {
        const char* name;
        std::vector<std::string> rows;
        bool possible;
    } kCases[] = {
            {"a crate and a goal each", {"######", "#.  .#", "# $$ #", "#  @ #", "######"}, true},
            // Neither crate is in a dead square or frozen, but both can only slide along the wall.
            {"two crates on a wall with one goal along it", {"########", "#. $ $ #", "#      #", "#  @  .#", "########"}, false},
            {"two crates on a wall with two goals along it", {"########", "#. $ $.#", "#      #", "#  @   #", "########"}, true},
            // The free crate comes first and takes the wall's goal; the wall's crate must take it back.
            {"the free crate gives the wall's goal up", {"#######", "#.    #", "#  $  #", "#$    #", "#  @. #", "#######"}, true},
            {"two crates on a wall, the other crate free", {"#######", "#.    #", "#$ $  #", "#$    #", "#  @..#", "#######"}, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const PlayPosition p = Picture(c.rows);
        const Geometry g(p.board, p.goals);
        EXPECT_EQ(Pairing::ToGoals(g).possible(CratesOf(g, p)), c.possible);
    }
}

TEST(Pairing, CratesNoPlayFromTheStartCanBringThereAreOutOfReach) {
    // At the start one crate lies on the top wall and can only slide along it.
    const PlayPosition start = Picture({"########", "# $    #", "#   $  #", "#      #", "#  @ ..#", "########"});
    const Geometry g(start.board, start.goals);
    const Pairing fromStart = Pairing::FromCrates(g, startPosition(start.board).crate);
    const struct {
        const char* name;
        std::vector<std::string> rows;
        bool possible;
    } kCases[] = {
            {"the start itself", {"########", "# $    #", "#   $  #", "#      #", "#  @ ..#", "########"}, true},
            {"the wall's crate slid along it, the other anywhere", {"########", "#     $#", "#      #", "#      #", "#$ @ ..#", "########"}, true},
            {"both off the top wall", {"########", "#      #", "#  $ $ #", "#      #", "#  @ ..#", "########"}, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fromStart.possible(CratesOf(g, Picture(c.rows))), c.possible);
    }
}

// The test after a push (forwards) or a pull (backwards), from the pairing before it, against the
// pairing made afresh: every move from random crate sets on boards of walls, corridors and rooms.
TEST(Pairing, AfterAMoveAsMadeAfresh) {
    const std::vector<std::vector<std::string>> kBoards = {
            {"#########", "#.  #  .#", "# $$ $  #", "#.  #$ .#", "### # ###", "#.$ #$ .#", "#########"},
            {"##########", "#..   ## #", "#  $  #  #", "#   $ $  #", "## ##   .#", "#.  $    #", "##########"},
    };
    uint32_t seed = 2024;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, int(seed >> 16); };
    int lost = 0, kept = 0;
    for (const auto& rows : kBoards) {
        const PlayPosition p = Picture(rows);
        const Geometry g(p.board, p.goals);
        for (int round = 0; round < 400; ++round) {
            // As many crates as goals, on random cells.
            std::vector<int> cells = g.cells;
            for (size_t i = cells.size() - 1; i > 0; --i) std::swap(cells[i], cells[size_t(next()) % (i + 1)]);
            Cells crate{};
            for (size_t i = 0; i < g.goals.size(); ++i) crate[cells[i]] = true;
            const Key key = keyOf(g, crate);
            // Forwards crates are pushed, backwards pulled.
            for (const auto& [pairing, pushes] : {std::pair{Pairing::ToGoals(g), true}, std::pair{Pairing::FromCrates(g, startPosition(p.board).crate), false}}) {
                Paired paired;
                if (!pairing.pair(key, paired)) continue;
                for (int b : g.cells) {
                    if (!crate[b]) continue;
                    for (int d : kDirs) {
                        // Pushed from b - d onto b + d, or pulled onto b + d by the man stepping on to b + 2d.
                        const int to = b + d, man = pushes ? b - d : b + 2 * d;
                        if (!g.inner[to] || crate[to] || !g.inner[man] || crate[man]) continue;
                        Key after = key;
                        after.reset(g.index[b]);
                        after.set(g.index[to]);
                        SCOPED_TRACE(testing::Message() << "round " << round << " crate " << b << " to " << to);
                        const bool possible = pairing.possible(after);
                        ASSERT_EQ(pairing.possibleAfter(paired, g.index[b], g.index[to]), possible);
                        (possible ? kept : lost)++;
                    }
                }
            }
        }
    }
    EXPECT_GT(lost, 100);
    EXPECT_GT(kept, 1000);
}

// Every crate set the stored solutions pass can be paired both ways: the searches keep every one.
TEST(Pairing, EveryPositionAlongTheStoredSolutionsCanBePaired) {
    int sets = 0;
    for (int level = 0; level < BUILTIN_LEVEL_COUNT; ++level) {
        BoardGrid layout;
        std::copy_n(g_builtinLevels + level * BOARD_CELLS, BOARD_CELLS, layout.begin());
        const PlayPosition start = StartOf(layout);
        const Geometry g(start.board, start.goals);
        Position p = startPosition(start.board);
        const Pairing toGoals = Pairing::ToGoals(g), fromStart = Pairing::FromCrates(g, p.crate);
        for (const char* c = g_builtinSolutions[level]; *c; ++c) {
            const int d = int(std::find(kWalk, kWalk + 4, char(*c | 0x20)) - kWalk);
            ASSERT_LT(d, 4);
            const bool push = p.crate[p.man + kDirs[d]];
            ASSERT_TRUE(playLetter(g, p, push ? kPush[d] : kWalk[d])) << "level " << level + 1;
            if (!push) continue;
            const Key key = keyOf(g, p.crate);
            ASSERT_TRUE(toGoals.possible(key)) << "level " << level + 1 << ", step " << c - g_builtinSolutions[level];
            ASSERT_TRUE(fromStart.possible(key)) << "level " << level + 1 << ", step " << c - g_builtinSolutions[level];
            ++sets;
        }
    }
    EXPECT_GT(sets, 5000);
}

}  // namespace
