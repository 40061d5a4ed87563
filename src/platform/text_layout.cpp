/*
 * Turns marked-up text into lines that fit a box. The markup is split at hard breaks into
 * paragraphs, and findBreaks records where a line may begin and where an overlong word may be cut.
 * The wrapping functions turn those offsets into line ranges, measuring through a callback, and
 * markupOf puts the colour tags back. fitText drives all this through a Fitter. Offsets are bytes
 * into Paragraph::text, so that text must not change once they are found.
 */
#include "platform/text_layout.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/markup.hpp"

namespace ff {

// The caller must ensure i < s.size(). The lead byte gives the length and the high bits, and each
// continuation byte adds six more: E9 9A 8E gives 9, then 0x25A, then 0x968E. i moves on by at
// least one byte whatever is read, so loops over a text end.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  const int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
  for (int k = 1; k < len; ++k) {
    const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((c >> 6) != 2) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += static_cast<std::size_t>(len);
  return cp;
}

namespace {

constexpr char32_t kZeroWidthSpace = 0x200B;

bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }
bool isDigit(char32_t c) { return (c >= '0' && c <= '9') || (c >= 0xFF10 && c <= 0xFF19); }

// Chinese and Japanese: written without spaces, a line may break between any two characters.
bool isHanKana(char32_t c) {
  return (c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3100 && c <= 0x312F) ||
         (c >= 0x31C0 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Marks drawn on or beside the character before them: never the start of a piece of their own.
bool isMark(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
         (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0x200D ||
         // Thai vowels and tone marks that follow their consonant.
         c == 0x0E30 || c == 0x0E31 || c == 0x0E32 || c == 0x0E33 || (c >= 0x0E34 && c <= 0x0E3A) || c == 0x0E45 ||
         (c >= 0x0E47 && c <= 0x0E4E);
}

// Punctuation that closes what came before it, and the Japanese characters that never begin a
// line (small kana, the prolonged-sound and iteration marks).
bool isCloser(char32_t c) {
  switch (c) {
    case ')':
    case ']':
    case '}':
    case ',':
    case '.':
    case ':':
    case ';':
    case '!':
    case '?':
    case '%':
    case 0x2026:
    case 0x2025:
    case 0x203C:
    case 0x2047:
    case 0x2048:
    case 0x2049:
    case 0x00BB:
    case 0x203A:
    case 0x3001:
    case 0x3002:
    case 0x3005:
    case 0x3009:
    case 0x300B:
    case 0x300D:
    case 0x300F:
    case 0x3011:
    case 0x3015:
    case 0x3017:
    case 0x3019:
    case 0x301B:
    case 0x301C:
    case 0x301E:
    case 0x301F:
    case 0x303B:
    case 0x3041:
    case 0x3043:
    case 0x3045:
    case 0x3047:
    case 0x3049:
    case 0x3063:
    case 0x3083:
    case 0x3085:
    case 0x3087:
    case 0x308E:
    case 0x3095:
    case 0x3096:
    case 0x309B:
    case 0x309C:
    case 0x309D:
    case 0x309E:
    case 0x30A0:
    case 0x30A1:
    case 0x30A3:
    case 0x30A5:
    case 0x30A7:
    case 0x30A9:
    case 0x30C3:
    case 0x30E3:
    case 0x30E5:
    case 0x30E7:
    case 0x30EE:
    case 0x30F5:
    case 0x30F6:
    case 0x30FB:
    case 0x30FC:
    case 0x30FD:
    case 0x30FE:
    case 0xFF01:
    case 0xFF05:
    case 0xFF09:
    case 0xFF0C:
    case 0xFF0E:
    case 0xFF1A:
    case 0xFF1B:
    case 0xFF1F:
    case 0xFF3D:
    case 0xFF5D:
    case 0xFF60:
    case 0xFF61:
    case 0xFF63:
    case 0xFF64:
    case 0xFF65:
    case 0xFF70: return true;
    default: return (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF67 && c <= 0xFF6F);
  }
}

// Punctuation that opens what follows it, and Thai vowels written before their consonant.
bool isOpener(char32_t c) {
  switch (c) {
    case '(':
    case '[':
    case '{':
    case 0x00AB:
    case 0x2039:
    case 0x3008:
    case 0x300A:
    case 0x300C:
    case 0x300E:
    case 0x3010:
    case 0x3014:
    case 0x3016:
    case 0x3018:
    case 0x301A:
    case 0x301D:
    case 0xFF08:
    case 0xFF3B:
    case 0xFF5B:
    case 0xFF5F:
    case 0xFF62: return true;
    default: return c >= 0x0E40 && c <= 0x0E44;
  }
}

// Fills breaks and clusters in ascending order, which wrapGreedy and the binary search in
// Fitter::cut depend on. zeroWidth holds ascending offsets into the text without its zero-width
// spaces, so each names the character that followed one. The end of the text is always the last
// cluster edge.
void findBreaks(Paragraph& p, const std::vector<std::size_t>& zeroWidth) {
  const std::string_view s = p.text;
  char32_t prev = 0;
  std::size_t z = 0;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t at = i;
    const char32_t c = nextCodePoint(s, i);
    if (at > 0) {
      const bool hadZeroWidth = z < zeroWidth.size() && zeroWidth[z] == at;
      if (!isMark(c) && prev != 0x200D && !isOpener(prev)) p.clusters.push_back(at);
      // The break goes before the first character after a run of spaces, not after each space: "a
      // b" gets one, at offset 3.
      const bool spaced = (isSpace(prev) || hadZeroWidth) && !isSpace(c);
      // Ideographic spaces count as Han by range, so spaces are ruled out here and left to the
      // rule above. A number holds on to the Han character after it but not to the one before: 階10
      // may break after 階.
      const bool unspaced =
          (isHanKana(prev) || isHanKana(c)) && !isSpace(c) && !isSpace(prev) && !(isDigit(prev) && isHanKana(c));
      if ((spaced || unspaced) && !isCloser(c) && !isMark(c) && !isOpener(prev)) p.breaks.push_back(at);
    }
    while (z < zeroWidth.size() && zeroWidth[z] <= at) ++z;
    prev = c;
  }
  p.clusters.push_back(s.size());
}

}  // namespace

// Empty markup still gives one empty paragraph. Breaks are looked for only after the runs are
// joined, because the characters on both sides of a colour change decide together whether a line
// may break there.
std::vector<Paragraph> paragraphsOf(std::string_view markup, Color base) {
  std::vector<Paragraph> out(1);
  std::vector<std::vector<std::size_t>> zeroWidth(1);
  for (TextRun& run : parseMarkup(markup, base)) {
    if (run.lineBreak) {
      out.emplace_back();
      zeroWidth.emplace_back();
    }
    if (run.text.empty()) continue;
    Paragraph& p = out.back();
    p.runs.push_back({p.text.size(), run.color, run.depth > 0});
    for (std::size_t i = 0; i < run.text.size();) {
      const std::size_t at = i;
      if (nextCodePoint(run.text, i) == kZeroWidthSpace)
        zeroWidth.back().push_back(p.text.size());
      else
        p.text.append(run.text, at, i - at);
    }
  }
  for (std::size_t k = 0; k < out.size(); ++k) findBreaks(out[k], zeroWidth[k]);
  return out;
}

// start is where the current line begins, fit the furthest break that fits on it, k the next break
// to try. A break that overflows is not consumed: the line ends at fit and the same break is tried
// again from the new start. "aa bb cc" has breaks at 3 and 6; with one unit a character and a wrap
// of 5, the lines are [0,5) and [6,8).
Wrapped wrapGreedy(const Paragraph& p, float wrap, const RangeWidth& widthOf) {
  Wrapped out;
  const std::string_view s = p.text;
  // Trailing spaces are not measured, so a word that just fits is not pushed down by the space
  // behind it.
  auto trimEnd = [&](std::size_t a, std::size_t b) {
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    if (b >= a + 3 && s.compare(b - 3, 3, "\u3000") == 0) b -= 3;
    return b;
  };
  auto skipSpaces = [&](std::size_t a) {
    for (;;) {
      if (a < s.size() && (s[a] == ' ' || s[a] == '\t'))
        ++a;
      else if (s.compare(a, 3, "\u3000") == 0)
        a += 3;
      else
        return a;
    }
  };
  std::size_t start = 0, fit = 0;
  bool haveFit = false;
  std::size_t k = 0;
  while (start < s.size()) {
    const std::size_t b = k < p.breaks.size() ? p.breaks[k] : s.size();
    if (b <= start) {
      ++k;
      continue;
    }
    if (widthOf(start, trimEnd(start, b)) <= wrap) {
      fit = b;
      haveFit = true;
      if (b == s.size()) break;
      ++k;
      continue;
    }
    std::size_t cut = fit;
    if (!haveFit) {
      // A single word wider than the line: cut it at the last edge between letters that fits.
      out.splitWord = true;
      // The first edge after start is taken even if it is too wide, so a line holds at least one
      // cluster and the loop moves on. With no edge in the range, the whole piece is taken.
      cut = 0;
      for (std::size_t e : p.clusters)
        if (e > start && e <= b) {
          if (cut != 0 && widthOf(start, e) > wrap) break;
          cut = e;
        }
      if (cut <= start) cut = b;
    }
    out.lines.push_back({start, trimEnd(start, cut)});
    start = skipSpaces(cut);
    haveFit = false;
  }
  // Adds the last line, or one empty line for empty text. When only spaces followed the last cut,
  // start is at the end and no blank line is added.
  if (start < s.size() || out.lines.empty()) out.lines.push_back({start, trimEnd(start, s.size())});
  return out;
}

// Narrows the wrap by halving while the text takes no more lines than the greedy wrap and no word
// is split. best is the wrap made at hi.
Wrapped wrapBalanced(const Paragraph& p, float width, const RangeWidth& widthOf) {
  Wrapped best = wrapGreedy(p, width, widthOf);
  const std::size_t n = best.lines.size();
  if (n < 2 || best.splitWord) return best;
  // Even lines would each be about the total divided by n, so the search starts just below that. A
  // text 300 wide on two lines in a width of 200 starts with lo 149 and hi 200, tries 174.5 first
  // and stops after six halvings.
  float lo = widthOf(0, p.text.size()) / static_cast<float>(n) - 1, hi = width;
  for (int step = 0; step < 8 && hi - lo > 1; ++step) {
    const float mid = (lo + hi) / 2;
    Wrapped w = wrapGreedy(p, mid, widthOf);
    if (w.lines.size() <= n && !w.splitWord) {
      best = std::move(w);
      hi = mid;
    } else {
      lo = mid;
    }
  }
  return best;
}

// A run ends where the next begins, the last one at the end of the text, and each is clipped to
// the range. The pieces are gathered before writing so that the last one is known when the tail is
// added.
std::string markupOf(const Paragraph& p, LineRange r, std::string_view tail) {
  struct Piece {
    std::size_t from, to;
    const Paragraph::Run* run;
  };
  std::vector<Piece> pieces;
  for (std::size_t k = 0; k < p.runs.size(); ++k) {
    const std::size_t from = std::max(r.begin, p.runs[k].begin);
    const std::size_t to = std::min(r.end, k + 1 < p.runs.size() ? p.runs[k + 1].begin : p.text.size());
    if (from < to) pieces.push_back({from, to, &p.runs[k]});
  }
  std::string out;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& piece = pieces[i];
    // Untagged pieces are written bare and so take the label's own colour. In a tag each channel
    // gives two hex digits: 165 becomes a5.
    if (piece.run->tagged) {
      static constexpr char hex[] = "0123456789abcdef";
      out += '[';
      for (std::uint8_t v : {piece.run->color.r, piece.run->color.g, piece.run->color.b}) {
        out += hex[v >> 4];
        out += hex[v & 15];
      }
      out += ']';
    }
    out.append(p.text, piece.from, piece.to - piece.from);
    if (i + 1 == pieces.size()) out += tail;  // in the colour of the last piece
    if (piece.run->tagged) out += "[-]";
  }
  if (pieces.empty()) out += tail;
  return out;
}

namespace {

float rangeWidth(TextMetrics& m, const Paragraph& p, std::size_t a, std::size_t b, int font, float size) {
  float w = 0;
  for (std::size_t k = 0; k < p.runs.size(); ++k) {
    const std::size_t from = std::max(a, p.runs[k].begin);
    const std::size_t to = std::min(b, k + 1 < p.runs.size() ? p.runs[k + 1].begin : p.text.size());
    if (from < to) w += m.width(std::string_view(p.text).substr(from, to - from), font, size);
  }
  return w;
}

// Points into a paragraph and a tail owned elsewhere, so the vector of paragraphs must outlive the
// lines and must not grow meanwhile.
struct Line {
  const Paragraph* p;
  LineRange r;
  std::string_view tail;
};

TextFit assemble(TextMetrics& m, const std::vector<Line>& lines, int font, float size) {
  TextFit f;
  f.font = font;
  f.size = size;
  f.lines = static_cast<int>(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i];
    if (i > 0) f.markup += '\n';
    f.markup += markupOf(*l.p, l.r, l.tail);
    float w = rangeWidth(m, *l.p, l.r.begin, l.r.end, font, size);
    if (!l.tail.empty()) w += m.width(l.tail, font, size);
    f.width = std::max(f.width, w);
  }
  f.height = m.height(f.lines, font, size);
  return f;
}

// Set this much smaller at most, a text keeps the lines it has rather than being wrapped.
constexpr float kKeepLines = 0.85f;

// The sizes tried, largest first: the label's own, then every whole pixel down to the floor.
std::vector<float> sizesDown(float size, float floor) {
  // Rounding up before taking 1 avoids trying a whole size twice. From 20.5 with a floor of 17 the
  // list is 20.5, 20, 19, 18, 17; with the floor equal to the size it has one entry.
  std::vector<float> out{size};
  for (float s = std::ceil(size) - 1; s > floor; --s) out.push_back(s);
  if (floor < size) out.push_back(floor);
  return out;
}

// Refers to the metrics and box of one fitText call, so it must not outlive them. whole gives
// nothing when the text does not fit uncut; cut always gives a result.
struct Fitter {
  TextMetrics& m;
  const TextBox& box;
  int slot;
  float size, floor;

