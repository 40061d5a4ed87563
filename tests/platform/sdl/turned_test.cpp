// Turned pictures kept and blended by our blitter against SDL's software renderer turning and
// blending them itself: the same pixels to the bit, for angles, pivots, cut pictures, places in
// fractions and partly off the target, modulations and clips; and the keeping itself.
#include "platform/sdl/turned.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/sdl/blit.hpp"

namespace {

namespace sdl = ff::sdl;
namespace blit = ff::sdl::blit;

// Lays one random background under both drawers, lets SDL's software renderer turn a random
// picture onto a surface and our code do the same on a plain vector, then asserts that the two
// agree. The fixture owns the surface, the renderer bound to it, the random source and a fresh
// cache, which its tests ask for turned pictures. A case must paint the background before SDL
// draws, flush, and copy the surface out before anything draws there again. The last test stands
// apart, with a larger target of its own, and calls the blitter's direct turn instead of the
// cache.
class TurnedTest : public ::testing::Test {
 protected:
  // Serves as width, height and row length at once: a row is 96 * 4 = 384 bytes with no padding,
  // which lets pixels() and paint() copy the surface as one run.
  static constexpr int kSide = 96;
  // The fixed seed gives each test the same numbers on every run. Cases within a test share the
  // sequence, so a case added or moved changes the random pixels of those after it.
  std::mt19937 rng{20240612};
  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
  sdl::TurnedCache cache;

  void SetUp() override {
    target = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    // Covers both calls above, as a missing target leaves the renderer null too. A failure here
    // skips the test body but not TearDown, hence the null checks there.
    ASSERT_NE(renderer, nullptr);
  }
  // The renderer draws into the surface, so it has to go first.
  void TearDown() override {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (target) SDL_FreeSurface(target);
  }

  // A picture as effects have them: a soft blob of colour with clear corners and ragged alpha.
  sdl::Drawable picture(int w, int h) {
    sdl::Drawable d;
    d.pixels.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    d.id = sdl::nextDrawableId();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Offsets of the pixel's centre from the picture's centre, as fractions of its size: at x
        // 0 of 40, 0.5 / 40 - 0.5 = -0.4875. A picture that isn't square therefore gets an
        // ellipse.
        const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
        const int kind = static_cast<int>(rng() % 5);
        // 0.25 is the half width squared. The corner of a 40x40 picture gives 2 * 0.4875² = 0.475
        // and is clear; inside, about one pixel in five is opaque, one in five clear, and the rest
        // have a random alpha.
        std::uint32_t a = dx * dx + dy * dy > 0.25f ? 0 : kind == 0 ? 255 : kind == 1 ? 0 : rng() % 256;
        // Clear pixels keep a random colour as well, so a turn that lets hidden colour into its
        // smoothing differently from SDL shows up in the comparison.
        sdl::pixelRow(d.pixels.get(), y)[x] = a << 24 | (rng() & 0xFFFFFF);
      }
    return d;
  }
  std::vector<std::uint32_t> pixels() const {
    const auto* p = static_cast<const std::uint32_t*>(target->pixels);
    return {p, p + kSide * kSide};
  }
  void paint(const std::vector<std::uint32_t>& px) {
    std::copy(px.begin(), px.end(), static_cast<std::uint32_t*>(target->pixels));
  }
};

