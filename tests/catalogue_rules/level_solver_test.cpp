// The level tools' two step-optimal searches: the backward search that vek-solver --measure
// confirms the exact levels with, and the forward A* it cross-checks against.
#include "board.hpp"
#include "meters.hpp"
#include "search.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vekgen;

// Rows drawn with '#' wall, ' ' floor, '.' goal, '$' crate, '*' crate on goal, '@' man,
// placed from (1, 1); the rest of the board is outside.
Grid board(const std::vector<std::string>& rows) {
    Grid t{};
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) {
            char c = rows[y][x];
            uint8_t v = c == '#' ? Wall : c == '.' ? Goal : c == '$' ? Crate : c == '*' ? CrateOnGoal : c == '@' ? Man : Floor;
            t[(y + 1) * W + x + 1] = v;
        }
    return t;
}

bool replaysToSolved(const Grid& t, const std::string& sol) {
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

TEST(LevelSolver, BackwardAndForwardAgreeOnSmallBoards) {
    const Case cases[] = {
        {"one push", {"#####", "#@$.#", "#####"}, 1, 20},
        {"walk then push", {"######", "#@ $.#", "######"}, 2, 20},
        // The man must walk round the crate to push it back left.
        {"walk round", {"######", "#    #", "#.$@ #", "######"}, 1, 20},
        {"go round to push", {"#######", "#     #", "# .$  #", "#    @#", "#######"}, 3, 40},
        {"two crates in a room", {"#######", "#.   .#", "# $$  #", "#  @  #", "#######"}, -2, 60},
        // The far crate cannot be reached: the near one jams against it.
        {"jammed corridor", {"########", "#@$ $..#", "########"}, -1, 60},
        {"limit too tight", {"#######", "#     #", "# .$  #", "#    @#", "#######"}, -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid t = board(c.rows);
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
    }
}

TEST(LevelSolver, BackwardCapGivesOnlyALowerBound) {
    Grid t = board({"#########", "#.  .  .#", "#  $$$  #", "#   @   #", "#########"});
    SolveResult full = solveBack(t, 10'000'000, 200);
    ASSERT_TRUE(full.solved);
    SolveResult capped = solveBack(t, 50, 200);
    EXPECT_FALSE(capped.solved);
    EXPECT_TRUE(capped.exhausted);
    EXPECT_LE(capped.lowerBound, int(full.solution.size()));
}

// The generator's greedy players: the nearest-goal score is the greedy meter the figures lines
// have always given, and what a player finds is a real solution, replayed here.
TEST(LevelMeters, GreedyPlayersKeepTheMeterAndPlayWhatTheyFind) {
    const std::vector<std::vector<std::string>> boards = {
        {"#######", "#.   .#", "# $$  #", "#  @  #", "#######"},
        {"##########", "#.  $ $ .#", "#   @    #", "#  .   $ #", "##########"},
        {"#########", "#.  .  .#", "#  $$$  #", "#   @   #", "#########"},
    };
    for (const auto& rows : boards) {
        Grid t = board(rows);
        for (Ties ties : {Ties::FirstIn, Ties::LastIn, Ties::Random})
            EXPECT_EQ(greedyPlay(t, Score::Nearest, ties, 1000, 3), greedyExpansions(t, ties, 1000, 3));
        for (Score score : {Score::Nearest, Score::Matching}) {
            std::string sol;
            ASSERT_LE(greedyPlay(t, score, Ties::FirstIn, 1000, 0, &sol), 1000u);
            EXPECT_TRUE(replaysToSolved(t, sol)) << sol;
        }
        EXPECT_TRUE(replaysToSolved(t, greedyShortest(t, 1000)));
    }
    // A crate in a corner off its goal: no play, and the cap counts as passed.
    std::string none = "x";
    EXPECT_EQ(greedyPlay(board({"#####", "#@ $#", "#.  #", "#####"}), Score::Matching, Ties::FirstIn, 50, 0, &none), 51u);
    EXPECT_EQ(none, "");
}

// Floors alike under turns and shifts; only what the man can reach counts.
TEST(LevelMeters, FloorDifference) {
    Grid room = board({"######", "#@   #", "# .$ #", "######"});
    Grid turnedFar = board({"", "", "", "      ####", "      #  #", "      #$ #", "      #. #", "      # @#", "      ####"});
    Grid walledPocket = board({"#########", "#@   #  #", "# .$ #  #", "#########"});
    Grid bigger = board({"#######", "#@    #", "# .$  #", "#######"});
    EXPECT_DOUBLE_EQ(floorDifference(reachableFloor(room), reachableFloor(turnedFar)), 0.0);
    EXPECT_DOUBLE_EQ(floorDifference(reachableFloor(room), reachableFloor(walledPocket)), 0.0);
    EXPECT_DOUBLE_EQ(floorDifference(reachableFloor(room), reachableFloor(bigger)), 2.0 / 8);
}

}  // namespace
