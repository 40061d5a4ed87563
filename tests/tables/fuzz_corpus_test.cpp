// Every input the fuzzing of the table loader, the --script parser and the sheet's cell reader
// kept must still be handled as the fuzz targets require; each corpus must also reach the
// reader's good path, so that an empty or broken corpus does not pass unseen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "../../fuzz/script_parse_case.hpp"
#include "../../fuzz/sheet_cell_case.hpp"
#include "../../fuzz/table_load_case.hpp"

namespace {

struct Corpus {
  const char* dir;
  // 0 fails the target, 1 is a good read, 2 a refusal (or nothing found).
  std::function<int(const std::uint8_t*, std::size_t)> run;
};

const Corpus kCorpora[] = {
    {"table_load",
     [](const std::uint8_t* d, std::size_t n) {
       const auto o = fuzzcase::tableCase(d, n);
       return o == fuzzcase::TableOutcome::TooManyRows ? 0 : o == fuzzcase::TableOutcome::Loaded ? 1 : 2;
     }},
    {"script_parse",
     [](const std::uint8_t* d, std::size_t n) {
       const auto o = fuzzcase::scriptCase(d, n);
       return o == fuzzcase::ScriptOutcome::BadAction ? 0 : o == fuzzcase::ScriptOutcome::Parsed ? 1 : 2;
     }},
    {"sheet_cell",
     [](const std::uint8_t* d, std::size_t n) {
       const auto o = fuzzcase::sheetCase(d, n);
       return o == fuzzcase::SheetOutcome::NotInSheet ? 0 : o == fuzzcase::SheetOutcome::Found ? 1 : 2;
     }},
};

TEST(FuzzCorpus, EveryKeptInputIsHandledAndEachCorpusReachesAGoodRead) {
  for (const Corpus& c : kCorpora) {
    SCOPED_TRACE(c.dir);
    const std::filesystem::path dir = std::filesystem::path(FIVEFOLD_TEST_DIR) / ".." / "fuzz" / "corpus" / c.dir;
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    int good = 0, refused = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), {});
      int outcome = 0;
      EXPECT_NO_THROW(outcome = c.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))
          << entry.path().filename();
      EXPECT_NE(outcome, 0) << entry.path().filename();
      good += outcome == 1;
      refused += outcome == 2;
    }
    EXPECT_GT(good, 0);
    EXPECT_GT(refused, 0);
  }
}

}  // namespace
