// How a label lays its text out: where each script may break a line, balanced wrapping, the
// order of fitting (smaller, wrapped, abbreviated, cut), the short form of numbers, and a fit
// that is kept until something that shapes it changes.
#include "platform/text_layout.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/widgets.hpp"
#include "support/engine_fixture.hpp"

namespace {

// Every character one unit of the size wide, so widths are counts of characters.
class MonoMetrics : public ff::TextMetrics {
 public:
  int widths = 0;  // width calls so far
  // Handed out by revision(). A test raises it to make a label's kept fit stale without touching
  // its text.
  std::uint64_t rev = 0;
  int fontFor(std::string_view, int slot) override { return slot; }
  // Counts code points, not bytes, so a three-byte kana is as wide as a Latin letter: "Gold" at
  // size 10 measures 40. The loop has no step of its own because nextCodePoint moves i on.
  float width(std::string_view text, int, float size) override {
    ++widths;
    float n = 0;
    for (std::size_t i = 0; i < text.size();) {
      ff::nextCodePoint(text, i);
      ++n;
    }
    return n * size;
  }
  float height(int lines, int, float size) override { return static_cast<float>(lines) * size; }
  std::uint64_t revision() const override { return rev; }
};

// The lines of the plain text, joined by "|".
std::string lines(const ff::Paragraph& p, const ff::Wrapped& w) {
  std::string out;
  // The ranges are byte offsets into the plain text, end exclusive. A space dropped at a break
  // lies in no range, so it is missing from the joined result too.
  for (const ff::LineRange& r : w.lines) {
    if (!out.empty()) out += '|';
    out += p.text.substr(r.begin, r.end - r.begin);
  }
  return out;
}

// Wraps only the first paragraph of the text. Measuring at size 1 makes the width limit a plain
// count of characters, which is how the cases below give it.
std::string wrapped(const std::string& text, float width, bool balanced = false) {
  MonoMetrics m;
  const ff::Paragraph p = ff::paragraphsOf(text).front();
  auto w = [&](std::size_t a, std::size_t b) { return m.width(std::string_view(p.text).substr(a, b - a), 0, 1); };
  return lines(p, balanced ? ff::wrapBalanced(p, width, w) : ff::wrapGreedy(p, width, w));
}

TEST(LineBreaking, EachScriptBreaksWhereItsRulesAllow) {
  struct Case {
    const char* what;
    std::string text;
    float width;
    std::string lines;
  };
  // A line may fill its width exactly: "Damage :" is 8 characters in a width of 8, while "Party
  // Damage" at 12 has to break.
  const Case cases[] = {
      {"latin breaks at spaces", "Five heroes fight", 11, "Five heroes|fight"},
      {"no line starts with a colon", "Party Damage : 230", 8, "Party|Damage :|230"},
      {"japanese breaks between characters", "スキルは時間で", 4, "スキルは|時間で"},
      {"a full stop stays with what it ends", "戦います。", 4, "戦いま|す。"},
      {"small kana and the long mark never begin a line", "ヒーロー", 2, "ヒー|ロー"},
      {"a number keeps its counter", "解放条件：10階", 6, "解放条件：|10階"},
      {"brackets stay with what they enclose", "攻撃（全体）", 2, "攻撃|（全|体）"},
      {"chinese closers too", "点击怪物即可，将其", 6, "点击怪物即|可，将其"},
      {"thai only at spaces", "แตะราคาเพื่อเพิ่ม 1 เลเวล", 18, "แตะราคาเพื่อเพิ่ม|1 เลเวล"},
      {"thai at a zero-width space, which is dropped", "แตะราคา\u200Bเพื่อเพิ่ม", 10, "แตะราคา|เพื่อเพิ่ม"},
      {"korean at spaces", "다섯 영웅 끝없는", 5, "다섯 영웅|끝없는"},
      {"an overlong word is cut between letters", "Supercalifragilistic", 8, "Supercal|ifragili|stic"},
  };
  for (const Case& c : cases) EXPECT_EQ(wrapped(c.text, c.width), c.lines) << c.what;
}

TEST(LineBreaking, BalancedWrappingLeavesNoWordAloneOnTheLastLine) {
  // Greedy fills the first line and leaves "す。" alone; balanced evens the two lines out.
  EXPECT_EQ(wrapped("ヒーローは自動で戦います。", 12), "ヒーローは自動で戦いま|す。");
  // The 13 characters split 7 and 6, where the greedy pass gives 11 and 2.
  EXPECT_EQ(wrapped("ヒーローは自動で戦います。", 12, true), "ヒーローは自動|で戦います。");
  // Greedy would fit 28 characters on the first line and leave "target" alone; balanced gives 16
  // and 18.
  EXPECT_EQ(wrapped("Tap a monster to make it the target", 30, true), "Tap a monster to|make it the target");
}

// Digits past the third are cut, never rounded, so 999999 stays 999K and does not become 1000K.
// After T the groups are counted in letter pairs from aa at 10^15: 10^93 is 26 groups further on,
// hence ba, and 10^306 is 97 further (3 · 26 + 19), hence dt. Amounts are passed as strings
// because the longest has 309 digits.
TEST(ShortNumbers, ThreeDigitsCutAndTheirGroup) {
  const std::pair<std::string, std::string> cases[] = {
      {"0", "0"},
      {"999", "999"},
      {"1000", "1K"},
      {"1234", "1.23K"},
      {"12345", "12.3K"},
      {"123456", "123K"},
      {"999999", "999K"},
      {"1500000", "1.5M"},
      {"2147483647", "2.14B"},
      {"1000000000000", "1T"},
      {"1" + std::string(15, '0'), "1aa"},
      {"987" + std::string(15, '0'), "987aa"},
      {"1" + std::string(18, '0'), "1ab"},
      {"1" + std::string(93, '0'), "1ba"},
      // The largest amount a record holds: 1.79 x 10^308.
      {"179" + std::string(306, '0'), "179dt"},
  };
  for (const auto& [digits, want] : cases) EXPECT_EQ(ff::shortNumber(digits), want) << digits;
}

TEST(ShortNumbers, EveryNumberOfATextIsAbbreviatedTheSameInEveryLanguage) {
  struct Case {
    std::string text, separator, want;
  };
  // The separator decides what belongs to a number: with "," the dot in "LV.2147483646" stays
  // outside it. Digits without separators are shortened as well, and "1,23" is left alone because
  // its last group is not three digits long. The short form has a decimal point whatever the
  // separator is.
  const Case cases[] = {
      {"987,654,321", ",", "987M"},
      {"987.654.321", ".", "987M"},
      {"987\u00a0654\u00a0321", "\u00a0", "987M"},
      {"LV.2147483646", ",", "LV.2.14B"},
      {"2147483647 / 1000005", ",", "2.14B / 1M"},
      {"+15000000%", ",", "+15M%"},
      {"1,234 -> [99ff00]5,678,901[-]", ",", "1.23K -> [99ff00]5.67M[-]"},
      {"[123456]12:34:56[-]", ",", "[123456]12:34:56[-]"},  // a colour and a clock stay
      {"1,23 and 999", ",", "1,23 and 999"},
  };
  for (const Case& c : cases) EXPECT_EQ(ff::abbreviateNumbers(c.text, c.separator), c.want) << c.text;
}

TEST(FittingText, SmallerThenWrappedThenAbbreviatedThenCut) {
  struct Case {
    const char* what;
    std::string text;
    // Width, greatest number of lines and smallest size, in that order.
    ff::TextBox box;
    std::string markup;
    float size;
    bool shortForm, cut;
  };
  // Size 10, floor 7: a one-unit character is 10 wide.
  const Case cases[] = {
      {"fits as it is", "Gold", {100, 1, 7}, "Gold", 10, false, false},
      {"a little too wide: a little smaller", "Gold Gold", {80, 1, 7}, "Gold Gold", 8, false, false},
      {"much too wide for one line: wrapped at its size",
       "Five heroes fight",
       {110, 2, 7},
       "Five heroes\nfight",
       10,
       false,
       false},
      {"its own lines kept while it stays close to its size",
       "Five heroes\nfight on",
       {100, 3, 7},
       "Five heroes\nfight on",
       9,
       false,
       false},
      {"wrapped at the largest size that holds it",
       "Five heroes fight waves",
       {80, 2, 7},
       "Five heroes\nfight waves",
       7,
       false,
       false},
      {"a number that no longer fits is abbreviated", "987,654,321,000", {70, 1, 7}, "987B", 10, true, false},
      {"a word that no longer fits is cut", "Supercalifragilistic", {100, 1, 7}, "Supercalifr...", 7, false, true},
      {"lines past the box are dropped, the last one cut", "a\nb\nc", {100, 2, 7}, "a\nb...", 7, false, true},
      {"colours survive the breaks",
       "[99ff00]Gold rises[-] with waves",
       {110, 2, 7},
       "[99ff00]Gold rises[-]\nwith waves",
       10,
       false,
       false},
  };
  // The expected sizes follow from the character counts. "Gold Gold" is 9 characters: 81 wide at
  // size 9, too much for 80, but 72 at size 8. "Five heroes fight" would still be 119 wide at the
  // floor of 7, over 110, so it wraps, and its 11-character first line fits exactly at size 10.
  // Colour tags take no width.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MonoMetrics m;
    const ff::TextFit f = ff::fitText(m, c.text, 0, 10, c.box);
    EXPECT_EQ(f.markup, c.markup);
    EXPECT_FLOAT_EQ(f.size, c.size);
    EXPECT_EQ(f.shortForm, c.shortForm);
    EXPECT_EQ(f.cut, c.cut);
    // Holds for cut text too, so the dots count towards the width: "Supercalifr..." is 14
    // characters, 98 wide at size 7.
    EXPECT_LE(f.width, c.box.width);
    EXPECT_LE(f.lines, c.box.lines);
  }
}

