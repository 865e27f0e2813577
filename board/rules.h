// The rules of play on a board, as pure functions: one step of the man (walk, push or blocked), taking a
// step's record back, and the goals a step uncovered shown again. The game's keys, undo and replay,
// the mouse's searches, the soak and the tools all play by these.
#pragma once
#include <array>
#include <cstdint>

#include "board/tiles.h"

// A step's direction, in the order of the arrow keys' codes: left, up, right, down.
enum class StepDirection : std::uint8_t { Left, Up, Right, Down };
inline constexpr std::array<StepDirection, 4> STEP_DIRECTIONS = {StepDirection::Left, StepDirection::Up,
                                                                 StepDirection::Right, StepDirection::Down};

struct BoardCell {
  int x = 0, y = 0;
  friend bool operator==(const BoardCell&, const BoardCell&) = default;
};

constexpr BoardCell Neighbour(BoardCell c, StepDirection d) {
  switch (d) {
    case StepDirection::Left: return {c.x - 1, c.y};
    case StepDirection::Up: return {c.x, c.y - 1};
    case StepDirection::Right: return {c.x + 1, c.y};
    case StepDirection::Down: return {c.x, c.y + 1};
  }
  return c;
}

constexpr StepDirection Opposite(StepDirection d) { return STEP_DIRECTIONS[(static_cast<std::size_t>(d) + 2) % 4]; }

// The man's tile once he has stepped or turned this way.
constexpr TileCode ManFacing(StepDirection d) {
  switch (d) {
    case StepDirection::Left: return ManFacing(Facing::Left);
    case StepDirection::Up: return ManFacing(Facing::Up);
    case StepDirection::Right: return ManFacing(Facing::Right);
    case StepDirection::Down: return ManFacing(Facing::Down);
  }
  return NO_TILE;
}

constexpr bool OnGrid(BoardCell c) { return InsideGrid(c.x, c.y); }
constexpr TileCode TileAt(const BoardGrid& board, BoardCell c) { return board[static_cast<std::size_t>(CellIndex(c.x, c.y))]; }

// Column 0 names no cell in a move record, so neither the man nor a crate ever enters it.
constexpr bool Enterable(BoardCell c) { return OnGrid(c) && c.x > 0; }
// The man may step into `c`, or a crate be pushed into it.
constexpr bool MayEnter(const BoardGrid& board, BoardCell c) { return Enterable(c) && IsOpen(TileAt(board, c)); }
// A crate the man may push stands in `c`.
constexpr bool CrateAt(const BoardGrid& board, BoardCell c) { return Enterable(c) && IsCrate(TileAt(board, c)); }

enum class StepKind : std::uint8_t { Blocked, Walk, Push };

struct StepOutcome {
  StepKind kind = StepKind::Blocked;
  BoardCell man;       // where the man stands afterwards
  MoveRecord record;   // what the step leaves for undo and the history; a blocked step leaves the one it was given
  std::array<CellChange, 3> changed{};  // the cells the step writes, each with the tile it gets
  int changedCount = 0;
};

// The man at `man` steps towards `d`: a walk onto a passable cell, a push of the crate there onto a
// passable cell beyond it, or blocked, when he only turns. The man's tile faces `d` in every case.
// `last` is the record the step replaces: a walk names no crate cell by a column of 0 alone, and the
// row and tile of that change keep what `last` held, as the history has always stored them.
StepOutcome Step(const BoardGrid& board, BoardCell man, StepDirection d, const MoveRecord& last);
// What a step the game refuses does (it has no room to record it): the man only turns.
StepOutcome Turn(const BoardGrid& board, BoardCell man, StepDirection d, const MoveRecord& last);
// Writes the cells a step changed.
void ApplyStep(BoardGrid& board, const StepOutcome& step);

// The record a level starts with: it names the man's cell and no other; the rest keeps what `last` held.
MoveRecord StartRecord(BoardCell man, const MoveRecord& last);

// How a take-back shows the man on the cell he returns to.
enum class ManFrame : std::uint8_t {
  AsRecorded,  // in the frame the record holds (replay)
  First,       // in the first frame of the facing he had (undo)
};
// Gives every cell a record names the tile it held before the move; a change in column 0, off the
// grid or with a code outside the table names no cell. The man returns to the record's `manFrom`.
void TakeBack(BoardGrid& board, const MoveRecord& record, ManFrame frame);

// The goal map a level starts with: the layout, each crate on a goal leaving its goal (the map is only
// ever asked which cells hold TILE_GOAL).
BoardGrid GoalMapOf(const BoardGrid& layout);

// After a step: each goal of the goal map that shows floor again shows its goal. True when every goal
// holds a crate (so a board without goals counts as solved).
bool RestoreGoals(BoardGrid& board, const BoardGrid& goalMap);
