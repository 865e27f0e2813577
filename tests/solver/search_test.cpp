// The solver's two step-optimal searches: the backward search that vek-solver --measure confirms
// the exact levels with, and the forward A* it cross-checks against.
#include "solver/search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solver/meet.h"
#include "tests/solver/picture.h"

namespace {

using namespace solver;

BoardGrid board(const std::vector<std::string>& rows) { return Picture(rows).board; }

bool replaysToSolved(const BoardGrid& t, const std::string& sol) {
    Geometry g(t);
    Position p = startPosition(t);
    for (size_t i = 0; i < sol.size(); ++i)
        if (!playLetter(g, p, sol[i]) || isSolved(g, p) != (i + 1 == sol.size())) return false;
    return true;
}

struct Case {
    const char* name;
    std::vector<std::string> rows;
    int optimum;  // -1: no solution within the limit
    int limit;
};

const Case kSmallBoards[] = {
        {"one push", {"#####", "#@$.#", "#####"}, 1, 20},
        {"walk then push", {"######", "#@ $.#", "######"}, 2, 20},
        // The man must walk round the crate to push it back left.
        {"walk round", {"######", "#    #", "#.$@ #", "######"}, 1, 20},
        {"go round to push", {"#######", "#     #", "# .$  #", "#    @#", "#######"}, 3, 40},
        {"two crates in a room", {"#######", "#.   .#", "# $$  #", "#  @  #", "#######"}, -2, 60},
        // The far crate cannot be reached: the near one jams against it.
        {"jammed corridor", {"########", "#@$ $..#", "########"}, -1, 60},
        // Neither crate is dead or frozen alone, but both can only slide along the wall to its one goal.
        {"two crates on a wall, one goal along it", {"########", "#. $ $ #", "#      #", "#  @  .#", "########"}, -1, 60},
        {"limit too tight", {"#######", "#     #", "# .$  #", "#    @#", "#######"}, -1, 2},
        // Up and down on the board are index steps of one: a column's cells must not run into the next.
        {"vertical shaft", {"###", "#.#", "# #", "#$#", "#@#", "###"}, 2, 20},
};

TEST(LevelSolver, BackwardAndForwardAgreeOnSmallBoards) {
    for (const Case& c : kSmallBoards) {
        SCOPED_TRACE(c.name);
        BoardGrid t = board(c.rows);
        SolveResult back = solveBack(t, 1'000'000, c.limit);
        SolveResult fwd = solve(t, 1'000'000, c.limit, 1);
        EXPECT_FALSE(back.exhausted);
        ASSERT_EQ(back.solved, fwd.solved);
        if (c.optimum == -1) {
            EXPECT_FALSE(back.solved);
            EXPECT_GT(back.lowerBound, c.limit);
            continue;
        }
        ASSERT_TRUE(back.solved);
        if (c.optimum >= 0) {
            EXPECT_EQ(int(back.solution.size()), c.optimum);
        }
        EXPECT_EQ(back.solution.size(), fwd.solution.size());
        EXPECT_TRUE(replaysToSolved(t, back.solution)) << back.solution;
        EXPECT_TRUE(replaysToSolved(t, fwd.solution)) << fwd.solution;
    }
}

// From both ends: a play within the limit, not always the shortest, or the proof that there is none.
TEST(LevelSolver, BothEndsMeetWithinTheLimitOrProveThereIsNoPlay) {
    for (const Case& c : kSmallBoards) {
        SCOPED_TRACE(c.name);
        const BoardGrid t = board(c.rows);
        const SolveResult r = solveMeeting(Geometry(t), startPosition(t), 1'000'000, c.limit);
        EXPECT_FALSE(r.exhausted);
        ASSERT_EQ(r.solved, c.optimum != -1);
        if (!r.solved) continue;
        EXPECT_TRUE(replaysToSolved(t, r.solution)) << r.solution;
        EXPECT_LE(int(r.solution.size()), c.limit);
        if (c.optimum >= 0) EXPECT_GE(int(r.solution.size()), c.optimum);
    }
    // Three crates in a room: the sides meet halfway, and the play is joined where they meet.
    const BoardGrid t = board({"#########", "#.  .  .#", "#  $$$  #", "#   @   #", "#########"});
    const SolveResult r = solveMeeting(Geometry(t), startPosition(t), 1'000'000, 200);
    ASSERT_TRUE(r.solved);
    EXPECT_TRUE(replaysToSolved(t, r.solution)) << r.solution;
}

// Kept by the man's regions: a play within the limit where the limit leaves room, never a proof that
// there is none (too tight a limit or a jam leaves it open).
TEST(LevelSolver, ByRegionsMeetsWithinTheLimitAndProvesNothing) {
    for (const Case& c : kSmallBoards) {
        SCOPED_TRACE(c.name);
        const BoardGrid t = board(c.rows);
        const SolveResult r = solveMeetingByRegions(Geometry(t), startPosition(t), 1'000'000, c.limit);
        ASSERT_EQ(r.solved, c.optimum != -1);
        if (!r.solved) {
            EXPECT_TRUE(r.exhausted);
            continue;
        }
        EXPECT_TRUE(replaysToSolved(t, r.solution)) << r.solution;
        EXPECT_LE(int(r.solution.size()), c.limit);
        if (c.optimum >= 0) EXPECT_GE(int(r.solution.size()), c.optimum);
    }
}

// Crates in doorways part the man's region from the rooms beyond, and each push joins regions or
// cuts one in two: the only play needs the regions told apart at every push.
TEST(LevelSolver, ByRegionsTellsRegionsApartAcrossDoorways) {
    const BoardGrid t = board({"#########", "#   #   #", "# @ $ $ #", "#   #  .#", "### # ###", "#.      #", "#########"});
    ASSERT_TRUE(solveMeeting(Geometry(t), startPosition(t), 1'000'000, 300).solved) << "the fixture has a play";
    const SolveResult r = solveMeetingByRegions(Geometry(t), startPosition(t), 1'000'000, 300);
    ASSERT_TRUE(r.solved);
    EXPECT_TRUE(replaysToSolved(t, r.solution)) << r.solution;
}

// The man's region after a push or a pull, worked out from the one before it, against the region
// flooded afresh: every push and pull from random crates on boards of doorways, corridors and rooms.
TEST(LevelSolver, TheRegionAfterAMoveIsTheOneFloodedAfresh) {
    const std::vector<std::vector<std::string>> kBoards = {
            {"#########", "#   #   #", "#       #", "#   #   #", "### # ###", "#   #   #", "#########"},
            {"###########", "#         #", "# ### ### #", "#   # #   #", "# # # # # #", "#         #", "###########"},
            {"##########", "#        #", "#  #  #  #", "#        #", "#  #  #  #", "#        #", "##########"},
            // A crate pulled out of the pocket leaves it a region of its own, below every other.
            {"########", "# ######", "#      #", "#      #", "########"},
    };
    uint32_t seed = 12345;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, int(seed >> 16); };
    int moves = 0;
    for (const auto& rows : kBoards) {
        const Geometry g(board(rows));
        for (int round = 0; round < 300; ++round) {
            Cells crate{};
            std::vector<int> free;
            for (int c : g.cells) (crate[c] = next() % 10 < 3) ? void() : free.push_back(c);
            if (free.empty()) continue;
            const int man = free[size_t(next()) % free.size()];
            std::array<int16_t, N> walk;
            walkDistances(g, crate, man, walk);
            const std::array<int, 2> lowest = lowestCells(g, walk);
            for (int c : g.cells) {
                if (walk[c] < 0) continue;
                for (int d : kDirs) {
                    const int b = c + d;
                    if (!crate[b]) continue;
                    // A push from c moves the crate on b to b + d; a pull moves it onto c, the man to c - d.
                    for (const auto [filled, to] : {std::pair{b + d, b}, std::pair{c, c - d}}) {
                        if (!g.inner[filled] || crate[filled] || !g.inner[to] || (to != b && crate[to])) continue;
                        Cells after = crate;
                        after[b] = false;
                        after[filled] = true;
                        SCOPED_TRACE(testing::Message() << "round " << round << " man " << man << " crate " << b << " to " << filled);
                        ASSERT_EQ(regionCellAfter(g, after, walk, lowest, b, filled, to), regionCell(g, after, to));
                        ++moves;
                    }
                }
            }
        }
    }
    EXPECT_GT(moves, 2000);
}

TEST(LevelSolver, BackwardCapGivesOnlyALowerBound) {
    BoardGrid t = board({"#########", "#.  .  .#", "#  $$$  #", "#   @   #", "#########"});
    SolveResult full = solveBack(t, 10'000'000, 200);
    ASSERT_TRUE(full.solved);
    SolveResult capped = solveBack(t, 50, 200);
    EXPECT_FALSE(capped.solved);
    EXPECT_TRUE(capped.exhausted);
    EXPECT_LE(capped.lowerBound, int(full.solution.size()));
}

}  // namespace
