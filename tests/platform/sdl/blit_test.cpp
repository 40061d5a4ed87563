// Our blitter against SDL's software blitters: the same pixels to the bit, for every kind of
// row (plain and modulated blends, modulated copies, blended fills), at lengths the four-pixel
// rows do not divide, and the fast rows against the scalar ones other machines run.
#include "platform/sdl/blit.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

namespace blit = ff::sdl::blit;
using Row = std::vector<std::uint32_t>;

// Source pixels as pictures have them: mostly transparent or opaque runs, with edges between.
Row pixels(std::mt19937& rng, int n) {
  Row out(static_cast<std::size_t>(n));
  for (auto& p : out) {
    const int kind = static_cast<int>(rng() % 4);
    const std::uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : rng() % 256;
    p = alpha << 24 | (rng() & 0xFFFFFF);
  }
  return out;
}

SDL_Surface* surfaceOf(Row& row) {
  return SDL_CreateRGBSurfaceWithFormatFrom(row.data(), static_cast<int>(row.size()), 1, 32,
                                            static_cast<int>(row.size() * 4), SDL_PIXELFORMAT_ARGB8888);
}

// What SDL draws for src over dst: its surface blit with the modulation set.
Row sdlBlit(Row src, Row dst, bool blended, blit::Mod m) {
  SDL_Surface* s = surfaceOf(src);
  SDL_Surface* d = surfaceOf(dst);
  SDL_SetSurfaceBlendMode(s, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetSurfaceColorMod(s, m.r, m.g, m.b);
  SDL_SetSurfaceAlphaMod(s, m.a);
  SDL_BlitSurface(s, nullptr, d, nullptr);
  SDL_FreeSurface(s);
  SDL_FreeSurface(d);
  return dst;
}

class BlitTest : public ::testing::Test {
 protected:
  std::mt19937 rng{20240611};
  static constexpr int kLengths[] = {1, 3, 4, 5, 8, 13, 31, 64, 257};
  blit::Mod randomMod() {
    return {static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()),
            static_cast<std::uint8_t>(rng())};
  }
};

TEST_F(BlitTest, RowsGiveWhatSdlGivesAndTheScalarRowsAgree) {
  struct Kind {
    const char* name;
    bool blended;
    bool modulated;
  };
  for (const Kind k :
       {Kind{"plain blend", true, false}, Kind{"modulated blend", true, true}, Kind{"modulated copy", false, true}}) {
    for (const int n : kLengths) {
      for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(std::string(k.name) + ", " + std::to_string(n) + " pixels, round " + std::to_string(round));
        const Row src = pixels(rng, n), dst = pixels(rng, n);
        // Now and then one channel of the modulation alone, or only the alpha.
        blit::Mod m = k.modulated ? randomMod() : blit::Mod{};
        if (k.modulated && round % 5 == 0) m.r = m.g = m.b = 255;
        if (k.modulated && round % 5 == 1) m.a = 255;
        if (k.modulated && m.plain()) m.a = 128;  // white and opaque take the plain rows, as draw() does
        const Row want = sdlBlit(src, dst, k.blended, m);
        Row fast = dst, slow = dst;
        if (!k.blended) {
          blit::copyRowModulated(src.data(), fast.data(), n, m);
          blit::scalar::copyRowModulated(src.data(), slow.data(), n, m);
        } else if (!k.modulated) {
          blit::blendRow(src.data(), fast.data(), n);
          blit::scalar::blendRow(src.data(), slow.data(), n);
        } else {
          blit::blendRowModulated(src.data(), fast.data(), n, m);
          blit::scalar::blendRowModulated(src.data(), slow.data(), n, m);
        }
        ASSERT_EQ(fast, want);
        ASSERT_EQ(slow, want);
      }
    }
  }
}

// Fills as SDL's software renderer does them, rectangles in fractions and partly off the target
// included, blended or set.
TEST_F(BlitTest, FillsGiveWhatSdlsRendererGives) {
  constexpr int kSide = 48;
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(r, nullptr);
  std::uniform_real_distribution<float> place(-12, 56), size(0.2f, 40);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Row before = pixels(rng, kSide * kSide);
    const ff::Color c{static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()),
                      static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(round % 4 == 0 ? 255 : rng() % 256)};
    const SDL_FRect rect{place(rng), place(rng), size(rng), size(rng)};
    const ff::sdl::PixelRect clip{static_cast<int>(rng() % 10), static_cast<int>(rng() % 10), 30, 36};
    std::copy(before.begin(), before.end(), static_cast<std::uint32_t*>(target->pixels));
    const SDL_Rect sdlClip{clip.x, clip.y, clip.w, clip.h};
    SDL_RenderSetClipRect(r, &sdlClip);
    SDL_SetRenderDrawBlendMode(r, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(r, &rect);
    SDL_RenderFlush(r);
    const Row want(static_cast<std::uint32_t*>(target->pixels),
                   static_cast<std::uint32_t*>(target->pixels) + kSide * kSide);
    blit::fill({before.data(), kSide, kSide, kSide}, blit::fillCover(rect.x, rect.y, rect.w, rect.h), clip, c,
               c.a != 255);
    ASSERT_EQ(before, want);
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
}

// A picture placed partly outside the clip, the target or its own edges changes exactly the
// pixels where all three overlap, each with the source pixel that lands there.
TEST_F(BlitTest, DrawTouchesOnlyTheClippedPlace) {
  constexpr int kW = 40, kH = 30;
  Row src(20 * 10);
  for (std::size_t i = 0; i < src.size(); ++i) src[i] = 0xFF000000u | static_cast<std::uint32_t>(i + 1);
  struct Case {
    int x, y;
    ff::sdl::PixelRect from, clip;
  };
  for (const Case c : {Case{5, 5, {0, 0, 20, 10}, {0, 0, kW, kH}}, Case{-7, -3, {0, 0, 20, 10}, {0, 0, kW, kH}},
                       Case{30, 25, {0, 0, 20, 10}, {0, 0, kW, kH}}, Case{4, 6, {3, 2, 10, 5}, {6, 7, 5, 3}},
                       Case{10, 10, {15, 5, 10, 10}, {0, 0, kW, kH}}, Case{2, 2, {0, 0, 20, 10}, {30, 0, 10, 2}}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    for (const bool blended : {false, true}) {
      Row dst(static_cast<std::size_t>(kW * kH), 0xFF101010u);
      blit::draw({src.data(), 20, 10, 20}, c.from, {dst.data(), kW, kH, kW}, c.x, c.y, c.clip, blended);
      const ff::sdl::PixelRect from = c.from.intersect({0, 0, 20, 10});
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const int sx = from.x + x - c.x, sy = from.y + y - c.y;
          const bool inside = x >= c.x && y >= c.y && x < c.x + from.w && y < c.y + from.h && x >= c.clip.x &&
                              y >= c.clip.y && x < c.clip.right() && y < c.clip.bottom();
          const std::uint32_t want = inside ? src[static_cast<std::size_t>(sy * 20 + sx)] : 0xFF101010u;
          ASSERT_EQ(dst[static_cast<std::size_t>(y * kW + x)], want) << x << "," << y;
        }
    }
  }
}

}  // namespace
