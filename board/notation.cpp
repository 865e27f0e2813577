#include "board/notation.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstddef>
#include <functional>

namespace {

struct MisfitName {
  Misfit misfit;
  const char* chinese;
  const char* english;
};
constexpr std::array<MisfitName, 10> MISFIT_NAMES = {{
    {Misfit::None, "可以玩", "fits"},
    {Misfit::TooWide, "太宽，超过13列", "wider than 13 columns"},
    {Misfit::TooTall, "太高，超过12行", "taller than 12 rows"},
    {Misfit::NoMan, "没有人", "no man"},
    {Misfit::SeveralMen, "不止一个人", "more than one man"},
    {Misfit::ManOnGoal, "人站在目标上", "the man starts on a goal"},
    {Misfit::NotClosed, "墙没有围住", "not closed by walls"},
    {Misfit::NoCrates, "没有箱子", "no crate"},
    {Misfit::GoalsNotCrates, "目标和箱子数目不等", "goals and crates differ in number"},
    {Misfit::UnknownCode, "有不认识的图块代码", "tile codes other than 0 to 6"},
}};

constexpr bool NamesInEnumOrder() {
  for (std::size_t i = 0; i < MISFIT_NAMES.size(); ++i)
    if (static_cast<std::size_t>(MISFIT_NAMES[i].misfit) != i) return false;
  return true;
}
static_assert(NamesInEnumOrder(), "MisfitChinese and MisfitEnglish look names up by the reason's value");

constexpr std::string_view CELL_CHARACTERS = "#@+$*.-_ ";
constexpr std::string_view MOVE_LETTERS = "udlrUDLR";
// Longer rows are too wide anyway; the cap keeps a run length from blowing a line up.
constexpr std::size_t LONGEST_ROW = 1000;
constexpr int LONGEST_RUN = 99;
// A solution no level can be played with (the most steps a limit allows) is no solution: the cap
// keeps a line of run lengths from growing a thousandfold.
constexpr std::size_t LONGEST_SOLUTION = MAX_DIALOG_STEP_LIMIT;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimEnd(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}
std::string_view TrimStart(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

std::string_view WithoutByteOrderMark(std::string_view text) {
  return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i]))) return false;
  return true;
}

// True when a whole line is rows: cells with run lengths, several rows joined by '|', and at least one
// wall (a line of dashes is a separator, not a level). One pass, nothing allocated.
bool IsRowsLine(std::string_view line) {
  if (line.empty() || line.front() == ';' || line.front() == '\'') return false;
  bool wall = false;
  int run = 0;
  for (char c : line) {
    if (IsDigit(c)) {
      run = run * 10 + (c - '0');
      if (run > LONGEST_RUN) return false;
    } else if (c == '|') {
      if (run > 0) return false;
    } else if (CELL_CHARACTERS.find(c) != std::string_view::npos) {
      wall = wall || c == '#';
      run = 0;
    } else {
      return false;
    }
  }
  return run == 0 && wall;
}

// Calls `row` with each row of a line that IsRowsLine accepts, run lengths spelled out. A row is cut
// at LONGEST_ROW cells: no run length makes one longer.
template <typename Row>
void ForEachRow(std::string_view line, Row row) {
  std::string cells;
  int run = 0;
  for (char c : line) {
    if (IsDigit(c)) {
      run = run * 10 + (c - '0');
    } else if (c == '|') {
      row(cells);
      cells.clear();
    } else {
      cells.append(std::min<std::size_t>(std::max(run, 1), LONGEST_ROW - std::min(cells.size(), LONGEST_ROW)), c);
      run = 0;
    }
  }
  row(cells);
}

std::optional<int> ReadNumber(std::string_view& s) {
  int value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc() || end == s.data()) return std::nullopt;
  s.remove_prefix(static_cast<std::size_t>(end - s.data()));
  return value;
}

// Our own export's comment: "; vek limit 90 at 2,3".
constexpr std::string_view OUR_COMMENT = "vek limit ";
struct OurComment {
  std::int32_t limit = DEFAULT_STEP_LIMIT;
  std::optional<std::pair<int, int>> at;
};
std::optional<OurComment> ReadOurComment(std::string_view line) {
  if (line.empty() || line.front() != ';') return std::nullopt;
  line = TrimStart(line.substr(1));
  if (!line.starts_with(OUR_COMMENT)) return std::nullopt;
  line.remove_prefix(OUR_COMMENT.size());
  const std::optional<int> limit = ReadNumber(line);
  if (!limit) return std::nullopt;
  OurComment comment;
  if (IsDialogStepLimit(*limit)) comment.limit = *limit;
  if (line.starts_with(" at ")) {
    line.remove_prefix(4);
    const std::optional<int> x = ReadNumber(line);
    if (x && line.starts_with(",")) {
      line.remove_prefix(1);
      if (const std::optional<int> y = ReadNumber(line)) comment.at = std::pair(*x, *y);
    }
  }
  return comment;
}

