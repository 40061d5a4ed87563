// The overflow rules every formula is built on.
#include "rules/arith.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

using namespace rules;

// Pins the arithmetic helpers to exact results at the edges of 32-bit integers and floats. Integer
// helpers wrap, float products are truncated toward zero only at the end, and out-of-range
// conversions stop at the nearest int. For example, 3 x 2^30 is 3221225472, which less 2^32 gives
// -1073741824.
TEST(RulesArithmetic, IntegersWrapAroundAt32Bits) {
  EXPECT_EQ(mul(65536, 65536), 0);
  EXPECT_EQ(mul(3, 1 << 30), -1073741824);
  EXPECT_EQ(mul(5, 30000, 30000), 205032704);
  EXPECT_EQ(add(INT_MAX, 1), INT_MIN);
  EXPECT_EQ(add(INT_MIN, -1, 5), INT_MIN + 4);
  EXPECT_EQ(sub(INT_MIN, 1), INT_MAX);
}

TEST(RulesArithmetic, PercentagesTakeTheWrappedProductTimesTheFloatHundredth) {
  EXPECT_EQ(pct(80, 13), 10);                // 10.4
  EXPECT_EQ(pct(-7, 50), -3);                // -3.5 toward zero
  EXPECT_EQ(pct(100000, 100000), 14100654);  // the product wrapped to 1410065408 first
  EXPECT_EQ(pct(INT_MAX, 2), 0);             // -2 x 0.01
}

TEST(RulesArithmetic, FloatProductsGoInTheOrderWritten) {
  EXPECT_EQ(fmul(10, 0.04f, 800), 319);  // 0.4f x 800 lands below 320
  // Grouping matters: multiplying 0.22f by 13 first ends just below 429 and truncates to 428,
  // while the next line works left to right and reaches 429.
  EXPECT_EQ(fmul(150, fprod(0.22f, 13)), 428);
  EXPECT_EQ(fmul(150, 0.22f, 13), 429);
  EXPECT_EQ(fmul(0.15f, 60, 3), 27);
}

TEST(RulesArithmetic, FloatsTruncateTowardZeroAndStopAtTheRangeEnds) {
  EXPECT_EQ(ftrunc(-2.9f), -2);
  // The largest float below 2^31; the next one up is 2^31 itself, which no longer fits an int.
  EXPECT_EQ(ftrunc(2147483520.0f), 2147483520);
  EXPECT_EQ(ftrunc(2147483648.0f), INT_MAX);
  EXPECT_EQ(ftrunc(-2147483648.0f), INT_MIN);
  EXPECT_EQ(ftrunc(-1e20f), INT_MIN);
  EXPECT_EQ(ftrunc(std::nanf("")), 0);
  EXPECT_TRUE(fitsInt(-2147483648.0f));
  EXPECT_FALSE(fitsInt(2147483648.0f));
}

TEST(RulesArithmetic, RecordArraysReadZeroPastTheirEnd) {
  const std::vector<std::int32_t> levels{4, 5};
  EXPECT_EQ(at(levels, 1), 5);
  EXPECT_EQ(at(levels, 2), 0);
  EXPECT_EQ(at(levels, -1), 0);
  const std::vector<bool> flags{true};
  EXPECT_TRUE(at(flags, 0));
  EXPECT_FALSE(at(flags, 3));
}

}  // namespace

// Counts held to a cap: raised and clipped, never wrapped from the top of the range to the bottom.
TEST(RulesArithmetic, AddCappedHoldsACountToItsCapWithoutWrapping) {
  // A count already above its cap is brought down to it, as 150 becomes 100. INT_MAX plus 1 must
  // give 20, though a wrapped sum would be negative and slip under the cap.
  struct Case {
    int have, n, cap, want;
  } cases[] = {{95, 100, 100, 100}, {15, 100, 20, 20},    {3, 1, 20, 4},
               {150, 1, 100, 100},  {INT_MAX, 1, 20, 20}, {INT_MAX, 100, INT_MAX, INT_MAX},
               {0, 0, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(rules::addCapped(c.have, c.n, c.cap), c.want) << c.have << " + " << c.n;
}
