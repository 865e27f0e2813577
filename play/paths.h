// The routes of the mouse: the man's shortest walk to a cell, and the steps that push one crate to a
// cell. Pure functions of a board; every step they give is a play step an arrow key would make.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "board/rules.h"

using StepPath = std::vector<StepDirection>;

// The fewest steps from the man's cell to `to` over floor and goal cells; nothing when `to` is no
// such cell or cannot be reached. Crates, walls and other men block the way.
std::optional<StepPath> FindWalk(const BoardGrid& board, BoardCell man, BoardCell to);

// The steps, walks and pushes, that take the crate at `crate` to `to` with the fewest pushes, and among
// those the fewest steps; the man ends beside it. Other crates stay where they are. Nothing when the
// crate cannot get there.
std::optional<StepPath> FindPush(const BoardGrid& board, BoardCell man, BoardCell crate, BoardCell to);
