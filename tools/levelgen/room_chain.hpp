// Rooms behind rooms: small rooms in a chain, each joined to the next by a door one cell wide.
// The goals lie in the innermost rooms and the crates wait in the outer ones, so the rooms at the
// back must be filled first, every crate passes the doors of the rooms before it, and a crate left
// standing in a door shuts off everything behind it.
#pragma once

#include "board.hpp"
#include "layout.hpp"

#include <array>
#include <string>
#include <vector>

namespace vekgen {

struct RoomChain {
    Mask floor{}, goals{};
    Mask lane{};                   // kept free for the crates passing: in front of doors, between doors
    std::array<int, N> room{};     // canvas cell -> its room, -1 for doors and walls
    std::vector<int> depth;        // per room: doors between it and the innermost room
    std::vector<bool> holdsGoals;  // the innermost rooms, which the goals fill
    std::vector<bool> hall;        // a small room left empty on the long way: no goals, no crates waiting
    std::vector<int> cells;        // per room: its floor cells
};

// Divides the box into a grid of rooms, walks a chain through them (rooms off the chain are
// walled up or hang off it as side rooms), and puts the k goals into the first rooms of the
// chain, each filled from the side away from its door to the outer rooms; teeth along the walls
// keep at most `maxShare` of the floor in 2 x 2 squares. `longWay`: the small room next to the big
// ones stays empty, so every crate crosses one more room. False for a poor draw.
bool carveRoomChain(Rng& rng, int k, double maxShare, bool longWay, RoomChain& out);

// Backward play from the solved position of `base` (the chain's goals, no crates): crate after
// crate is pulled out of the goal rooms into the outer rooms, the furthest at random first and no
// room packed fuller than about half its floor, keeping the man a way back to the crates still
// home. Played forwards: the crates come in from the outer rooms one by one, the deep goals first.
bool roomChainPlay(Rng& rng, const RoomChain& chain, const Grid& base, const Tables& tb, int limit, Grid& outTiles,
                   std::string& sol);

}  // namespace vekgen
