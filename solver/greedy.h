// The greedy players: best-first over (crate set, man's region) by one of two naive scores, pruning
// only dead cells. The generator's filters, the level tools' meters and the catalogue's figures use them.
#pragma once

#include <cstddef>
#include <string>

#include "solver/search.h"

namespace solver {

// What a greedy player minimises: the crates' push distances to their nearest goals, summed, or
// the cost of the cheapest matching of crates to distinct goals by push distance.
enum class Score { Nearest, Matching };
const char* scoreName(Score s);

// Returns the states expanded before the solved set comes out, cap + 1 when the cap stops it first.
// With `solution` it also writes the play it found (walks and pushes), empty when it found none.
size_t greedyPlay(const BoardGrid& tiles, Score score, Ties ties, size_t cap, int stream = 0, std::string* solution = nullptr);

}  // namespace solver
