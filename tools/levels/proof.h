// Proving a level with the level solver within a time budget, and the step limit a proof gives.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "board/tiles.h"

struct Proof {
  enum Outcome { Solved, NoSolution, Undecided } outcome = Undecided;
  std::string solution;  // a shortest solution, when solved
  int lowerBound = 0;    // no solution is shorter
};

// Searches for a shortest solution of at most `maxSteps` steps, giving up once `budgetSeconds` have
// passed (or its nodes are spent).
Proof ProveLevel(const BoardGrid& layout, int maxSteps, double budgetSeconds);

// True when the moves, each a step the game allows, solve the level within `maxSteps`. Letters are
// directions, as the game's keys: a step into a crate pushes it, whichever case it is written in.
bool SolutionSolves(const BoardGrid& layout, std::string_view moves, int maxSteps);

// The limit a set gets from a solution of `steps` steps: a quarter more, rounded up to tens, at most
// the most the history holds.
std::int32_t LimitFromSolution(int steps);
