#pragma once
// Labels as textures: markup runs laid out in lines (wrapped by the line-breaking rules of
// platform/text_layout.hpp when asked to), rendered once and kept while nothing that shapes them changes.
// Internal to platform/sdl.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/draw.hpp"
#include "platform/sdl/fonts.hpp"
#include "platform/sdl/sdl_common.hpp"

namespace ff::sdl {

// Everything besides the text itself that changes how it looks, in target pixels.
struct TextStyle {
  int slot = 0;
  int pixelSize = 0;
  Color color;         // the colour outside any markup; its alpha is applied when drawn, not here
  int wrapPixels = 0;  // 0: lines break only where the text says
  Align align = Align::Center;
  bool shadow = false;  // also make the drop shadow's texture
};

struct TextBlock {
  Drawable texture;  // empty for a text with nothing to draw
  Drawable shadow;   // the same shapes in black at the shadow's opacity, when the style asked
  int width = 0, height = 0;
};

// How opaque a drop shadow is, out of 255, before the label's own alpha.
inline constexpr int kShadowAlpha = 150;

struct TextPiece {
  std::string text;
  Color color;
};
struct TextLine {
  std::vector<TextPiece> pieces;
};

// Splits marked-up text into lines that fit wrapPixels (when > 0) in the given font.
std::vector<TextLine> layoutText(TTF_Font* font, std::string_view markup, Color base, int wrapPixels);

class TextCache {
 public:
  // keepPixels: the target is in memory and our blitter draws the texts' pixels.
  TextCache(SDL_Renderer* renderer, FontSet& fonts, bool keepPixels = false);
  // The rendered text; one hash lookup when it was drawn before.
  TextBlock& get(const std::string& markup, const TextStyle& style);
  // The size the text would have, in pixels, without rendering it.
  std::pair<int, int> measure(const std::string& markup, const TextStyle& style);
  // A label's slot is its language's font; a text that slot cannot show takes the first font
  // that has all its letters.
  int fontFor(std::string_view markup, int slot);
  void dropTextures();
  std::size_t size() const { return blocks_.size(); }

  std::uint64_t renders = 0;  // texts laid out and rendered so far

 private:
  struct Entry {
    std::string markup;
    TextStyle style;
    TextBlock block;
  };
  struct Measured {
    std::string markup;
    TextStyle style;
    int width = 0, height = 0;
  };
  TextBlock render(const std::string& markup, const TextStyle& style);

  SDL_Renderer* renderer_;
  FontSet& fonts_;
  bool keepPixels_;
  LruCache<Entry> blocks_;
  LruCache<Measured> sizes_;
  std::size_t bytes_ = 0;
};

}  // namespace ff::sdl
