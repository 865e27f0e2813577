// Walks by breadth-first search over open cells; pushes by a search over (crate cell, man's side)
// states in the order of pushes, then steps.
#include "play/paths.h"

#include <array>
#include <functional>
#include <queue>
#include <tuple>

namespace {
constexpr int NO_CELL = -1;

int Index(BoardCell c) { return CellIndex(c.x, c.y); }
BoardCell CellAt(int index) { return {index / BOARD_ROWS, index % BOARD_ROWS}; }

// The board as the searches see it: the man's own cell is floor once he leaves it, and one crate may be
// lifted off to move on its own. A cell is open to the searches when a play step may enter it.
class Floor {
 public:
  Floor(const BoardGrid& board, BoardCell man) : m_board(board) {
    if (OnGrid(man)) m_board[Index(man)] = TILE_FLOOR;
  }
  void LiftCrate(BoardCell c) { m_board[Index(c)] = TileOf(m_board[Index(c)]).withoutCrate; }
  bool Open(BoardCell c) const { return MayEnter(m_board, c); }
  bool Crate(BoardCell c) const { return CrateAt(m_board, c); }

 private:
  BoardGrid m_board;
};

// Breadth-first from `from` over open cells other than `blocked`: each cell's distance and the step
// that reached it (-1 where never reached).
struct Reach {
  std::array<int, BOARD_CELLS> distance;
  std::array<StepDirection, BOARD_CELLS> arrivedBy;
};

Reach WalkFrom(const Floor& floor, BoardCell from, int blocked) {
  Reach r;
  r.distance.fill(-1);
  if (!OnGrid(from)) return r;
  std::queue<BoardCell> queue;
  r.distance[Index(from)] = 0;
  queue.push(from);
  while (!queue.empty()) {
    const BoardCell c = queue.front();
    queue.pop();
    for (StepDirection d : STEP_DIRECTIONS) {
      const BoardCell n = Neighbour(c, d);
      if (!floor.Open(n) || Index(n) == blocked || r.distance[Index(n)] >= 0) continue;
      r.distance[Index(n)] = r.distance[Index(c)] + 1;
      r.arrivedBy[Index(n)] = d;
      queue.push(n);
    }
  }
  return r;
}

// The steps to `to`, read back from a search that reached it.
void AppendWalk(const Reach& r, BoardCell from, BoardCell to, StepPath& path) {
  StepPath back;
  for (BoardCell c = to; !(c == from);) {
    const StepDirection d = r.arrivedBy[Index(c)];
    back.push_back(d);
    c = Neighbour(c, Opposite(d));
  }
  path.insert(path.end(), back.rbegin(), back.rend());
}

// The search over (crate cell, man's side) states; a state's cost is (pushes, steps), so states leave
// the queue by the fewest pushes, then the fewest steps. A state is reached by walking round the
// crate to that side, or by a push, which keeps the man on the same side.
class PushSearch {
 public:
  explicit PushSearch(const Floor& floor) : m_floor(floor) {
    m_best.fill({-1, -1});
    m_done.fill(false);
  }

  // The first state with the crate on `to`, or NO_CELL.
  int Run(BoardCell man, BoardCell crate, BoardCell to) {
    WalkToSides(crate, man, {0, 0}, NO_CELL);
    while (!m_open.empty()) {
      const auto [pushes, steps, state] = m_open.top();
      m_open.pop();
      if (m_done[state]) continue;
      m_done[state] = true;
      const BoardCell c = CrateOf(state);
      const StepDirection side = SideOf(state);
      if (c == to) return state;
      const BoardCell pushedTo = Neighbour(c, Opposite(side));
      if (m_floor.Open(pushedTo)) Offer(StateOf(pushedTo, side), {pushes + 1, steps + 1}, state);
      WalkToSides(c, Neighbour(c, side), {pushes, steps}, state);
    }
    return NO_CELL;
  }

  // The steps that lead from the start to `reached`: walks round the crate, and pushes.
  StepPath StepsTo(int reached, BoardCell man, BoardCell crate) const {
    std::vector<int> chain;
    for (int s = reached; s != NO_CELL; s = m_cameFrom[s]) chain.push_back(s);
    StepPath path;
    BoardCell at = man, crateAt = crate;
    for (auto s = chain.rbegin(); s != chain.rend(); ++s) {
      const BoardCell c = CrateOf(*s);
      const StepDirection side = SideOf(*s);
      if (c == crateAt) AppendWalk(WalkFrom(m_floor, at, Index(c)), at, Neighbour(c, side), path);
      else path.push_back(Opposite(side));  // the push that moved the crate into c
      at = Neighbour(c, side);
      crateAt = c;
    }
    return path;
  }

 private:
  using Cost = std::pair<int, int>;
  static constexpr int STATES = BOARD_CELLS * 4;
  static int StateOf(BoardCell c, StepDirection side) { return Index(c) * 4 + static_cast<int>(side); }
  static BoardCell CrateOf(int state) { return CellAt(state / 4); }
  static StepDirection SideOf(int state) { return static_cast<StepDirection>(state % 4); }

  void Offer(int state, Cost cost, int from) {
    if (m_best[state].first >= 0 && m_best[state] <= cost) return;
    m_best[state] = cost;
    m_cameFrom[state] = from;
    m_open.emplace(cost.first, cost.second, state);
  }

  // Every side of the crate at c the man can walk to from where he stands.
  void WalkToSides(BoardCell c, BoardCell from, Cost cost, int fromState) {
    const Reach r = WalkFrom(m_floor, from, Index(c));
    for (StepDirection side : STEP_DIRECTIONS) {
      const BoardCell spot = Neighbour(c, side);
      if (!OnGrid(spot) || r.distance[Index(spot)] < 0) continue;
      Offer(StateOf(c, side), {cost.first, cost.second + r.distance[Index(spot)]}, fromState);
    }
  }

  const Floor& m_floor;
  std::array<Cost, STATES> m_best;
  std::array<int, STATES> m_cameFrom{};  // the state before, or NO_CELL for the walk from the start
  std::array<bool, STATES> m_done;
  using Entry = std::tuple<int, int, int>;  // pushes, steps, state
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> m_open;
};
}  // namespace

std::optional<StepPath> FindWalk(const BoardGrid& board, BoardCell man, BoardCell to) {
  if (to == man) return StepPath{};
  const Floor floor(board, man);
  if (!floor.Open(to)) return std::nullopt;
  const Reach r = WalkFrom(floor, man, NO_CELL);
  if (r.distance[Index(to)] < 0) return std::nullopt;
  StepPath path;
  AppendWalk(r, man, to, path);
  return path;
}

std::optional<StepPath> FindPush(const BoardGrid& board, BoardCell man, BoardCell crate, BoardCell to) {
  Floor floor(board, man);
  if (!floor.Crate(crate)) return std::nullopt;
  if (to == crate) return StepPath{};
  floor.LiftCrate(crate);
  if (!floor.Open(to)) return std::nullopt;
  PushSearch search(floor);
  const int reached = search.Run(man, crate, to);
  if (reached == NO_CELL) return std::nullopt;
  return search.StepsTo(reached, man, crate);
}
