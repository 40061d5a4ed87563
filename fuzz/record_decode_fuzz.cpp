// libFuzzer target: the stored-record decoder must reject or read back any input, never crash.
#include <cstdlib>

#include "record_decode_case.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (fuzzcase::decodeCase(data, size) == fuzzcase::Outcome::RoundTripBroken) std::abort();
  return 0;
}
