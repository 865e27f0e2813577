// Backward play for hauls of many crates: from the solved set, one crate at a time is taken out of
// the store and pulled the whole way to the far end of the haul, where it waits for the others.
// Played forwards, every crate makes the journey and the man walks back for the next, so the
// shortest solution is long whatever a search tries.
#pragma once

#include "board.hpp"
#include "layout.hpp"

#include <array>
#include <string>
#include <vector>

namespace vekgen {

// A walk read backwards: the way back, step by step.
std::string backwards(const std::string& walk);

// What every backward play shares with the generator's reverse play:
// each cell's fewest pushes to any goal (10000 where none reaches one),
std::array<int, solver::N> pushesToNearestGoal(const Tables& tb);
// the end of a play: the man walked off a goal (he never starts on one), the steps checked against
// the limit and the pieces, made backwards, joined forwards into `sol`; false when either fails,
bool finishBackwardPlay(const Geometry& g, const solver::Cells& crate, int& man, std::vector<std::string>& pieces, int steps,
                        int limit, std::string& sol);
// and the start position: the layout with the crates and the man where the play left them.
Grid withPieces(Grid t, const solver::Cells& crate, int man);

// A pull: the man stands on `from`, the crate beside it along `dir`, and he steps back.
struct Pull { int from, dir; };
// Every place one crate can be pulled to with the others standing still: Dijkstra over states
// crate cell * solver::N + man cell, the cost the man's walk plus the pulls, up to `budget`.
struct CrateReach {
    std::vector<int> cost, parent;
    std::vector<Pull> via;
    std::vector<int> settled;  // states in the order they were settled
};
CrateReach reachOf(const Geometry& g, solver::Cells crate, int from, int man, int budget);
// Plays the pulls that take the crate on `from` to the reach's state `end`: the crate and the man
// move, `pieces` gets the forward pieces (last first). Returns the steps.
int pullAlong(const Geometry& g, const CrateReach& reach, int from, int end, solver::Cells& crate, int& man, std::vector<std::string>& pieces);
// Whether the man at `man` can still pull one of the crates `left`.
bool canTakeAnother(const Geometry& g, const solver::Cells& crate, const std::vector<int>& left, int man);

// From the solved position of `base` (goals, no crates), pulls every crate in turn to a cell as
// far from the goals as it can reach, keeping the way back to the store open for the man.
// `outTiles` gets the start, `sol` the forward solution. False when a crate finds no cell to wait
// in or the steps pass `limit`.
// How the crates are left: by default each at the furthest cell it can reach. `reach` below 1
// spreads them: each goes to a cell at random among those at least that share as far from the
// goals as the furthest it can reach. `waitIn` (if given) holds the cells a crate is left on where
// it can reach one.
struct HaulSpread {
    double reach = 1.0;
    const solver::Cells* waitIn = nullptr;
};
bool haulPlay(Rng& rng, const Grid& base, const Tables& tb, int limit, Grid& outTiles, std::string& sol, const HaulSpread& spread = {});

}  // namespace vekgen
