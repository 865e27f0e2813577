// The catalogue's rules and figures for the level tools: what a level must be, how its solution
// measures, and when two rooms look alike. Layouts are the game's own boards; the searches are the
// solver's.
#pragma once

#include <string>
#include <vector>

#include "board/catalogue.h"
#include "board/levels_file.h"
#include "solver/search.h"

namespace vekgen {

// A level's layout on the game's board (column by column).
using Grid = BoardGrid;

using solver::BackResult;
using solver::Geometry;
using solver::Key;
using solver::Node;
using solver::NodeTable;
using solver::Position;
using solver::SolveResult;
using solver::Tables;
using solver::Ties;
using solver::forwardFromBack;
using solver::greedyEffort;
using solver::greedyExpansions;
using solver::greedyHoldsOut;
using solver::isSolved;
using solver::playLetter;
using solver::searchBack;
using solver::solve;
using solver::solveBack;
using solver::startPosition;
using solver::unpack;
using solver::walkDistances;
using solver::walkPath;

// The crates and the step limit of levels 1..100, as the catalogue text gives them: the limit line,
// and the crates of the level's layout.
struct LevelTable {
    int crates[BUILTIN_LEVEL_COUNT] = {};
    int limits[BUILTIN_LEVEL_COUNT] = {};
};
LevelTable tableOf(const CatalogueText& cat);

struct Metrics {
    int floor = 0, crates = 0, steps = 0, pushes = 0, moved = 0, boxChanges = 0;
    bool straightHome = false;  // every crate pushed once in one straight run
    int adjacent = 0;           // crates starting next to a goal (not on one)
};
// Replays a solution (assumed legal) and gathers its figures.
Metrics measure(const Grid& tiles, const std::string& solution);
// The solution with its round trips cut out: where the crates and the man's region after a push
// come back after a later push, the pushes between are dropped, and every walk is made a shortest
// one. Backward play wanders, so its solutions hold such loops. A solution that does not replay,
// or that comes out no shorter (a cut can leave the man a longer walk), comes back as it is.
std::string withoutLoops(const Grid& tiles, const std::string& solution);
// True when after some push the crates stand as they stood at the start or after an earlier push,
// and the man could have walked from where he stood then to where he stands now in fewer steps than
// the solution took since: the pushes between are a round trip. withoutLoops cuts every return, and
// gives the solution back whole when the cuts together make it longer, so it can leave one in.
bool keepsRoundTrip(const Grid& tiles, const std::string& solution);

// Canonical text of a layout under the eight symmetries, for spotting duplicates.
std::string canonicalLayout(const Grid& tiles);
// The same for the walls alone: two levels with one room shape count as alike.
std::string canonicalShape(const Grid& tiles);
// How many open cells two levels' rooms differ by, at their closest under the eight symmetries
// and any shift: 0 for the same rooms; a few for rooms that look alike to a player.
int roomDifference(const Grid& a, const Grid& b);
// Rooms that differ in fewer than this share of the smaller one's open cells count as alike.
constexpr int kAlikePercent = 12;
int openCells(const Grid& t);

// All rule checks for a level; returns a list of problems (empty when fine).
std::vector<std::string> checkLevel(const CatalogueLevel& lv, const LevelTable& table);

int floorCount(const Grid& tiles);
// Share of the open cells that lie in some 2 x 2 square of open cells: near 1 for open halls,
// lower for rooms joined by aisles and corridors.
double openSquareShare(const Grid& tiles);
// Pillars: pieces of wall of one or two cells standing free in the rooms, joined to no other wall
// (eight neighbours count). Pillared halls have many; rooms divided by walls have few.
int pillarCount(const Grid& tiles);

}  // namespace vekgen
