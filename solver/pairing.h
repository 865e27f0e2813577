// Whether each crate of a set can be brought to a place of its own: forwards, a goal of its own;
// backwards, a crate of the start of its own that can be pushed to it. A crate set where they
// cannot be paired is lost forwards (no play brings every crate home) or out of reach backwards
// (no play from the start passes it), however the crates stand in each other's way.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "solver/geometry.h"

namespace solver {

// One way the crates of a set are paired, kept to test the sets one push or pull from it.
struct Paired {
    std::array<int8_t, 64> owner;  // per place: the compact number of its crate's cell, -1 for none
    std::array<int8_t, N> placeOf; // per compact cell number of a crate: its place
};

class Pairing {
public:
    // Pairs crates with goals: a crate goes to a goal it can be pushed onto, the other crates aside.
    static Pairing ToGoals(const Geometry& g);
    // Pairs crates with the crates of `start`: a crate comes from one that can be pushed onto its cell.
    static Pairing FromCrates(const Geometry& g, const Cells& start);

    // Whether the crates of `key` can each be paired with a place of their own; `out` is one such
    // pairing. Always true where there are more than 64 places: the test keeps a place set in a word.
    bool pair(const Key& key, Paired& out) const;
    bool possible(const Key& key) const;
    // Whether they still can when the crate on the cell numbered `from` moves onto `to` by a push
    // forwards or a pull backwards. Such a move only narrows the crate's places, so a set that
    // cannot be paired leaves none that can.
    bool possibleAfter(const Paired& paired, int from, int to) const;
    // Whether a crate on the cell numbered `index` has any place at all (always, untested).
    bool reaches(int index) const { return !tested_ || places_[size_t(index)] != 0; }

private:
    bool place(int cell, std::array<int8_t, 64>& owner, uint64_t& tried) const;
    bool tested_ = false;
    int placeCount_ = 0;
    std::vector<uint64_t> places_;  // per compact cell: the places a crate there can be paired with
};

}  // namespace solver
