#include "platform/sdl/text.hpp"

#include <algorithm>

#include "platform/log.hpp"
#include "platform/markup.hpp"

namespace ff::sdl {

namespace {
constexpr std::size_t kMaxBlocks = 1024;
constexpr std::size_t kMaxBlockBytes = 96u << 20;

// Decodes the code point at s[i] and advances i; a stray byte reads as U+FFFD.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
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

bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Scripts written without spaces between words: a line may break between any two characters.
bool breaksAnywhere(char32_t c) {
  return (c >= 0x0E00 && c <= 0x0E7F) ||   // Thai
         (c >= 0x2E80 && c <= 0x9FFF) ||   // CJK radicals, punctuation, kana, ideographs
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Marks that belong to the character before them, and punctuation that must not begin a line.
bool keepsWithPrevious(char32_t c) {
  if ((c >= 0x0300 && c <= 0x036F) || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F)) return true;
  if (c == 0x0E30 || c == 0x0E31 || c == 0x0E32 || c == 0x0E33 || (c >= 0x0E34 && c <= 0x0E3A) || c == 0x0E45 ||
      (c >= 0x0E47 && c <= 0x0E4E))
    return true;
  static constexpr char32_t closers[] = {0x3001, 0x3002, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF01, 0xFF1F, 0xFF09,
                                         0x300D, 0x300F, 0x3011, 0x3009, 0x300B, 0x3015, 0x30FB, 0x30FC, 0x3063,
                                         0x30C3, 0x3083, 0x3085, 0x3087, 0x30E3, 0x30E5, 0x30E7, 0x2026};
  return std::find(std::begin(closers), std::end(closers), c) != std::end(closers);
}

// Thai leading vowels and opening brackets hold on to what follows them.
bool keepsWithNext(char32_t c) {
  return (c >= 0x0E40 && c <= 0x0E44) || c == 0xFF08 || c == 0x300C || c == 0x300E || c == 0x3010 || c == 0x3008 ||
         c == 0x300A || c == 0x3014;
}

// One line of the source text between hard breaks, flattened, with where each colour begins.
struct Paragraph {
  std::string text;
  std::vector<std::pair<std::size_t, Color>> colours;
};

int widthOf(TTF_Font* font, std::string_view s) {
  if (s.empty()) return 0;
  std::string z(s);
  int w = 0, h = 0;
  TTF_SizeUTF8(font, z.c_str(), &w, &h);
  return w;
}

TextLine lineOf(const Paragraph& p, std::size_t a, std::size_t b) {
  TextLine line;
  for (std::size_t k = 0; k < p.colours.size(); ++k) {
    const std::size_t from = std::max(a, p.colours[k].first);
    const std::size_t to = std::min(b, k + 1 < p.colours.size() ? p.colours[k + 1].first : p.text.size());
    if (from < to) line.pieces.push_back({p.text.substr(from, to - from), p.colours[k].second});
  }
  return line;
}

void wrapParagraph(TTF_Font* font, const Paragraph& p, int wrap, std::vector<TextLine>& out) {
  const std::string_view s = p.text;
  // Byte offsets where a line may end: after spaces, and around characters of unspaced scripts.
  // Cluster edges (not before a combining mark) are where an overlong word is cut.
  std::vector<std::size_t> breaks, clusters;
  char32_t prev = 0;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t at = i;
    const char32_t c = nextCodePoint(s, i);
    if (at > 0) {
      if (!keepsWithPrevious(c)) clusters.push_back(at);
      const bool allowed = (isSpace(prev) && !isSpace(c)) ||
                           ((breaksAnywhere(prev) || breaksAnywhere(c)) && !isSpace(c) && !isSpace(prev) &&
                            !keepsWithPrevious(c) && !keepsWithNext(prev));
      if (allowed) breaks.push_back(at);
    }
    prev = c;
  }
  breaks.push_back(s.size());
  clusters.push_back(s.size());

  auto trimEnd = [&](std::size_t a, std::size_t b) {
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return b;
  };
  auto skipSpaces = [&](std::size_t a) {
    while (a < s.size() && (s[a] == ' ' || s[a] == '\t')) ++a;
    if (s.compare(a, 3, "\u3000") == 0) a += 3;
    return a;
  };

