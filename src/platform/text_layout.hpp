#pragma once
// Laying a label's text out in its box: where each script lets a line break, greedy and balanced
// wrapping, the short form of numbers, and the fitting every label does (smaller down to a floor,
// then wrapped, then with its numbers abbreviated, then cut with an ellipsis). Measures come from
// whoever draws (TextMetrics); the rules here are the same for every label and every backend.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.hpp"

namespace ff {

// What laying out a text needs from whoever draws it. Sizes and widths are in the pixels the
// caller works in (reference pixels for labels).
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // The font slot a text is drawn with: its own, or the first that has all of its letters.
  virtual int fontFor(std::string_view text, int slot) = 0;
  // The width of one line of plain text (no markup) in that font at that size.
  virtual float width(std::string_view text, int font, float size) = 0;
  // The height of a block of that many lines.
  virtual float height(int lines, int font, float size) = 0;
  // Changes whenever the same text would measure differently (a resized target).
  virtual std::uint64_t revision() const { return 0; }
};

// Widths from the letters' usual advances, without fonts: for a run that draws nothing.
TextMetrics& estimatedMetrics();

// Decodes the code point at s[i] and advances i; a stray byte reads as U+FFFD.
char32_t nextCodePoint(std::string_view s, std::size_t& i);

// One line of a text between hard breaks, without its markup.
struct Paragraph {
  struct Run {
    std::size_t begin = 0;  // byte offset in text where this colour starts
    Color color;
    bool tagged = false;  // inside a colour tag (false: the label's own colour)
  };
  std::string text;
  std::vector<Run> runs;
  std::vector<std::size_t> breaks;    // where a new line may begin, by the script's rules
  std::vector<std::size_t> clusters;  // edges between whole characters: where an overlong word is cut
};

// The paragraphs of a marked-up text, each with its break opportunities:
// - after spaces, in every script, and where a zero-width space stood (it is dropped);
// - between two characters of Chinese or Japanese, but never before closing punctuation, small
//   kana or the prolonged-sound mark, never after opening punctuation, and never between a number
//   and the counter that follows it ("10階");
// - Thai, Korean and every other script break only at spaces: a Thai word is never split, as
//   finding Thai word ends needs a dictionary;
// - never before closing punctuation (",", ")", "!", ":" ...) in any script.
std::vector<Paragraph> paragraphsOf(std::string_view markup, Color base = {});

struct LineRange {
  std::size_t begin = 0, end = 0;  // trailing spaces excluded
};
struct Wrapped {
  std::vector<LineRange> lines;
  bool splitWord = false;  // a word wider than the line had to be cut between its letters
};
// The width of text[begin, end) of a paragraph.
using RangeWidth = std::function<float(std::size_t begin, std::size_t end)>;

// Greedy: each line takes as much as fits.
Wrapped wrapGreedy(const Paragraph& p, float width, const RangeWidth& widthOf);
// As many lines as the greedy wrap, made as even as they go, so a last line is never left with a
// word or two ("す。") when the lines above could give it some.
Wrapped wrapBalanced(const Paragraph& p, float width, const RangeWidth& widthOf);

// A whole number's digits in at most three significant digits, cut (never rounded up), and the
// group of thousands it counts: K, M, B, T, then two letters aa, ab, ... az, ba, ... ("9.87aa" for
// 9.87 x 10^15). The same in every language: "." before decimals. Below 1000 the digits as they are.
std::string shortNumber(std::string_view digits);
// The text with every number of four digits or more (grouped by groupSeparator or not) in its
// short form: "987,654,321" -> "987M", "LV.2147483646" -> "LV.2.14B". Colour tags are kept.
std::string abbreviateNumbers(std::string_view markup, std::string_view groupSeparator);

// A range of a paragraph back in markup: colour tags around the pieces that had them.
std::string markupOf(const Paragraph& p, LineRange r, std::string_view tail = {});

// How a text was fitted to a box.
struct TextFit {
  std::string markup;  // as drawn: one line per "\n", cut with "..." when it had to be
  int font = 0;        // the font slot it is drawn with
  float size = 0;      // the size it is drawn at
  int lines = 0;
  float width = 0, height = 0;
  bool shortForm = false;  // drawn with its numbers abbreviated
  bool cut = false;        // cut with an ellipsis: nothing else fitted
};

struct TextBox {
  float width = 0;  // 0: no box; the text is drawn as it is
  int lines = 1;
  float minSize = 0;                      // the floor the text may be set smaller to
  std::string_view groupSeparator = ",";  // how the text groups the digits of its numbers
};

// Fits a text to a box: at its size when it fits; else smaller, down to the floor, on the lines
// it has; else wrapped onto the box's lines at the largest size that holds it; else the same with
// its numbers abbreviated; else cut with an ellipsis at the floor.
TextFit fitText(TextMetrics& m, std::string_view text, int font, float size, const TextBox& box);

}  // namespace ff
