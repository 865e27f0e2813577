/*
 * Parses the catalogue text in one pass, line by line, and writes it back from the same
 * structures. While parsing, the block being filled is the last element of out.levels, and a few
 * locals say what it has received so far. Whether a block is complete is checked only when the
 * next 'level' line or the end of the text arrives. A fault in the text empties the result and
 * stops the pass, and the file reader then puts the path in front of the message.
 */
#include "board/levels_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Counts '\r' as blank, so lines ending in CRLF parse like plain ones.
std::string_view Trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// A whole number of at most nine digits, or -1.
long Number(std::string_view s) {
  // Nine digits keep n at 999999999 or less, which fits even a 32-bit long.
  if (s.empty() || s.size() > 9) return -1;
  long n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The words of a line: the key, its value and whatever follows.
struct Words {
  // Views into the line given to the constructor, valid only while its text lives. 'level 12 x'
  // gives 'level', '12' and 'x'; a board row is all key.
  std::string_view key, value, rest;
  explicit Words(std::string_view line) {
    const auto end = line.find_first_of(" \t");
    key = line.substr(0, end);
    if (end == std::string_view::npos) return;
    const std::string_view after = Trim(line.substr(end));
    const auto valueEnd = after.find_first_of(" \t");
    value = after.substr(0, valueEnd);
    if (valueEnd != std::string_view::npos) rest = Trim(after.substr(valueEnd));
  }
};

}  // namespace

bool ReadCatalogueText(std::string_view text, CatalogueText& out, std::string& error) {
  out = {};
  int lineNo = 0, rows = 0;
  bool inBlock = false, hasLimit = false;
  auto fail = [&](const std::string& why) {
    error = std::to_string(lineNo) + ": " + why;
    out = {};
    return false;
  };
  // Passes when there is no level yet, so the first 'level' line needs no special case. Zero rows
  // stand for an empty board.
  auto blockDone = [&]() {
    if (out.levels.empty()) return true;
    const CatalogueLevel& level = out.levels.back();
    if (!hasLimit) return fail("level " + std::to_string(level.number) + " has no limit line");
    if (rows != 0 && rows != BOARD_ROWS)
      return fail("level " + std::to_string(level.number) + " has " + std::to_string(rows) + " rows, not 12");
    return true;
  };
  std::size_t at = 0;
  while (at < text.size()) {
    // A last line without '\n' gives npos, which min turns into the end of the text.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = Trim(text.substr(at, end - at));
    at = end + 1;
    ++lineNo;
    if (line.empty()) {
      inBlock = false;
      continue;
    }
    // Handled before the block test, so a comment after a blank line still joins the level above
    // it.
    if (line[0] == ';') {
      (out.levels.empty() ? out.header : out.levels.back().comments).emplace_back(line);
      continue;
    }
    const Words words(line);
    if (words.key == "level") {
      const long n = Number(words.value);
      if (n < 0 || !words.rest.empty()) return fail("expected 'level N'");
      if (n != static_cast<long>(out.levels.size()) + 1)
        return fail("expected level " + std::to_string(out.levels.size() + 1) + ", found " + std::string(words.value));
      if (inBlock) return fail("a level block must start after a blank line");
      // Must run before emplace_back and the resets: hasLimit and rows still describe the previous
      // block here.
      if (!blockDone()) return false;
      out.levels.emplace_back().number = static_cast<int>(n);
      inBlock = true;
      hasLimit = false;
      rows = 0;
      continue;
    }
    if (!inBlock) return fail("text outside a level block (blocks start with 'level N')");
    CatalogueLevel& level = out.levels.back();
    if (words.key == "limit") {
      const long n = Number(words.value);
      if (n < 1 || n > 32767 || !words.rest.empty()) return fail("expected 'limit L' with L from 1 to 32767");
      if (hasLimit) return fail("a second limit line in one block");
      level.limit = static_cast<std::int32_t>(n);
      hasLimit = true;
    } else if (words.key == "solution") {
      if (!words.rest.empty()) return fail("a solution is one word of u d l r U D L R");
      if (!level.solution.empty()) return fail("a second solution line in one block");
      for (char c : words.value)
        if (std::string_view("udlrUDLR").find(c) == std::string_view::npos)
          return fail(std::string("a solution holds only u d l r U D L R, not '") + c + "'");
      level.solution = words.value;
    } else {
      // Any line with no known key lands here, so a misspelt keyword is reported as a bad row.
      if (line.size() != BOARD_COLUMNS) return fail("a board row has 14 tile digits");
      for (char c : line)
        if (c < '0' || c > '9' || !IsLayoutTile(c - '0'))
          return fail("a board row holds tile digits 0 to " + std::to_string(LAST_LAYOUT_TILE) + ", not '" + c + "'");
      // Tested before the store, since a thirteenth row would index past the board.
      if (rows == BOARD_ROWS) return fail("a board has 12 rows");
      for (int x = 0; x < BOARD_COLUMNS; ++x) level.layout[static_cast<std::size_t>(CellIndex(x, rows))] = line[static_cast<std::size_t>(x)] - '0';
      // Becomes true only with the twelfth row.
      level.hasLayout = ++rows == BOARD_ROWS;
    }
  }
  return blockDone();  // a fault of the last block is named at the last line
}

bool ReadCatalogueFile(const std::string& path, CatalogueText& out, std::string& error) {
  std::error_code ec;
  // With the error_code overload a missing path yields false instead of an exception.
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = path + ": not a regular file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in) {
    error = path + ": cannot read the file";
    return false;
  }
  if (ReadCatalogueText(text.str(), out, error)) return true;
  // '12: why' becomes 'path:12: why'.
  error = path + ":" + error;
  return false;
}

std::string WriteCatalogueText(const CatalogueText& catalogue) {
  std::string out;
  for (const std::string& h : catalogue.header) out += h + '\n';
  for (const CatalogueLevel& level : catalogue.levels) {
    out += "\nlevel " + std::to_string(level.number) + "\nlimit " + std::to_string(level.limit) + '\n';
    for (const std::string& c : level.comments) out += c + '\n';
    if (!level.solution.empty()) out += "solution " + level.solution + '\n';
    // An empty board writes no rows, which the reader accepts.
    if (level.hasLayout)
      for (int y = 0; y < BOARD_ROWS; ++y) {
        for (int x = 0; x < BOARD_COLUMNS; ++x) out += static_cast<char>('0' + level.layout[static_cast<std::size_t>(CellIndex(x, y))]);
        out += '\n';
      }
  }
  return out;
}

bool WriteCatalogueFile(const std::string& path, const CatalogueText& catalogue) {
  std::ofstream out(path, std::ios::binary);
  out << WriteCatalogueText(catalogue);
  // A failed open or write leaves the stream failed, so this one test covers them and the flush.
  return static_cast<bool>(out.flush());
}

int CrateCount(const BoardGrid& layout) {
  int n = 0;
  for (TileCode t : layout) n += IsCrate(t);
  return n;
}
