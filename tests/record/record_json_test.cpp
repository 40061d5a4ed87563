// The record's JSON text: exact number forms, texts, and the reading rules.
#include "record/record_json.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

// A record of every member kind the reader knows.
struct Probe {
  std::optional<std::string> t;
  std::int32_t i = 0;
  double d = 0;
  float f = 0;
  bool b = false;
  // Starts as two 7s, so a test can tell an array that kept its constructor value from one that
  // was read as empty.
  std::vector<std::int32_t> vi = std::vector<std::int32_t>(2, 7);
  std::vector<double> vd;
  std::vector<float> vf;
  std::vector<bool> vb;
};

// The member table that reading and writing a Probe work from. The parameter has no name and its
// value is not used; its type picks this overload. Members are written in the order of the rows,
// and tests below rely on t coming first and on vd following vi.
std::span<const record::Member<Probe>> recordMembers(const Probe*) {
  // Static because the returned span only points at the array, which must outlive the call.
  static const record::Member<Probe> m[] = {{"t", &Probe::t},   {"i", &Probe::i},   {"d", &Probe::d},
                                            {"f", &Probe::f},   {"b", &Probe::b},   {"vi", &Probe::vi},
                                            {"vd", &Probe::vd}, {"vf", &Probe::vf}, {"vb", &Probe::vb}};
  return m;
}

std::string num(float v) {
  std::string s;
  record::appendFloat(s, v);
  return s;
}
std::string num(double v) {
  std::string s;
  record::appendDouble(s, v);
  return s;
}

TEST(RecordJson, NumberForms) {
  EXPECT_EQ(num(0.7f), "0.7");
  EXPECT_EQ(num(0.1f), "0.1");
  EXPECT_EQ(num(300.0f), "300");
  // Exponents carry at least two digits, and a sign even when positive, as in 1e+21 below.
  EXPECT_EQ(num(1e-7f), "1e-07");
  EXPECT_EQ(num(16777216.0f), "16777216");
  EXPECT_EQ(num(0.1), "0.1");
  EXPECT_EQ(num(static_cast<double>(0.7f)), "0.699999988079071");
  EXPECT_EQ(num(1e21), "1e+21");
  EXPECT_EQ(num(123456789012.0), "123456789012");
  // The sign of a negative zero is kept in the text; without it the value would come back as plain
  // zero.
  EXPECT_EQ(num(-0.0), "-0.0");
  EXPECT_EQ(num(-0.0f), "-0.0");
  // JSON has neither: NaN reads back as NaN, infinity as the largest amount.
  EXPECT_EQ(num(std::nan("")), "null");
  // Infinity becomes the largest finite value of its own width: that of double here, that of
  // float, negated, on the next line.
  EXPECT_EQ(num(std::numeric_limits<double>::infinity()), "1.7976931348623157e+308");
  EXPECT_EQ(num(-std::numeric_limits<float>::infinity()), "-3.4028235e+38");
}

TEST(RecordJson, EveryFloatAndDoubleReadsBackBitForBit) {
  // The seed is fixed, so a failure repeats on the next run.
  std::mt19937_64 gen(12345);
  for (int n = 0; n < 20000; ++n) {
    Probe p;
    // Random bits reach tiny subnormals and huge exponents alike, which random numbers from a
    // range would hardly do. The cast keeps the low 32 of the 64 bits.
    p.f = std::bit_cast<float>(static_cast<std::uint32_t>(gen()));
    p.d = std::bit_cast<double>(gen());
    // NaN and infinity are left out because they are stored as null and as the largest value, and
    // so cannot keep their bits.
    if (!std::isfinite(p.f) || !std::isfinite(p.d)) continue;
    const Probe q = record::fromJson<Probe>(record::toJson(p));
    // Compared as bits because == would take 0.0 and -0.0 as equal.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(q.f), std::bit_cast<std::uint32_t>(p.f)) << num(p.f);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(q.d), std::bit_cast<std::uint64_t>(p.d)) << num(p.d);
  }
}

