// A solution the generator wrote, played forwards through the solver's own step: it must solve at its
// last letter and not before. Counts its pushes on the way.
#pragma once
#include <string>

#include "board.hpp"

namespace vekgen {

struct Replay {
    bool solved = false;
    int pushes = 0;
};

inline Replay replay(const Grid& t, const std::string& sol) {
    solver::Geometry g(t);
    solver::Position p = solver::startPosition(t);
    Replay r;
    for (size_t i = 0; i < sol.size(); ++i) {
        if (!solver::playLetter(g, p, sol[i]) || solver::isSolved(g, p) != (i + 1 == sol.size())) return r;
        r.pushes += sol[i] < 'a';
    }
    r.solved = true;
    return r;
}

}  // namespace vekgen
