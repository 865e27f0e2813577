// The solver as the game and the level tools call it: the shortest solution from a position within
// the steps left, the first push of a solution, a cheap test for crates no play can bring home, and
// the check of a layout against its step limit. Plain C++ over board/; a search runs on the caller's
// thread and ends early when the caller's flag is set, the time is up or its states are spent.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/tiles.h"

namespace solver {

// A position as play holds it: the live board (walls, crates, the man under any of his codes) and
// the level's goal map, whose TILE_GOAL cells are the goals (the one under the man included).
struct PlayPosition {
    BoardGrid board{};
    BoardGrid goals{};
};

// A level's start: the layout, and its goal map made as the level reset makes it.
PlayPosition StartOf(const BoardGrid& layout);

// How much a search may spend: nodes kept (about 50 bytes each) and a time to give up at.
struct Budget {
    std::size_t states = 2'000'000;
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
};

enum class Verdict {
    Solved,      // `moves` solve it; `provenShortest` when none is shorter
    Unsolvable,  // no solution within the steps given, proven
    Undecided,   // the budget ran out, the caller cancelled, or the board is beyond the solver
};

struct Answer {
    Verdict verdict = Verdict::Undecided;
    std::string moves;            // u d l r walks, U D L R pushes
    bool provenShortest = false;
    int lowerBound = 0;           // no solution is shorter; steps + 1 when unsolvable
    std::size_t states = 0;       // nodes the searches kept
    bool cancelled = false;       // Undecided because the flag was set
    bool outOfTime = false;       // Undecided because the deadline passed
};

// The shortest solution of at most `steps` steps: a step-optimal A* with dead squares and frozen
// crates pruned. When it cannot finish, what is left of the budget goes to a quicker search whose
// solution, if it finds one, need not be the shortest.
Answer Solve(const PlayPosition& position, int steps, const Budget& budget, const std::atomic<bool>* cancel = nullptr);

// A play known to solve a level from its start, such as the solution the level comes with. It is a
// guide only: replayed first, and ignored when it does not solve the level of the position asked.
struct KnownSolution {
    PlayPosition start;
    std::string_view moves;
};

// Any solution of at most `steps` steps, not necessarily the shortest, as a hint needs one: a
// weighted search first, then a search from both ends (the position and the solved set) with
// what is left. A known solution seeds the second, which then goes first: a position on its way
// (the same crates, the man in reach of its next push) is answered at once, and one near it soon.
// Unsolvable only when proven.
Answer SolveWithin(const PlayPosition& position, int steps, const Budget& budget, const std::atomic<bool>* cancel = nullptr,
                   const KnownSolution* known = nullptr);

// A layout's check against its limit: the shortest solution, proven, or none within `limit`
// steps, or undecided; no quicker second search.
Answer CheckLevel(const BoardGrid& layout, int limit, const Budget& budget, const std::atomic<bool>* cancel = nullptr);

// The moves of a solution up to and including its first push: the walk there, and the crate and
// the direction of the push. Nothing when the moves hold no push or do not play from the position.
struct FirstPush {
    std::string walk;    // u d l r before the push
    int crateX = 0, crateY = 0;  // the crate's cell before the push
    int dx = 0, dy = 0;  // the push's direction
};
std::optional<FirstPush> FirstPushOf(const PlayPosition& position, std::string_view moves);

// Crates no play can bring home, as a player can see it: a crate off goals on a square from which
// no push reaches a goal, and groups of crates frozen against walls and each other with one of
// them off a goal. Their cells, in index order; empty when none is seen. A few microseconds.
struct Cell {
    int x = 0, y = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};
std::vector<Cell> DeadCrates(const PlayPosition& position);

// The same test with the level's tables made once, for a test after every push.
class DeadTest {
public:
    explicit DeadTest(const PlayPosition& start);
    ~DeadTest();
    DeadTest(const DeadTest&) = delete;
    DeadTest& operator=(const DeadTest&) = delete;
    std::vector<Cell> DeadCrates(const BoardGrid& board) const;

private:
    struct Level;
    std::unique_ptr<Level> level_;
};

}  // namespace solver