TEST(RecordJson, TextsAreEscapedAndKeptWellFormed) {
  Probe p;
  // The length counts bytes: ten single ones ending in 0x7f, a space, two for the accented letter,
  // a space and three for the snowman make 17.
  p.t = std::string("q\"b\\n\n\t\x01\x1f\x7f é ☃", 17);
  std::string json = record::toJson(p);
  // Quote and backslash get a backslash in front, newline and tab their short forms, and 0x01 and
  // 0x1f a four-digit code.
  EXPECT_NE(json.find(R"("t":"q\"b\\n\n\t\u0001\u001f)"), std::string::npos) << json;
  EXPECT_EQ(record::fromJson<Probe>(json).t, p.t);

  // A stray byte would make the whole record unreadable; it is stored as U+FFFD instead.
  p.t = std::string(
      "a\xff"
      "b");
  json = record::toJson(p);
  // The literal is split before b because b is a hex digit and would otherwise be taken into the
  // escape.
  EXPECT_EQ(record::fromJson<Probe>(json).t,
            "a\xEF\xBF\xBD"
            "b");

  p.t.reset();
  EXPECT_EQ(record::toJson(p).rfind("{\"t\":null,", 0), 0u);
}

TEST(RecordJson, ReadingKeepsConstructorValuesSkipsUnknownMembersAndKeepsArrayLengths) {
  const Probe empty = record::fromJson<Probe>("{}");
  EXPECT_EQ(empty.vi, (std::vector<std::int32_t>{7, 7}));
  EXPECT_FALSE(empty.t);

  // The unknown members hold an i, a vi and a b of their own, so skipping has to cover the whole
  // nested value. The b is the telling one: i and vi are set again later in the text, while b must
  // still be false at the end.
  const Probe p = record::fromJson<Probe>(
      R"({"zz":{"a":[1,{"i":99}],"vi":[]},"i":5,"yy":[[1],{"b":true}],"vi":[1,2,3,4,5],"vb":[true],"new":null})");
  EXPECT_EQ(p.i, 5);
  EXPECT_EQ(p.vi, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(p.vb, std::vector<bool>{true});
  EXPECT_FALSE(p.b);

  EXPECT_TRUE(record::fromJson<Probe>(R"({"vi":[]})").vi.empty());
  EXPECT_EQ(record::fromJson<Probe>(R"({"vi":null})").vi.size(), 2u) << "a null array keeps the constructor's";
  // When a member is repeated, the last value wins.
  EXPECT_EQ(record::fromJson<Probe>(R"({"i":1,"i":2})").i, 2);
}

TEST(RecordJson, AnyNumberFormIsAccepted) {
  struct Case {
    const char* json;
    std::int32_t i;
    double d;
    float f;
  };
  // An int takes any spelling of a whole value in range, so 3.0 and 1e2 are read.
  // 18446744073709551615 is 2^64-1, too large for a signed 64-bit integer, and must still reach
  // the double. 1e300 overflows a float and becomes infinity, while 1e999, too large even for a
  // double, is refused in the next test.
  const Case cases[] = {
      {R"({"i":3.0,"d":5,"f":1E-3})", 3, 5, 1e-3f},
      {R"({"i":1e2,"d":-2.5e+3,"f":7})", 100, -2500, 7},
      {R"({"i":-2147483648,"d":18446744073709551615,"f":0.7})", INT32_MIN, 18446744073709551615.0, 0.7f},
      {R"({"i":2147483647,"d":1e308,"f":3.4028235e38})", INT32_MAX, 1e308, FLT_MAX},
      {R"({"i":-0,"d":-0.0,"f":1e300})", 0, -0.0, std::numeric_limits<float>::infinity()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const Probe p = record::fromJson<Probe>(c.json);
    EXPECT_EQ(p.i, c.i);
    EXPECT_EQ(p.d, c.d);
    // -0.0 equals 0.0, so the comparison above cannot see a lost sign.
    EXPECT_EQ(std::signbit(p.d), std::signbit(c.d));
    EXPECT_EQ(p.f, c.f);
  }
  // null means NaN in a floating member and is accepted inside a float array too; for an int it is
  // refused, as the next test shows.
  EXPECT_TRUE(std::isnan(record::fromJson<Probe>(R"({"d":null,"vf":[null]})").d));
}

TEST(RecordJson, TextsThatDoNotFitTheRecordAreRefused) {
  // First come texts that are no object, are cut short, have something after the object or have a
  // bare key. The middle rows hold a wrong kind, or an int that is fractional or one past its
  // range. The last ones include a stray byte, a lone surrogate, a trailing comma and a number
  // beyond double.
  const char* bad[] = {"",
                       "5",
                       "[]",
                       "null",
                       R"("x")",
                       R"({"i":1)",
                       R"({"i":1} x)",
                       R"({"i":1}{})",
                       R"({i:1})",
                       R"({"i":3.5})",
                       R"({"i":2147483648})",
                       R"({"i":-2147483649})",
                       R"({"i":"3"})",
                       R"({"i":null})",
                       R"({"i":true})",
                       R"({"b":1})",
                       R"({"t":5})",
                       R"({"t":[]})",
                       R"({"vi":5})",
                       R"({"vi":[[1]]})",
                       R"({"vi":[{}]})",
                       R"({"vi":[1,"a"]})",
                       R"({"vb":[0]})",
                       R"({"i":{}})",
                       R"({"d":"1"})",
                       "{\"t\":\"\xff\"}",
                       R"({"t":"\ud800"})",
                       "{\"i\":1,}",
                       R"({"d":1e999})"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_THROW(record::fromJson<Probe>(text), record::RecordError);
  }
  // isJsonObject asks only about the form: an object passes even if none of its members belongs to
  // a record.
  EXPECT_TRUE(record::isJsonObject(R"({"any":[1,{"x":null}]})"));
  EXPECT_FALSE(record::isJsonObject("[1]"));
}

// Int arrays are written in one go; each element must read as appendInt writes it, and what the
// text held before stays.
TEST(RecordJson, IntArraysAreWrittenAsEachElementAlone) {
  std::mt19937 draw(7);
  std::vector<std::int32_t> many(1500);
  // The cast wraps, so draws above the int maximum become negative and both signs are covered.
  for (auto& v : many) v = static_cast<std::int32_t>(draw());
  const std::vector<std::vector<std::int32_t>> cases = {
      {}, {0}, {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), -1, 42}, many};
  for (const auto& values : cases) {
    SCOPED_TRACE(values.size());
    std::string expected = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i) expected += ',';
      record::appendInt(expected, values[i]);
    }
    expected += ']';
    Probe p;
    p.vi = values;
    const std::string json = record::toJson(p);
    // vd is the next row of the member table and empty here, so including it in the pattern also
    // checks where the array ends.
    EXPECT_NE(json.find("\"vi\":" + expected + ",\"vd\":[]"), std::string::npos) << json.substr(0, 200);
    std::string after = "kept";
    record::appendInts(after, values);
    // appendInts writes no brackets, so the first and last characters of the expected text are cut
    // off. For the empty case that leaves nothing, and the text must stay "kept".
    EXPECT_EQ(after, "kept" + expected.substr(1, expected.size() - 2));
  }
}

}  // namespace