  std::optional<TextFit> whole(std::string_view text) {
    const int font = m.fontFor(text, slot);
    const std::vector<Paragraph> paras = paragraphsOf(text);
    const std::vector<float> sizes = sizesDown(size, floor);
    auto widest = [&](float s) {
      float w = 0;
      for (const Paragraph& p : paras) w = std::max(w, rangeWidth(m, p, 0, p.text.size(), font, s));
      return w;
    };
    auto asTheyAre = [&](float s) {
      std::vector<Line> lines;
      for (const Paragraph& p : paras) lines.push_back({&p, {0, p.text.size()}, {}});
      return assemble(m, lines, font, s);
    };
    // Its own lines, set smaller as far as the floor allows.
    std::optional<float> kept;
    if (static_cast<int>(paras.size()) <= box.lines) {
      const float full = widest(size);
      if (full <= box.width) return asTheyAre(size);
      // Widths grow about in proportion to the size: start near the size that fits.
      const float guess = size * box.width / full + 1;
      // Only sizes up to the guess are measured. At size 20, a text 160 wide in a box of 100 gives
      // 20 * 100 / 160 + 1 = 13.5, so 13 comes first; the added 1 allows for widths that do not
      // shrink quite in proportion.
      for (float s : sizes)
        if (s <= guess && widest(s) <= box.width) {
          kept = s;
          break;
        }
    }
    // A text that only needs to be a little smaller keeps its lines; one that would have to be
    // much smaller is wrapped onto the box's other lines, if that holds it at a larger size.
    if (kept && (*kept >= kKeepLines * size || box.lines <= static_cast<int>(paras.size()))) return asTheyAre(*kept);
    // Here kept is empty or below 0.85 of the size: for a label of 20, a fit at 18 has been
    // returned already, one at 15 is compared with wrapping.
    if (box.lines > static_cast<int>(paras.size())) {
      auto wrapped = [&](float s) -> std::optional<std::vector<Line>> {
        std::vector<Line> lines;
        for (const Paragraph& p : paras) {
          const Wrapped w =
              wrapBalanced(p, box.width, [&](std::size_t a, std::size_t b) { return rangeWidth(m, p, a, b, font, s); });
          if (w.splitWord) return std::nullopt;
          for (LineRange r : w.lines) lines.push_back({&p, r, {}});
          if (static_cast<int>(lines.size()) > box.lines) return std::nullopt;
        }
        return lines;
      };
      std::optional<std::vector<Line>> best = wrapped(size);
      float bestSize = size;
      if (!best) {
        // The largest size that holds it, found by halving: sizes[lo] does not, sizes[hi] does.
        std::size_t lo = 0, hi = sizes.size();
        // sizes[0] is the label's size, which has just failed. hi starts one past the end and is
        // not measured there; if it stays, best stays empty. With five sizes index 2 is tried
        // first. The halving relies on a text that fits at one size also fitting at the smaller
        // ones.
        while (hi - lo > 1) {
          const std::size_t mid = (lo + hi) / 2;
          if (auto lines = wrapped(sizes[mid])) {
            best = std::move(lines);
            bestSize = sizes[mid];
            hi = mid;
          } else {
            lo = mid;
          }
        }
      }
      if (best && (!kept || bestSize > *kept)) return assemble(m, *best, font, bestSize);
    }
    if (kept) return asTheyAre(*kept);
    return std::nullopt;
  }

