#include "solver/solver.h"

#include <algorithm>

#include "board/rules.h"
#include "solver/meet.h"
#include "solver/search.h"

namespace solver {

namespace {

using Clock = std::chrono::steady_clock;

// The search's picture of a position, when the solver can judge it: the man on an inner cell,
// no crate or goal on the board's edge, and no edge cell in the man's reach.
struct Setup {
    Geometry geo;
    Position start;
    int crates = 0;
    bool supported = false;
};

Setup SetUp(const PlayPosition& p) {
    Setup s{Geometry(p.board, p.goals), startPosition(p.board)};
    const Geometry& g = s.geo;
    for (int i = 0; i < N; ++i) {
        const bool crate = IsCrate(p.board[size_t(i)]);
        const bool goal = ShowsGoal(p.board[size_t(i)]) || p.goals[size_t(i)] == TILE_GOAL;
        if ((crate || goal) && !g.inner[i]) return s;
        s.crates += crate;
    }
    if (s.start.man < 0 || !g.inner[s.start.man]) return s;
    Cells seen{};
    int todo[N], top = 0;
    todo[top++] = s.start.man;
    seen[s.start.man] = true;
    while (top > 0) {
        const int c = todo[--top];
        for (int d : kDirs) {
            const int n = c + d;
            if (!g.inner[n] && CanHold(p.board[size_t(n)])) return s;  // an open edge cell
            if (g.inner[n] && !seen[n]) { seen[n] = true; todo[top++] = n; }
        }
    }
    s.supported = true;
    return s;
}

bool Replays(const Setup& s, const std::string& moves, int steps) {
    Position p = s.start;
    for (char c : moves)
        if (!playLetter(s.geo, p, c)) return false;
    return int(moves.size()) <= steps && isSolved(s.geo, p);
}

// The answers every search shares: boards beyond the solver, too few crates, solved already.
std::optional<Answer> Settled(const Setup& s, int steps) {
    Answer a;
    if (!s.supported) return a;
    const int goals = int(s.geo.goals.size());
    if (s.crates > goals) return a;  // the searches' solved set has one crate per goal
    if (s.crates < goals || steps < 0) {
        a.verdict = Verdict::Unsolvable;
        a.lowerBound = steps + 1;
        return a;
    }
    if (isSolved(s.geo, s.start)) {
        a.verdict = Verdict::Solved;
        a.provenShortest = true;
        return a;
    }
    return std::nullopt;
}

// The answer of a search that found a play, proved there is none, or stopped.
Answer AnswerOf(const Setup& s, const SolveResult& r, int steps, const std::atomic<bool>* cancel) {
    Answer a;
    a.states = r.nodes;
    if (r.solved && Replays(s, r.solution, steps)) {
        a.verdict = Verdict::Solved;
        a.moves = r.solution;
    } else if (!r.solved && !r.exhausted) {
        a.verdict = Verdict::Unsolvable;
        a.lowerBound = steps + 1;
    } else {
        a.cancelled = cancel && cancel->load();
        a.outOfTime = !a.cancelled && r.stopped;
    }
    return a;
}

// One A*: solved, proven unsolvable, or stopped with its lower bound.
Answer Search(const Setup& s, int steps, std::size_t states, int weight, const Stop& stop, const std::atomic<bool>* cancel) {
    const SolveResult r = solve(s.geo, s.start, states, steps, weight, &stop);
    Answer a = AnswerOf(s, r, steps, cancel);
    if (a.verdict != Verdict::Unsolvable) a.lowerBound = r.lowerBound;
    a.provenShortest = a.verdict == Verdict::Solved && weight == 1;
    return a;
}

// The hint's weighted search: its weight, and its share of the time in tenths when it goes first
// (a tenth: most positions it answers at all, it answers at once) or follows a guided search.
constexpr int kQuickWeight = 3;
constexpr int kQuickFirst = 1;
constexpr int kQuickShare = 2;

// A time point `tenths` of the way from now to the deadline.
Clock::time_point Share(Clock::time_point deadline, int tenths) {
    const Clock::time_point now = Clock::now();
    if (deadline == Clock::time_point::max() || deadline <= now) return deadline;
    return now + (deadline - now) * tenths / 10;
}
}  // namespace

PlayPosition StartOf(const BoardGrid& layout) { return {layout, GoalMapOf(layout)}; }

Answer CheckLevel(const BoardGrid& layout, int limit, const Budget& budget, const std::atomic<bool>* cancel) {
    const Setup s = SetUp(StartOf(layout));
    if (auto a = Settled(s, limit)) return *a;
    return Search(s, limit, budget.states, 1, Stop{cancel, budget.deadline}, cancel);
}

Answer Solve(const PlayPosition& position, int steps, const Budget& budget, const std::atomic<bool>* cancel) {
    const Setup s = SetUp(position);
    if (auto a = Settled(s, steps)) return *a;
    // The proving search gets most of the time; what it leaves goes to the quicker one.
    const Clock::time_point now = Clock::now();
    Stop first{cancel, budget.deadline};
    if (budget.deadline != Clock::time_point::max() && budget.deadline > now)
        first.deadline = now + (budget.deadline - now) * 6 / 10;
    Answer a = Search(s, steps, budget.states, 1, first, cancel);
    if (a.verdict != Verdict::Undecided || a.cancelled || Clock::now() >= budget.deadline) {
        if (a.verdict == Verdict::Undecided && !a.cancelled) a.outOfTime = a.outOfTime || Clock::now() >= budget.deadline;
        return a;
    }
    Answer quick = Search(s, steps, budget.states, 3, Stop{cancel, budget.deadline}, cancel);
    quick.states += a.states;
    quick.lowerBound = std::max(a.lowerBound, quick.verdict == Verdict::Unsolvable ? quick.lowerBound : 0);
    if (quick.verdict == Verdict::Solved) quick.provenShortest = int(quick.moves.size()) <= a.lowerBound;
    return quick;
}

Answer SolveWithin(const PlayPosition& position, int steps, const Budget& budget, const std::atomic<bool>* cancel,
                   const KnownSolution* known) {
    const Setup s = SetUp(position);
    if (auto a = Settled(s, steps)) return *a;
    // A known solution guides only on the same walls and goals, from a start the solver can judge.
    std::optional<KnownPlay> guide;
    if (known) {
        const Setup from = SetUp(known->start);
        if (from.supported && from.geo.inner == s.geo.inner && from.geo.goal == s.geo.goal) guide = KnownPlay{from.start, known->moves};
    }
    const auto meeting = [&](Clock::time_point deadline) {
        const Stop stop{cancel, deadline};
        return AnswerOf(s, solveMeeting(s.geo, s.start, budget.states, steps, &stop, guide ? &*guide : nullptr), steps, cancel);
    };
    const auto byRegions = [&](Clock::time_point deadline) {
        const Stop stop{cancel, deadline};
        return AnswerOf(s, solveMeetingByRegions(s.geo, s.start, budget.states, steps, &stop), steps, cancel);
    };
    const auto weighted = [&](Clock::time_point deadline) {
        // A weighted search bounds nothing and proves no shortest.
        const Stop stop{cancel, deadline};
        return AnswerOf(s, solve(s.geo, s.start, budget.states, steps, kQuickWeight, &stop), steps, cancel);
    };
    // The weighted search finds a play at once where the crates' distances lead the way; the search
    // from both ends where they mislead, by the man's regions where the steps leave room and by his
    // cells where they are tight. The weighted search and the search by cells prove a position
    // unsolvable when they run out of positions to try. With a guide, the search it seeds goes first.
    if (guide) {
        Answer a = meeting(Share(budget.deadline, 10 - kQuickShare));
        if (a.verdict != Verdict::Undecided || a.cancelled) return a;
        Answer rest = weighted(budget.deadline);
        rest.states += a.states;
        return rest;
    }
    Answer a = weighted(Share(budget.deadline, kQuickFirst));
    if (a.verdict != Verdict::Undecided || a.cancelled) return a;
    Answer b = byRegions(budget.deadline);
    b.states += a.states;
    if (b.verdict != Verdict::Undecided || b.cancelled || Clock::now() >= budget.deadline) return b;
    Answer rest = meeting(budget.deadline);
    rest.states += b.states;
    return rest;
}

std::optional<FirstPush> FirstPushOf(const PlayPosition& position, std::string_view moves) {
    const Setup s = SetUp(position);
    if (!s.supported) return std::nullopt;
    Position p = s.start;
    FirstPush push;
    for (char c : moves) {
        const int man = p.man;
        if (!playLetter(s.geo, p, c)) return std::nullopt;
        const int d = int(std::find(kPush, kPush + 4, c) - kPush);
        if (d == 4) {
            push.walk += c;
            continue;
        }
        const int crate = man + kDirs[d];
        push.crateX = crate / BOARD_ROWS;
        push.crateY = crate % BOARD_ROWS;
        push.dx = d == 2 ? -1 : d == 3 ? 1 : 0;
        push.dy = d == 0 ? -1 : d == 1 ? 1 : 0;
        return push;
    }
    return std::nullopt;
}

struct DeadTest::Level {
    Geometry geo;
    Tables tables;
    explicit Level(const PlayPosition& p) : geo(p.board, p.goals), tables(geo) {}
};

DeadTest::DeadTest(const PlayPosition& start) : level_(std::make_unique<Level>(start)) {}
DeadTest::~DeadTest() = default;

std::vector<Cell> DeadTest::DeadCrates(const BoardGrid& board) const {
    const Geometry& g = level_->geo;
    Cells crate{};
    for (int c : g.cells) crate[c] = IsCrate(board[size_t(c)]);
    std::vector<Cell> dead;
    for (int c : g.cells) {
        if (!crate[c]) continue;
        // A crate on its goal is named only as one of a frozen group with a crate off goals.
        const bool stuck = (!g.goal[c] && level_->tables.dead[c]) || level_->tables.frozenDeadlock(crate, c);
        if (stuck) dead.push_back({c / BOARD_ROWS, c % BOARD_ROWS});
    }
    std::sort(dead.begin(), dead.end(), [](const Cell& a, const Cell& b) { return CellIndex(a.x, a.y) < CellIndex(b.x, b.y); });
    return dead;
}

std::vector<Cell> DeadCrates(const PlayPosition& position) { return DeadTest(position).DeadCrates(position.board); }

}  // namespace solver
