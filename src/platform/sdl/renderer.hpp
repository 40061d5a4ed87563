#pragma once
// The SDL renderer behind ff::Renderer, for the window and for offscreen pictures alike.
// No SDL header here: SDL types are only named, so tests can hold and inspect one.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/draw.hpp"
#include "platform/sdl/damage.hpp"
#include "platform/sdl/fonts.hpp"
#include "platform/sdl/sdl_backend.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace ff::sdl {

// Where the 720 x 1280 reference layout lands on a target: one scale, centred, bars around it.
struct Viewport {
  float scale = 1;
  float x = 0, y = 0;         // target pixel of the reference origin
  int width = 0, height = 0;  // the whole target
  static Viewport fit(int targetWidth, int targetHeight);
  Vec2 toTarget(Vec2 ref) const { return {x + ref.x * scale, y + ref.y * scale}; }
  Vec2 toReference(Vec2 pixel) const { return {(pixel.x - x) / scale, (pixel.y - y) / scale}; }
  static bool insideReference(Vec2 ref) {
    return ref.x >= 0 && ref.y >= 0 && ref.x <= kRefWidth && ref.y <= kRefHeight;
  }
};

// A read-back of the target, row by row, 0xAARRGGBB.
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  Color at(int x, int y) const {
    const std::uint32_t p =
        pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p),
            static_cast<std::uint8_t>(p >> 24)};
  }
};

// How much of each frame is drawn. Changed: only the parts whose items changed since the last
// frame, straight onto a target that keeps its pixels (a memory surface, a software window).
// Canvas: the same, onto a kept texture that is then copied to a screen that forgets its pixels
// at every present (a GPU back buffer). Whole: everything, every frame.
enum class Redraw : std::uint8_t { Changed, Canvas, Whole };

class SdlRenderer final : public Renderer {
 public:
  // Takes ownership of renderer, and of target (the surface a software renderer draws into) when given.
  SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, const std::filesystem::path& dataDir,
              const FontFamilies& families = defaultFontFamilies(), Redraw redraw = Redraw::Changed);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  void render(const DrawList& list, Color clear) override;
  bool saveScreenshot(const std::string& path) override;
  Vec2 measureText(const std::string& markup, int font, float fontSize, float wrapWidth) override;
  // Label measures with the fonts that draw them, at the target's scale, in reference pixels.
  int fontFor(std::string_view text, int slot) override;
  float width(std::string_view text, int font, float size) override;
  float height(int lines, int font, float size) override;
  std::uint64_t revision() const override;

  Viewport viewport() const;
  SDL_Renderer* sdlRenderer() const;
  Image readPixels() const;
  // The cached texture a text item draws with at the current size (rendering it if it is new).
  SDL_Texture* textTexture(const DrawItem& item);
  FontSet& fonts();
  // The device lost its textures (a renderer reset): everything is rendered again on demand.
  void dropTextures();
  // The target lost its pixels (a window uncovered or resized): the next frame is drawn whole.
  void invalidate();
  // The parts of the target the last frame drew again, in target pixels (empty: none).
  const std::vector<PixelRect>& lastRedrawn() const;

  struct Stats {
    std::uint64_t textRenders = 0;
    std::uint64_t pictureRasters = 0;
    std::size_t cachedTexts = 0;
    std::size_t cachedPictures = 0;
    std::uint64_t frames = 0;
    std::uint64_t drawnPixels = 0;  // target pixels redrawn over all frames
  };
  Stats stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Draws into a memory surface; no display and no SDL video start-up needed.
std::unique_ptr<SdlRenderer> makeSoftwareRenderer(const std::filesystem::path& dataDir, int width, int height,
                                                  const FontFamilies& families = defaultFontFamilies(),
                                                  Redraw redraw = Redraw::Changed);

}  // namespace ff::sdl
