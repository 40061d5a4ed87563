/*
 * Turns tagged label text into runs in one left-to-right pass, with a stack of open colours on top
 * of the base colour. Stripping reuses the same parse, so both agree on what counts as a tag.
 */
#include "platform/markup.hpp"

namespace ff {

namespace {
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
bool colourTag(std::string_view s, std::size_t at, Color& out) {
  // The length test comes first, so the indexing after it stays inside the text.
  if (at + 8 > s.size() || s[at] != '[' || s[at + 7] != ']') return false;
  std::uint32_t v = 0;
  for (std::size_t i = 1; i <= 6; ++i) {
    const int d = hexDigit(s[at + i]);
    if (d < 0) return false;
    v = v * 16 + static_cast<std::uint32_t>(d);
  }
  out = Color::rgb(v);
  return true;
}
}  // namespace

std::vector<TextRun> parseMarkup(std::string_view s, Color base) {
  std::vector<TextRun> runs;
  std::vector<Color> stack{base};
  auto depth = [&] { return static_cast<int>(stack.size()) - 1; };
  TextRun cur{{}, base, false, 0};
  // A run that has text is closed; an empty one is recoloured in place and keeps its lineBreak
  // flag. "a\n[ff0000]b" gives "a" and one red "b" that starts the second line.
  auto recolour = [&] {
    if (!cur.text.empty()) {
      runs.push_back(std::move(cur));
      cur = TextRun{{}, stack.back(), false, depth()};
    } else {
      cur.color = stack.back();
      cur.depth = depth();
    }
  };
  for (std::size_t i = 0; i < s.size();) {
    Color c;
    if (s[i] == '[' && colourTag(s, i, c)) {
      stack.push_back(Color{c.r, c.g, c.b, base.a});
      recolour();
      i += 8;
    } else if (s.compare(i, 3, "[-]") == 0) {
      // The base colour stays at the bottom, so a surplus "[-]" is swallowed and back() still has
      // an entry to read.
      if (stack.size() > 1) stack.pop_back();
      recolour();
      i += 3;
    } else if (s[i] == '\n' || (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n')) {
      // An empty run that carries a break is kept, so two breaks in a row leave a blank line.
      if (!cur.text.empty() || cur.lineBreak) runs.push_back(std::move(cur));
      cur = TextRun{{}, stack.back(), true, depth()};
      i += s[i] == '\n' ? 1 : 2;
    } else {
      cur.text += s[i];
      ++i;
    }
  }
  if (!cur.text.empty() || cur.lineBreak) runs.push_back(std::move(cur));
  return runs;
}

std::string stripMarkup(std::string_view s) {
  std::string out;
  for (const auto& r : parseMarkup(s, Color{})) {
    if (r.lineBreak) out += '\n';
    out += r.text;
  }
  return out;
}

}  // namespace ff
