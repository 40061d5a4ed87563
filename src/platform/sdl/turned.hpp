#pragma once
// Turned pictures as SDL's software renderer turns them, kept by picture, size, angle and pivot.
// SDL turns a picture again for every copy, and a changed frame copies an effect once for every
// changed rectangle it overlaps; kept, the turned pixels are blended by our blitter instead, to the
// same bits. Internal to platform/sdl.
#include <array>
#include <cstdint>

#include "platform/sdl/sdl_common.hpp"

namespace ff::sdl {

class TurnedCache {
 public:
  // What SDL draws for a turned copy: pixels whose top left lands at (dx, dy) from the whole
  // pixels of the copy's place (the place cut toward zero, as SDL cuts it). Empty: nothing shows.
  struct Turned {
    SurfacePtr pixels;
    int dx = 0, dy = 0;
  };

  TurnedCache() = default;
  ~TurnedCache();
  TurnedCache(const TurnedCache&) = delete;
  TurnedCache& operator=(const TurnedCache&) = delete;

  // The part src of picture, drawn into w x h and turned by angle degrees (SDL's, clockwise)
  // about pivot (from the place's corner), smooth or not. Null when SDL had better draw it
  // itself: keeping a turn costs about two of SDL's (measured), so a new one is kept only when
  // this frame draws it kWorthKeeping times or more, or the last frame asked for it too (a
  // spinning or growing effect asks for a new turn every frame); null too when SDL cannot make it.
  const Turned* get(const Drawable& picture, const SDL_Rect& src, int w, int h, double angle, SDL_FPoint pivot,
                    bool smooth, int draws);
  static constexpr int kWorthKeeping = 3;
  // A new frame starts.
  void nextFrame() { ++frame_; }

  void clear();
  std::size_t size() const { return entries_.size(); }
  std::uint64_t turns = 0;  // pictures turned by SDL so far

 private:
  struct Entry {
    std::uint64_t picture = 0;
    SDL_Rect src{};
    int w = 0, h = 0;
    double angle = 0;
    SDL_FPoint pivot{};
    bool smooth = false;
    Turned turned;
  };
  bool turn(const Drawable& picture, const Entry& key, Turned& out);

  LruCache<Entry> entries_;
  // Turns asked for and not kept, by key: the frame they were last asked in.
  struct Asked {
    std::uint64_t key = 0, frame = 0;
  };
  std::array<Asked, 64> asked_{};
  std::uint64_t frame_ = 1;
  std::size_t bytes_ = 0;
  // SDL draws each new turn here, on nothing, with no blending: exactly the pixels it would blend.
  SDL_Surface* canvas_ = nullptr;
  SDL_Renderer* painter_ = nullptr;
};

}  // namespace ff::sdl
