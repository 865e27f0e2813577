// Build-time tool: turns board/levels.txt into the constant tables of the built-in catalogue.
// Usage: vek-levelc levels.txt out.cpp
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kLevels = 100, kColumns = 14, kRows = 12;

struct Level {
  int limit = 0;
  bool hasLimit = false;
  std::string solution;
  std::vector<std::string> rows;
};

struct Parser {
  std::string file;
  int line = 0;
  [[noreturn]] void Fail(const std::string& why) const {
    std::cerr << file << ":" << line << ": error: " << why << "\n";
    std::exit(1);
  }
};

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

std::optional<long> Number(const std::string& s) {
  if (s.empty() || s.size() > 9) return std::nullopt;
  for (char c : s)
    if (c < '0' || c > '9') return std::nullopt;
  return std::stol(s);
}

std::vector<Level> Parse(const std::string& path) {
  std::ifstream in(path);
  Parser p{path};
  if (!in) p.Fail("cannot read the file");
  std::vector<Level> levels;
  Level* current = nullptr;
  std::string raw;
  while (std::getline(in, raw)) {
    ++p.line;
    const std::string text = Trim(raw);
    if (text.empty()) {
      current = nullptr;
      continue;
    }
    if (text[0] == ';') continue;
    std::istringstream words(text);
    std::string key, value, extra;
    words >> key >> value >> extra;
    if (key == "level") {
      const auto n = Number(value);
      if (!n || !extra.empty()) p.Fail("expected 'level N'");
      if (*n != static_cast<long>(levels.size()) + 1)
        p.Fail("expected level " + std::to_string(levels.size() + 1) + ", found " + value);
      if (current) p.Fail("a level block must start after a blank line");
      levels.emplace_back();
      current = &levels.back();
      continue;
    }
    if (!current) p.Fail("text outside a level block (blocks start with 'level N')");
    if (key == "limit") {
      const auto n = Number(value);
      if (!n || *n < 1 || *n > 32767 || !extra.empty()) p.Fail("expected 'limit L' with L from 1 to 32767");
      if (current->hasLimit) p.Fail("a second limit line in one block");
      current->limit = static_cast<int>(*n);
      current->hasLimit = true;
    } else if (key == "solution") {
      if (!extra.empty()) p.Fail("a solution is one word of u d l r U D L R");
      if (!current->solution.empty()) p.Fail("a second solution line in one block");
      for (char c : value)
        if (std::string("udlrUDLR").find(c) == std::string::npos)
          p.Fail(std::string("a solution holds only u d l r U D L R, not '") + c + "'");
      current->solution = value;
    } else {
      if (text.size() != kColumns) p.Fail("a board row has 14 tile digits");
      for (char c : text)
        if (c < '0' || c > '6') p.Fail(std::string("a board row holds tile digits 0 to 6, not '") + c + "'");
      if (current->rows.size() == kRows) p.Fail("a board has 12 rows");
      current->rows.push_back(text);
    }
  }
  p.line = 0;
  if (levels.size() != kLevels) p.Fail("the catalogue holds 100 levels, this file " + std::to_string(levels.size()));
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (!levels[i].hasLimit) p.Fail("level " + std::to_string(i + 1) + " has no limit line");
    if (!levels[i].rows.empty() && levels[i].rows.size() != kRows)
      p.Fail("level " + std::to_string(i + 1) + " has " + std::to_string(levels[i].rows.size()) + " rows, not 12");
  }
  return levels;
}

void Write(const std::vector<Level>& levels, const std::string& path) {
  std::ostringstream out;
  out << "// Generated from board/levels.txt by vek-levelc; do not edit.\n"
         "#include \"board/catalogue.h\"\n\n"
         "const std::uint8_t g_builtinLevels[BUILTIN_LEVEL_COUNT * BOARD_CELLS] = {\n";
  for (const Level& level : levels) {
    out << " ";
    for (int x = 0; x < kColumns; ++x)
      for (int y = 0; y < kRows; ++y) out << (level.rows.empty() ? '0' : level.rows[y][x]) << ",";
    out << "\n";
  }
  out << "};\n\nconst std::int16_t g_builtinStepLimits[BUILTIN_LEVEL_COUNT] = {\n";
  for (const Level& level : levels) out << " " << level.limit << ",";
  out << "\n};\n\nconst char* const g_builtinSolutions[BUILTIN_LEVEL_COUNT] = {\n";
  for (const Level& level : levels) out << " \"" << level.solution << "\",\n";
  out << "};\n";
  // Only touch the output when it changes, so an edited comment does not rebuild the game.
  std::ifstream old(path);
  std::stringstream previous;
  previous << old.rdbuf();
  if (old && previous.str() == out.str()) return;
  std::ofstream(path) << out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: vek-levelc levels.txt out.cpp\n";
    return 2;
  }
  Write(Parse(argv[1]), argv[2]);
  return 0;
}
