// The genre's plain-text notation: levels as rows of # @ + $ * . and floor, solutions as u d l r
// (walks) and U D L R (pushes). Text to layouts, with the reason a level does not fit our board, and
// layouts and moves back to text. Shared by the game and the level tool.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "board/step_limits.h"
#include "board/tiles.h"

// Why a level cannot be played on our board; None when it can.
enum class Misfit { None, TooWide, TooTall, NoMan, SeveralMen, ManOnGoal, NotClosed, NoCrates, GoalsNotCrates, UnknownCode };

// The reason as the game says it, and as the level tool prints it.
const char* MisfitChinese(Misfit misfit);
const char* MisfitEnglish(Misfit misfit);

// The step limit of a level whose text names none: the most the history holds.

// One level block of a text, in the order of the file.
struct TextLevel {
  int number = 0;          // 1 for the file's first block
  std::string title;       // from a "Title:" line before the rows
  std::int32_t stepLimit = DEFAULT_STEP_LIMIT;
  std::string solution;    // u d l r U D L R, run lengths spelled out; empty when none was given
  Misfit misfit = Misfit::None;
  BoardGrid layout{};      // placed on the board, when the level fits
};

// True when the bytes can be text at all: no zero byte and no control character but tab, line
// feed, carriage return and form feed. A byte-order mark is allowed.
bool IsPlainText(std::span<const std::uint8_t> bytes);

// Every level block of a text, fitting or not, in the file's order. Lines that are not rows (blank
// lines, titles, comments, free text) separate blocks; a block of nothing but walls and the outside
// is no level. A "Title:" line and our own limit comment belong to the block after them, a line of
// moves to the level before it. Time linear in the text; memory for one block at a time.
void ReadLevelText(std::string_view text, const std::function<void(TextLevel&&)>& onLevel);
std::vector<TextLevel> ReadLevelText(std::string_view text);
// How many levels a text holds at most, in a quick pass that reads no level: room to reserve.
std::size_t CountLevelBlocks(std::string_view text);

// A layout's rules as the game plays it: known codes 0..6, one man, closed by walls, as many goals
// as crates and at least one.
Misfit LayoutMisfit(const BoardGrid& layout);

// One level block in the notation: a title line, our limit comment (with the layout's place on the
// board), the rows with floor as '-' and the outside as a space, and the moves when there are any.
// Read back, the same layout comes back, outside cells inside the walls too, unless the man could
// walk onto one. Ends in a line feed; blocks are joined with a blank line.
std::string WriteLevelText(const BoardGrid& layout, std::int32_t stepLimit, std::string_view title,
                           std::string_view solution = {});

// The moves of a history (records 1 .. top / 3 - 1) as u d l r and U D L R.
std::string MovesAsText(std::span<const std::int32_t> history, std::int32_t top);

// Spells out run lengths ("3r" -> "rrr") of a line of moves; nothing when it holds anything else or
// more moves than the longest step limit.
std::optional<std::string> ReadMoves(std::string_view line);
