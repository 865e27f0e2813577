// The generator's meters: its greedy players under both scores and its floor likeness.
#include "meters.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/solver/picture.h"

namespace {

using namespace vekgen;

Grid board(const std::vector<std::string>& rows) { return Picture(rows).board; }

bool replaysToSolved(const Grid& t, const std::string& sol) {
    solver::Geometry g(t);
    solver::Position p = solver::startPosition(t);
    for (size_t i = 0; i < sol.size(); ++i)
        if (!solver::playLetter(g, p, sol[i]) || solver::isSolved(g, p) != (i + 1 == sol.size())) return false;
    return true;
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