namespace {

// What reading a text gives: the record as the writer writes it back, or the error's message.
std::string outcome(const std::string& text) {
  // Errors become text so that the two readers can be compared as strings, refusals included.
  // Comparing the written form also lets NaN match, as both sides then say null. Only RecordError
  // is caught; another exception fails the test.
  try {
    return record::toJson(record::fromJson<Probe>(text));
  } catch (const record::RecordError& e) {
    return std::string("error: ") + e.what();
  }
}

// The records the game writes are read by a plain reader of its own; anything it does not take
// (an escape, a nested value, a fault) goes to the general parser. Each text below reads the same
// as the same text with an escaped key ahead of its last brace, which only the general parser
// reads: values, kinds, the member an error names, and which texts are refused at all.
TEST(RecordJson, ThePlainReaderReadsAsTheGeneralParser) {
  const std::string texts[] = {R"({})",
                               R"({ "i" : 1 , "d" : 2.5 , "vi" : [ 1 , 2 ] })",
                               "{\n\t\"i\":\r\n4}",
                               R"({"i":3.0,"d":5,"f":1E-3})",
                               R"({"i":1e2,"d":-2.5e+3,"f":7})",
                               R"({"i":-0,"d":-0.0,"f":1e300})",
                               R"({"d":18446744073709551615})",
                               R"({"d":18446744073709551616})",
                               R"({"d":-9223372036854775808})",
                               R"({"d":-9223372036854775809})",
                               R"({"d":123456789012345678})",
                               R"({"d":1234567890123456789})",
                               R"({"d":0.1,"f":0.1})",
                               R"({"d":4.9e-324})",
                               R"({"d":2.2250738585072014e-308})",
                               R"({"d":1e-400})",
                               R"({"d":0e-999})",
                               R"({"d":1e999})",
                               R"({"d":01})",
                               R"({"d":1.})",
                               R"({"d":.5})",
                               R"({"d":-})",
                               R"({"d":1x})",
                               R"({"d":+1})",
                               R"({"i":2147483648})",
                               R"({"i":-2147483649})",
                               R"({"i":3.5})",
                               R"({"i":"3"})",
                               R"({"i":null})",
                               R"({"i":true})",
                               R"({"b":1})",
                               R"({"b":false,"b":true})",
                               R"({"t":"plain text","t":null})",
                               R"({"t":5})",
                               R"({"t":"a\"b"})",
                               R"({"t":"\u00e9"})",
                               "{\"t\":\"\xc3\xa9\"}",
                               "{\"t\":\"\x01\"}",
                               R"({"t":[]})",
                               R"({"vi":5})",
                               R"({"vi":[]})",
                               R"({"vi":[1,2,3],"vi":[4]})",
                               R"({"vi":[[1]]})",
                               R"({"vi":[{}]})",
                               R"({"vi":[1,"a"]})",
                               R"({"vi":[1,]})",
                               R"({"vi":[,1]})",
                               R"({"vb":[true,false,0]})",
                               R"({"vf":[null,1.5]})",
                               R"({"vd":[1e308,-1e-5]})",
                               R"({"i":{}})",
                               R"({"other":[1,[2],{"x":3}],"i":6})",
                               R"({"other":"x","i":6})",
                               R"({"i":1,"d":"1"})",
                               R"({"i":1,})",
                               R"({"i":1 "d":2})",
                               R"({"i":tru})",
                               R"({"i":nul})"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const std::size_t last = text.rfind('}');
    ASSERT_NE(last, std::string::npos);
    const bool empty = text.find_first_not_of(" {") == last;
    // In a raw string the escape reaches the parser as written. It spells x, a member Probe does
    // not have, so its value is skipped and the outcome should stay the same.
    const std::string general = text.substr(0, last) + (empty ? "" : ",") + R"("\u0078":0})" + text.substr(last + 1);
    const std::string plain = outcome(text), slow = outcome(general);
    // The general parser's errors name a byte, which the added member moves.
    if (plain.starts_with("error: the text is not valid JSON"))
      EXPECT_TRUE(slow.starts_with("error: the text is not valid JSON")) << slow;
    else
      EXPECT_EQ(plain, slow);
  }
  // The writer's own output of a busy record, for good measure.
  Probe p;
  p.t = "Player of the Week";
  p.i = -123456;
  p.d = 8.123456789012345e21;
  p.f = 1234.5678f;
  p.vi.assign({INT32_MIN, INT32_MAX, 0, -1});
  p.vd.assign({0.1, -0.0, 1e-300});
  p.vf.assign({0.7f, FLT_MAX});
  p.vb.assign({true, false, true});
  const std::string json = record::toJson(p);
  // A refusal would come back as a text starting with "error: ", so equality shows both that the
  // record was read and that no digit changed on the way.
  EXPECT_EQ(outcome(json), json);
}

}  // namespace
