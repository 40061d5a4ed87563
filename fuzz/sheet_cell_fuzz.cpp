// libFuzzer target: the sheet's cell reader finds a piece of the sheet or nothing, never crashes.
#include <cstdlib>

#include "sheet_cell_case.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (fuzzcase::sheetCase(data, size) == fuzzcase::SheetOutcome::NotInSheet) std::abort();
  return 0;
}
