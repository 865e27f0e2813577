#include "play/solver_adapter.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <string>

#include "search.hpp"

namespace {
using Clock = std::chrono::steady_clock;

// The solver's first node cap, and its largest (about half a gigabyte of nodes).
constexpr double FIRST_NODES = 20000;
constexpr double MOST_NODES = 12e6;

int SolverIndex(int x, int y) { return y * vekgen::W + x; }

bool IsInner(TileCode t) { return t >= TILE_FLOOR; }

vekgen::Grid SolverGrid(const PlayPosition& p) {
  vekgen::Grid grid{};
  for (int x = 0; x < BOARD_COLUMNS; ++x)
    for (int y = 0; y < BOARD_ROWS; ++y) {
      const auto cell = static_cast<std::size_t>(CellIndex(x, y));
      const bool goal = p.goalMap[cell] == TILE_GOAL;
      const bool crate = IsCrate(p.board[cell]);
      std::uint8_t tile = static_cast<std::uint8_t>(std::min(p.board[cell], TileCode{TILE_FLOOR}));
      if (IsInner(p.goalMap[cell]) || IsInner(p.board[cell])) tile = goal ? vekgen::Goal : vekgen::Floor;
      if (crate) tile = goal ? vekgen::CrateOnGoal : vekgen::Crate;
      grid[static_cast<std::size_t>(SolverIndex(x, y))] = tile;
    }
  grid[static_cast<std::size_t>(SolverIndex(p.man.x, p.man.y))] = vekgen::Man;
  return grid;
}

// Node caps that grow as far as the time allows, judged by how fast the last run went; the last run's
// result. Stops between runs when the control says so.
vekgen::SolveResult SearchFor(const vekgen::Grid& grid, int maxSteps, const CTaskControl& control, bool& stopped) {
  double nodes = FIRST_NODES;
  stopped = false;
  for (;;) {
    if (control.ShouldStop()) {
      stopped = true;
      return {};
    }
    const Clock::time_point runStart = Clock::now();
    vekgen::SolveResult result = vekgen::solve(grid, static_cast<std::size_t>(nodes), maxSteps);
    if (result.solved || !result.exhausted) return result;
    const double runSeconds = std::max(std::chrono::duration<double>(Clock::now() - runStart).count(), 1e-4);
    const double left = std::chrono::duration<double>(control.Deadline() - Clock::now()).count();
    const double next = std::min({nodes * 8, nodes / runSeconds * left * 0.8, MOST_NODES});
    if (next <= nodes) {
      stopped = true;
      return result;
    }
    nodes = next;
  }
}

StepDirection DirectionOfLetter(char c) {
  switch (c) {
    case 'l': case 'L': return StepDirection::Left;
    case 'u': case 'U': return StepDirection::Up;
    case 'r': case 'R': return StepDirection::Right;
    default: return StepDirection::Down;
  }
}

BoardCell Step(BoardCell c, StepDirection d) {
  switch (d) {
    case StepDirection::Left: return {c.x - 1, c.y};
    case StepDirection::Up: return {c.x, c.y - 1};
    case StepDirection::Right: return {c.x + 1, c.y};
    case StepDirection::Down: return {c.x, c.y + 1};
  }
  return c;
}
}  // namespace

HintAnswer SearchHint(const PlayPosition& position, int stepsLeft, const CTaskControl& control) {
  HintAnswer answer;
  if (stepsLeft < 0) {
    answer.kind = HintAnswer::Unsolvable;
    return answer;
  }
  bool stopped = false;
  const vekgen::SolveResult result = SearchFor(SolverGrid(position), stepsLeft, control, stopped);
  if (result.solved) {
    BoardCell man = position.man;
    for (char c : result.solution) {
      const StepDirection d = DirectionOfLetter(c);
      if (c >= 'A' && c <= 'Z') {
        answer.kind = HintAnswer::Push;
        answer.crate = Step(man, d);
        answer.direction = d;
        answer.steps = static_cast<int>(result.solution.size());
        return answer;
      }
      man = Step(man, d);
    }
  }
  answer.kind = !result.solved && !result.exhausted && !stopped ? HintAnswer::Unsolvable : HintAnswer::OutOfTime;
  return answer;
}

LevelCheck CheckLevel(const BoardGrid& layout, int maxSteps, const CTaskControl& control) {
  PlayPosition p;
  p.board = layout;
  p.goalMap = layout;
  for (int i = 0; i < BOARD_CELLS; ++i) {
    if (layout[static_cast<std::size_t>(i)] == TILE_CRATE_ON_GOAL) p.goalMap[static_cast<std::size_t>(i)] = TILE_GOAL;
    if (IsMan(layout[static_cast<std::size_t>(i)])) p.man = {i / BOARD_ROWS, i % BOARD_ROWS};
  }
  bool stopped = false;
  const vekgen::SolveResult result = SearchFor(SolverGrid(p), maxSteps, control, stopped);
  LevelCheck check;
  if (result.solved) {
    check.kind = LevelCheck::Solved;
    check.steps = static_cast<int>(result.solution.size());
    check.proven = true;
  } else if (!result.exhausted && !stopped) {
    check.kind = LevelCheck::Unsolvable;
  } else {
    check.lowerBound = result.lowerBound;
  }
  return check;
}

