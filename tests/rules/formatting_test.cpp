// Amounts and durations as the screens show them.
#include "rules/formatting.hpp"

#include <random>

#include "rules/rules_fixture.hpp"

namespace fftest {
namespace {

// Checks how gold amounts and durations are printed, first through a table of calls by rule name,
// then by direct calls. The expected results are in JSON form, which is why the strings carry
// their own quotes. Amounts are cut to 15 significant digits before they become whole:
// 0.49999999999999994 turns into 0.5 and then 1. SecondToTime drops whole hours, so 3700 seconds
// (1 h 1 min 40 s) print as 01:40, while SecondToTime_3 keeps them.
const RuleCase kFormatCases[] = {
    {"grouped by thousands", newPlayer, "Get_String_Number_Gold", {"1234567"}, "\"1,234,567\""},
    {"three digits need no separator", newPlayer, "Get_String_Number_Gold", {"999"}, "\"999\""},
    {"exactly 0", newPlayer, "Get_String_Number_Gold", {"0"}, "\"0\""},
    {"rounds to 0: empty", newPlayer, "Get_String_Number_Gold", {"0.4"}, "\"\""},
    {"a negative that rounds to 0: empty", newPlayer, "Get_String_Number_Gold", {"-0.4"}, "\"\""},
    {"a half rounds away from zero", newPlayer, "Get_String_Number_Gold", {"0.5"}, "\"1\""},
    {"2.5 rounds up", newPlayer, "Get_String_Number_Gold", {"2.5"}, "\"3\""},
    {"a carry into a new digit and a new group", newPlayer, "Get_String_Number_Gold", {"999.5"}, "\"1,000\""},
    {"15 whole digits and a fraction",
     newPlayer,
     "Get_String_Number_Gold",
     {"123456789012345.6"},
     "\"123,456,789,012,346\""},
    {"a tiny amount", newPlayer, "Get_String_Number_Gold", {"1e-300"}, "\"\""},
    {"negative amounts", newPlayer, "Get_String_Number_Gold", {"-1234.5"}, "\"-1,235\""},
    {"15 significant digits come first, then the whole number",
     newPlayer,
     "Get_String_Number_Gold",
     {"0.49999999999999994"},
     "\"1\""},
    {"the 16th digit rounds away from zero",
     newPlayer,
     "Get_String_Number_Gold",
     {"1000000000000005"},
     "\"1,000,000,000,000,010\""},
    {"digits past 15 print as 0",
     newPlayer,
     "Get_String_Number_Gold",
     {"123456789012345678"},
     "\"123,456,789,012,346,000\""},
    {"a carry past the first digit",
     newPlayer,
     "Get_String_Number_Gold",
     {"999999999999999.5"},
     "\"1,000,000,000,000,000\""},
    {"1e20", newPlayer, "Get_String_Number_Gold", {"1e20"}, "\"100,000,000,000,000,000,000\""},
    {"59 seconds", newPlayer, "SecondToTime", {"59"}, "\"00:59\""},
    {"one minute", newPlayer, "SecondToTime", {"60"}, "\"01:00\""},
    {"whole hours are not shown", newPlayer, "SecondToTime", {"3700"}, "\"01:40\""},
    {"0 seconds", newPlayer, "SecondToTime", {"0"}, "\"0:00\""},
    {"negative seconds", newPlayer, "SecondToTime", {"-5"}, "\"0:00\""},
    {"an hour, a minute and a second", newPlayer, "SecondToTime_3", {"3661"}, "\"01:01:01\""},
    {"just under ten hours", newPlayer, "SecondToTime_3", {"35999"}, "\"09:59:59\""},
    {"ten hours", newPlayer, "SecondToTime_3", {"36000"}, "\"10:00:00\""},
    {"a hundred hours", newPlayer, "SecondToTime_3", {"360000"}, "\"100:00:00\""},
    {"0 seconds, long form", newPlayer, "SecondToTime_3", {"0"}, "\"0:00\""},
    {"negative seconds, long form", newPlayer, "SecondToTime_3", {"-1"}, "\"0:00\""},
};

class FormatRules : public RulesFixture {};

TEST_F(FormatRules, Cases) { runCases(kFormatCases); }

TEST_F(FormatRules, TheDeviceGroupSeparator) {
  // The reference changes the device's own string, so the next call has to pick up the new
  // separator instead of one remembered from earlier.
  std::string& separator = engine.device().groupSeparator;
  separator.assign(1, '.');
  EXPECT_EQ(rules->Get_String_Number_Gold(1234567), "1.234.567");
  // A no-break space takes two bytes in UTF-8, so a separator cannot be handled as a single char.
  separator = std::string("\u00a0");
  EXPECT_EQ(rules->Get_String_Number_Gold(-1234567.8), "-1\u00a0234\u00a0568");
}

TEST(FormatAmount, WholeAmountsAndHalvesAgainstPlainDigits) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 2000; ++i) {
    // The remainder has at most 14 digits, so the cast to double is exact and the cut to 15 digits
    // changes nothing.
    const std::int64_t whole = static_cast<std::int64_t>(random() % 100000000000000ULL) * (i % 2 ? 1 : -1);
    std::string digits = std::to_string(whole < 0 ? -whole : whole);
    std::string grouped = whole < 0 ? "-" : "";
    for (std::size_t k = 0; k < digits.size(); ++k) {
      // A separator goes before a digit when a multiple of three digits is left: in 1234567 before
      // the 2 (six left) and the 5 (three left). The test on k keeps 123 from becoming ,123.
      if (k > 0 && (digits.size() - k) % 3 == 0) grouped += ',';
      grouped += digits[k];
    }
    SCOPED_TRACE(whole);
    if (whole != 0) {
      EXPECT_EQ(rules::FormatAmount(static_cast<double>(whole), ","), grouped);
    }
    // Below 1e13 a half is held exactly and rounds away from zero.
    const std::int64_t small = whole / 10;
    // The sign comes from small: whole -1234 gives small -123, half -123.5 and the expected -124.
    // When the division leaves 0, the half is 0.5 and the answer 1.
    const double half = static_cast<double>(small) + (small < 0 ? -0.5 : 0.5);
    const std::int64_t away = small < 0 ? small - 1 : small + 1;
    EXPECT_EQ(rules::FormatAmount(half, ""), std::to_string(away));
  }
}

}  // namespace
}  // namespace fftest
