/*
 * Keeps turned copies of pictures as cropped ARGB pixels with an offset, so a picture drawn
 * repeatedly at one angle need not be turned each time. get() looks a copy up by picture, source,
 * size, angle, pivot and filtering, and calls turn() only once a request has shown it is worth
 * keeping. turn() draws on canvas_ through painter_, a scratch pair reused between turns, and cuts
 * out the visible part. A null result leaves the drawing to the caller.
 */
#include "platform/sdl/turned.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ff::sdl {

namespace {
constexpr std::size_t kMaxEntries = 256;
constexpr std::size_t kMaxBytes = 24u << 20;
// A canvas of this side already takes 64 MiB.
constexpr int kMaxSide = 4096;

std::uint64_t bitsOf(double v) {
  std::uint64_t b = 0;
  std::memcpy(&b, &v, sizeof b);
  return b;
}
std::uint64_t bitsOf(float v) {
  std::uint32_t b = 0;
  std::memcpy(&b, &v, sizeof b);
  return b;
}
std::size_t bytesOf(const SurfacePtr& s) {
  return s ? static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h) * 4 : 0;
}
}  // namespace

TurnedCache::~TurnedCache() { clear(); }

void TurnedCache::clear() {
  entries_.clear();
  bytes_ = 0;
  // The painter draws into the canvas, so it goes first. Null pointers make a second clear()
  // harmless and let turn() build a new pair.
  if (painter_) SDL_DestroyRenderer(painter_);
  if (canvas_) SDL_FreeSurface(canvas_);
  painter_ = nullptr;
  canvas_ = nullptr;
}

const TurnedCache::Turned* TurnedCache::get(const Drawable& picture, const SDL_Rect& src, int w, int h, double angle,
                                            SDL_FPoint pivot, bool smooth, int draws) {
  // Only a picture that kept its pixels can be turned here, not one that is just a texture.
  if (!picture.pixels || w < 1 || h < 1) return nullptr;
  std::uint64_t key =
      mixHash(mixHash(picture.id, static_cast<std::uint64_t>(static_cast<std::uint32_t>(src.x)) << 32 |
                                      static_cast<std::uint32_t>(src.y)),
              static_cast<std::uint64_t>(static_cast<std::uint32_t>(src.w)) << 32 | static_cast<std::uint32_t>(src.h));
  key = mixHash(
      mixHash(key, static_cast<std::uint64_t>(static_cast<std::uint32_t>(w)) << 32 | static_cast<std::uint32_t>(h)),
      bitsOf(angle));
  key = mixHash(key, bitsOf(pivot.x) << 32 | bitsOf(pivot.y) | static_cast<std::uint64_t>(smooth) << 63);
  const auto same = [&](const Entry& e) {
    return e.picture == picture.id && e.src.x == src.x && e.src.y == src.y && e.src.w == src.w && e.src.h == src.h &&
           e.w == w && e.h == h && bitsOf(e.angle) == bitsOf(angle) && bitsOf(e.pivot.x) == bitsOf(pivot.x) &&
           bitsOf(e.pivot.y) == bitsOf(pivot.y) && e.smooth == smooth;
  };
  if (Entry* e = entries_.find(key, same)) return &e->turned;
  // Each slot remembers one request. Another key landing on it overwrites it, which only delays
  // keeping the first.
  Asked& a = asked_[key % asked_.size()];
  // True when this turn was last noted in this frame or the one before: noted in frame 10, it
  // counts in 11 but not in 12, where the wait starts over. A picture whose angle changes every
  // frame thus does not fill the cache, unless draws alone reaches the threshold.
  const bool again = a.key == key && a.frame + 1 >= frame_;
  if (draws < kWorthKeeping && !again) {
    a = {key, frame_};
    return nullptr;
  }
  Entry entry{picture.id, src, w, h, angle, pivot, smooth, {}};
  // A failed turn is not stored.
  if (!turn(picture, entry, entry.turned)) return nullptr;
  ++turns;
  bytes_ += bytesOf(entry.turned.pixels);
  const Turned* out = &entries_.insert(key, std::move(entry)).turned;
  entries_.trim([&](std::size_t n) { return n > kMaxEntries || bytes_ > kMaxBytes; },
                [&](Entry& gone) { bytes_ -= bytesOf(gone.turned.pixels); });
  return out;
}

