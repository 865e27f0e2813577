// Fuzz target: the two binary readers (saved game, level record) and their checks alone,
// thousands of inputs a second, so long saved games (histories of thousands of records) are tried as
// often as short ones.
#include "tests/fuzz/reader_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckReaders(std::span<const std::uint8_t>(data, size));
  return 0;
}
