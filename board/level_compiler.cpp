// Build-time tool: turns board/levels.txt into the constant tables of the built-in catalogue.
// Usage: vek-levelc levels.txt out.cpp
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "board/levels_file.h"

namespace {

constexpr int kLevels = 100;

void Write(const CatalogueText& catalogue, const std::string& path) {
  std::ostringstream out;
  out << "// Generated from board/levels.txt by vek-levelc; do not edit.\n"
         "#include \"board/catalogue.h\"\n\n"
         "const std::uint8_t g_builtinLevels[BUILTIN_LEVEL_COUNT * BOARD_CELLS] = {\n";
  for (const CatalogueLevel& level : catalogue.levels) {
    out << " ";
    for (TileCode t : level.layout) out << static_cast<char>('0' + t) << ",";  // column by column, as the board
    out << "\n";
  }
  out << "};\n\nconst std::int16_t g_builtinStepLimits[BUILTIN_LEVEL_COUNT] = {\n";
  for (const CatalogueLevel& level : catalogue.levels) out << " " << level.limit << ",";
  out << "\n};\n\nconst char* const g_builtinSolutions[BUILTIN_LEVEL_COUNT] = {\n";
  for (const CatalogueLevel& level : catalogue.levels) out << " \"" << level.solution << "\",\n";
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
  CatalogueText catalogue;
  std::string error;
  if (!ReadCatalogueFile(argv[1], catalogue, error)) {
    std::cerr << error << "\n";
    return 1;
  }
  if (catalogue.levels.size() != kLevels) {
    std::cerr << argv[1] << ": error: the catalogue holds 100 levels, this file " << catalogue.levels.size() << "\n";
    return 1;
  }
  Write(catalogue, argv[2]);
  return 0;
}