TEST_F(TurnedTest, KeptTurnsBlendToWhatSdlDraws) {
  struct Case {
    const char* name;
    int pw, ph;
    SDL_Rect src;  // w 0: the whole picture
    SDL_FRect dst;
    double angle;
    bool pivoted;
    // Counted from the top left of dst, and read only when pivoted is set; otherwise both drawers
    // turn about the middle of dst.
    SDL_FPoint pivot;
    blit::Mod mod;
    SDL_Rect clip;
  };
  const blit::Mod plain{}, faded{255, 255, 255, 140}, tinted{250, 90, 30, 255}, both{120, 200, 255, 77};
  const SDL_Rect all{0, 0, kSide, kSide};
  // Each dst has the size of its cut, so nothing is scaled. A pivot has to follow the cut: the
  // middle of a 40x30 picture is {20, 15}, and with the top 12 rows cut away it becomes {20, 3}.
  const Case cases[] = {
      {"a few degrees", 40, 40, {}, {20.3f, 18.7f, 40, 40}, 7.5, false, {}, plain, all},
      {"a right angle", 33, 21, {}, {30, 30, 33, 21}, 90, false, {}, plain, all},
      {"upside down, faded", 40, 30, {}, {25.9f, 31.2f, 40, 30}, 180, false, {}, faded, all},
      {"backwards, tinted", 37, 41, {}, {12.5f, 14.5f, 37, 41}, -33.25, false, {}, tinted, all},
      {"odd angle, both", 48, 26, {}, {10.1f, 40.8f, 48, 26}, 211.7, false, {}, both, all},
      {"off the target's top left", 50, 50, {}, {-20.6f, -17.2f, 50, 50}, 45, false, {}, plain, all},
      {"off its bottom right", 50, 44, {}, {70.4f, 66.6f, 50, 44}, 300.1, false, {}, faded, all},
      {"clipped", 44, 44, {}, {22.2f, 22.7f, 44, 44}, 19, false, {}, tinted, {30, 10, 25, 60}},
      {"cut across, pivot of the whole",
       40,
       30,
       {0, 0, 23, 30},
       {30.4f, 30.6f, 23, 30},
       25,
       true,
       {20, 15},
       plain,
       all},
      {"cut up, pivot above the place", 40, 30, {0, 12, 40, 18}, {20.5f, 42.5f, 40, 18}, -70, true, {20, 3}, both, all},
      {"pivot outside the picture", 30, 30, {}, {40, 40, 30, 30}, 60, true, {-12.5f, 41}, plain, all},
      {"an almost full turn", 31, 29, {}, {33.3f, 33.3f, 31, 29}, 359.9, false, {}, faded, all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sdl::Drawable pic = picture(c.pw, c.ph);
    std::vector<std::uint32_t> before(kSide * kSide);
    for (auto& p : before) p = 0xFF000000u | (rng() & 0xFFFFFF);
    if (c.mod.a != 255)
      before[static_cast<std::size_t>(kSide * 40 + 40)] &= 0x00FFFFFFu;  // a clear pixel under it, too

    paint(before);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, pic.pixels.get());
    ASSERT_NE(tex, nullptr);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // Goes with the smooth flag passed to the cache below; the two must agree for the pixels to
    // match.
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    SDL_SetTextureColorMod(tex, c.mod.r, c.mod.g, c.mod.b);
    SDL_SetTextureAlphaMod(tex, c.mod.a);
    // The clip stays on the renderer from case to case, so it is set every time, to the whole
    // target where a case has no clip of its own.
    SDL_RenderSetClipRect(renderer, &c.clip);
    SDL_RenderCopyExF(renderer, tex, c.src.w ? &c.src : nullptr, &c.dst, c.angle, c.pivoted ? &c.pivot : nullptr,
                      SDL_FLIP_NONE);
    // The renderer may queue its copies; without the flush the surface could still hold the bare
    // background when it is read.
    SDL_RenderFlush(renderer);
    SDL_DestroyTexture(tex);
    const std::vector<std::uint32_t> want = pixels();
    // Without this, a case lying wholly off the target or outside its clip would pass with two
    // untouched backgrounds.
    ASSERT_NE(want, before) << "the case draws nothing to compare";

    std::vector<std::uint32_t> ours = before;
    const SDL_Rect src = c.src.w ? c.src : SDL_Rect{0, 0, c.pw, c.ph};
    const SDL_FPoint pivot = c.pivoted ? c.pivot : SDL_FPoint{c.dst.w / 2.0f, c.dst.h / 2.0f};
    // Asking with kWorthKeeping gets the turn at the first request, with no earlier frame needed.
    const sdl::TurnedCache::Turned* t = cache.get(pic, src, static_cast<int>(c.dst.w), static_cast<int>(c.dst.h),
                                                  c.angle, pivot, true, sdl::TurnedCache::kWorthKeeping);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->pixels);
    // The pitch is in bytes, the blitter's row length in pixels, hence the division by 4. The
    // place loses its fraction towards zero, 25.9 to 25 and -20.6 to -20, not -21; dx and dy then
    // lead from there to the corner of the turned picture.
    blit::draw({static_cast<const std::uint32_t*>(t->pixels->pixels), t->pixels->w, t->pixels->h, t->pixels->pitch / 4},
               {0, 0, t->pixels->w, t->pixels->h}, {ours.data(), kSide, kSide, kSide},
               static_cast<int>(c.dst.x) + t->dx, static_cast<int>(c.dst.y) + t->dy,
               {c.clip.x, c.clip.y, c.clip.w, c.clip.h}, true, c.mod);
    for (int i = 0; i < kSide * kSide; ++i)
      ASSERT_EQ(ours[static_cast<std::size_t>(i)], want[static_cast<std::size_t>(i)])
          << "pixel " << i % kSide << "," << i / kSide;
  }
}