// ---- The dead-push test ----

struct DeadPushTest::Tables {
  std::array<bool, BOARD_CELLS> inner{};
  std::array<bool, BOARD_CELLS> goal{};
  std::array<bool, BOARD_CELLS> dead{};
};

namespace {
constexpr int kSteps[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
}

DeadPushTest::DeadPushTest(const BoardGrid& goalMap) : m_goalMap(goalMap), m_tables(std::make_unique<Tables>()) {
  Tables& t = *m_tables;
  std::array<int, BOARD_CELLS> queue{};
  std::array<bool, BOARD_CELLS> live{};
  int head = 0, tail = 0;
  for (int i = 0; i < BOARD_CELLS; ++i) {
    t.inner[static_cast<std::size_t>(i)] = IsInner(goalMap[static_cast<std::size_t>(i)]);
    t.goal[static_cast<std::size_t>(i)] = goalMap[static_cast<std::size_t>(i)] == TILE_GOAL;
    if (t.goal[static_cast<std::size_t>(i)]) {
      live[static_cast<std::size_t>(i)] = true;
      queue[static_cast<std::size_t>(tail++)] = i;
    }
  }
  const auto innerAt = [&](int x, int y) { return InsideGrid(x, y) && t.inner[static_cast<std::size_t>(CellIndex(x, y))]; };
  // Pulled back from the goals: a crate on a cell reached this way can be pushed to one.
  while (head < tail) {
    const int c = queue[static_cast<std::size_t>(head++)];
    const int x = c / BOARD_ROWS, y = c % BOARD_ROWS;
    for (const auto& d : kSteps) {
      const int px = x + d[0], py = y + d[1], mx = x + 2 * d[0], my = y + 2 * d[1];
      if (!innerAt(px, py) || !innerAt(mx, my)) continue;
      const auto p = static_cast<std::size_t>(CellIndex(px, py));
      if (live[p]) continue;
      live[p] = true;
      queue[static_cast<std::size_t>(tail++)] = static_cast<int>(p);
    }
  }
  for (int i = 0; i < BOARD_CELLS; ++i)
    t.dead[static_cast<std::size_t>(i)] = t.inner[static_cast<std::size_t>(i)] && !live[static_cast<std::size_t>(i)];
}

DeadPushTest::~DeadPushTest() = default;

namespace {
struct FreezeSearch {
  const DeadPushTest::Tables* t;
  const BoardGrid* board;
  std::array<bool, BOARD_CELLS> onPath{};
  std::vector<int> group;  // the crates found frozen

  bool Blocks(int x, int y) const {
    if (!InsideGrid(x, y)) return true;
    const auto c = static_cast<std::size_t>(CellIndex(x, y));
    return !t->inner[c] || onPath[c];
  }
  bool DeadAt(int x, int y) const { return InsideGrid(x, y) && t->dead[static_cast<std::size_t>(CellIndex(x, y))]; }
  bool CrateAt(int x, int y) const { return InsideGrid(x, y) && IsCrate((*board)[static_cast<std::size_t>(CellIndex(x, y))]); }

  // A crate is frozen when on both axes it cannot move: a wall (or a crate already held) on one side,
  // dead squares on both sides, or a neighbour on that axis that is frozen itself.
  bool Frozen(int x, int y) {
    const auto c = static_cast<std::size_t>(CellIndex(x, y));
    onPath[c] = true;
    const std::size_t mark = group.size();
    bool axes = true;
    for (int a = 0; a < 2 && axes; ++a) {
      const int dx = a == 0 ? 1 : 0, dy = a == 0 ? 0 : 1;
      const int lx = x - dx, ly = y - dy, rx = x + dx, ry = y + dy;
      if (Blocks(lx, ly) || Blocks(rx, ry) || (DeadAt(lx, ly) && DeadAt(rx, ry))) continue;
      bool held = CrateAt(lx, ly) && Frozen(lx, ly);
      if (!held) held = CrateAt(rx, ry) && Frozen(rx, ry);
      axes = held;
    }
    onPath[c] = false;
    if (!axes) {
      group.resize(mark);
      return false;
    }
    group.push_back(static_cast<int>(c));
    return true;
  }
};
}  // namespace

std::vector<int> DeadPushTest::StuckCrates(const BoardGrid& board, int pushed) const {
  if (pushed < 0 || pushed >= BOARD_CELLS || !IsCrate(board[static_cast<std::size_t>(pushed)])) return {};
  if (m_tables->dead[static_cast<std::size_t>(pushed)]) return {pushed};
  FreezeSearch search{m_tables.get(), &board};
  if (!search.Frozen(pushed / BOARD_ROWS, pushed % BOARD_ROWS)) return {};
  // A frozen group on goals is where those crates belong.
  if (std::all_of(search.group.begin(), search.group.end(), [&](int c) { return m_tables->goal[static_cast<std::size_t>(c)]; }))
    return {};
  std::sort(search.group.begin(), search.group.end());
  search.group.erase(std::unique(search.group.begin(), search.group.end()), search.group.end());
  return search.group;
}