  // Nothing else fits: at the floor, the lines that fit and the last one ending in "...".
  TextFit cut(std::string_view text) {
    static constexpr std::string_view kEllipsis = "...";
    const int font = m.fontFor(text, slot);
    const std::vector<Paragraph> paras = paragraphsOf(text);
    std::vector<Line> lines;
    for (const Paragraph& p : paras) {
      // On a single line the paragraph stays whole, so the loop below can shorten it at a cluster
      // edge instead of at a word's end.
      if (box.lines > 1) {
        const Wrapped w =
            wrapGreedy(p, box.width, [&](std::size_t a, std::size_t b) { return rangeWidth(m, p, a, b, font, floor); });
        for (LineRange r : w.lines) lines.push_back({&p, r, {}});
      } else {
        lines.push_back({&p, {0, p.text.size()}, {}});
      }
    }
    const bool dropped = static_cast<int>(lines.size()) > box.lines;
    if (dropped) lines.resize(static_cast<std::size_t>(std::max(1, box.lines)));
    for (std::size_t i = 0; i < lines.size(); ++i) {
      Line& l = lines[i];
      const bool last = i + 1 == lines.size();
      // The last line gets dots when lines were dropped after it, even if it fits itself; the
      // others only when too wide.
      if (!(last && dropped) && rangeWidth(m, *l.p, l.r.begin, l.r.end, font, floor) <= box.width) continue;
      const float tail = m.width(kEllipsis, font, floor);
      const std::vector<std::size_t>& edges = l.p->clusters;
      // Takes off one cluster at a time until text and dots fit, or the dots stand alone. The edge
      // before the current end becomes the new end: with edges 1, 2, 3 an end of 3 becomes 2, then
      // 1, then the line's beginning.
      while (l.r.end > l.r.begin && rangeWidth(m, *l.p, l.r.begin, l.r.end, font, floor) + tail > box.width) {
        auto e = std::lower_bound(edges.begin(), edges.end(), l.r.end);
        l.r.end = e == edges.begin() || *(e - 1) < l.r.begin ? l.r.begin : *(e - 1);
        while (l.r.end > l.r.begin && l.p->text[l.r.end - 1] == ' ') --l.r.end;
      }
      l.tail = kEllipsis;
    }
    TextFit f = assemble(m, lines, font, floor);
    f.cut = true;
    return f;
  }
};

// Advances of common letters as a share of the font size, close to the fonts the game ships.
float advance(char32_t c) {
  // The order of the tests matters: marks must be caught before the ranges that contain them, or a
  // Thai tone mark would count as a letter of 0.6. Four Thai vowels are marks for line breaking
  // yet take up room, hence 0.5.
  if (c == ' ') return 0.32f;
  if (c == ',' || c == '.' || c == ':' || c == '!' || c == '\'' || c == 'i' || c == 'l' || c == 'I') return 0.32f;
  if (c >= 'A' && c <= 'Z') return c == 'M' || c == 'W' ? 0.86f : 0.68f;
  if (c >= '0' && c <= '9') return 0.64f;
  if (c < 0x80) return c == 'm' || c == 'w' ? 0.82f : 0.6f;
  if (c >= 0x400 && c < 0x530) return 0.66f;  // Cyrillic
  if (isMark(c) && c >= 0x0E00) return c == 0x0E32 || c == 0x0E33 || c == 0x0E30 || c == 0x0E45 ? 0.5f : 0;
  if (c >= 0x0E00 && c < 0x0E80) return 0.6f;  // Thai letters
  if (isMark(c)) return 0;
  if (c >= 0x1100 && c < 0x1200) return 1.0f;  // Hangul jamo
  if (c >= 0x2E80) return 1.0f;                // CJK, kana, Hangul syllables, full-width forms
  return 0.64f;
}

class Estimated final : public TextMetrics {
 public:
  int fontFor(std::string_view, int slot) override { return slot; }
  float width(std::string_view text, int, float size) override {
    // Adds the shares and scales once: "LV.20" is 0.68 + 0.68 + 0.32 + 0.64 + 0.64 = 2.96, which
    // makes 59.2 at size 20.
    float w = 0;
    for (std::size_t i = 0; i < text.size();) w += advance(nextCodePoint(text, i));
    return w * size;
  }
  float height(int lines, int, float size) override {
    return lines <= 0 ? 0 : 1.17f * size * static_cast<float>(lines);
  }
};

}  // namespace