TEST_F(TurnedTest, ATurnIsMadeOnceAndEveryDifferenceMakesItsOwn) {
  sdl::Drawable pic = picture(30, 20), twin = picture(30, 20);
  const SDL_Rect whole{0, 0, 30, 20};
  const sdl::TurnedCache::Turned* first =
      cache.get(pic, whole, 30, 20, 33, {15, 10}, true, sdl::TurnedCache::kWorthKeeping);
  ASSERT_NE(first, nullptr);
  // The same pointer and an unchanged count together show that the second request made no new
  // turn.
  EXPECT_EQ(cache.get(pic, whole, 30, 20, 33, {15, 10}, true, sdl::TurnedCache::kWorthKeeping), first);
  EXPECT_EQ(cache.turns, 1u);
  struct Other {
    const char* name;
    const sdl::Drawable* picture;
    SDL_Rect src;
    int w, h;
    double angle;
    SDL_FPoint pivot;
    bool smooth;
  };
  // Each row departs from the first request in one respect, except the cut, whose size changes
  // with it. The angle 33.0001 shows that near angles are not rounded together.
  for (const Other& o : {Other{"another picture", &twin, whole, 30, 20, 33, {15, 10}, true},
                         Other{"another cut", &pic, {0, 0, 20, 20}, 20, 20, 33, {15, 10}, true},
                         Other{"another size", &pic, whole, 31, 20, 33, {15, 10}, true},
                         Other{"another angle", &pic, whole, 30, 20, 33.0001, {15, 10}, true},
                         Other{"another pivot", &pic, whole, 30, 20, 33, {15, 10.5f}, true},
                         Other{"not smooth", &pic, whole, 30, 20, 33, {15, 10}, false}}) {
    SCOPED_TRACE(o.name);
    // Taken anew for each row, so one failing row does not upset the counts of the next.
    const std::uint64_t before = cache.turns;
    const sdl::TurnedCache::Turned* t =
        cache.get(*o.picture, o.src, o.w, o.h, o.angle, o.pivot, o.smooth, sdl::TurnedCache::kWorthKeeping);
    ASSERT_NE(t, nullptr);
    EXPECT_NE(t, first);
    EXPECT_EQ(cache.turns, before + 1);
  }
  // A picture with nothing to show turns into nothing, and is kept as such.
  sdl::Drawable clear = picture(10, 10);
  SDL_FillRect(clear.pixels.get(), nullptr, 0);
  const sdl::TurnedCache::Turned* none =
      cache.get(clear, {0, 0, 10, 10}, 10, 10, 45, {5, 5}, true, sdl::TurnedCache::kWorthKeeping);
  // Null and an entry without pixels are different answers: null leaves the drawing to SDL, while
  // the empty entry says there is nothing to draw. A caller has to check for both.
  ASSERT_NE(none, nullptr);
  EXPECT_FALSE(none->pixels);
}

