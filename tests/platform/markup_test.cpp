/*
 * Runs strings with colour tags and line breaks through ff::parseMarkup and compares the runs that
 * come back with a table. Each table row becomes a test of its own through the one parameterized
 * body, which starts from white and checks text, colour and break flag in order. A separate test
 * covers ff::stripMarkup, which drops the tags but keeps the breaks.
 */
#include "platform/markup.hpp"

#include <gtest/gtest.h>

namespace {

// The break flag belongs to the run after the break: "a\nb" gives a with false, then b with true.
struct Expected {
  std::string text;
  std::uint32_t rgb;
  bool lineBreak;
};

struct MarkupCase {
  const char* name;
  std::string input;
  std::vector<Expected> runs;
};

void PrintTo(const MarkupCase& c, std::ostream* os) { *os << c.name; }

class MarkupTest : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(MarkupTest, Runs) {
  const ff::Color base = ff::Color::rgb(0xffffff);
  const auto runs = ff::parseMarkup(GetParam().input, base);
  // Stops here on a mismatch, since the loop reads both lists with the same index.
  ASSERT_EQ(runs.size(), GetParam().runs.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const auto& want = GetParam().runs[i];
    EXPECT_EQ(runs[i].text, want.text) << i;
    EXPECT_EQ(runs[i].color, ff::Color::rgb(want.rgb)) << i;
    EXPECT_EQ(runs[i].lineBreak, want.lineBreak) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkupTest,
    ::testing::Values(
        MarkupCase{"plain", "Gold", {{"Gold", 0xffffff, false}}},
        MarkupCase{"gain",
                   "+[99ff00]120[-] gold",
                   {{"+", 0xffffff, false}, {"120", 0x99ff00, false}, {" gold", 0xffffff, false}}},
        MarkupCase{"nested",
                   "[FF0000]a[00FF00]b[-]c[-]d",
                   {{"a", 0xff0000, false}, {"b", 0x00ff00, false}, {"c", 0xff0000, false}, {"d", 0xffffff, false}}},
        MarkupCase{"extra close", "[-]x[-]", {{"x", 0xffffff, false}}},
        MarkupCase{"not a colour", "[1234]x[zzzzzz]", {{"[1234]x[zzzzzz]", 0xffffff, false}}},
        MarkupCase{"line feed", "a\nb", {{"a", 0xffffff, false}, {"b", 0xffffff, true}}},
        MarkupCase{"written break", "a\\nb", {{"a", 0xffffff, false}, {"b", 0xffffff, true}}},
        MarkupCase{"empty line", "a\n\nb", {{"a", 0xffffff, false}, {"", 0xffffff, true}, {"b", 0xffffff, true}}},
        MarkupCase{"colour after break", "a\n[FFFF66]b[-]", {{"a", 0xffffff, false}, {"b", 0xffff66, true}}}),
    [](const auto& info) {
      // GoogleTest takes only letters, digits and underscores in these names, so "extra close"
      // becomes "extra_close".
      std::string n = info.param.name;
      for (auto& c : n)
        if (c == ' ') c = '_';
      return n;
    });

TEST(MarkupStrip, KeepsTextAndBreaks) { EXPECT_EQ(ff::stripMarkup("[99ff00]+5[-] gems\\nnow"), "+5 gems\nnow"); }

}  // namespace