// What the lines before a block say about it.
struct BlockNotes {
  std::string title;
  std::optional<OurComment> ours;  // our own export wrote the block
};

bool IsFloorCharacter(char c) { return c == ' ' || c == '-' || c == '_'; }
bool IsBlankRow(std::string_view row) { return std::all_of(row.begin(), row.end(), IsFloorCharacter); }

// A block of rows as written, ragged rows ending in floor-or-outside. Rows of floor characters alone
// at either end are outside ("||" in a one-line level); between its first and last rows holding more,
// a block of more rows than the board is too tall however it is placed. So a block keeps at most the
// board's rows, whatever the file holds.
struct Block {
  std::vector<std::string> rows;     // from the first row holding more than floor
  std::vector<std::string> blanks;   // blank rows after the last kept row, kept while they might fit
  std::size_t blankCount = 0;        // of which these many were read
  bool tooTall = false;
  bool piece = false;                // a man, crate or goal somewhere in it
  int width = 0;

  bool empty() const { return rows.empty() && !tooTall; }
  // Our own export writes floor as '-' and the outside as a space: there only a row of outside is
  // blank, and a row of floor outside the walls stays.
  void Add(std::string_view row, bool ours) {
    piece = piece || row.find_first_of("@+$*.") != std::string_view::npos;
    if (ours ? row.find_first_not_of(' ') == std::string_view::npos : IsBlankRow(row)) {
      if (rows.empty() && !tooTall) return;
      if (blanks.size() < BOARD_ROWS) blanks.emplace_back(row);
      ++blankCount;
      return;
    }
    if (!tooTall && rows.size() + blankCount + 1 > BOARD_ROWS) {
      tooTall = true;
      rows.clear();
    }
    if (!tooTall) {
      for (std::string& blank : blanks) Keep(std::move(blank));
      Keep(std::string(row));
    }
    blanks.clear();
    blankCount = 0;
  }
  int height() const { return static_cast<int>(rows.size()); }
  char At(int x, int y) const {
    const std::string& row = rows[static_cast<std::size_t>(y)];
    return x < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(x)] : ' ';
  }

 private:
  void Keep(std::string row) {
    width = std::max(width, static_cast<int>(row.size()));
    rows.push_back(std::move(row));
  }
};

// The cells reached without crossing a wall from the cells `from` picks.
template <typename From>
std::vector<bool> ReachedCells(const Block& block, From from) {
  const int w = block.width, h = block.height();
  std::vector<bool> reached(static_cast<std::size_t>(w * h), false);
  std::vector<int> todo;
  const auto visit = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    const std::size_t i = static_cast<std::size_t>(y * w + x);
    if (reached[i] || block.At(x, y) == '#') return;
    reached[i] = true;
    todo.push_back(static_cast<int>(i));
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (from(x, y)) visit(x, y);
  while (!todo.empty()) {
    const int i = todo.back();
    todo.pop_back();
    const int x = i % w, y = i / w;
    visit(x + 1, y), visit(x - 1, y), visit(x, y + 1), visit(x, y - 1);
  }
  return reached;
}

// The outside: what is reached from the block's edge.
std::vector<bool> OutsideCells(const Block& block) {
  return ReachedCells(block, [&](int x, int y) { return x == 0 || y == 0 || x == block.width - 1 || y == block.height() - 1; });
}

// What the man can walk to, crates aside.
std::vector<bool> ManCells(const Block& block) {
  return ReachedCells(block, [&](int x, int y) { return block.At(x, y) == '@' || block.At(x, y) == '+'; });
}

// The rules every block obeys, whatever its size: one man, not on a goal, closed, goals = crates > 0.
Misfit BlockRules(const Block& block, const std::vector<bool>& outside) {
  int men = 0, crates = 0, goals = 0;
  bool manOnGoal = false, open = false;
  for (int y = 0; y < block.height(); ++y)
    for (int x = 0; x < block.width; ++x) {
      const char c = block.At(x, y);
      men += c == '@' || c == '+';
      manOnGoal = manOnGoal || c == '+';
      crates += c == '$' || c == '*';
      goals += c == '.' || c == '+' || c == '*';
      open = open || (!IsFloorCharacter(c) && c != '#' && outside[static_cast<std::size_t>(y * block.width + x)]);
    }
  if (men == 0) return Misfit::NoMan;
  if (men > 1) return Misfit::SeveralMen;
  if (manOnGoal) return Misfit::ManOnGoal;
  if (open) return Misfit::NotClosed;
  if (crates == 0) return Misfit::NoCrates;
  if (goals != crates) return Misfit::GoalsNotCrates;
  return Misfit::None;
}