  std::size_t start = 0, fit = 0;
  bool haveFit = false;
  for (std::size_t k = 0; k < breaks.size();) {
    const std::size_t b = breaks[k];
    if (b <= start) {
      ++k;
      continue;
    }
    if (widthOf(font, s.substr(start, trimEnd(start, b) - start)) <= wrap) {
      fit = b;
      haveFit = true;
      ++k;
      continue;
    }
    std::size_t cut;
    if (haveFit) {
      cut = fit;
    } else {
      // A single word wider than the line: cut it at the last cluster edge that still fits.
      cut = 0;
      for (std::size_t e : clusters)
        if (e > start && e <= b) {
          if (cut != 0 && widthOf(font, s.substr(start, e - start)) > wrap) break;
          cut = e;
        }
    }
    out.push_back(lineOf(p, start, trimEnd(start, cut)));
    start = skipSpaces(cut);
    haveFit = false;
    if (start >= s.size()) return;
  }
  if (start < s.size() || out.empty()) out.push_back(lineOf(p, start, trimEnd(start, s.size())));
}

// Straight-alpha "over": src drawn on top of dst, both ARGB8888.
void compositeOver(SDL_Surface* dst, SDL_Surface* src, int x0, int y0) {
  for (int y = 0; y < src->h; ++y) {
    const int dy = y0 + y;
    if (dy < 0 || dy >= dst->h) continue;
    const Uint32* sRow = pixelRow(src, y);
    Uint32* dRow = pixelRow(dst, dy);
    for (int x = 0; x < src->w; ++x) {
      const int dx = x0 + x;
      if (dx < 0 || dx >= dst->w) continue;
      const Uint32 sp = sRow[x];
      const Uint32 sa = sp >> 24;
      if (sa == 0) continue;
      const Uint32 dp = dRow[dx];
      const Uint32 da = dp >> 24;
      if (sa == 255 || da == 0) {
        dRow[dx] = sp;
        continue;
      }
      const Uint32 keep = da * (255 - sa) / 255;
      const Uint32 a = sa + keep;
      auto mix = [&](int shift) {
        const Uint32 sc = (sp >> shift) & 0xFF, dc = (dp >> shift) & 0xFF;
        return ((sc * sa + dc * keep) / a) << shift;
      };
      dRow[dx] = (a << 24) | mix(16) | mix(8) | mix(0);
    }
  }
}
}  // namespace

std::vector<TextLine> layoutText(TTF_Font* font, std::string_view markup, Color base, int wrapPixels) {
  std::vector<TextLine> lines;
  std::vector<Paragraph> paragraphs(1);
  for (TextRun& run : parseMarkup(markup, base)) {
    if (run.lineBreak) paragraphs.emplace_back();
    Paragraph& p = paragraphs.back();
    if (run.text.empty()) continue;
    p.colours.emplace_back(p.text.size(), run.color);
    p.text += run.text;
  }
  for (const Paragraph& p : paragraphs) {
    if (wrapPixels > 0 && !p.text.empty()) wrapParagraph(font, p, wrapPixels, lines);
    else lines.push_back(lineOf(p, 0, p.text.size()));
  }
  return lines;
}

TextCache::TextCache(SDL_Renderer* renderer, FontSet& fonts) : renderer_(renderer), fonts_(fonts) {}

void TextCache::dropTextures() {
  blocks_.clear();
  bytes_ = 0;
}

namespace {
std::uint64_t styleHash(const std::string& markup, const TextStyle& style, bool withColour) {
  std::uint64_t key = hashText(markup);
  key = mixHash(key, static_cast<std::uint64_t>(style.slot) | static_cast<std::uint64_t>(style.pixelSize) << 8 |
                         static_cast<std::uint64_t>(style.align) << 40 | static_cast<std::uint64_t>(style.shadow) << 48);
  key = mixHash(key, static_cast<std::uint64_t>(static_cast<std::uint32_t>(style.wrapPixels)) << 24 |
                         (withColour ? static_cast<std::uint64_t>(style.color.r) << 16 |
                                           static_cast<std::uint64_t>(style.color.g) << 8 | style.color.b
                                     : 0));
  return key;
}
bool sameShape(const TextStyle& a, const TextStyle& b) {
  return a.slot == b.slot && a.pixelSize == b.pixelSize && a.align == b.align && a.wrapPixels == b.wrapPixels;
}
bool sameColour(const TextStyle& a, const TextStyle& b) {
  return a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b && a.shadow == b.shadow;
}
std::size_t blockBytes(const TextBlock& b) {
  return static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height) * (b.shadow ? 8 : 4);
}

// The drop shadow of a rendered block: black, its alpha scaled to the shadow's opacity, so it is
// drawn with plain blending (SDL's software blitters colour-modulate several times slower).
SurfacePtr shadowOf(SDL_Surface* block) {
  SurfacePtr out(SDL_DuplicateSurface(block));
  const bool made = forEachRow(out.get(), [](Uint32* row, int w) {
    for (int x = 0; x < w; ++x) row[x] = ((row[x] >> 24) * static_cast<Uint32>(kShadowAlpha) / 255) << 24;
  });
  return made ? std::move(out) : nullptr;
}
}  // namespace

