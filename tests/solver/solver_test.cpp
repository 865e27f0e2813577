// The solver as the game calls it: answers from a position, budgets and cancelling, the first push
// of a solution, and the crates a player can see are lost.
#include "solver/solver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "solver/geometry.h"
#include "tests/solver/picture.h"

namespace solver {
void PrintTo(const Cell& c, std::ostream* out) { *out << "(" << c.x << ", " << c.y << ")"; }
}  // namespace solver

namespace {

using namespace solver;
using Clock = std::chrono::steady_clock;

// Plays the moves from the position with the solver's own rules; true when they end solved.
bool Solves(const PlayPosition& p, const std::string& moves) {
  const Geometry g(p.board, p.goals);
  Position at = startPosition(p.board);
  for (char c : moves)
    if (!playLetter(g, at, c)) return false;
  return isSolved(g, at);
}

// Eight crates in an open room: far more states than the budgets below allow.
const std::vector<std::string> kBigRoom = {
    "############", "#          #", "# $ $ $ $  #", "#  ....    #", "#  ....    #", "# $ $ $ $  #", "#     @    #", "############"};

struct Case {
  const char* name;
  std::vector<std::string> rows;
  int steps;
  Verdict verdict;
  int length;  // of the shortest solution, when solved
};
const Case kCases[] = {
      {"one push", {"#####", "#@$.#", "#####"}, 10, Verdict::Solved, 1},
      {"round the corner", {"#######", "#     #", "# .$  #", "#    @#", "#######"}, 10, Verdict::Solved, 3},
      {"exactly the steps left", {"#######", "#     #", "# .$  #", "#    @#", "#######"}, 3, Verdict::Solved, 3},
      {"one step too few", {"#######", "#     #", "# .$  #", "#    @#", "#######"}, 2, Verdict::Unsolvable, 0},
      {"a crate in a corner", {"#####", "#$ .#", "#  @#", "#####"}, 50, Verdict::Unsolvable, 0},
      {"solved already", {"#####", "#@* #", "#####"}, 5, Verdict::Solved, 0},
      {"fewer crates than goals", {"######", "#@$..#", "######"}, 50, Verdict::Unsolvable, 0},
      // The goal under the man is known from the goal map alone: two goals, two crates.
      {"the man on a goal", {"########", "#      #", "# $ +$.#", "########"}, 50, Verdict::Solved, 9},
      {"the man on a goal, one crate", {"#######", "#+ $ .#", "#######"}, 50, Verdict::Unsolvable, 0},
      // The man can walk onto the board's edge: beyond the solver's rules, so no verdict.
      {"an open edge", {"#####", "#@$.#", "## ##", "## ##", "## ##", "## ##", "## ##", "## ##", "## ##", "## ##", "## ##"}, 10,
       Verdict::Undecided, 0},
};

TEST(Solve, AnswersWithTheShortestSolutionOrWhyThereIsNone) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const PlayPosition p = Picture(c.rows);
    const Answer a = Solve(p, c.steps, {});
    ASSERT_EQ(a.verdict, c.verdict);
    if (c.verdict == Verdict::Solved) {
      EXPECT_EQ(static_cast<int>(a.moves.size()), c.length) << a.moves;
      EXPECT_TRUE(a.provenShortest);
      EXPECT_TRUE(Solves(p, a.moves)) << a.moves;
    }
    if (c.verdict == Verdict::Unsolvable) {
      EXPECT_EQ(a.lowerBound, c.steps + 1);
    }
    EXPECT_FALSE(a.cancelled);
    EXPECT_FALSE(a.outOfTime);
  }
}