TextMetrics& estimatedMetrics() {
  static Estimated metrics;
  return metrics;
}

std::string shortNumber(std::string_view digits) {
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  if (digits.size() <= 3) return std::string(digits);
  // For 2147483646, ten digits give group 3 and whole 1: "2", the decimals "14", then B. whole is
  // 1 to 3 and the decimals fill up to three digits, so 987654321 has none. 1500 loses its
  // trailing zero and gives 1.5K.
  const std::size_t group = (digits.size() - 1) / 3;  // 1: thousands
  const std::size_t whole = digits.size() - 3 * group;
  std::string out(digits.substr(0, whole));
  std::string_view decimals = digits.substr(whole, 3 - whole);
  while (!decimals.empty() && decimals.back() == '0') decimals.remove_suffix(1);
  if (!decimals.empty()) {
    out += '.';
    out += decimals;
  }
  static constexpr const char* kNamed[] = {"K", "M", "B", "T"};
  if (group <= 4) {
    out += kNamed[group - 1];
  } else {
    // Letters start at group 5: sixteen digits give k = 0 and "aa", and k = 26 gives "ba".
    const std::size_t k = group - 5;
    out += static_cast<char>('a' + k / 26 % 26);
    out += static_cast<char>('a' + k % 26);
  }
  return out;
}