// A label's slot is its language's font; a text that slot cannot show (a Korean player name on
// an English screen, a Thai tip in a Latin label) takes the first font that has all its letters,
// so no text ever shows as boxes. Decided once per text, when it is first laid out.
int TextCache::fontFor(const std::string& markup, int slot) {
  static constexpr int kFallbacks[] = {1, 4, 0};
  auto covers = [&](int candidate) {
    for (std::size_t i = 0; i < markup.size();) {
      const char32_t cp = nextCodePoint(markup, i);
      if (cp >= 0x80 && cp != 0xFFFD && !fonts_.provides(candidate, cp)) return false;
    }
    return true;
  };
  if (covers(slot)) return slot;
  for (int candidate : kFallbacks)
    if (candidate != slot && covers(candidate)) return candidate;
  return slot;
}

const TextBlock& TextCache::get(const std::string& markup, const TextStyle& style) {
  const std::uint64_t key = styleHash(markup, style, true);
  auto same = [&](const Entry& e) { return sameShape(e.style, style) && sameColour(e.style, style) && e.markup == markup; };
  if (Entry* e = blocks_.find(key, same)) return e->block;
  TextStyle shown = style;
  shown.slot = fontFor(markup, style.slot);
  Entry& e = blocks_.insert(key, {markup, style, render(markup, shown)});
  bytes_ += blockBytes(e.block);
  blocks_.trim([&](std::size_t n) { return n > kMaxBlocks || bytes_ > kMaxBlockBytes; },
               [&](Entry& gone) { bytes_ -= blockBytes(gone.block); });
  return e.block;
}

std::pair<int, int> TextCache::measure(const std::string& markup, const TextStyle& style) {
  const std::uint64_t key = styleHash(markup, style, false);
  auto same = [&](const Measured& m) { return sameShape(m.style, style) && m.markup == markup; };
  if (Measured* m = sizes_.find(key, same)) return {m->width, m->height};
  Measured m{markup, style, 0, 0};
  if (TTF_Font* font = fonts_.font(fontFor(markup, style.slot), style.pixelSize)) {
    const std::vector<TextLine> lines = layoutText(font, markup, style.color, style.wrapPixels);
    for (const TextLine& line : lines) {
      int w = 0;
      for (const TextPiece& piece : line.pieces) w += widthOf(font, piece.text);
      m.width = std::max(m.width, w);
    }
    m.height = m.width == 0 ? 0 : TTF_FontHeight(font) + static_cast<int>(lines.size() - 1) * TTF_FontLineSkip(font);
  }
  const std::pair<int, int> size{m.width, m.height};
  sizes_.insert(key, std::move(m));
  sizes_.trim([](std::size_t n) { return n > kMaxBlocks; }, [](Measured&) {});
  return size;
}

TextBlock TextCache::render(const std::string& markup, const TextStyle& style) {
  ++renders;
  TextBlock out;
  TTF_Font* font = fonts_.font(style.slot, style.pixelSize);
  if (!font) return out;
  const Color base{style.color.r, style.color.g, style.color.b, 255};
  const std::vector<TextLine> lines = layoutText(font, markup, base, style.wrapPixels);
  struct Rendered {
    std::vector<SurfacePtr> pieces;
    int width = 0;
  };
  std::vector<Rendered> rendered(lines.size());
  int width = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (const TextPiece& piece : lines[i].pieces) {
      const SDL_Color c{piece.color.r, piece.color.g, piece.color.b, 255};
      SurfacePtr s(TTF_RenderUTF8_Blended(font, piece.text.c_str(), c));
      if (!s) continue;
      if (s->format->format != SDL_PIXELFORMAT_ARGB8888) s.reset(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
      if (!s) continue;
      rendered[i].width += s->w;
      rendered[i].pieces.push_back(std::move(s));
    }
    width = std::max(width, rendered[i].width);
  }
  const int lineSkip = TTF_FontLineSkip(font);
  const int height = TTF_FontHeight(font) + static_cast<int>(lines.size() - 1) * lineSkip;
  if (width == 0) return out;
  out.width = width;
  out.height = height;
  SurfacePtr block(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!block) return out;
  SDL_FillRect(block.get(), nullptr, 0);
  for (std::size_t i = 0; i < rendered.size(); ++i) {
    const int lw = rendered[i].width;
    int x = style.align == Align::Left ? 0 : style.align == Align::Right ? width - lw : (width - lw) / 2;
    for (const SurfacePtr& s : rendered[i].pieces) {
      compositeOver(block.get(), s.get(), x, static_cast<int>(i) * lineSkip);
      x += s->w;
    }
  }
  out.texture.reset(SDL_CreateTextureFromSurface(renderer_, block.get()));
  if (!out.texture) {
    log::warn("cannot make a texture for a text: ", SDL_GetError());
    return out;
  }
  SDL_SetTextureBlendMode(out.texture.get(), SDL_BLENDMODE_BLEND);
  if (style.shadow) {
    if (SurfacePtr dark = shadowOf(block.get())) out.shadow.reset(SDL_CreateTextureFromSurface(renderer_, dark.get()));
    if (out.shadow) SDL_SetTextureBlendMode(out.shadow.get(), SDL_BLENDMODE_BLEND);
  }
  return out;
}

}  // namespace ff::sdl
