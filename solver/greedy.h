// The greedy players: naive searches over (crate set, man's region) by a naive score, pruning only
// dead cells. The generator's filters, the level tools' meters and the catalogue's figures use them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "solver/search.h"

namespace solver {

// What a greedy player minimises:
//   Nearest   the crates' push distances to their nearest goals, summed;
//   Matching  the cost of the cheapest matching of crates to distinct goals by push distance;
//   Goals     the crates off goals first, then the matching (a player who fills goals greedily);
//   Walk      the matching plus the man's walk to the nearest push that brings a crate nearer a goal
//             (a player who counts steps).
enum class Score { Nearest, Matching, Goals, Walk };
const char* scoreName(Score s);

// How a player picks the next state to expand:
//   BestFirst   the lowest score of all states seen;
//   DepthFirst  the lowest-scoring child of the last state, going back only from a dead end;
//   Beam        breadth-first by pushes, expanding only the `width` lowest-scoring states of each depth.
// Every state expanded is counted, so a depth-first player's count is the pushes it tried.
enum class Order { BestFirst, DepthFirst, Beam };

struct Player {
    Score score = Score::Nearest;
    Order order = Order::BestFirst;
    int width = 0;  // Beam only
};

// Players by name: a score ("nearest", "matching", "goals", "walk"), optionally after "dfs-" or
// "beamW-" (W the width); "dfs" alone is "dfs-matching", "beamW" alone "beamW-matching".
bool playerByName(const std::string& name, Player& out);
std::string playerName(const Player& p);
// Parses a comma-separated list of names; false (and `bad` set) on an unknown one.
bool playersByNames(const std::string& list, std::vector<Player>& out, std::string& bad);

// Returns the states expanded before the solved set comes out, cap + 1 when the cap stops it first
// (or the player runs out of states to try). With `solution` it also writes the play it found
// (walks and pushes), empty when it found none.
size_t greedyPlay(const BoardGrid& tiles, const Player& player, Ties ties, size_t cap, int stream = 0, std::string* solution = nullptr);
inline size_t greedyPlay(const BoardGrid& tiles, Score score, Ties ties, size_t cap, int stream = 0, std::string* solution = nullptr) {
    return greedyPlay(tiles, Player{score}, ties, cap, stream, solution);
}

}  // namespace solver
