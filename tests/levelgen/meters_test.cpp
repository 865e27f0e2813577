// The generator's meters: its greedy players under both scores and its floor likeness; and the round
// trips it cuts out of the solutions backward play leaves.
#include "meters.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/levelgen/replay.h"
#include "tests/solver/picture.h"

namespace {

using namespace vekgen;

Grid board(const std::vector<std::string>& rows) { return Picture(rows).board; }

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
        for (const Player& p : allPlayers())
            for (Ties ties : {Ties::FirstIn, Ties::LastIn, Ties::Random}) {
                std::string sol;
                ASSERT_LE(greedyPlay(t, p, ties, 1000, 5, &sol), 1000u) << playerName(p);
                EXPECT_TRUE(replay(t, sol).solved) << playerName(p) << ": " << sol;
            }
        const std::string shortest = greedyShortest(t, 1000), shortestOfAll = greedyShortest(t, 1000, allPlayers());
        EXPECT_TRUE(replay(t, shortest).solved);
        EXPECT_TRUE(replay(t, shortestOfAll).solved);
        EXPECT_LE(shortestOfAll.size(), shortest.size());
    }
    // A crate in a corner off its goal: no play, and the cap counts as passed.
    std::string none = "x";
    EXPECT_EQ(greedyPlay(board({"#####", "#@ $#", "#.  #", "#####"}), Score::Matching, Ties::FirstIn, 50, 0, &none), 51u);
    EXPECT_EQ(none, "");
}

size_t pushesOf(const std::string& play) { return size_t(std::count_if(play.begin(), play.end(), [](char c) { return c >= 'A' && c <= 'Z'; })); }

// The players' names as the command lines take them, and the ones they refuse.
TEST(LevelMeters, PlayersByName) {
    const struct { const char* name; const char* canonical; } good[] = {
        {"nearest", "nearest"}, {"matching", "matching"}, {"goals", "goals"}, {"walk", "walk"},
        {"dfs", "dfs-matching"}, {"dfs-walk", "dfs-walk"}, {"beam16", "beam16-matching"}, {"beam4-goals", "beam4-goals"},
    };
    for (const auto& c : good) {
        Player p;
        ASSERT_TRUE(solver::playerByName(c.name, p)) << c.name;
        EXPECT_EQ(playerName(p), c.canonical);
    }
    for (const char* bad : {"", "beam", "beam0", "beam16walk", "dfswalk", "dfs-", "nearest-dfs", "Matching", "beam99999999"}) {
        Player p;
        EXPECT_FALSE(solver::playerByName(bad, p)) << bad;
    }
    std::vector<Player> list;
    std::string unknown;
    EXPECT_TRUE(solver::playersByNames("nearest,dfs,beam8-walk", list, unknown));
    EXPECT_EQ(list.size(), 3u);
    EXPECT_FALSE(solver::playersByNames("nearest,,walk", list, unknown));
    EXPECT_FALSE(solver::playersByNames("nearest,wlak", list, unknown));
    EXPECT_EQ(unknown, "wlak");
}

