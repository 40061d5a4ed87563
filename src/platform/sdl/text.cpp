/*
 * Turns marked-up text into blocks of pixels and remembers blocks and sizes by text and style. On
 * a miss, get() picks a font slot, lays the markup out with layoutText(), renders each coloured
 * piece and composites the pieces into one ARGB8888 surface, from which the shadow is derived.
 * measure() shares the font choice and the layout but only adds up widths, and keeps its answers
 * in a cache of its own. bytes_ follows the pixel bytes of the blocks held, so code that adds or
 * removes a block has to adjust it too.
 */
#include "platform/sdl/text.hpp"

#include <algorithm>

#include "platform/log.hpp"
#include "platform/markup.hpp"
#include "platform/text_layout.hpp"

namespace ff::sdl {

namespace {
// Limits the block cache and the measure cache separately, in entries.
constexpr std::size_t kMaxBlocks = 1024;
constexpr std::size_t kMaxBlockBytes = 96u << 20;

// SDL_ttf wants a terminated string and a view need not end in a zero, hence the copy. If sizing
// fails, w stays 0.
int widthOf(TTF_Font* font, std::string_view s) {
  if (s.empty()) return 0;
  std::string z(s);
  int w = 0, h = 0;
  TTF_SizeUTF8(font, z.c_str(), &w, &h);
  return w;
}

// Clips each colour run to the bytes from a up to, but not including, b. A run ends where the next
// begins, the last one at the end of the text. With runs at 0 and 5 in 11 bytes, the range 3 to 8
// gives the pieces 3 to 5 and 5 to 8.
TextLine lineOf(const Paragraph& p, std::size_t a, std::size_t b) {
  TextLine line;
  for (std::size_t k = 0; k < p.runs.size(); ++k) {
    const std::size_t from = std::max(a, p.runs[k].begin);
    const std::size_t to = std::min(b, k + 1 < p.runs.size() ? p.runs[k + 1].begin : p.text.size());
    if (from < to) line.pieces.push_back({p.text.substr(from, to - from), p.runs[k].color});
  }
  return line;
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
      // The share of dst that still shows. White at alpha 128 over opaque black: keep is 127, a is
      // 255 and each channel 255 * 128 / 255 = 128. sa is at least 1 here, so a cannot be zero
      // below.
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
  for (const Paragraph& p : paragraphsOf(markup, base)) {
    // An empty paragraph still yields a line, without pieces, so a blank line keeps its height.
    if (wrapPixels <= 0 || p.text.empty()) {
      lines.push_back(lineOf(p, 0, p.text.size()));
      continue;
    }
    // Adds up the pieces one by one because render() draws them one by one; measuring the range as
    // a single string could give another width where colours meet.
    auto width = [&](std::size_t a, std::size_t b) {
      int w = 0;
      for (const TextPiece& piece : lineOf(p, a, b).pieces) w += widthOf(font, piece.text);
      return static_cast<float>(w);
    };
    for (const LineRange& r : wrapGreedy(p, static_cast<float>(wrapPixels), width).lines)
      lines.push_back(lineOf(p, r.begin, r.end));
  }
  return lines;
}

TextCache::TextCache(SDL_Renderer* renderer, FontSet& fonts, bool keepPixels)
    : renderer_(renderer), fonts_(fonts), keepPixels_(keepPixels) {}

// Ends every reference get() has handed out. Sizes stay, since a measure holds no texture.
void TextCache::dropTextures() {
  blocks_.clear();
  bytes_ = 0;
}

namespace {
// Packs the style's fields side by side before mixing. wrapPixels goes through 32 bits unsigned,
// so a negative value cannot spread its sign, and sits above the 24 bits of colour. Without
// colour, differently coloured labels share one measure. The lookups still compare the full key.
std::uint64_t styleHash(const std::string& markup, const TextStyle& style, bool withColour) {
  std::uint64_t key = hashText(markup);
  key =
      mixHash(key, static_cast<std::uint64_t>(style.slot) | static_cast<std::uint64_t>(style.pixelSize) << 8 |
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
// Alpha is left out: it is applied when drawing, so a fading label keeps its block.
bool sameColour(const TextStyle& a, const TextStyle& b) {
  return a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b && a.shadow == b.shadow;
}
// Four bytes a pixel, twice that with a shadow: 100 x 20 counts 8000 or 16000. Has to give the
// same answer when a block enters and when it leaves, or bytes_ drifts.
std::size_t blockBytes(const TextBlock& b) {
  return static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height) * (b.shadow ? 8 : 4);
}

// The drop shadow of a rendered block: black, its alpha scaled to the shadow's opacity, so it is
// drawn with plain blending (colour modulation costs several times more).
SurfacePtr shadowOf(SDL_Surface* block) {
  SurfacePtr out(SDL_DuplicateSurface(block));
  const bool made = forEachRow(out.get(), [](Uint32* row, int w) {
    // Only alpha survives, scaled by 150 / 255: 255 becomes 150, 128 becomes 75.
    for (int x = 0; x < w; ++x) row[x] = ((row[x] >> 24) * static_cast<Uint32>(kShadowAlpha) / 255) << 24;
  });
  return made ? std::move(out) : nullptr;
}
}  // namespace

// A label's slot is its language's font; a text that slot cannot show (a Korean player name on
// an English screen, a Thai tip in a Latin label) takes the first font that has all its letters,
// so no text ever shows as boxes. Decided once per text, when it is first laid out.
int TextCache::fontFor(std::string_view markup, int slot) {
  static constexpr int kFallbacks[] = {1, 4, 0};
  auto covers = [&](int candidate) {
    for (std::size_t i = 0; i < markup.size();) {
      const char32_t cp = nextCodePoint(markup, i);
      // ASCII and the replacement character are not asked of the font, so they never force a
      // fallback.
      if (cp >= 0x80 && cp != 0xFFFD && !fonts_.provides(candidate, cp)) return false;
    }
    return true;
  };
  if (covers(slot)) return slot;
  for (int candidate : kFallbacks)
    if (candidate != slot && covers(candidate)) return candidate;
  return slot;
}

// The reference lasts until its entry is dropped or replaced, so a later get() may end it.
TextBlock& TextCache::get(const std::string& markup, const TextStyle& style) {
  const std::uint64_t key = styleHash(markup, style, true);
  auto same = [&](const Entry& e) {
    return sameShape(e.style, style) && sameColour(e.style, style) && e.markup == markup;
  };
  if (Entry* e = blocks_.find(key, same)) return e->block;
  TextStyle shown = style;
  shown.slot = fontFor(markup, style.slot);
  // Stored under the slot that was asked for, not the one chosen, so the next lookup hits without
  // searching the fonts again.
  Entry& e = blocks_.insert(key, {markup, style, render(markup, shown)});
  bytes_ += blockBytes(e.block);
  // The new block is at the front and trim() keeps at least one entry, so e survives even when it
  // alone exceeds the byte limit.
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
    // The last line takes the full font height, the others one line skip each: three lines at
    // height 30 and skip 28 make 86. No width means no height either, as for an empty block from
    // render().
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
  // Rendered opaque whatever the label's alpha, which would otherwise count twice once the block
  // is drawn.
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
      // compositeOver() reads alpha and colours at fixed bit positions, so each piece must be
      // ARGB8888 first.
      if (s->format->format != SDL_PIXELFORMAT_ARGB8888)
        s.reset(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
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
    // In a block 200 wide, a line of 120 starts at 0, 80 or 40 for left, right or centre.
    int x = style.align == Align::Left ? 0 : style.align == Align::Right ? width - lw : (width - lw) / 2;
    for (const SurfacePtr& s : rendered[i].pieces) {
      compositeOver(block.get(), s.get(), x, static_cast<int>(i) * lineSkip);
      x += s->w;
    }
  }
  // Taken before the block is moved away on the next line.
  SurfacePtr dark = style.shadow ? shadowOf(block.get()) : nullptr;
  out.texture = drawableOf(renderer_, std::move(block), keepPixels_, false);
  if (!out.texture) {
    log::warn("cannot make a texture for a text: ", SDL_GetError());
    return out;
  }
  if (dark) out.shadow = drawableOf(renderer_, std::move(dark), keepPixels_, false);
  return out;
}

}  // namespace ff::sdl
