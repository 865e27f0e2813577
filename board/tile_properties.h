// The tile codes and the table of what each one means. Every rule of the game asks this table, never
// the codes' arithmetic. A new kind of tile is a row here and its picture: drawn by tools/picgen/tiles.cpp
// into shell/res/, named by its id in shell/resources.cpp; and, if text collections may hold it, its
// letter in board/notation.cpp.
#pragma once
#include <array>
#include <cstdint>

using TileCode = std::int32_t;

enum : TileCode {
  TILE_OUTSIDE = 0,
  TILE_WALL = 1,
  TILE_FLOOR = 2,
  TILE_GOAL = 3,
  TILE_CRATE = 4,
  TILE_CRATE_ON_GOAL = 5,
  TILE_MAN_UP = 6,
  TILE_MAN_DOWN = 8,
  TILE_MAN_RIGHT = 10,
  TILE_MAN_LEFT = 12,
  TILE_CODE_COUNT = 14,
};
// The codes a board may hold are 0 to LAST_TILE_CODE; files holding others are refused.
constexpr TileCode LAST_TILE_CODE = TILE_CODE_COUNT - 1;
// Names no tile: what a property is for the tiles it does not apply to.
constexpr TileCode NO_TILE = -1;

enum class TileKind : std::uint8_t { Outside, Wall, Floor, Goal, Crate, CrateOnGoal, Man, Unknown };
// The way the man looks, in the order of his codes.
enum class Facing : std::uint8_t { None, Up, Down, Right, Left };

// What one tile code means.
struct TileProperties {
  TileKind kind;
  bool passable;          // the man may step onto it, and a crate may be pushed onto it
  bool pushable;          // a crate the man may push
  bool goalUnder;         // it shows a goal; a man covers the goal he stands on, which only the goal map knows
  bool inLayout;          // a level's start layout may hold it, and the editor paints it
  bool fixed;             // neither the man nor a crate ever stands on it, so no step changes it
  Facing facing;          // which way the man looks; None for every other tile
  TileCode withCrate;     // a passable tile with a crate pushed onto it
  TileCode withoutCrate;  // a crate's tile once the crate is lifted off
  TileCode nextFrame;     // the tick's flip: the man's other frame; any other tile turns into the man facing up
  TileCode firstFrame;    // the man's cell as a take-back shows it: the even code of its pair, for the man the
                          // first frame of his facing (and for a tile where no man stood, its pair's even code)
  unsigned pictureId;     // the bitmap resource of its 30 x 30 picture
};

namespace tile_table {
using K = TileKind;
using F = Facing;
constexpr TileProperties Open(K kind, bool goal, TileCode crate, TileCode self, unsigned picture) {
  return {kind, true, false, goal, true, false, F::None, crate, NO_TILE, TILE_MAN_UP, self, picture};
}
constexpr TileProperties Crate(K kind, bool goal, TileCode lifted, TileCode self, unsigned picture) {
  return {kind, false, true, goal, true, false, F::None, NO_TILE, lifted, TILE_MAN_UP, self, picture};
}
constexpr TileProperties Blocking(K kind, TileCode first, unsigned picture) {
  return {kind, false, false, false, true, true, F::None, NO_TILE, NO_TILE, TILE_MAN_UP, first, picture};
}
constexpr TileProperties Man(F facing, bool inLayout, TileCode other, TileCode first, unsigned picture) {
  return {K::Man, false, false, false, inLayout, false, facing, NO_TILE, NO_TILE, other, first, picture};
}
}  // namespace tile_table

// Indexed by tile code.
inline constexpr std::array<TileProperties, TILE_CODE_COUNT> TILE_PROPERTIES = [] {
  using namespace tile_table;
  return std::array<TileProperties, TILE_CODE_COUNT>{{
      Blocking(K::Outside, TILE_OUTSIDE, 147),
      Blocking(K::Wall, TILE_OUTSIDE, 138),
      Open(K::Floor, false, TILE_CRATE, TILE_FLOOR, 141),
      Open(K::Goal, true, TILE_CRATE_ON_GOAL, TILE_FLOOR, 140),
      Crate(K::Crate, false, TILE_FLOOR, TILE_CRATE, 139),
      Crate(K::CrateOnGoal, true, TILE_GOAL, TILE_CRATE, 144),
      Man(F::Up, true, 7, TILE_MAN_UP, 142),
      Man(F::Up, false, TILE_MAN_UP, TILE_MAN_UP, 143),
      Man(F::Down, false, 9, TILE_MAN_DOWN, 133),
      Man(F::Down, false, TILE_MAN_DOWN, TILE_MAN_DOWN, 146),
      Man(F::Right, false, 11, TILE_MAN_RIGHT, 137),
      Man(F::Right, false, TILE_MAN_RIGHT, TILE_MAN_RIGHT, 136),
      Man(F::Left, false, 13, TILE_MAN_LEFT, 135),
      Man(F::Left, false, TILE_MAN_LEFT, TILE_MAN_LEFT, 134),
  }};
}();

