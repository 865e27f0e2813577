/*
 * Works out a step of the man without touching the board: the outcome lists the cells to write
 * and, when he moves, a record of the tiles they held before. ApplyStep then writes that list, and
 * RestoreGoals has to follow it, because the man leaves plain floor behind him even where the goal
 * map has a goal. TakeBack runs the other way, putting a record's old tiles back.
 */
#include "board/rules.h"

namespace {
CellChange Change(BoardCell c, TileCode tile) { return {c.x, c.y, tile}; }

void Write(StepOutcome& s, BoardCell c, TileCode tile) { s.changed[static_cast<std::size_t>(s.changedCount++)] = Change(c, tile); }
}  // namespace

StepOutcome Turn(const BoardGrid&, BoardCell man, StepDirection d, const MoveRecord& last) {
  StepOutcome s;
  s.man = man;
  s.record = last;
  // A layout without a man leaves him where the last level did, which may be off the grid.
  if (OnGrid(man)) Write(s, man, ManFacing(d));
  return s;
}

StepOutcome Step(const BoardGrid& board, BoardCell man, StepDirection d, const MoveRecord& last) {
  const BoardCell next = Neighbour(man, d), beyond = Neighbour(next, d);
  // The man's own cell must be on the grid too.
  const bool walk = OnGrid(man) && MayEnter(board, next);
  const bool push = OnGrid(man) && CrateAt(board, next) && MayEnter(board, beyond);
  if (!walk && !push) return Turn(board, man, d, last);

  StepOutcome s;
  s.kind = walk ? StepKind::Walk : StepKind::Push;
  s.man = next;
  s.record.manFrom = Change(man, TileAt(board, man));
  // On a push this holds the crate's tile, so TakeBack puts the crate back on the cell the man
  // took.
  s.record.manTo = Change(next, TileAt(board, next));
  s.record.crateTo = last.crateTo;
  s.record.crateTo.x = 0;
  if (push) {
    s.record.crateTo = Change(beyond, TileAt(board, beyond));
    // The new tile keeps the goal under the crate: floor (2) becomes 4, a goal (3) becomes 5.
    Write(s, beyond, TileOf(TileAt(board, beyond)).withCrate);
  }
  // The cell he leaves is floor; a goal there shows again once the goals are restored.
  Write(s, man, TILE_FLOOR);
  Write(s, next, ManFacing(d));
  return s;
}

// Indexes without a bounds check, relying on Step and Turn to list only cells on the grid.
void ApplyStep(BoardGrid& board, const StepOutcome& step) {
  for (int i = 0; i < step.changedCount; ++i) {
    const CellChange& c = step.changed[static_cast<std::size_t>(i)];
    board[static_cast<std::size_t>(CellIndex(c.x, c.y))] = c.tile;
  }
}

MoveRecord StartRecord(BoardCell man, const MoveRecord& last) {
  MoveRecord r = last;
  r.manFrom.x = man.x;
  r.manFrom.y = man.y;
  r.manTo.x = 0;
  r.crateTo.x = 0;
  return r;
}

void TakeBack(BoardGrid& board, const MoveRecord& record, ManFrame frame) {
  for (const CellChange* c : {&record.manFrom, &record.manTo, &record.crateTo}) {
    if (!Enterable({c->x, c->y}) || !IsTileCode(c->tile)) continue;
    // With First, a man recorded in his second frame, say 7, comes back as 6.
    const bool man = c == &record.manFrom && frame == ManFrame::First;
    board[static_cast<std::size_t>(CellIndex(c->x, c->y))] = man ? TileOf(c->tile).firstFrame : c->tile;
  }
}

BoardGrid GoalMapOf(const BoardGrid& layout) {
  BoardGrid goals = layout;
  for (TileCode& t : goals)
    if (IsCrate(t) && ShowsGoal(t)) t = TileOf(t).withoutCrate;
  return goals;
}

bool RestoreGoals(BoardGrid& board, const BoardGrid& goalMap) {
  bool solved = true;
  for (int i = 0; i < BOARD_CELLS; ++i) {
    const auto cell = static_cast<std::size_t>(i);
    if (goalMap[cell] != TILE_GOAL) continue;
    if (board[cell] == TILE_FLOOR) board[cell] = TILE_GOAL;
    // A goal the man stands on counts as unsolved too, since the cell holds his tile.
    if (board[cell] != TILE_CRATE_ON_GOAL) solved = false;
  }
  return solved;
}
