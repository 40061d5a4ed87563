// libFuzzer target: the --script parser reads actions or names the bad line, never crashes.
#include <cstdlib>

#include "script_parse_case.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (fuzzcase::scriptCase(data, size) == fuzzcase::ScriptOutcome::BadAction) std::abort();
  return 0;
}
