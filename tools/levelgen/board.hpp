// Board geometry, move rules and the catalogue file format shared by the level tools.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vekgen {

constexpr int W = 14;
constexpr int H = 12;
constexpr int N = W * H;

enum Tile : uint8_t { Outside = 0, Wall = 1, Floor = 2, Goal = 3, Crate = 4, CrateOnGoal = 5, Man = 6 };

// Direction order matches the letters "udlr".
constexpr int kDirs[4] = {-W, W, -1, 1};
constexpr char kWalk[4] = {'u', 'd', 'l', 'r'};
constexpr char kPush[4] = {'U', 'D', 'L', 'R'};

using Grid = std::array<uint8_t, N>;

// Crate counts and step limits of levels 1..100.
extern const int kCrates[100];
extern const int kLimits[100];

struct LevelBlock {
    int number = 0;
    int limit = 0;
    std::string solution;
    bool hasGrid = false;
    Grid tiles{};
    std::vector<std::string> comments;  // comment lines inside the block (metrics)
};

struct Catalogue {
    std::vector<std::string> header;  // comment lines before level 1
    std::vector<LevelBlock> levels;
};

bool readCatalogue(const std::string& path, Catalogue& out, std::string& error);
bool writeCatalogue(const std::string& path, const Catalogue& cat);

// Static part of a level: walls, goals and a compact numbering of the inner cells.
struct Geometry {
    std::array<bool, N> inner{};   // a cell that can hold the man or a crate
    std::array<bool, N> goal{};
    std::array<int8_t, N> index{};  // compact number of an inner cell, -1 otherwise
    std::vector<int> cells;          // compact number -> cell
    std::vector<int> goals;
    explicit Geometry(const Grid& tiles);
    Geometry() = default;
};

// Crate set as a bit mask over the compact cell numbers (at most 128 inner cells).
struct Key {
    uint64_t a = 0, b = 0;
    bool operator==(const Key& o) const { return a == o.a && b == o.b; }
    bool operator<(const Key& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool test(int i) const { return i < 64 ? (a >> i) & 1 : (b >> (i - 64)) & 1; }
    void set(int i) {
        if (i < 64) a |= uint64_t(1) << i; else b |= uint64_t(1) << (i - 64);
    }
    void reset(int i) {
        if (i < 64) a &= ~(uint64_t(1) << i); else b &= ~(uint64_t(1) << (i - 64));
    }
    int count() const { return __builtin_popcountll(a) + __builtin_popcountll(b); }
};

struct Position {
    std::array<bool, N> crate{};
    int man = -1;
};

Position startPosition(const Grid& tiles);
Key keyOf(const Geometry& g, const std::array<bool, N>& crate);
void unpack(const Geometry& g, const Key& k, std::array<bool, N>& crate);
Key goalKey(const Geometry& g);

// Plays one letter; returns false when the letter does not describe a legal step exactly
// (a blocked step, or a walk written as a push or the other way round).
bool playLetter(const Geometry& g, Position& p, char c);

bool isSolved(const Geometry& g, const Position& p);

// Walk distances from a cell over free inner cells; -1 where unreachable.
void walkDistances(const Geometry& g, const std::array<bool, N>& crate, int from, std::array<int16_t, N>& dist);
// Shortest walk from a to b as letters (empty if a == b); assumes b reachable.
std::string walkPath(const Geometry& g, const std::array<bool, N>& crate, int a, int b);

struct Metrics {
    int floor = 0, crates = 0, steps = 0, pushes = 0, moved = 0, boxChanges = 0;
    bool straightHome = false;  // every crate pushed once in one straight run
    int adjacent = 0;           // crates starting next to a goal (not on one)
};
// Replays a solution (assumed legal) and gathers its figures.
Metrics measure(const Grid& tiles, const std::string& solution);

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
std::vector<std::string> checkLevel(const LevelBlock& lv);

int floorCount(const Grid& tiles);
// Share of the open cells that lie in some 2 x 2 square of open cells: near 1 for open halls,
// lower for rooms joined by aisles and corridors.
double openSquareShare(const Grid& tiles);
// Pillars: pieces of wall of one or two cells standing free in the rooms, joined to no other wall
// (eight neighbours count). Pillared halls have many; rooms divided by walls have few.
int pillarCount(const Grid& tiles);

}  // namespace vekgen