bool TurnedCache::turn(const Drawable& picture, const Entry& key, Turned& out) {
  // Every turned pixel lies within the furthest corner's distance of the pivot (and SDL's
  // rounding of its bounds within a pixel or two more), so a square that holds that circle
  // around the pivot holds the whole turn, unclipped.
  float reach = 0;
  for (const float x : {0.0f, static_cast<float>(key.w)})
    for (const float y : {0.0f, static_cast<float>(key.h)})
      reach = std::max(reach, std::hypot(x - key.pivot.x, y - key.pivot.y));
  // For 100 x 50 turned about (50, 25), reach is about 55.9, margin 60 and side 122. The spare
  // pixels leave room for rounding and for a pivot between pixels.
  const int margin = static_cast<int>(std::ceil(reach)) + 4;
  const int side = 2 * margin + 2;
  if (side > kMaxSide) return false;
  if (!canvas_ || canvas_->w < side || canvas_->h < side) {
    // The canvas only grows, so alternating sizes do not rebuild it each time.
    const int grown = std::max(side, canvas_ ? canvas_->w : 0);
    if (painter_) SDL_DestroyRenderer(painter_);
    if (canvas_) SDL_FreeSurface(canvas_);
    painter_ = nullptr;
    canvas_ = SDL_CreateRGBSurfaceWithFormat(0, grown, grown, 32, SDL_PIXELFORMAT_ARGB8888);
    painter_ = canvas_ ? SDL_CreateSoftwareRenderer(canvas_) : nullptr;
    if (!painter_) {
      if (canvas_) SDL_FreeSurface(canvas_);
      canvas_ = nullptr;
      return false;
    }
  }
  // Clears just the square in use; the clip below keeps the drawing inside it, so leftovers
  // further out are never read.
  for (int y = 0; y < side; ++y) std::memset(pixelRow(canvas_, y), 0, static_cast<std::size_t>(side) * 4);
  TexturePtr tex(SDL_CreateTextureFromSurface(painter_, picture.pixels.get()));
  if (!tex) return false;
  // On nothing, with no blending, SDL leaves exactly the turned pixels it would blend.
  SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(tex.get(), key.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  // Whole-pixel offsets put the pivot at margin plus its own fraction. In the example ox is 10 and
  // oy 35.
  const int ox = margin - static_cast<int>(std::floor(key.pivot.x)),
            oy = margin - static_cast<int>(std::floor(key.pivot.y));
  const SDL_Rect clip{0, 0, side, side};
  SDL_RenderSetClipRect(painter_, &clip);
  const SDL_FRect dst{static_cast<float>(ox), static_cast<float>(oy), static_cast<float>(key.w),
                      static_cast<float>(key.h)};
  if (SDL_RenderCopyExF(painter_, tex.get(), &key.src, &dst, key.angle, &key.pivot, SDL_FLIP_NONE) != 0) return false;
  // SDL may queue drawing commands; they must reach the canvas before its pixels are read.
  SDL_RenderFlush(painter_);
  // Only the pixels with some alpha change what they are blended over.
  int x0 = side, y0 = side, x1 = -1, y1 = -1;
  for (int y = 0; y < side; ++y) {
    const Uint32* row = pixelRow(canvas_, y);
    for (int x = 0; x < side; ++x)
      if (row[x] >> 24) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = y;
      }
  }
  out = Turned{};
  // Nothing visible still counts as success: the entry is kept without pixels, and takes no bytes.
  if (x1 < 0) return true;
  if (x0 == 0 || y0 == 0 || x1 == side - 1 || y1 == side - 1) return false;  // clipped after all: SDL draws it itself
  out.pixels.reset(SDL_CreateRGBSurfaceWithFormat(0, x1 - x0 + 1, y1 - y0 + 1, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!out.pixels) return false;
  // Row by row, since the two surfaces have different pitches.
  for (int y = y0; y <= y1; ++y)
    std::memcpy(pixelRow(out.pixels.get(), y - y0), pixelRow(canvas_, y) + x0,
                static_cast<std::size_t>(x1 - x0 + 1) * 4);
  // From the unturned picture's top left corner to the crop's. A quarter turn in the example,
  // first visible at column 35 and row 10, gives dx 25 and dy -25.
  out.dx = x0 - ox;
  out.dy = y0 - oy;
  return true;
}

}  // namespace ff::sdl