TEST(SolveWithin, AnswersWithASolutionWithinTheStepsOrWhyThereIsNone) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const PlayPosition p = Picture(c.rows);
    const Answer a = SolveWithin(p, c.steps, {});
    ASSERT_EQ(a.verdict, c.verdict);
    if (c.verdict == Verdict::Solved) {
      EXPECT_GE(static_cast<int>(a.moves.size()), c.length) << a.moves;
      EXPECT_LE(static_cast<int>(a.moves.size()), c.steps) << a.moves;
      EXPECT_LE(a.lowerBound, c.length);
      EXPECT_TRUE(Solves(p, a.moves)) << a.moves;
    }
    if (c.verdict == Verdict::Unsolvable) {
      EXPECT_EQ(a.lowerBound, c.steps + 1);
    }
  }
  // Eight crates, a limit the shortest search cannot prove within these states: a solution still.
  const PlayPosition big = Picture(kBigRoom);
  const Answer a = SolveWithin(big, 500, {30'000});
  ASSERT_EQ(a.verdict, Verdict::Solved);
  EXPECT_TRUE(Solves(big, a.moves));
  EXPECT_LE(static_cast<int>(a.moves.size()), 500);
}

// The position the moves lead to from `p`, drawn as play draws it.
PlayPosition After(const PlayPosition& p, const std::string& moves) {
  const Geometry g(p.board, p.goals);
  Position at = startPosition(p.board);
  for (char c : moves) EXPECT_TRUE(playLetter(g, at, c));
  PlayPosition q = p;
  for (int c : g.cells) {
    const auto i = static_cast<std::size_t>(c);
    q.board[i] = at.crate[c] ? (g.goal[c] ? TILE_CRATE_ON_GOAL : TILE_CRATE) : (g.goal[c] ? TILE_GOAL : TILE_FLOOR);
  }
  q.board[static_cast<std::size_t>(at.man)] = TILE_MAN_UP;
  return q;
}

// Too few states for any search: what answers is the known solution alone, and only once it replays
// to the solved set on the same walls and goals, within the steps left.
TEST(SolveWithin, ALevelsSolutionAnswersOnItsWayOnceItIsReplayed) {
  const PlayPosition start = Picture(kBigRoom);
  const std::string known = SolveWithin(start, 500, {30'000}).moves;
  ASSERT_FALSE(known.empty());
  const Budget starved{2};
  ASSERT_EQ(SolveWithin(start, 500, starved).verdict, Verdict::Undecided) << "the searches alone find nothing";
  const int half = static_cast<int>(known.size()) / 2;
  // The moves in one case too, as the game's keys play them: a step onto a crate pushes.
  std::string oneCase = known;
  for (char& c : oneCase) c = static_cast<char>(c | 0x20);
  const struct {
    const char* what;
    std::size_t played;  // of the known moves, before the hint is asked
    int steps;
    const std::string& moves;
  } onItsWay[] = {
      {"from the start", 0, 500, known},
      {"from the start, the moves in one case", 0, 500, oneCase},
      {"halfway", known.size() / 2, 500 - half, known},
      {"halfway, exactly the steps it takes", known.size() / 2, static_cast<int>(known.size()) - half, known},
      {"before the last push", known.find_last_of("UDLR"), 50, known},
  };
  for (const auto& c : onItsWay) {
    SCOPED_TRACE(c.what);
    const PlayPosition here = After(start, known.substr(0, c.played));
    const KnownSolution guide{start, c.moves};
    const Answer a = SolveWithin(here, c.steps, starved, nullptr, &guide);
    ASSERT_EQ(a.verdict, Verdict::Solved);
    EXPECT_TRUE(Solves(here, a.moves)) << a.moves;
    EXPECT_LE(static_cast<int>(a.moves.size()), c.steps);
  }
  // The man a step away from where the way goes on, in the same region: still on it.
  for (const char walk : std::string("udlr")) {
    const Geometry g(start.board, start.goals);
    Position at = startPosition(start.board);
    if (!playLetter(g, at, walk)) continue;
    SCOPED_TRACE(std::string("a step ") + walk);
    const KnownSolution guide{start, known};
    EXPECT_EQ(SolveWithin(After(start, std::string(1, walk)), 499, starved, nullptr, &guide).verdict, Verdict::Solved);
  }
  std::string notAMove = known, unfinished = known.substr(0, known.find_last_of("UDLR"));
  notAMove[known.find_first_of("UDLR")] = 'x';
  std::string intoAWall;  // a first step the man cannot take, then the solution
  for (const char walk : std::string("udlr")) {
    const Geometry g(start.board, start.goals);
    Position at = startPosition(start.board);
    if (!playLetter(g, at, walk) && !playLetter(g, at, static_cast<char>(walk - 32))) intoAWall = walk + known;
  }
  ASSERT_FALSE(intoAWall.empty());
  std::vector<std::string> otherRoom = kBigRoom;
  otherRoom[3][3] = ' ';  // a goal moved: another level's walls and goals
  otherRoom[1][3] = '.';
  const struct {
    const char* what;
    PlayPosition from;
    std::string moves;
    int steps;
  } untrusted[] = {
      {"a letter that is no move", start, notAMove, 500},
      {"a step into a wall", start, intoAWall, 500},
      {"moves that stop short of the solved set", start, unfinished, 500},
      {"another level's start", Picture(otherRoom), known, 500},
      {"a rest longer than the steps left", start, known, static_cast<int>(known.size()) - 1},
  };
  for (const auto& c : untrusted) {
    SCOPED_TRACE(c.what);
    const KnownSolution guide{c.from, c.moves};
    const Answer a = SolveWithin(start, c.steps, starved, nullptr, &guide);
    EXPECT_EQ(a.verdict, Verdict::Undecided) << a.moves;
  }
}

TEST(Solve, StopsOnItsFlagItsClockAndItsStates) {
  const PlayPosition p = Picture(kBigRoom);
  {
    std::atomic<bool> cancel{true};
    const Answer a = Solve(p, 500, {}, &cancel);
    EXPECT_EQ(a.verdict, Verdict::Undecided);
    EXPECT_TRUE(a.cancelled);
  }
  {
    // Set from another thread while the search runs: it ends within moments.
    std::atomic<bool> cancel{false};
    std::thread stopper([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      cancel = true;
    });
    const Clock::time_point start = Clock::now();
    const Answer a = CheckLevel(p.board, 500, {50'000'000}, &cancel);
    stopper.join();
    EXPECT_EQ(a.verdict, Verdict::Undecided);
    EXPECT_TRUE(a.cancelled);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));  // 50 million states would take minutes
  }
  {
    const Clock::time_point start = Clock::now();
    const Answer a = CheckLevel(p.board, 500, {50'000'000, start + std::chrono::milliseconds(100)});
    EXPECT_EQ(a.verdict, Verdict::Undecided);
    EXPECT_TRUE(a.outOfTime);
    EXPECT_FALSE(a.cancelled);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));  // 50 million states would take minutes
  }
  {
    const Answer a = CheckLevel(p.board, 500, {5000});
    EXPECT_EQ(a.verdict, Verdict::Undecided);
    EXPECT_FALSE(a.cancelled || a.outOfTime);
    EXPECT_LE(a.states, 5000u + 64u);
    EXPECT_GT(a.lowerBound, 0);
  }
}