std::string abbreviateNumbers(std::string_view s, std::string_view sep) {
  auto digit = [&](std::size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; };
  // A group separator followed by exactly three digits continues the number.
  auto groupAt = [&](std::size_t i) {
    // In "1,2345" four digits follow the comma, so it ends the number and the result is "1,2.34K".
    // An empty separator joins nothing.
    return !sep.empty() && s.compare(i, sep.size(), sep) == 0 && digit(i + sep.size()) && digit(i + sep.size() + 1) &&
           digit(i + sep.size() + 2) && !digit(i + sep.size() + 3);
  };
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] == '[') {
      const std::size_t close = s.find(']', i);
      // Tags are told by length alone, [-] or six characters between brackets, and copied whole so
      // that a colour's digits are not taken for a number.
      if (close != std::string_view::npos && (close - i == 2 || close - i == 7)) {
        out.append(s, i, close + 1 - i);  // a colour tag
        i = close + 1;
        continue;
      }
    }
    if (!digit(i)) {
      out += s[i++];
      continue;
    }
    std::string digits;
    while (digit(i)) digits += s[i++];
    while (groupAt(i)) {
      i += sep.size();
      digits.append(s, i, 3);
      i += 3;
    }
    out += shortNumber(digits);
  }
  return out;
}

TextFit fitText(TextMetrics& m, std::string_view text, int font, float size, const TextBox& box) {
  if (box.width <= 0 || text.empty()) {
    TextFit f;
    f.markup = std::string(text);
    f.font = font;
    f.size = size;
    return f;
  }
  // The lower bound drops to the size itself below 1, which keeps the clamp's bounds in order. At
  // size 20 a minSize of 0 gives a floor of 1, and a minSize of 30 gives 20.
  const float floor = std::clamp(box.minSize, std::min(1.0f, size), size);
  Fitter fitter{m, box, font, size, floor};
  if (auto f = fitter.whole(text)) return *f;
  const std::string shorter = abbreviateNumbers(text, box.groupSeparator);
  // With no number to shorten, fitting the same text again would fail again, so it is cut at once.
  if (shorter == text) return fitter.cut(text);
  std::optional<TextFit> f = fitter.whole(shorter);
  if (!f) f = fitter.cut(shorter);
  f->shortForm = true;
  return *f;
}

}  // namespace ff