// Where the new players part from the matching player they are built on.
TEST(LevelMeters, PlayersDifferWhereTheirIdeasDo) {
    const Player matching{Score::Matching}, goals{Score::Goals}, walk{Score::Walk};
    const Player dfs{Score::Matching, Order::DepthFirst}, narrowest{Score::Matching, Order::Beam, 1}, wide{Score::Matching, Order::Beam, 1000};
    // The right-hand crate is one push below the top goal, but that goal is the only one the top
    // crate can ever reach: the goals player fills it at once and searches the dead end; the
    // matching sees the top crate left with no goal.
    Grid sharedGoal = board({"########", "#  $ . #", "#.   $ #", "#      #", "#  $@ .#", "########"});
    // The man stands by one crate and far from the other: the walking player pushes the near one
    // first and walks less than the matching player, who goes round to the far one.
    Grid nearAndFar = board({"########", "# .$ #  #", "#    $ @#", "##      #", "#   .  ##", "########"});
    // The lowest-scoring pushes lead to a place where every push has been seen: a beam of width
    // one cannot go back; the depth-first player backs up and gets through.
    Grid dropsBack = board({"#######", "#   @ #", "#  #$.#", "##    #", "#  $ .#", "#     #", "#     #", "#######"});
    // Depth-first, the player stays below its first choice until everything under it is tried;
    // best-first leaves it as soon as another state scores lower.
    Grid wrongFirst = board({"########", "#   .$ #", "###    #", "#.$$.  #", "#@     #", "#    # #", "########"});
    for (Ties ties : {Ties::FirstIn, Ties::LastIn}) {
        EXPECT_GT(greedyPlay(sharedGoal, goals, ties, 1000), 2 * greedyPlay(sharedGoal, matching, ties, 1000));
        std::string walked, matched;
        greedyPlay(nearAndFar, walk, ties, 1000, 0, &walked);
        greedyPlay(nearAndFar, matching, ties, 1000, 0, &matched);
        EXPECT_TRUE(replay(nearAndFar, walked).solved);
        EXPECT_LT(walked.size() + 5, matched.size()) << walked << " against " << matched;
        EXPECT_EQ(greedyPlay(dropsBack, narrowest, ties, 1000), 1001u);
        EXPECT_LE(greedyPlay(dropsBack, dfs, ties, 1000), 10u);
        EXPECT_GT(greedyPlay(wrongFirst, dfs, ties, 1000), 10 * greedyPlay(wrongFirst, matching, ties, 1000));
    }
    // A beam wider than every depth is breadth-first by pushes: no player finds fewer.
    for (const auto& t : {sharedGoal, nearAndFar, dropsBack, wrongFirst}) {
        std::string fewest;
        ASSERT_LE(greedyPlay(t, wide, Ties::FirstIn, 5000, 0, &fewest), 5000u);
        for (const Player& p : allPlayers()) {
            std::string play;
            if (greedyPlay(t, p, Ties::LastIn, 5000, 0, &play) <= 5000) {
                EXPECT_LE(pushesOf(fewest), pushesOf(play)) << playerName(p);
            }
        }
    }
    // Depth-first, each state it expands is one push made: a straight run costs its pushes.
    EXPECT_EQ(greedyPlay(board({"########", "#@$   .#", "########"}), dfs, Ties::FirstIn, 100), 4u);
}

// The generator's filter: every player must hold out, under every order it is given.
TEST(LevelMeters, HoldingOutMeansEveryPlayerUnderEveryOrder) {
    Grid sharedGoal = board({"########", "#  $ . #", "#.   $ #", "#      #", "#  $@ .#", "########"});
    const size_t matching = greedyPlay(sharedGoal, Score::Matching, Ties::FirstIn, 1000);
    const size_t goals = greedyPlay(sharedGoal, Score::Goals, Ties::FirstIn, 1000);
    ASSERT_LT(matching, goals);
    EXPECT_TRUE(greedyHoldOut(sharedGoal, {Player{Score::Goals}}, matching, 0));
    EXPECT_FALSE(greedyHoldOut(sharedGoal, {Player{Score::Goals}, Player{Score::Matching}}, matching, 0));
    EXPECT_FALSE(greedyHoldOut(sharedGoal, {Player{Score::Goals}}, goals, 0));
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

// Backward play wanders: a crate pushed away and back, a walk the long way round. Cut out, the
// solution still solves the level; what cannot be replayed is left alone.
TEST(LevelSolutions, RoundTripsAreCutOut) {
    Grid yard = board({"########", "#@ $  .#", "#      #", "########"});
    struct Case {
        const char* what;
        std::string solution, cut;
    } cases[] = {
        {"a crate pushed on and back", "rR" "drruL" "dllu" "RRR", "rRRR"},
        {"a walk the long way", "rduRRR", "rRRR"},
        {"nothing to cut", "rRRR", "rRRR"},
        {"a step into the wall", "lrRRR", "lrRRR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(withoutLoops(yard, c.solution), c.cut);
    }
    // The crate comes back to the door, but the man stands in the other room now: no round trip.
    Grid rooms = board({"#########", "#   #   #", "#@.$    #", "#   #   #", "#########"});
    const std::string through = "rRRR" "urrd" "LLLL";
    ASSERT_TRUE(replay(rooms, through).solved);
    EXPECT_EQ(withoutLoops(rooms, through), through);
    EXPECT_FALSE(keepsRoundTrip(rooms, through));
}

// The final check's own test for a round trip left in a play (withoutLoops gives a play back whole
// when its cuts together come out longer, so a shorter result cannot be the test).
TEST(LevelSolutions, RoundTripsAreSeen) {
    Grid yard = board({"########", "#@ $  .#", "#      #", "########"});
    EXPECT_TRUE(keepsRoundTrip(yard, "rR" "drruL" "dllu" "RRR"));
    EXPECT_FALSE(keepsRoundTrip(yard, "rRRR"));
    EXPECT_FALSE(keepsRoundTrip(yard, "lrRRR"));  // does not replay: nothing to judge
}

}  // namespace
