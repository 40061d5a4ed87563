#pragma once
// Our own blitter for targets that live in memory (the offscreen picture, a software window): a
// picture copied or blended onto 32-bit pixels, with colour and alpha modulation, and rectangles
// filled. It gives the pixels SDL's software renderer gives, to the bit: the plain blend is
// (s * a >> 8) + (d * (255 - a) >> 8) per channel, a modulated one works in /255 steps, so a
// frame looks the same whichever draws it. SSE2 does four pixels at a time; other machines take
// the scalar rows. Pure pixel work: no SDL here.
#include <cstdint>
#include <vector>

#include "platform/draw.hpp"
#include "platform/sdl/damage.hpp"

namespace ff::sdl::blit {

// Pixels 0xAARRGGBB (or 0x..RRGGBB, the top byte unused), `stride` pixels from one row to the next.
struct Pixels {
  std::uint32_t* data = nullptr;
  int width = 0, height = 0, stride = 0;
};
struct ConstPixels {
  const std::uint32_t* data = nullptr;
  int width = 0, height = 0, stride = 0;
};

// Colour and alpha a picture is multiplied by as it is drawn; white and opaque leave it as it is.
struct Mod {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  bool plain() const { return (r & g & b & a) == 255; }
};

// One row each. `Blend` draws over what is there; `copy` replaces it.
void blendRow(const std::uint32_t* src, std::uint32_t* dst, int n);
void blendRowModulated(const std::uint32_t* src, std::uint32_t* dst, int n, Mod m);
void copyRowModulated(const std::uint32_t* src, std::uint32_t* dst, int n, Mod m);
// A colour at alpha c.a over the row (c.a < 255).
void blendFillRow(std::uint32_t* dst, int n, Color c);

// The same rows one pixel at a time: what machines without SSE2 run, and what the fast rows are held to.
namespace scalar {
void blendRow(const std::uint32_t* src, std::uint32_t* dst, int n);
void blendRowModulated(const std::uint32_t* src, std::uint32_t* dst, int n, Mod m);
void copyRowModulated(const std::uint32_t* src, std::uint32_t* dst, int n, Mod m);
void blendFillRow(std::uint32_t* dst, int n, Color c);
}  // namespace scalar

// The part `from` of src drawn with its top left at (x, y) of dst, within clip: blended, or
// copied (a picture that hides what is under it).
void draw(ConstPixels src, PixelRect from, Pixels dst, int x, int y, const PixelRect& clip, bool blended, Mod m = {});

// src turned by angle degrees (clockwise) about (pivotX, pivotY) from the corner of its place, smooth,
// and blended with m within clip, the place's corner at (x, y): the pixels SDL's software renderer
// gives for a turned copy of a whole picture at its own size, to the bit. Its turn samples the
// four source pixels around each target pixel's centre in 16.16 fixed point; here each row is
// turned only where its centres fall inside the picture, into `row`, and blended at once. False,
// drawing nothing, for the turns SDL makes another way (a multiple of a right angle).
bool drawTurned(ConstPixels src, Pixels dst, int x, int y, double angle, float pivotX, float pivotY,
                const PixelRect& clip, Mod m, std::vector<std::uint32_t>& row);

// rect filled with c within clip: blended when c.a < 255 and blended is asked, else set.
void fill(Pixels dst, const PixelRect& rect, const PixelRect& clip, Color c, bool blended);

// The whole pixels SDL's software renderer fills for a rectangle given in fractions: the corner
// cut toward zero, the sides cut and at least one pixel.
PixelRect fillCover(float x, float y, float w, float h);

}  // namespace ff::sdl::blit