TEST(Solve, AQuickerSearchAnswersWhereTheShortestIsOutOfReach) {
  // Too few states to prove the shortest, enough for a solution.
  const PlayPosition p = Picture(kBigRoom);
  const Answer a = Solve(p, 500, {30'000});
  ASSERT_EQ(a.verdict, Verdict::Solved);
  EXPECT_TRUE(Solves(p, a.moves));
  EXPECT_LE(static_cast<int>(a.moves.size()), 500);
  EXPECT_LE(a.lowerBound, static_cast<int>(a.moves.size()));
}

TEST(CheckLevel, ProvesTheShortestOrThatTheLimitIsTooTight) {
  const BoardGrid layout = Picture({"#######", "#     #", "# .$  #", "#    @#", "#######"}).board;
  const Answer proven = CheckLevel(layout, 50, {});
  ASSERT_EQ(proven.verdict, Verdict::Solved);
  EXPECT_TRUE(proven.provenShortest);
  EXPECT_EQ(proven.moves.size(), 3u);
  const Answer tight = CheckLevel(layout, 2, {});
  EXPECT_EQ(tight.verdict, Verdict::Unsolvable);
  EXPECT_EQ(tight.lowerBound, 3);
}

TEST(FirstPushOf, GivesTheWalkAndThePushThatStartASolution) {
  const PlayPosition p = Picture({"#######", "#     #", "# .$  #", "#    @#", "#######"});
  // The man at (6, 4) walks up and right of the crate at (4, 3), then pushes it left.
  const auto push = FirstPushOf(p, "ulLr");
  ASSERT_TRUE(push);
  EXPECT_EQ(push->walk, "ul");
  EXPECT_EQ(push->crateX, 4);
  EXPECT_EQ(push->crateY, 3);
  EXPECT_EQ(push->dx, -1);
  EXPECT_EQ(push->dy, 0);
  EXPECT_FALSE(FirstPushOf(p, "ul"));    // no push
  EXPECT_FALSE(FirstPushOf(p, "uL"));    // a push written where the man walks
  EXPECT_FALSE(FirstPushOf(p, "ddd"));   // into the wall
  const auto down = FirstPushOf(Picture({"###", "#@#", "#$#", "#.#", "###"}), "D");
  ASSERT_TRUE(down);
  EXPECT_EQ(down->dy, 1);
  EXPECT_EQ(down->crateY, 3);
}

TEST(DeadCrates, NamesTheCratesAPlayerCanSeeAreLost) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::vector<Cell> dead;
  };
  const Case cases[] = {
      {"a crate in a corner", {"######", "#$  .#", "#   @#", "# $. #", "#    #", "######"}, {{2, 2}}},
      {"a crate on its goal in a corner", {"######", "#*   #", "#  @ #", "######"}, {}},
      {"a crate free in the room", {"######", "#    #", "# $ .#", "#  @ #", "######"}, {}},
      // Along the top wall no goal: a crate there can never leave it.
      {"a crate on a dead wall line", {"#######", "#  $  #", "#     #", "#. @  #", "#######"}, {{4, 2}}},
      {"a frozen pair against a wall", {"#######", "#     #", "# ..  #", "#  $$@#", "#######"}, {{4, 4}, {5, 4}}},
      // One of the pair on its goal: both are named, for the pair is what is stuck.
      {"a frozen pair, one home", {"#######", "#  .  #", "#  @  #", "# $*  #", "#######"}, {{3, 4}, {4, 4}}},
      {"a frozen pair, both home", {"#######", "#     #", "#  @  #", "# **  #", "#######"}, {}},
      {"a frozen block", {"########", "#      #", "# $$ ..#", "# $$ ..#", "#  @   #", "########"}, {{3, 3}, {3, 4}, {4, 3}, {4, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlayPosition p = Picture(c.rows);
    EXPECT_EQ(DeadCrates(p), c.dead);
    // The level's tables made once give the same answer for a board of the level.
    EXPECT_EQ(DeadTest(p).DeadCrates(p.board), c.dead);
  }
}

}  // namespace
