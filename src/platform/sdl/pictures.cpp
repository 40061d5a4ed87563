/*
 * Turns named pictures from the art folder into drawables of the size, mirroring and tint asked
 * for, and caches the results. On a miss get() has source() find the file and rasterise() decode
 * and scale it, then mirrors and tints the pixels before drawableOf makes the picture. Sources and
 * finished textures are cached apart, so textures can be dropped and rebuilt from what is still in
 * memory. textureBytes_ and bitmapBytes_ have to follow each insertion and removal, because the
 * trimming relies on them.
 */
#include "platform/sdl/pictures.hpp"

#include <SDL_image.h>

#include <algorithm>

#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/web.hpp"

namespace ff::sdl {

namespace {
// 192 MiB, which at four bytes a pixel is 48 pictures of 1024 x 1024.
constexpr std::size_t kMaxTextureBytes = 192u << 20;
constexpr std::size_t kMaxTextures = 768;
constexpr std::size_t kMaxBitmapBytes = 96u << 20;
constexpr int kMaxSide = 8192;
constexpr std::size_t kMaxSvgBytes = 16u << 20;
constexpr std::size_t kMaxBitmapFileBytes = 16u << 20;

std::size_t bytesOf(int w, int h) { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4; }

// Returns a new surface even when the format already fits, so callers can change the pixels
// without touching a bitmap kept in sources_.
SurfacePtr toArgb(SDL_Surface* s) {
  if (!s) return nullptr;
  if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return SurfacePtr(SDL_DuplicateSurface(s));
  return SurfacePtr(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
}
}  // namespace

// False means "not known to be opaque": a null surface, another format or rows that cannot be read
// give it too.
bool surfaceOpaque(SDL_Surface* s) {
  if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
  bool opaque = true;
  const bool read = forEachRow(s, [&](const Uint32* row, int w) {
    opaque = opaque && std::all_of(row, row + w, [](Uint32 p) { return (p >> 24) == 0xFF; });
  });
  return read && opaque;
}

void tintSurface(SDL_Surface* s, std::uint32_t tint) {
  if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888) return;
  const Uint32 ma = tint >> 24, mr = (tint >> 16) & 0xFF, mg = (tint >> 8) & 0xFF, mb = tint & 0xFF;
  forEachRow(s, [&](Uint32* row, int w) {
    for (int x = 0; x < w; ++x) {
      const Uint32 p = row[x];
      // Each product is divided by 255 and cut down: 200 under a tint of 128 gives 25600 / 255 =
      // 100, and a tint of 255 changes nothing.
      const Uint32 r = ((p >> 16) & 0xFF) * mr / 255, g = ((p >> 8) & 0xFF) * mg / 255, b = (p & 0xFF) * mb / 255;
      row[x] = ((p >> 24) * ma / 255) << 24 | r << 16 | g << 8 | b;
    }
  });
}

// Reverses whole 32-bit pixels without checking the format; get() passes it the ARGB surfaces that
// rasterise() returns.
void mirrorSurface(SDL_Surface* s) {
  forEachRow(s, [](Uint32* row, int w) { std::reverse(row, row + w); });
}

SurfacePtr scaleSurface(SDL_Surface* src, int width, int height) {
  SurfacePtr cur = toArgb(src);
  if (!cur) return nullptr;
  // Halving first keeps a big picture drawn small from shimmering: each step averages 2 x 2 pixels.
  while (cur->w >= 2 * width && cur->h >= 2 * height && cur->w >= 2 && cur->h >= 2) {
    SurfacePtr half(SDL_CreateRGBSurfaceWithFormat(0, cur->w / 2, cur->h / 2, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!half || SDL_SoftStretchLinear(cur.get(), nullptr, half.get(), nullptr) != 0) return nullptr;
    cur = std::move(half);
  }
  // For 1000 x 600 asked at 200 x 150, the loop goes to 500 x 300 and 250 x 150, then stops
  // because 250 is under 400; the last stretch does the rest.
  if (cur->w == width && cur->h == height) return cur;
  SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!out || SDL_SoftStretchLinear(cur.get(), nullptr, out.get(), nullptr) != 0) return nullptr;
  return out;
}

PictureCache::PictureCache(SDL_Renderer* renderer, std::filesystem::path artDir, bool keepPixels)
    : renderer_(renderer), artDir_(std::move(artDir)), keepPixels_(keepPixels) {}

PictureCache::~PictureCache() = default;

// Destroys the drawables get() has handed out, so pointers to them must not be used afterwards.
// The sources stay loaded.
void PictureCache::dropTextures() {
  textures_.clear();
  textureBytes_ = 0;
}

PictureCache::Source& PictureCache::source(const std::string& name) {
  if (auto it = sources_.find(name); it != sources_.end()) return it->second;
  // The entry is made before the search, so a picture that is not found is logged once and not
  // looked for on disk again.
  Source& s = sources_[name];
  const auto svg = artDir_ / (name + ".svg");
  const auto png = artDir_ / (name + ".png");
  std::error_code ec;
  // The SVG wins when both files exist, and one that cannot be read does not fall back to the PNG.
  if (std::filesystem::is_regular_file(svg, ec)) {
    try {
      s.svg = readRegularFile(svg, kMaxSvgBytes);
      s.kind = Source::Kind::Svg;
      s.file = svg;
    } catch (const FileError& e) {
      log::warn("picture \"", name, "\" cannot be read: ", e.what(), "; it is not drawn");
    }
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
    // IMG_LoadSizedSVG_RW leaves the stream open, so it is closed here; the IMG_Load_RW call below
    // closes its own because of the 1. Neither stream copies the bytes, which have to outlive it.
    if (rw) SDL_RWclose(rw);
    if (raw) return scaleSurface(raw.get(), width, height);
  } else if (src.kind == Source::Kind::Bitmap) {
    if (!src.bitmap) {
      // Judged by the size its header declares before a pixel is decoded.
      std::string bytes;
      try {
        bytes = readRegularFile(src.file, kMaxBitmapFileBytes);
      } catch (const FileError& e) {
        log::warn("picture \"", name, "\" cannot be read: ", e.what(), "; it is not drawn");
        src = Source{};
        return nullptr;
      }
      if (const std::string refused = web::PictureRefusal(bytes); !refused.empty()) {
        log::warn("picture \"", name, "\" in ", src.file.string(), " is refused: ", refused, "; it is not drawn");
        src = Source{};
        return nullptr;
      }
      SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
      // toArgb makes its own copy, so the decoded original is freed at the end of this statement;
      // a failed decode passes through as null.
      src.bitmap = toArgb(SurfacePtr(rw ? IMG_Load_RW(rw, 1) : nullptr).get());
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
  log::warn("picture \"", name, "\" cannot be read from ", src.file.string(), ": ", SDL_GetError(),
            "; it is not drawn");
  // Forgetting the source stops further attempts at a bad file. No bitmap is held at this point,
  // so bitmapBytes_ needs no correction.
  src = Source{};
  return nullptr;
}

// Says whether a tint has been asked for long enough to be worth baking. First asked in frame 10,
// a key has run 0 there, 1 in frame 11 and 2 in frame 12, where it may be baked. Several calls in
// one frame count once. When the budget is spent the run is kept, so the key can be baked in the
// next frame that asks.
bool PictureCache::steadyTint(std::uint64_t key) {
  TintWatch& w = tintWatch_[key % tintWatch_.size()];
  // A skipped frame starts the count again, and so does another key that falls on the same slot of
  // the table.
  if (w.key != key || w.frame + 1 < frame_) w = {key, frame_, 0};
  if (w.frame != frame_) {
    w.frame = frame_;
    ++w.run;
  }
  // Asked in the two frames before and in this one, and a bake left in this frame's budget: a
  // page of dimmed buttons opening spreads its bakes over a few frames.
  if (w.run < 2 || bakesThisFrame_ >= kBakesPerFrame) return false;
  ++bakesThisFrame_;
  return true;
}

Drawable* PictureCache::get(const std::string& name, int width, int height, bool mirrored, std::uint32_t tint) {
  if (width < 1 || height < 1) return nullptr;
  // Clamped before the key is made, so all larger requests share one cached picture.
  if (width > kMaxSide) width = kMaxSide;
  if (height > kMaxSide) height = kMaxSide;
  const std::uint64_t key = mixHash(
      mixHash(mixHash(mixHash(hashText(name), static_cast<std::uint64_t>(width)), static_cast<std::uint64_t>(height)),
              mirrored ? 1 : 0),
      tint);
  // Every field is compared because two different requests may hash to the same key.
  if (Entry* e = textures_.find(key, [&](const Entry& x) {
        return x.width == width && x.height == height && x.mirrored == mirrored && x.tint == tint && x.name == name;
      })) {
    lastOpaque_ = e->opaque;
    lastTinted_ = true;
    return &e->picture;
  }
  if (tint != kNoTint && !steadyTint(key)) {
    // The picture comes back without its tint, and lastTinted_ set to false tells the caller so.
    // It is set after the inner call, which may set it to true.
    Drawable* plain = get(name, width, height, mirrored);
    lastTinted_ = false;
    return plain;
  }
  lastOpaque_ = false;
  lastTinted_ = false;
  Source& src = source(name);
  if (src.kind == Source::Kind::Missing) return nullptr;
  SurfacePtr pixels = rasterise(src, name, width, height);
  if (!pixels) return nullptr;
  if (mirrored) mirrorSurface(pixels.get());
  if (tint != kNoTint) tintSurface(pixels.get(), tint);
  // Measured after tinting, since a tint with alpha below 255 makes an opaque picture translucent,
  // and before the pixels are moved away.
  const bool opaque = surfaceOpaque(pixels.get());
  Drawable picture = drawableOf(renderer_, std::move(pixels), keepPixels_, true);
  if (!picture) {
    log::warn("picture \"", name, "\" cannot become a texture: ", SDL_GetError());
    return nullptr;
  }
  ++rasters;
  lastOpaque_ = opaque;
  lastTinted_ = true;
  Drawable* raw = &textures_.insert(key, {name, width, height, mirrored, tint, opaque, std::move(picture)}).picture;
  // Counted before trim, whose test reads this total. trim has to spare the new entry, since raw
  // points into it.
  textureBytes_ += bytesOf(width, height);
  textures_.trim([&](std::size_t n) { return n > kMaxTextures || textureBytes_ > kMaxTextureBytes; },
                 [&](Entry& gone) { textureBytes_ -= bytesOf(gone.width, gone.height); });
  return raw;
}

}  // namespace ff::sdl
