#include "platform/sdl/pictures.hpp"

#include <SDL_image.h>

#include <fstream>
#include <sstream>

#include "platform/log.hpp"

namespace ff::sdl {

namespace {
constexpr std::size_t kMaxTextureBytes = 192u << 20;
constexpr std::size_t kMaxTextures = 768;
constexpr std::size_t kMaxBitmapBytes = 96u << 20;
constexpr int kMaxSide = 8192;

std::size_t bytesOf(int w, int h) { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4; }

SurfacePtr toArgb(SDL_Surface* s) {
  if (!s) return nullptr;
  if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return SurfacePtr(SDL_DuplicateSurface(s));
  return SurfacePtr(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
}
}  // namespace

SurfacePtr scaleSurface(SDL_Surface* src, int width, int height) {
  SurfacePtr cur = toArgb(src);
  if (!cur) return nullptr;
  // Halving first keeps a big picture drawn small from shimmering: each step averages 2 x 2 pixels.
  while (cur->w >= 2 * width && cur->h >= 2 * height && cur->w >= 2 && cur->h >= 2) {
    SurfacePtr half(SDL_CreateRGBSurfaceWithFormat(0, cur->w / 2, cur->h / 2, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!half || SDL_SoftStretchLinear(cur.get(), nullptr, half.get(), nullptr) != 0) return nullptr;
    cur = std::move(half);
  }
  if (cur->w == width && cur->h == height) return cur;
  SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!out || SDL_SoftStretchLinear(cur.get(), nullptr, out.get(), nullptr) != 0) return nullptr;
  return out;
}

PictureCache::PictureCache(SDL_Renderer* renderer, std::filesystem::path artDir)
    : renderer_(renderer), artDir_(std::move(artDir)) {}

PictureCache::~PictureCache() = default;

void PictureCache::dropTextures() {
  textures_.clear();
  textureBytes_ = 0;
}

PictureCache::Source& PictureCache::source(const std::string& name) {
  if (auto it = sources_.find(name); it != sources_.end()) return it->second;
  Source& s = sources_[name];
  const auto svg = artDir_ / (name + ".svg");
  const auto png = artDir_ / (name + ".png");
  std::error_code ec;
  if (std::filesystem::is_regular_file(svg, ec)) {
    std::ifstream in(svg, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    s.kind = Source::Kind::Svg;
    s.file = svg;
    s.svg = std::move(text).str();
  } else if (std::filesystem::is_regular_file(png, ec)) {
    s.kind = Source::Kind::Bitmap;
    s.file = png;
  } else {
    log::warn("picture \"", name, "\" not found (looked for ", svg.string(), " and .png); it is not drawn");
  }
  return s;
}

SurfacePtr PictureCache::rasterise(Source& src, const std::string& name, int width, int height) {
  if (src.kind == Source::Kind::Svg) {
    SDL_RWops* rw = SDL_RWFromConstMem(src.svg.data(), static_cast<int>(src.svg.size()));
    SurfacePtr raw(rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr);
    if (rw) SDL_RWclose(rw);
    if (raw) return scaleSurface(raw.get(), width, height);
  } else if (src.kind == Source::Kind::Bitmap) {
    if (!src.bitmap) {
      src.bitmap = toArgb(SurfacePtr(IMG_Load(src.file.string().c_str())).get());
      if (src.bitmap) {
        bitmapBytes_ += bytesOf(src.bitmap->w, src.bitmap->h);
        if (bitmapBytes_ > kMaxBitmapBytes) {
          // Decoded pictures come back from disk when needed again; only the one in hand stays.
          for (auto& [n, other] : sources_)
            if (&other != &src && other.bitmap) {
              bitmapBytes_ -= bytesOf(other.bitmap->w, other.bitmap->h);
              other.bitmap.reset();
            }
        }
      }
    }
    if (src.bitmap) return scaleSurface(src.bitmap.get(), width, height);
  } else {
    return nullptr;
  }
  log::warn("picture \"", name, "\" cannot be read from ", src.file.string(), ": ", SDL_GetError(), "; it is not drawn");
  src = Source{};
  return nullptr;
}

SDL_Texture* PictureCache::get(const std::string& name, int width, int height) {
  if (width < 1 || height < 1) return nullptr;
  if (width > kMaxSide) width = kMaxSide;
  if (height > kMaxSide) height = kMaxSide;
  const std::uint64_t key = mixHash(mixHash(hashText(name), static_cast<std::uint64_t>(width)), static_cast<std::uint64_t>(height));
  if (Entry* e = textures_.find(key, [&](const Entry& x) { return x.width == width && x.height == height && x.name == name; }))
    return e->texture.get();
  Source& src = source(name);
  if (src.kind == Source::Kind::Missing) return nullptr;
  SurfacePtr pixels = rasterise(src, name, width, height);
  if (!pixels) return nullptr;
  TexturePtr tex(SDL_CreateTextureFromSurface(renderer_, pixels.get()));
  if (!tex) {
    log::warn("picture \"", name, "\" cannot become a texture: ", SDL_GetError());
    return nullptr;
  }
  ++rasters;
  SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
  SDL_Texture* raw = tex.get();
  textures_.insert(key, {name, width, height, std::move(tex)});
  textureBytes_ += bytesOf(width, height);
  textures_.trim([&](std::size_t n) { return n > kMaxTextures || textureBytes_ > kMaxTextureBytes; },
                 [&](Entry& gone) { textureBytes_ -= bytesOf(gone.width, gone.height); });
  return raw;
}

}  // namespace ff::sdl
