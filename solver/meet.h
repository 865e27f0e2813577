// The hint's search from both ends: forwards from the position by walks and pushes, backwards from
// the solved set by walks and pulls, until the two meet. Each side only has to go about half the way,
// and levels made by pulling crates away from their goals are often far easier from their goals.
#pragma once

#include <string_view>

#include "solver/search.h"

namespace solver {

// A play known to solve the level from a position, such as the solution a level comes with.
struct KnownPlay {
    Position from;
    std::string_view moves;
};

// Any play from `start` to the solved set within `maxCost` steps, not necessarily the shortest:
// both sides grow in order of steps, the smaller one first, and the first meeting within the steps
// is the answer. Unsolved and not exhausted only when one side ran out of positions within
// `maxCost` steps: then there is no solution within them.
// A known play seeds the backward side with the positions it passes, at the steps its rest takes:
// reaching any of them with the man in reach of its next push is a meeting.
SolveResult solveMeeting(const Geometry& g, const Position& start, size_t maxNodes, int maxCost, const Stop* stop = nullptr,
                         const KnownPlay* known = nullptr);

// The same search keeping one position per crate set and region the man can walk in, the first
// reached (so the fewest steps to a cell of it): far fewer positions, but a play can cost more steps
// than the shortest through the same positions, so one that fits only tightly can be missed. It
// gives up at the first meeting of the crates that takes too many steps, the sign of such a limit,
// and never proves there is no play: a side that runs out leaves the answer open.
SolveResult solveMeetingByRegions(const Geometry& g, const Position& start, size_t maxNodes, int maxCost, const Stop* stop = nullptr);

}  // namespace solver