// A cell's tile. Our own export writes floor as '-' and the outside as a space, so that outside
// cells inside the walls come back; a space the man can walk to is floor all the same.
TileCode TileOf(char c, bool outside, bool ours, bool manReaches) {
  switch (c) {
    case '#': return TILE_WALL;
    case '@': case '+': return TILE_MAN_UP;
    case '$': return TILE_CRATE;
    case '*': return TILE_CRATE_ON_GOAL;
    case '.': return TILE_GOAL;
    case ' ': return (ours ? !manReaches : outside) ? TILE_OUTSIDE : TILE_FLOOR;
    default: return ours || !outside ? TILE_FLOOR : TILE_OUTSIDE;
  }
}

// The level a block holds; nothing when it has no cell but walls and the outside (the rows of wall
// left over when a tab or a foreign character cut a level up are no level).
std::optional<TextLevel> MakeLevel(const Block& block, const BlockNotes& notes, int number) {
  TextLevel level;
  level.number = number;
  level.title = notes.title;
  if (notes.ours) level.stepLimit = notes.ours->limit;
  if (block.tooTall) {
    if (!block.piece) return std::nullopt;
    level.misfit = Misfit::TooTall;
    return level;
  }
  const std::vector<bool> outside = OutsideCells(block), man = ManCells(block);
  struct Cell {
    int x, y;
    TileCode tile;
  };
  std::vector<Cell> cells;  // the block's cells that are not outside
  int left = block.width, right = -1, top = block.height(), bottom = -1;
  for (int y = 0; y < block.height(); ++y)
    for (int x = 0; x < block.width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y * block.width + x);
      const TileCode tile = TileOf(block.At(x, y), outside[i], notes.ours.has_value(), man[i]);
      if (tile == TILE_OUTSIDE) continue;
      cells.push_back({x, y, tile});
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  if (std::all_of(cells.begin(), cells.end(), [](const Cell& c) { return c.tile == TILE_WALL; })) return std::nullopt;

  // Where block cell (0, 0) lands: our export's own place when the level fits there (column 0
  // holding walls at most), else centred in columns 1-13 and rows 0-11.
  int dx = 0, dy = 0;
  const auto fitsAt = [&](int ox, int oy) {
    return std::all_of(cells.begin(), cells.end(), [&](const Cell& c) {
      return InsideGrid(c.x + ox, c.y + oy) && (c.x + ox > 0 || c.tile == TILE_WALL);
    });
  };
  if (notes.ours && notes.ours->at && fitsAt(notes.ours->at->first, notes.ours->at->second)) {
    dx = notes.ours->at->first, dy = notes.ours->at->second;
  } else {
    const int width = right - left + 1, height = bottom - top + 1;
    if (width > BOARD_COLUMNS - 1) level.misfit = Misfit::TooWide;
    else if (height > BOARD_ROWS) level.misfit = Misfit::TooTall;
    dx = 1 + (BOARD_COLUMNS - 1 - width) / 2 - left;
    dy = (BOARD_ROWS - height) / 2 - top;
  }
  if (level.misfit == Misfit::None) level.misfit = BlockRules(block, outside);
  if (level.misfit == Misfit::None)
    for (const Cell& c : cells) level.layout[static_cast<std::size_t>(CellIndex(c.x + dx, c.y + dy))] = c.tile;
  return level;
}

char CharacterOf(TileCode tile) {
  switch (tile) {
    case TILE_OUTSIDE: return ' ';
    case TILE_WALL: return '#';
    case TILE_FLOOR: return '-';
    case TILE_GOAL: return '.';
    case TILE_CRATE: return '$';
    case TILE_CRATE_ON_GOAL: return '*';
    default: return '@';
  }
}

}  // namespace

const char* MisfitChinese(Misfit misfit) { return MISFIT_NAMES[static_cast<std::size_t>(misfit)].chinese; }
const char* MisfitEnglish(Misfit misfit) { return MISFIT_NAMES[static_cast<std::size_t>(misfit)].english; }

bool IsPlainText(std::span<const std::uint8_t> bytes) {
  return std::none_of(bytes.begin(), bytes.end(), [](std::uint8_t b) {
    return b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f';
  });
}

std::optional<std::string> ReadMoves(std::string_view line) {
  std::string moves;
  int run = 0;
  for (char c : line) {
    if (IsDigit(c)) {
      run = run * 10 + (c - '0');
      if (run > 9999) return std::nullopt;
    } else if (MOVE_LETTERS.find(c) != std::string_view::npos) {
      const std::size_t count = static_cast<std::size_t>(std::max(run, 1));
      if (count > LONGEST_SOLUTION - moves.size()) return std::nullopt;
      moves.append(count, c);
      run = 0;
    } else {
      return std::nullopt;
    }
  }
  if (run > 0 || moves.empty()) return std::nullopt;
  return moves;
}

