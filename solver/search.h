// Searches over positions: the forward step-optimal solver and the backward (pulling) search
// the generator builds levels from.
#pragma once

#include "solver/geometry.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace solver {

// Stops a search from outside: a flag any thread may set, and a time to give up at.
struct Stop {
    const std::atomic<bool>* cancel = nullptr;
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    // Asked once per expanded node: the flag every time, the clock every 1024th.
    bool due(size_t expanded) const {
        if (cancel && cancel->load(std::memory_order_relaxed)) return true;
        return (expanded & 1023) == 0 && deadline != std::chrono::steady_clock::time_point::max() &&
               std::chrono::steady_clock::now() >= deadline;
    }
};

// A search node: a crate set and the man's cell. Forward, the man stands where the next push
// starts (or anywhere, for a solved set); costs count steps.
struct Node {
    Key key;
    uint32_t parent;
    uint16_t g;
    uint16_t h;
    uint8_t man;
    uint8_t at;  // the man's own cell where `man` stands for his whole region; else `man`
    uint8_t pad[2];
};

class NodeTable {
public:
    explicit NodeTable(size_t reserve = 1 << 16);
    // Returns the index of (key, man), adding it when new; `added` tells which.
    uint32_t find(const Key& k, uint8_t man) const;
    uint32_t insert(const Node& n, bool& added);
    // Starts loading the slot where (key, man) is looked up, ahead of a find or an insert.
    void prefetch(const Key& k, uint8_t man) const;
    std::vector<Node> nodes;
    static constexpr uint32_t kNone = 0xffffffffu;
    // A slot holds a node's index in its low 27 bits and 5 bits of its hash above them, so most
    // probes that miss never touch the node. The searches keep fewer nodes than this.
    static constexpr size_t kMostNodes = (size_t(1) << 27) - 1 - 4 * N;

private:
    void grow();
    static constexpr uint32_t kIndexBits = 0x07ffffffu;
    std::vector<uint32_t> slots_;
    size_t mask_;
};

// Static helpers every search needs: push distances and dead cells.
struct Tables {
    explicit Tables(const Geometry& g);
    const Geometry& geo;
    std::vector<std::array<int16_t, N>> pushDist;  // per goal: pushes to bring a crate there
    std::array<bool, N> dead{};                    // a crate here can never reach a goal
    int lowerBound(const std::array<bool, N>& crate) const;
    bool frozenDeadlock(const std::array<bool, N>& crate, int moved) const;

private:
    bool frozen(const std::array<bool, N>& crate, std::array<bool, N>& onPath, int c, bool& offGoal) const;
};

struct SolveResult {
    bool solved = false;
    bool exhausted = false;   // stopped before the end: by the node cap, or by `stopped`
    bool stopped = false;     // cancelled or out of time
    std::string solution;
    int lowerBound = 0;       // proven lower bound on the optimum
    size_t nodes = 0;
};

// The open list of the searches: one bucket of node ids per cost, the lowest taken first.
struct Buckets {
    std::vector<std::vector<uint32_t>> b;
    int cur = 0;
    explicit Buckets(int maxCost) : b(size_t(maxCost) + 2) {}
    // A weighted search's estimate can fall below the bucket taken last: the queue goes back for it.
    void push(int cost, uint32_t id) {
        b[size_t(cost)].push_back(id);
        cur = std::min(cur, cost);
    }
    // Lowest non-empty bucket, or -1.
    int next() {
        while (cur < int(b.size()) && b[size_t(cur)].empty()) ++cur;
        return cur < int(b.size()) ? cur : -1;
    }
};

// A* over (crate set, man cell) with dead cells and freeze deadlocks; step-optimal when
// weight == 1. Stops after maxNodes nodes (or when `stop` says so), reporting a lower bound.
SolveResult solve(const Geometry& g, const Position& start, size_t maxNodes, int maxCost, int weight = 1,
                  const Stop* stop = nullptr);
SolveResult solve(const BoardGrid& tiles, size_t maxNodes, int maxCost, int weight = 1);
// The steps from a forward search's root to node `id`, along its parents.
std::string forwardPlay(const Geometry& g, const NodeTable& table, uint32_t id);

// Backward search from the solved crate set by walks and pulls, in order of steps, up to
// maxDepth steps or maxNodes nodes. Node 0 is the solved set with the man anywhere.
// With a target position the search stops as soon as the target's optimum is settled: every
// node of the target's crate set closer than the best (walk from the target's man + g) found.
struct BackTarget {
    Key key;
    int man = -1;
};
struct BackResult {
    NodeTable table;
    int exactDepth = 0;  // every node with g <= exactDepth has its exact forward optimum
    bool capped = false;  // by the node cap or by the stop
    int targetCost = -1;                  // the target's optimum, -1 when not settled
    uint32_t targetNode = NodeTable::kNone;  // the node its optimal play first pushes from
};
void searchBack(const Geometry& g, int maxDepth, size_t maxNodes, BackResult& out, const BackTarget* target = nullptr,
                const Stop* stop = nullptr);

// Step-optimal solution of a level by the backward search, stopping once the start is settled.
// Independent of solve(): no bound and no deadlock rules, just the move rules run backwards.
SolveResult solveBack(const Geometry& g, const Position& start, size_t maxNodes, int maxCost, const Stop* stop = nullptr);
SolveResult solveBack(const BoardGrid& tiles, size_t maxNodes, int maxCost);

// The forward solution from node `start` (man at `manStart`) to the solved set.
std::string forwardFromBack(const Geometry& g, const BackResult& back, uint32_t start, int manStart);

}  // namespace solver

namespace solver {

// How far a greedy player gets: best-first search that always expands the state whose crates are
// fewest pushes from their nearest goals (summed), pruning only dead cells; a state is the crate
// set and the man's region. Levels it solves in a few thousand states are walked straight through.
enum class Ties { FirstIn, LastIn, Random };
// States expanded before the solved set comes out; cap + 1 when the cap stops the search first.
// `stream` picks the random order.
size_t greedyExpansions(const BoardGrid& tiles, Ties ties, size_t cap, int stream = 0);
// The least over first in, last in and `randomOrders` random orders. One random order is luck of
// the draw: some levels fall to one stream in a few hundred states and hold out against another.
size_t greedyEffort(const BoardGrid& tiles, size_t cap, int randomOrders = 1);
// Whether the greedy player needs more than `states` expanded states under first in, last in and
// each of `randomOrders` random orders; stops at the first order that gets through within them.
bool greedyHoldsOut(const BoardGrid& tiles, size_t states, int randomOrders);

}  // namespace solver
