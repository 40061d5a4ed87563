// Every input the decoder's fuzzing kept must still be refused or read back cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "../../fuzz/record_decode_case.hpp"

namespace {

TEST(DecodeCorpus, EveryCaseIsRefusedOrReadsBack) {
  const std::filesystem::path dir =
      std::filesystem::path(FIVEFOLD_TEST_DIR) / ".." / "fuzz" / "corpus" / "record_decode";
  // The directory iterator throws on a missing directory, so this stops the test first and prints
  // the path.
  ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
  int decoded = 0, total = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    // Binary mode and the stream buffer iterator hand over NULs, spaces and line ends unchanged; a
    // case is arbitrary bytes.
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const auto outcome = fuzzcase::decodeCase(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    EXPECT_NE(outcome, fuzzcase::Outcome::RoundTripBroken) << entry.path().filename();
    decoded += outcome == fuzzcase::Outcome::Decoded;
    ++total;
  }
  // With no files in the directory the loop body never runs, and the test would pass having
  // checked nothing.
  EXPECT_GT(total, 0);
  EXPECT_GT(decoded, 0) << "the corpus should reach the member reader";
}

}  // namespace