void ReadLevelText(std::string_view text, const std::function<void(TextLevel&&)>& onLevel) {
  text = WithoutByteOrderMark(text);
  int count = 0;
  // The last level read waits for a line of moves until the next level begins.
  std::optional<TextLevel> waiting;
  const auto pass = [&] {
    if (waiting) onLevel(std::move(*waiting));
    waiting.reset();
  };
  BlockNotes notes;
  Block block;
  const auto endBlock = [&] {
    if (block.empty()) return;
    if (std::optional<TextLevel> level = MakeLevel(block, notes, count + 1)) {
      pass();
      waiting = std::move(level);
      ++count;
    }
    block = {};
    notes = {};
  };
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = TrimEnd(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));

    if (IsRowsLine(line)) {
      ForEachRow(line, [&](std::string_view row) { block.Add(row, notes.ours.has_value()); });
      continue;
    }
    endBlock();
    const std::string_view words = TrimStart(line);
    if (words.empty()) continue;
    if (const auto moves = waiting ? ReadMoves(words) : std::nullopt) {
      waiting->solution = *moves;
      pass();
    } else if (StartsWithNoCase(words, "title:")) {
      notes.title = std::string(TrimStart(words.substr(6)));
    } else if (const auto ours = ReadOurComment(words)) {
      notes.ours = ours;
    }
  }
  endBlock();
  pass();
}

std::size_t CountLevelBlocks(std::string_view text) {
  text = WithoutByteOrderMark(text);
  std::size_t blocks = 0;
  bool inBlock = false;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const bool rows = IsRowsLine(TrimEnd(text.substr(0, end)));
    blocks += rows && !inBlock;
    inBlock = rows;
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return blocks;
}

std::vector<TextLevel> ReadLevelText(std::string_view text) {
  std::vector<TextLevel> levels;
  ReadLevelText(text, [&](TextLevel&& level) { levels.push_back(std::move(level)); });
  return levels;
}

Misfit LayoutMisfit(const BoardGrid& layout) {
  Block block;
  block.width = BOARD_COLUMNS;
  for (int y = 0; y < BOARD_ROWS; ++y) {
    std::string row;
    for (int x = 0; x < BOARD_COLUMNS; ++x) {
      const TileCode tile = layout[static_cast<std::size_t>(CellIndex(x, y))];
      if (!IsLayoutTile(tile)) return Misfit::UnknownCode;
      row += CharacterOf(tile);
    }
    block.rows.push_back(row);
  }
  return BlockRules(block, OutsideCells(block));
}

std::string WriteLevelText(const BoardGrid& layout, std::int32_t stepLimit, std::string_view title,
                           std::string_view solution) {
  int left = BOARD_COLUMNS, right = -1, top = BOARD_ROWS, bottom = -1;
  for (int x = 0; x < BOARD_COLUMNS; ++x)
    for (int y = 0; y < BOARD_ROWS; ++y)
      if (layout[static_cast<std::size_t>(CellIndex(x, y))] != TILE_OUTSIDE)
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
  std::string text = "Title: " + std::string(title) + "\n";
  text += "; " + std::string(OUR_COMMENT) + std::to_string(stepLimit);
  if (right >= 0) text += " at " + std::to_string(left) + "," + std::to_string(top);
  text += "\n";
  std::vector<std::string> rows;
  for (int y = top; y <= bottom; ++y) {
    std::string row;
    for (int x = left; x <= right; ++x) row += CharacterOf(layout[static_cast<std::size_t>(CellIndex(x, y))]);
    rows.emplace_back(TrimEnd(row));
  }
  // A row without a wall (nothing but outside, or floor outside the walls) would end the block as a
  // line of its own; on one line with '|' it stays.
  const bool rowWithoutWall = std::any_of(rows.begin(), rows.end(), [](const std::string& r) { return r.find('#') == std::string::npos; });
  for (std::size_t i = 0; i < rows.size(); ++i) text += rows[i] + (rowWithoutWall && i + 1 < rows.size() ? "|" : "\n");
  if (!solution.empty()) text += std::string(solution) + "\n";
  return text;
}

std::string MovesAsText(std::span<const std::int32_t> history, std::int32_t top) {
  std::string moves;
  for (std::size_t k = 3; k + 2 < history.size() && k + 2 < static_cast<std::size_t>(std::max(top, 0)); k += 3) {
    const CellChange from = UnpackCellChange(history[k]);
    const CellChange to = UnpackCellChange(history[k + 1]);
    const bool push = UnpackCellChange(history[k + 2]).x != 0;
    const int dx = to.x - from.x, dy = to.y - from.y;
    const std::size_t direction = dy == -1 ? 0 : dy == 1 ? 1 : dx == -1 ? 2 : 3;
    moves += MOVE_LETTERS[direction + (push ? 4 : 0)];
  }
  return moves;
}
