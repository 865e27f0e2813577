// The built-in catalogue as the solver benches read it, straight from board/levels.txt.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "board/levels_file.h"

inline const CatalogueText& Catalogue() {
  static const CatalogueText catalogue = [] {
    CatalogueText c;
    std::string error;
    if (!ReadCatalogueFile(VEK_LEVELS_TXT, c, error)) {
      std::cerr << error << "\n";
      std::abort();
    }
    return c;
  }();
  return catalogue;
}

// The level a benchmark's argument names, 1 for the first.
inline const CatalogueLevel& Level(const benchmark::State& state) {
  return Catalogue().levels[static_cast<std::size_t>(state.range(0) - 1)];
}
