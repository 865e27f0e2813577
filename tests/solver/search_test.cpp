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
