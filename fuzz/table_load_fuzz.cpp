// libFuzzer target: the table loader files rows or names the bad line, never crashes.
#include <cstdlib>

#include "table_load_case.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (fuzzcase::tableCase(data, size) == fuzzcase::TableOutcome::TooManyRows) std::abort();
  return 0;
}
