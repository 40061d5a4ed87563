#pragma once
// Pictures by name from data/art, rasterised at the pixel size they are drawn and kept while the
// size stays. Internal to platform/sdl.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "platform/sdl/sdl_common.hpp"

namespace ff::sdl {

class PictureCache {
 public:
  // keepPixels: the target is in memory and our blitter draws the pictures' pixels.
  PictureCache(SDL_Renderer* renderer, std::filesystem::path artDir, bool keepPixels = false);
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The picture at exactly width x height pixels, mirrored left to right when asked (so drawing
  // it needs no flipping blit); null when it is missing (warned once per name).
  // A tint (0xAARRGGBB: colour and opacity, opaque white for none) asked for in frames running is
  // baked into a picture of its own, so drawing needs no colour or alpha modulation, which costs
  // more than plain blending; a tint that keeps changing (a fade) is left to the caller to apply.
  Drawable* get(const std::string& name, int width, int height, bool mirrored = false, std::uint32_t tint = kNoTint);
  // Whether the last picture get() returned covers every one of its pixels fully (it can then be
  // copied without blending), and whether its tint is in it.
  bool lastOpaque() const { return lastOpaque_; }
  bool lastTinted() const { return lastTinted_; }
  // A new frame starts: tints asked for in the last one count as steady.
  void nextFrame() {
    ++frame_;
    bakesThisFrame_ = 0;
  }

  static constexpr std::uint32_t kNoTint = 0xFFFFFFFF;
  // Forgets every texture (the device lost them); sources stay.
  void dropTextures();
  std::size_t textureCount() const { return textures_.size(); }

  std::uint64_t rasters = 0;  // pictures rasterised or scaled so far

 private:
  struct Source {
    enum class Kind { Missing, Svg, Bitmap } kind = Kind::Missing;
    std::filesystem::path file;
    std::string svg;    // the document, parsed again for each new size
    SurfacePtr bitmap;  // decoded on demand, dropped when decoded bitmaps grow too big
  };
  struct Entry {
    std::string name;
    int width = 0, height = 0;
    bool mirrored = false;
    std::uint32_t tint = kNoTint;
    bool opaque = false;
    Drawable picture;
  };

  Source& source(const std::string& name);
  SurfacePtr rasterise(Source& src, const std::string& name, int width, int height);

  SDL_Renderer* renderer_;
  std::filesystem::path artDir_;
  bool keepPixels_;
  LruCache<Entry> textures_;
  std::size_t textureBytes_ = 0;
  std::unordered_map<std::string, Source> sources_;
  std::size_t bitmapBytes_ = 0;
  bool lastOpaque_ = false;
  bool lastTinted_ = false;
  // Tints not yet baked, by the hash of what is asked: the last frame asked and how many frames
  // running. A fixed table, so a tint that changes every frame costs no allocation.
  struct TintWatch {
    std::uint64_t key = 0;
    std::uint64_t frame = 0;
    int run = 0;
  };
  std::array<TintWatch, 64> tintWatch_{};
  std::uint64_t frame_ = 1;
  int bakesThisFrame_ = 0;
  static constexpr int kBakesPerFrame = 6;
  bool steadyTint(std::uint64_t key);
};

// Whether every pixel of a 32-bit ARGB surface has full alpha.
bool surfaceOpaque(SDL_Surface* s);

// Multiplies the channels of a 32-bit ARGB surface by a tint 0xAARRGGBB, as SDL's colour and
// alpha modulation do (c * m / 255), in place.
void tintSurface(SDL_Surface* s, std::uint32_t tint);

// Mirrors a 32-bit surface left to right, in place.
void mirrorSurface(SDL_Surface* s);

// Scales a 32-bit surface to the given size, averaging when it shrinks a lot. Null on failure.
SurfacePtr scaleSurface(SDL_Surface* src, int width, int height);

}  // namespace ff::sdl
