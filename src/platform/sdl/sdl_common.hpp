#pragma once
// Shared pieces of the SDL backend: owning pointers, library start-up and a small LRU cache.
// Internal to platform/sdl; the rest of the game never sees SDL.
#include <SDL.h>
#include <SDL_ttf.h>

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace ff::sdl {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

// A picture or a text at the size it is drawn. On a target in memory our own blitter draws its
// pixels, and SDL gets a texture only for what SDL draws itself (turned and radial pictures); on
// any other target it is a texture from the start.
struct Drawable {
  SurfacePtr pixels;
  TexturePtr texture;
  std::uint64_t id = 0;  // never reused, so what is kept of these pixels (turned copies) can name them
  explicit operator bool() const { return pixels || texture; }
};

inline std::uint64_t nextDrawableId() {
  static std::atomic<std::uint64_t> next{0};
  return ++next;
}

// d's texture, made from its pixels on first need (null when it cannot be made). Smooth: scaled
// and turned with linear filtering.
inline SDL_Texture* textureOf(SDL_Renderer* r, Drawable& d, bool smooth) {
  if (!d.texture && d.pixels) {
    d.texture.reset(SDL_CreateTextureFromSurface(r, d.pixels.get()));
    if (!d.texture) return nullptr;
    SDL_SetTextureBlendMode(d.texture.get(), SDL_BLENDMODE_BLEND);
    if (smooth) SDL_SetTextureScaleMode(d.texture.get(), SDL_ScaleModeLinear);
  }
  return d.texture.get();
}

// Pixels made ready to draw: kept as they are for our blitter, or made a texture at once (then
// empty when SDL cannot make one).
inline Drawable drawableOf(SDL_Renderer* r, SurfacePtr pixels, bool keepPixels, bool smooth) {
  Drawable d;
  d.pixels = std::move(pixels);
  d.id = nextDrawableId();
  if (keepPixels) return d;
  textureOf(r, d, smooth);
  d.pixels.reset();
  return d;
}

// Whether r draws in software into memory we can reach.
inline bool drawsInMemory(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(r, &info) == 0 && info.name && SDL_strcmp(info.name, "software") == 0;
}

// SDL_ttf is reference counted: every holder of fonts keeps one of these alive.
class TtfLibrary {
 public:
  TtfLibrary();
  ~TtfLibrary();
  TtfLibrary(const TtfLibrary&) = delete;
  TtfLibrary& operator=(const TtfLibrary&) = delete;
};

// Row y of a 32-bit surface's pixels (a surface that needs no lock, or one locked).
inline Uint32* pixelRow(SDL_Surface* s, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
}

// Calls fn(row, width) for every row of a 32-bit surface, locked meanwhile; false when it is not a
// 32-bit surface or cannot be locked (fn is then not called).
template <class Fn>
bool forEachRow(SDL_Surface* s, Fn&& fn) {
  if (!s || s->format->BytesPerPixel != 4 || SDL_LockSurface(s) != 0) return false;
  for (int y = 0; y < s->h; ++y) fn(pixelRow(s, y), s->w);
  SDL_UnlockSurface(s);
  return true;
}

inline std::uint64_t mixHash(std::uint64_t h, std::uint64_t v) {
  // splitmix-style finaliser: cheap, and spreads small integers (sizes, colours) well.
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  h ^= h >> 31;
  h *= 0xbf58476d1ce4e5b9ull;
  return h ^ (h >> 29);
}
inline std::uint64_t hashText(std::string_view s) { return std::hash<std::string_view>{}(s); }

// Least recently used entries by a 64-bit hash of their key. The entry itself holds the full key,
// so a lookup confirms the match and a hash collision only costs a miss. Lookups do not allocate.
template <class Entry>
class LruCache {
 public:
  template <class Match>
  Entry* find(std::uint64_t hash, Match&& matches) {
    auto it = index_.find(hash);
    if (it == index_.end() || !matches(it->second->entry)) return nullptr;
    nodes_.splice(nodes_.begin(), nodes_, it->second);
    return &it->second->entry;
  }
  Entry& insert(std::uint64_t hash, Entry entry) {
    if (auto it = index_.find(hash); it != index_.end()) {
      nodes_.erase(it->second);
      index_.erase(it);
    }
    nodes_.push_front({hash, std::move(entry)});
    index_[hash] = nodes_.begin();
    return nodes_.front().entry;
  }
  // Drops least recently used entries while over() holds, keeping at least `keep`; gone(entry)
  // hears of each before it goes.
  template <class Over, class Gone>
  void trim(Over&& over, Gone&& gone, std::size_t keep = 1) {
    while (nodes_.size() > keep && over(nodes_.size())) {
      gone(nodes_.back().entry);
      index_.erase(nodes_.back().hash);
      nodes_.pop_back();
    }
  }
  void clear() {
    nodes_.clear();
    index_.clear();
  }
  std::size_t size() const { return nodes_.size(); }

 private:
  struct Node {
    std::uint64_t hash;
    Entry entry;
  };
  std::list<Node> nodes_;
  std::unordered_map<std::uint64_t, typename std::list<Node>::iterator> index_;
};

}  // namespace ff::sdl