// A turn drawn fewer times than pays is kept only when the next frame asks for it again: a
// spinning effect, a new turn every frame, is left to SDL each time.
TEST_F(TurnedTest, ATurnDrawnOnceIsKeptOnlyWhenItRepeats) {
  sdl::Drawable pic = picture(24, 24);
  const SDL_Rect whole{0, 0, 24, 24};
  for (int frame = 0; frame < 4; ++frame) {
    cache.nextFrame();
    // One below the threshold, with angles 10, 11, 12 and 13, so no frame repeats the turn of the
    // one before.
    EXPECT_EQ(cache.get(pic, whole, 24, 24, 10.0 + frame, {12, 12}, true, sdl::TurnedCache::kWorthKeeping - 1), nullptr)
        << "frame " << frame;
  }
  EXPECT_EQ(cache.turns, 0u);
  cache.nextFrame();
  EXPECT_EQ(cache.get(pic, whole, 24, 24, 50, {12, 12}, true, sdl::TurnedCache::kWorthKeeping - 1), nullptr);
  cache.nextFrame();
  const sdl::TurnedCache::Turned* kept =
      cache.get(pic, whole, 24, 24, 50, {12, 12}, true, sdl::TurnedCache::kWorthKeeping - 1);
  EXPECT_NE(kept, nullptr);
  // Two steps leave a whole frame in which nobody asks for the turn; the same pointer afterwards
  // and a count of 1 show it was neither dropped nor made again.
  cache.nextFrame();
  cache.nextFrame();
  EXPECT_EQ(cache.get(pic, whole, 24, 24, 50, {12, 12}, true, sdl::TurnedCache::kWorthKeeping - 1), kept)
      << "kept turns stay";
  EXPECT_EQ(cache.turns, 1u);
}