// What a code outside the table means: nothing passes it, it is no man, and it has no picture.
inline constexpr TileProperties UNKNOWN_TILE = {TileKind::Unknown, false, false, false, false, true, Facing::None,
                                                NO_TILE, NO_TILE, TILE_MAN_UP, NO_TILE, 0};

constexpr bool IsTileCode(TileCode t) { return t >= 0 && t < TILE_CODE_COUNT; }
// The one place a code is checked against the table.
constexpr const TileProperties& TileOf(TileCode t) { return IsTileCode(t) ? TILE_PROPERTIES[static_cast<std::size_t>(t)] : UNKNOWN_TILE; }

constexpr bool IsOpen(TileCode t) { return TileOf(t).passable; }
constexpr bool IsCrate(TileCode t) { return TileOf(t).pushable; }
constexpr bool IsMan(TileCode t) { return TileOf(t).kind == TileKind::Man; }
constexpr bool ShowsGoal(TileCode t) { return TileOf(t).goalUnder; }
constexpr bool IsLayoutTile(TileCode t) { return TileOf(t).inLayout; }

// The man's tile as a step or turn leaves him: the first frame of his facing.
constexpr TileCode ManFacing(Facing f) {
  for (TileCode t = 0; t < TILE_CODE_COUNT; ++t)
    if (TileOf(t).facing == f && TileOf(t).firstFrame == t) return t;
  return NO_TILE;
}

// The layout tiles are the codes 0 to LAST_LAYOUT_TILE, the range the editor's tile choice steps through.
constexpr TileCode LAST_LAYOUT_TILE = [] {
  TileCode last = NO_TILE;
  while (IsLayoutTile(last + 1)) ++last;
  return last;
}();

namespace tile_table {
// The table is checked once, here: each kind's tiles say the same about each other.
constexpr bool Consistent() {
  for (TileCode t = 0; t < TILE_CODE_COUNT; ++t) {
    const TileProperties& p = TileOf(t);
    if (p.passable && p.pushable) return false;
    if (p.inLayout != (t <= LAST_LAYOUT_TILE)) return false;
    if (p.pictureId == 0) return false;
    for (TileCode u = 0; u < t; ++u)
      if (TileOf(u).pictureId == p.pictureId) return false;
    // A crate pushed onto a tile and lifted off again leaves it as it was, goal or not.
    if (p.passable && (TileOf(p.withCrate).withoutCrate != t || TileOf(p.withCrate).goalUnder != p.goalUnder)) return false;
    if (p.pushable && (TileOf(p.withoutCrate).withCrate != t || TileOf(p.withoutCrate).goalUnder != p.goalUnder)) return false;
    // The man: two frames a facing, the flip going back and forth between them.
    if ((p.kind == K::Man) != (p.facing != F::None)) return false;
    if (p.kind == K::Man && (TileOf(p.nextFrame).facing != p.facing || TileOf(p.nextFrame).nextFrame != t ||
                             p.nextFrame == t || TileOf(p.firstFrame).facing != p.facing))
      return false;
    if (p.kind != K::Man && p.nextFrame != TILE_MAN_UP) return false;
    if (TileOf(p.firstFrame).firstFrame != p.firstFrame) return false;
  }
  return ManFacing(F::Up) == TILE_MAN_UP && ManFacing(F::Down) == TILE_MAN_DOWN && ManFacing(F::Right) == TILE_MAN_RIGHT &&
         ManFacing(F::Left) == TILE_MAN_LEFT && LAST_LAYOUT_TILE == TILE_MAN_UP;
}
static_assert(Consistent(), "the tile table contradicts itself");
}  // namespace tile_table
