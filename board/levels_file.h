// The text of the built-in catalogue, board/levels.txt: comment lines (';') before the first level,
// then one block per level: 'level N', 'limit L', comment lines (the figures), an optional
// 'solution' line (u d l r walk, U D L R push) and twelve rows of fourteen tile digits, row 0 first,
// or no rows for an empty board. Blocks are separated by blank lines. The game's tables are built
// from it, and the level tools read and write it; this is its one reader and writer.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/tiles.h"

struct CatalogueLevel {
  int number = 0;
  std::int32_t limit = 0;
  std::string solution;
  bool hasLayout = false;
  BoardGrid layout{};
  std::vector<std::string> comments;  // the block's comment lines, as written
};

struct CatalogueText {
  std::vector<std::string> header;  // comment lines before level 1
  std::vector<CatalogueLevel> levels;
};

// Reads the text; on a fault, `error` names the line and what is wrong ("12: a board has 12 rows")
// and the result is empty. Levels must run 1, 2, 3 ... with a limit line each, limits 1..32767.
bool ReadCatalogueText(std::string_view text, CatalogueText& out, std::string& error);
// The same for a file; `error` starts with the path.
bool ReadCatalogueFile(const std::string& path, CatalogueText& out, std::string& error);

// The text again: the header, then each block after a blank line, comments after the limit.
std::string WriteCatalogueText(const CatalogueText& catalogue);
bool WriteCatalogueFile(const std::string& path, const CatalogueText& catalogue);

// The crates of a layout: the count a level's block stands for.
int CrateCount(const BoardGrid& layout);
