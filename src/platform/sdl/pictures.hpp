#pragma once
// Pictures by name from data/art, rasterised at the pixel size they are drawn and kept while the
// size stays. Internal to platform/sdl.
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "platform/sdl/sdl_common.hpp"

namespace ff::sdl {

class PictureCache {
 public:
  PictureCache(SDL_Renderer* renderer, std::filesystem::path artDir);
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The picture at exactly width x height pixels; null when it is missing (warned once per name).
  SDL_Texture* get(const std::string& name, int width, int height);
  // Forgets every texture (the device lost them); sources stay.
  void dropTextures();
  std::size_t textureCount() const { return textures_.size(); }

  std::uint64_t rasters = 0;  // pictures rasterised or scaled so far

 private:
  struct Source {
    enum class Kind { Missing, Svg, Bitmap } kind = Kind::Missing;
    std::filesystem::path file;
    std::string svg;     // the document, parsed again for each new size
    SurfacePtr bitmap;   // decoded on demand, dropped when decoded bitmaps grow too big
  };
  struct Entry {
    std::string name;
    int width = 0, height = 0;
    TexturePtr texture;
  };

  Source& source(const std::string& name);
  SurfacePtr rasterise(Source& src, const std::string& name, int width, int height);

  SDL_Renderer* renderer_;
  std::filesystem::path artDir_;
  LruCache<Entry> textures_;
  std::size_t textureBytes_ = 0;
  std::unordered_map<std::string, Source> sources_;
  std::size_t bitmapBytes_ = 0;
};

// Scales a 32-bit surface to the given size, averaging when it shrinks a lot. Null on failure.
SurfacePtr scaleSurface(SDL_Surface* src, int width, int height);

}  // namespace ff::sdl