class LabelFitTest : public fftest::EngineFixture {
 protected:
  MonoMetrics metrics;
  // Created from the engine in the base class, which is constructed before this member.
  ff::Label& label = engine.createUI("Label").add<ff::Label>("Five heroes fight", 10, ff::Align::Left);
  void SetUp() override {
    // The label has to measure through this very object, or the tests' counts of width calls would
    // say nothing.
    engine.setTextMetrics(&metrics);
    // At size 10 a line holds six characters, just enough for "heroes".
    label.box(60, 3);
  }
  // Draws the label afresh and returns its first item. The reference points into the list, which
  // the next call clears, so read it before drawing again.
  const ff::DrawItem& drawn() {
    list.clear();
    label.draw(list);
    return list.items.front();
  }
  // A member and not a local of drawn(), since the returned item has to outlive that call.
  ff::DrawList list;
};

TEST_F(LabelFitTest, TheLabelDrawsItsFittedTextAndKeepsTheFit) {
  const ff::DrawItem& d = drawn();
  EXPECT_EQ(*d.name, "Five\nheroes\nfight") << "wrapped onto the three lines of its box";
  // The first draw did the measuring; from here any rise in the count means the text was fitted
  // again.
  const int after = metrics.widths;
  for (int i = 0; i < 5; ++i) drawn();
  EXPECT_EQ(metrics.widths, after) << "an unchanged label is not measured again";

  label.setText("Gold");
  EXPECT_EQ(*drawn().name, "Gold");
  EXPECT_GT(metrics.widths, after);
  const int again = metrics.widths;
  // The text stays "Gold", so only the changed revision can cause the new measuring.
  metrics.rev = 1;  // the target was resized
  drawn();
  EXPECT_GT(metrics.widths, again);
}

TEST_F(LabelFitTest, ATweenThatScalesTheLabelKeepsItsFit) {
  drawn();
  const int after = metrics.widths;
  // Scaling is applied to the finished fit: the width count stays put, while the drawn font size
  // and the box on screen grow by 1.5, the box from 60 to 90.
  label.object().scale = {1.5f, 1.5f};
  const ff::DrawItem& d = drawn();
  EXPECT_EQ(metrics.widths, after);
  EXPECT_FLOAT_EQ(d.fontSize, label.fitted().size * 1.5f);
  EXPECT_FLOAT_EQ(label.boxOnScreen().size.x, 90);
}

TEST_F(LabelFitTest, WithoutABoxTheTextIsDrawnAsItIs) {
  // A width of zero turns fitting off: the 17 characters stay on one line at size 10, though they
  // would overrun the box from SetUp.
  label.width = 0;
  const ff::DrawItem& d = drawn();
  EXPECT_EQ(*d.name, "Five heroes fight");
  EXPECT_FLOAT_EQ(d.fontSize, 10);
  // Zero also shows that setting the box in SetUp measured nothing by itself.
  EXPECT_EQ(metrics.widths, 0);
}

}  // namespace
