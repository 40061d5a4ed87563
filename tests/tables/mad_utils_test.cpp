/*
 * Pins down how table text becomes rows and rows become numbers. CSVLoad splits the text and hands
 * each row to a handler; the Parse functions and CsvRow turn fields into values and throw when one
 * does not fit. A FieldError knows only its column, and CSVLoad adds the file name and line to it,
 * which makes the TableError a caller sees.
 */
#include "tables/mad_utils.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Keeps a copy of each row the loader hands out, so a test can compare the whole result at once.
std::vector<CsvFields> rows(std::string_view text) {
  std::vector<CsvFields> out;
  MADUtils::CSVLoad(
      text, [&](const CsvFields& f) { out.push_back(f); }, "t.csv");
  return out;
}

TEST(CsvLoad, SplitsAtLineFeedsAndCommasOnly) {
  // The header goes; quotes are ordinary characters; empty fields stay; a CR stays in the last field.
  const auto r = rows("a,b,c\n1,\"x,y\",\n2,,z\r\n3\r");
  ASSERT_EQ(r.size(), 3u);
  // The quotes do not protect the comma between x and y, so this line gives four fields under a
  // header of three; the loader does not compare the two counts.
  EXPECT_EQ(r[0], (CsvFields{"1", "\"x", "y\"", ""}));
  EXPECT_EQ(r[1], (CsvFields{"2", "", "z\r"}));
  EXPECT_EQ(r[2], (CsvFields{"3\r"}));
}

TEST(CsvLoad, SkipsEmptyLinesAndHeaderOnlyTables) {
  EXPECT_TRUE(rows("").empty());
  EXPECT_TRUE(rows("a,b").empty());
  EXPECT_TRUE(rows("a,b\n").empty());
  EXPECT_TRUE(rows("a,b\r\n\r\n").empty());
  const auto r = rows("a,b\n\n1,2\n\r\n\n3,4\n");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1], (CsvFields{"3", "4"}));
  // A line of blanks is not empty: it is a row, and the handler judges it.
  EXPECT_EQ(rows("a\n  \n").size(), 1u);
}

TEST(CsvLoad, CountsLinesFromTheHeaderAndNamesThemInErrors) {
  std::vector<int> lines;
  MADUtils::CSVLoad(
      "h\n\n1\n2\n", [&](const CsvFields&, int line) { lines.push_back(line); }, "t.csv");
  EXPECT_EQ(lines, (std::vector<int>{3, 4}));
  try {
    MADUtils::CSVLoad(
        "h\n1\n\n2\n",
        [](const CsvFields& f) {
          if (f[0] == "2") throw FieldError("MAP_LV", "bad");
        },
        "data/t.csv");
    FAIL() << "no error";
  } catch (const TableError& e) {
    EXPECT_STREQ(e.what(), "data/t.csv:4: MAP_LV: bad");
    EXPECT_EQ(e.line(), 4);
    EXPECT_EQ(e.field(), "MAP_LV");
  }
}

TEST(Numbers, IntsAndKeys) {
  const std::pair<const char*, int> good[] = {{"7", 7},
                                              {" 7", 7},
                                              {"7 ", 7},
                                              {"\t7\r", 7},
                                              {"+7", 7},
                                              {"-7", -7},
                                              {"007", 7},
                                              {"0", 0},
                                              {"-0", 0},
                                              {"2147483647", std::numeric_limits<int>::max()},
                                              {"-2147483648", std::numeric_limits<int>::min()}};
  for (auto [text, want] : good) {
    EXPECT_EQ(MADUtils::ParseInt(text), want) << text;
    EXPECT_EQ(MADUtils::ParseKey(text), want) << text;
  }
  // Blanks are dropped at the ends only, so "1 2" and "- 1" fail. Values one past either int limit
  // get a reason of their own, "outside", rather than "not a number".
  const std::pair<const char*, const char*> bad[] = {
      {"", "empty number"},      {" \r", "empty number"},    {"x", "not a number"},
      {"1 2", "not a number"},   {"1.5", "not a number"},    {"+-1", "not a number"},
      {"- 1", "not a number"},   {"\"1", "not a number"},    {"1e3", "not a number"},
      {"2147483648", "outside"}, {"-2147483649", "outside"}, {"99999999999999999999999", "outside"}};
  for (auto [text, why] : bad) {
    try {
      MADUtils::ParseInt(text);
      // Reached only when ParseInt did not throw; ADD_FAILURE records it and lets the remaining
      // texts run.
      ADD_FAILURE() << "accepted \"" << text << "\"";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << text << ": " << e.what();
    }
  }
}

TEST(Numbers, BytesAndFloats) {
  EXPECT_EQ(MADUtils::ParseByte(" 255\r"), 255);
  EXPECT_EQ(MADUtils::ParseByte("0"), 0);
  EXPECT_THROW(MADUtils::ParseByte("256"), std::invalid_argument);
  EXPECT_THROW(MADUtils::ParseByte("-1"), std::invalid_argument);

  const std::pair<const char*, float> good[] = {{"1.25", 1.25f}, {" 0.5\r", 0.5f}, {"-2", -2.0f}, {"+.5", 0.5f},
                                                {"3.", 3.0f},    {"1e2", 100.0f},  {"0", 0.0f}};
  for (auto [text, want] : good) EXPECT_FLOAT_EQ(MADUtils::ParseFloat(text), want) << text;
  // Special values and hex are refused along with malformed text, and so is 1e99, which is a
  // proper number but too large for a float.
  for (const char* text : {"", "1,5", "1;5", "nan", "inf", "-inf", "0x10", "1.2.3", "1e99", "e5", "."})
    EXPECT_THROW(MADUtils::ParseFloat(text), std::invalid_argument) << text;
}

TEST(CsvRowReader, NamesTheColumnAtFault) {
  static constexpr const char* columns[] = {"key", "A", "B"};
  // Two fields fill "key" and "A", so the first column without a field is "B". The constructor
  // itself throws, before any value is read.
  const CsvFields shortRow{"1", "2"};
  try {
    CsvRow r(shortRow, columns);
    FAIL();
  } catch (const FieldError& e) {
    EXPECT_EQ(e.field(), "B");
  }
  // A fourth field beyond the named columns is accepted. Indexes count from the key at 0, so
  // Int(2) reads column B, the 9, and Int(1) fails on the "x" of column A.
  const CsvFields row{" 4", "x", "9", "extra"};
  CsvRow r(row, columns);
  EXPECT_EQ(r.Key(), 4);
  EXPECT_EQ(r.Int(2), 9);
  try {
    r.Int(1);
    FAIL();
  } catch (const FieldError& e) {
    EXPECT_EQ(e.field(), "A");
    EXPECT_EQ(e.message(), "\"x\" is not a number");
  }
}

}  // namespace