// Our own turn against SDL's software renderer turning and blending a whole picture at its own
// size: the same pixels to the bit, over a table of sizes (a slash's long thin one among them),
// angles near and far from the right angles, pivots, places in fractions and off the target,
// modulations and clips. Right angles are SDL's other way of turning and are left to it.
TEST(OwnTurnTest, MatchesSdlPixelForPixel) {
  // Leaves room for the largest picture at any angle about its middle: 163x41 has a diagonal of
  // about 168.
  constexpr int kTarget = 256;
  std::mt19937 rng{77};
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kTarget, kTarget, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(target, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr);
  struct Size {
    int w, h;
  };
  const Size sizes[] = {{2, 2}, {3, 7}, {17, 9}, {40, 40}, {63, 31}, {163, 41}};
  // 89.999 and 90.001 lie just either side of a right angle and must still be drawn by our turn;
  // -721.3 goes more than two full turns backwards.
  const double angles[] = {0.5, 7.5, -33.25, 45, 89.999, 90.001, 135, 179.5, 211.7, 300.1, 359.9, -721.3};
  const blit::Mod mods[] = {{}, {255, 255, 255, 140}, {250, 90, 30, 255}, {120, 200, 255, 77}};
  int drawn = 0;
  // One buffer lent to every drawTurned call, so each call has to cope with whatever the one
  // before left in it.
  std::vector<std::uint32_t> row;
  for (const Size size : sizes)
    for (const double angle : angles) {
      // The case number picks the variations by its remainders. With 12 angles per size, a
      // multiple of 3 and 4, an angle meets the same modulation, pivot choice and edge at every
      // size, while the clip and the fractions shift. Adding or removing an angle changes these
      // pairings.
      const int k = drawn++;
      SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << " at " << angle << " degrees");
      SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, SDL_PIXELFORMAT_ARGB8888);
      ASSERT_NE(pic, nullptr);
      for (int y = 0; y < size.h; ++y)
        for (int x = 0; x < size.w; ++x) {
          const int kind = static_cast<int>(rng() % 4);
          const std::uint32_t a = kind == 0 ? 255 : kind == 1 ? 0 : rng() % 256;
          ff::sdl::pixelRow(pic, y)[x] = a << 24 | (rng() & 0xFFFFFF);
        }
      // Every fourth case off the target's edge, every third about a pivot of its own, one in
      // five clipped.
      const float x = k % 4 == 3 ? -0.37f * static_cast<float>(size.w)
                                 : 128.0f - static_cast<float>(size.w) / 2 + 0.31f * static_cast<float>(k % 7);
      // On the bottom edge half the height hangs over: 41 rows start at 256 - 20.5 = 235.5.
      // Elsewhere the picture is centred, less up to 0.92 of a pixel.
      const float y = k % 4 == 2 ? kTarget - 0.5f * static_cast<float>(size.h)
                                 : 128.0f - static_cast<float>(size.h) / 2 - 0.23f * static_cast<float>(k % 5);
      const SDL_FRect dst{x, y, static_cast<float>(size.w), static_cast<float>(size.h)};
      const bool pivoted = k % 3 == 1;
      // The pivot of its own lies below the picture: {12, 50} for 40x40, ten rows under its lower
      // edge.
      const SDL_FPoint pivot = pivoted
                                   ? SDL_FPoint{0.3f * static_cast<float>(size.w), 1.25f * static_cast<float>(size.h)}
                                   : SDL_FPoint{dst.w / 2.0f, dst.h / 2.0f};
      const SDL_Rect clip = k % 5 == 4 ? SDL_Rect{100, 90, 47, 80} : SDL_Rect{0, 0, kTarget, kTarget};
      const blit::Mod mod = mods[k % 4];
      std::vector<std::uint32_t> before(kTarget * kTarget);
      for (auto& p : before) p = 0xFF000000u | (rng() & 0xFFFFFF);
      std::copy(before.begin(), before.end(), static_cast<std::uint32_t*>(target->pixels));

      SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, pic);
      ASSERT_NE(tex, nullptr);
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
      SDL_SetTextureColorMod(tex, mod.r, mod.g, mod.b);
      SDL_SetTextureAlphaMod(tex, mod.a);
      SDL_RenderSetClipRect(renderer, &clip);
      SDL_RenderCopyExF(renderer, tex, nullptr, &dst, angle, pivoted ? &pivot : nullptr, SDL_FLIP_NONE);
      SDL_RenderFlush(renderer);
      SDL_DestroyTexture(tex);
      const auto* got = static_cast<const std::uint32_t*>(target->pixels);
      // A copy, since the next case paints over the surface.
      const std::vector<std::uint32_t> want(got, got + kTarget * kTarget);

      std::vector<std::uint32_t> ours = before;
      ASSERT_TRUE(blit::drawTurned({static_cast<const std::uint32_t*>(pic->pixels), size.w, size.h, pic->pitch / 4},
                                   {ours.data(), kTarget, kTarget, kTarget}, static_cast<int>(dst.x),
                                   static_cast<int>(dst.y), angle, pivot.x, pivot.y, {clip.x, clip.y, clip.w, clip.h},
                                   mod, row));
      // Freed ahead of the comparison, whose assert leaves the test at the first differing pixel.
      SDL_FreeSurface(pic);
      for (int i = 0; i < kTarget * kTarget; ++i)
        ASSERT_EQ(ours[static_cast<std::size_t>(i)], want[static_cast<std::size_t>(i)])
            << "pixel " << i % kTarget << "," << i / kTarget;
    }
  // Right angles SDL turns by another path: ours declines them.
  std::vector<std::uint32_t> px(16, 0xFFFFFFFFu), under(16);
  // Negative and full turns count as right angles too. The caller learns of the refusal from the
  // false result and has to draw the picture another way.
  for (const double angle : {90.0, -180.0, 270.0, 360.0})
    EXPECT_FALSE(
        blit::drawTurned({px.data(), 4, 4, 4}, {under.data(), 4, 4, 4}, 0, 0, angle, 2, 2, {0, 0, 4, 4}, {}, row))
        << angle;
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

}  // namespace
