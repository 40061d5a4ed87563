/*
 * Draws pictures and fills rectangles in 32-bit pixels that hold alpha, red, green and blue from
 * the top byte down. Rectangles are clipped once, then handed row by row to functions that blend,
 * modulate or copy. Those rows have a scalar form and, where SSE2 is available, one that takes
 * four pixels at a time and leaves the last few to the scalar one; both must give the same bits,
 * or a pixel would change with its place in the row. Turned pictures are sampled into a row buffer
 * first and then blended by the same row functions.
 */
#include "platform/sdl/blit.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ff::sdl::blit {

namespace {
inline std::uint32_t div255(std::uint32_t x) { return x / 255; }
inline std::uint32_t channel(std::uint32_t p, int shift) { return (p >> shift) & 0xFF; }
}  // namespace

namespace scalar {

// Weighs by alpha with a shift by 8 instead of a division by 255. Source 200 at alpha 128 over 100
// gives (200 * 128 >> 8) + (100 * 127 >> 8) = 100 + 49 = 149. The shift loses a little even at
// full weight (255 * 255 >> 8 is 254), so alpha 0 and 255 are handled apart to keep the target or
// the source exact.
void blendRow(const std::uint32_t* src, std::uint32_t* dst, int n) {
  for (int i = 0; i < n; ++i) {
    const std::uint32_t s = src[i], a = s >> 24;
    if (a == 0) continue;
    if (a == 255) {
      dst[i] = s;
      continue;
    }
    const std::uint32_t d = dst[i];
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
      out |= (((channel(s, shift) * a) >> 8) + ((channel(d, shift) * (255 - a)) >> 8)) << shift;
    // The alpha channel is weighed by 255, not by itself.
    out |= std::min<std::uint32_t>(255, ((a * 255) >> 8) + ((channel(d, 24) * (255 - a)) >> 8)) << 24;
    dst[i] = out;
  }
}

// Alpha is modulated first, then each colour is modulated and weighed by that new alpha. Alpha 200
// with m.a 128 gives sa 100; a red of 255 left at full modulation then adds 100, and a target red
// of 100 keeps 155 * 100 / 255 = 60, in all 160. Dividing by 255 is exact at both ends, so no
// special cases are needed. A channel's two shares add up to at most sa + (255 - sa) = 255, so
// nothing carries into the neighbouring channel.
void blendRowModulated(const std::uint32_t* src, std::uint32_t* dst, int n, Mod m) {
  for (int i = 0; i < n; ++i) {
    const std::uint32_t s = src[i], d = dst[i];
    const std::uint32_t sa = div255(channel(s, 24) * m.a);
    const std::uint32_t r = div255(div255(channel(s, 16) * m.r) * sa), g = div255(div255(channel(s, 8) * m.g) * sa),
                        b = div255(div255(channel(s, 0) * m.b) * sa);
    const std::uint32_t keep = 255 - sa;
    dst[i] = (sa + div255(keep * channel(d, 24))) << 24 | (r + div255(keep * channel(d, 16))) << 16 |
             (g + div255(keep * channel(d, 8))) << 8 | (b + div255(keep * channel(d, 0)));
  }
}

// Replaces the target: alpha is scaled and stored like the colours and does not weigh them.
void copyRowModulated(const std::uint32_t* src, std::uint32_t* dst, int n, Mod m) {
  for (int i = 0; i < n; ++i) {
    const std::uint32_t s = src[i];
    dst[i] = div255(channel(s, 24) * m.a) << 24 | div255(channel(s, 16) * m.r) << 16 |
             div255(channel(s, 8) * m.g) << 8 | div255(channel(s, 0) * m.b);
  }
}

// The fill's own share is the same for the whole row and is worked out once; only the target's
// share changes from pixel to pixel.
void blendFillRow(std::uint32_t* dst, int n, Color c) {
  const std::uint32_t keep = 255u - c.a;
  const std::uint32_t r = div255(std::uint32_t{c.r} * c.a), g = div255(std::uint32_t{c.g} * c.a),
                      b = div255(std::uint32_t{c.b} * c.a);
  for (int i = 0; i < n; ++i) {
    const std::uint32_t d = dst[i];
    dst[i] = (c.a + div255(keep * channel(d, 24))) << 24 | (r + div255(keep * channel(d, 16))) << 16 |
             (g + div255(keep * channel(d, 8))) << 8 | (b + div255(keep * channel(d, 0)));
  }
}

}  // namespace scalar

#if defined(__SSE2__)

namespace {

// x / 255 for 16-bit lanes holding 0..65025, exactly.
inline __m128i div255x8(__m128i x) {
  // Computes (x + 1 + (x >> 8)) >> 8. For 65025 that is (65025 + 1 + 254) >> 8 = 65280 >> 8 = 255,
  // and for 254 it is 255 >> 8 = 0. The largest sum, 65280, still fits an unsigned 16-bit lane.
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// Each pixel's alpha in all four of its 16-bit lanes: pixels 0 and 1 in lo, 2 and 3 in hi.
inline void alphaLanes(__m128i a32, __m128i& lo, __m128i& hi) {
  // The alpha sits in the low half of each 32-bit lane. The shift copies it to the upper half, and
  // unpacking the result with itself doubles that to the four lanes of one pixel.
  const __m128i a = _mm_or_si128(a32, _mm_slli_epi32(a32, 16));
  lo = _mm_unpacklo_epi32(a, a);
  hi = _mm_unpackhi_epi32(a, a);
}

// Picks bit by bit, so the mask must be all ones or all zeros in each lane.
inline __m128i select(__m128i mask, __m128i yes, __m128i no) {
  return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// A modulation as the four 16-bit lanes of a pixel (B, G, R, A), twice.
inline __m128i modLanes(Mod m) { return _mm_setr_epi16(m.b, m.g, m.r, m.a, m.b, m.g, m.r, m.a); }

}  // namespace

// Must match scalar::blendRow bit for bit. Loads and stores are unaligned ones, so a row may start
// at any pixel.
void blendRow(const std::uint32_t* src, std::uint32_t* dst, int n) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i ff = _mm_set1_epi32(255);
  const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
  const __m128i lane255 = _mm_set1_epi16(255);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i a32 = _mm_srli_epi32(s, 24);
    // One full 32-bit mask for each pixel. They serve twice: to pass over groups that are wholly
    // clear or wholly opaque, and to mend single pixels in mixed groups.
    const __m128i none = _mm_cmpeq_epi32(a32, zero), full = _mm_cmpeq_epi32(a32, ff);
    const int noneBits = _mm_movemask_epi8(none), fullBits = _mm_movemask_epi8(full);
    if (noneBits == 0xFFFF) continue;
    __m128i* out = reinterpret_cast<__m128i*>(dst + i);
    if (fullBits == 0xFFFF) {
      _mm_storeu_si128(out, s);
      continue;
    }
    const __m128i d = _mm_loadu_si128(out);
    __m128i alo, ahi;
    alphaLanes(a32, alo, ahi);
    auto half = [&](__m128i sp, __m128i dp, __m128i a) {
      // OR with 255 turns the weight of the alpha lane into 255 and leaves the colour lanes at the
      // pixel's alpha.
      const __m128i weight = _mm_or_si128(a, alphaLane);
      // For values 0 to 255, XOR with 255 equals 255 - a.
      const __m128i keep = _mm_xor_si128(a, lane255);
      // Products reach 65025, which fills the lane as an unsigned number. The shift has to be the
      // logical one; an arithmetic shift would take large products for negative.
      return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sp, weight), 8),
                           _mm_srli_epi16(_mm_mullo_epi16(dp, keep), 8));
    };
    const __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), alo);
    const __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), ahi);
    __m128i r = _mm_packus_epi16(lo, hi);
    // The shifted sums fall short at the ends: a target of 200 under alpha 0 would become 200 *
    // 255 >> 8 = 199. Clear pixels get their target back and opaque ones their source, as in the
    // scalar row.
    r = select(none, d, r);
    r = select(full, s, r);
    _mm_storeu_si128(out, r);
  }
  // The zero to three pixels left over.
  scalar::blendRow(src + i, dst + i, n - i);
}

void blendRowModulated(const std::uint32_t* src, std::uint32_t* dst, int n, Mod m) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i mod = modLanes(m);
  // A mask for select, all ones in the alpha lane, unlike the 255 used as a weight in blendRow.
  const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
  const __m128i lane255 = _mm_set1_epi16(255);
  auto half = [&](__m128i sp, __m128i dp) {
    const __m128i c = div255x8(_mm_mullo_epi16(sp, mod));  // the colour and alpha modulated
    // Its alpha in every lane; the alpha lane itself is weighed by 255, so it stays.
    __m128i sa = _mm_shufflelo_epi16(c, _MM_SHUFFLE(3, 3, 3, 3));
    sa = _mm_shufflehi_epi16(sa, _MM_SHUFFLE(3, 3, 3, 3));
    // Colours are weighed by the modulated alpha. The alpha lane gets 255, which div255x8 takes
    // out again exactly.
    const __m128i weight = select(alphaLane, lane255, sa);
    const __m128i pre = div255x8(_mm_mullo_epi16(c, weight));
    return _mm_add_epi16(pre, div255x8(_mm_mullo_epi16(dp, _mm_sub_epi16(lane255, sa))));
  };
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    __m128i* out = reinterpret_cast<__m128i*>(dst + i);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero)) == 0xFFFF) {
      // No alpha at all: what is there stays, as the sums below would leave it.
      continue;
    }
    const __m128i d = _mm_loadu_si128(out);
    const __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(out, _mm_packus_epi16(lo, hi));
  }
  scalar::blendRowModulated(src + i, dst + i, n - i, m);
}

void copyRowModulated(const std::uint32_t* src, std::uint32_t* dst, int n, Mod m) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i mod = modLanes(m);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i lo = div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), mod));
    const __m128i hi = div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), mod));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
  }
  scalar::copyRowModulated(src + i, dst + i, n - i, m);
}

void blendFillRow(std::uint32_t* dst, int n, Color c) {
  const __m128i zero = _mm_setzero_si128();
  // The same truncating division as in the scalar row, so both add equal amounts.
  const auto pre = [&](std::uint8_t v) { return static_cast<short>(div255(std::uint32_t{v} * c.a)); };
  const __m128i add = _mm_setr_epi16(pre(c.b), pre(c.g), pre(c.r), static_cast<short>(c.a), pre(c.b), pre(c.g),
                                     pre(c.r), static_cast<short>(c.a));
  const __m128i keep = _mm_set1_epi16(static_cast<short>(255 - c.a));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i* out = reinterpret_cast<__m128i*>(dst + i);
    const __m128i d = _mm_loadu_si128(out);
    const __m128i lo = _mm_add_epi16(add, div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep)));
    const __m128i hi = _mm_add_epi16(add, div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keep)));
    _mm_storeu_si128(out, _mm_packus_epi16(lo, hi));
  }
  scalar::blendFillRow(dst + i, n - i, c);
}

#else

void blendRow(const std::uint32_t* src, std::uint32_t* dst, int n) { scalar::blendRow(src, dst, n); }
void blendRowModulated(const std::uint32_t* src, std::uint32_t* dst, int n, Mod m) {
  scalar::blendRowModulated(src, dst, n, m);
}
void copyRowModulated(const std::uint32_t* src, std::uint32_t* dst, int n, Mod m) {
  scalar::copyRowModulated(src, dst, n, m);
}
void blendFillRow(std::uint32_t* dst, int n, Color c) { scalar::blendFillRow(dst, n, c); }

#endif

// The source rectangle is first cut to the picture; x and y then say where the corner of what
// remains lands. Blending with a plain modulation takes the shifting row and any other the
// dividing one, and these round differently: white at alpha 128 over white gives 127 + 126 = 253
// in the first and 128 + 127 = 255 in the second.
void draw(ConstPixels src, PixelRect from, Pixels dst, int x, int y, const PixelRect& clip, bool blended, Mod m) {
  from = from.intersect({0, 0, src.width, src.height});
  const PixelRect to = PixelRect{x, y, from.w, from.h}.intersect(clip).intersect({0, 0, dst.width, dst.height});
  if (to.empty()) return;
  // Whatever clipping took off the target's left and top is skipped in the source too. With x = -3
  // and from.x = 10 the target starts at 0 and the source at 13.
  const int sx = from.x + (to.x - x), sy = from.y + (to.y - y);
  const bool plain = m.plain();
  for (int row = 0; row < to.h; ++row) {
    // Strides count pixels, not bytes. The product is widened before multiplying so that it cannot
    // overflow an int.
    const std::uint32_t* s = src.data + static_cast<std::ptrdiff_t>(sy + row) * src.stride + sx;
    std::uint32_t* d = dst.data + static_cast<std::ptrdiff_t>(to.y + row) * dst.stride + to.x;
    if (blended) {
      if (plain)
        blendRow(s, d, to.w);
      else
        blendRowModulated(s, d, to.w, m);
    } else if (plain) {
      // Source and target rows must not overlap here.
      std::memcpy(d, s, static_cast<std::size_t>(to.w) * sizeof *d);
    } else {
      copyRowModulated(s, d, to.w, m);
    }
  }
}

void fill(Pixels dst, const PixelRect& rect, const PixelRect& clip, Color c, bool blended) {
  const PixelRect to = rect.intersect(clip).intersect({0, 0, dst.width, dst.height});
  if (to.empty()) return;
  // An opaque colour would replace the target anyway, so it takes the plain fill. Without
  // blending, the colour is stored with its alpha as given.
  const bool blend = blended && c.a < 255;
  const std::uint32_t solid = std::uint32_t{c.a} << 24 | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
  for (int row = 0; row < to.h; ++row) {
    std::uint32_t* d = dst.data + static_cast<std::ptrdiff_t>(to.y + row) * dst.stride + to.x;
    if (blend)
      blendFillRow(d, to.w, c);
    else
      std::fill_n(d, to.w, solid);
  }
}

// Position and size are each cut toward zero on their own, and a size never falls below one pixel:
// x 1.9 with w 2.9 covers columns 1 and 2, and w 0.4 still covers one.
PixelRect fillCover(float x, float y, float w, float h) {
  return {static_cast<int>(x), static_cast<int>(y), std::max(static_cast<int>(w), 1), std::max(static_cast<int>(h), 1)};
}

namespace {
// a / b rounded down, and up, for b > 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && a < 0); }
// Rounding -a down and negating rounds a up: for 7 / 2, floorDiv(-7, 2) is -4, so the result is 4.
std::int64_t ceilDiv(std::int64_t a, std::int64_t b) { return -floorDiv(-a, b); }

// Narrows [first, last] to the x where lo <= start + x * step < hi.
void keepWhere(std::int64_t start, std::int64_t step, std::int64_t lo, std::int64_t hi, std::int64_t& first,
               std::int64_t& last) {
  // A value that does not move is inside for every x or for none; last = first - 1 marks the empty
  // range.
  if (step == 0) {
    if (start < lo || start >= hi) last = first - 1;
  } else if (step > 0) {
    // hi is exclusive, hence hi - 1 for the last x. With start -10, step 4 and the range 0 to 10,
    // first is ceil(10 / 4) = 3 and last is floor(19 / 4) = 4, giving the values 2 and 6.
    first = std::max(first, ceilDiv(lo - start, step));
    last = std::min(last, floorDiv(hi - 1 - start, step));
  } else {
    // A falling value enters below hi and leaves at lo, so the two limits trade places. Start 20,
    // step -6 and the range 0 to 10 give first = ceil(11 / 6) = 2 and last = floor(20 / 6) = 3,
    // the values 8 and 2.
    first = std::max(first, ceilDiv(start - (hi - 1), -step));
    last = std::min(last, floorDiv(start - lo, -step));
  }
}

// The pixel between four, ex and ey of the way (16.16) across and down: each channel across the
// top and the bottom pair, then down between the two, every step cut to its low byte.
inline std::uint32_t between(std::uint32_t c00, std::uint32_t c01, std::uint32_t c10, std::uint32_t c11, int ex,
                             int ey) {
#if defined(__SSE2__)
  // The four channels side by side as 32-bit lanes. d * t, with d in -255..255 and t in 0..65535,
  // comes exactly out of one multiply-add of 16-bit pairs: d * (t - 32768) + d * 16384, plus d << 14.
  const __m128i zero = _mm_setzero_si128();
  const auto lanes = [&](std::uint32_t c) {
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(c)), zero), zero);
  };
  // t does not fit a signed 16-bit factor, which is why it is split. With d = 100 and t = 49152
  // the three parts are 1638400 each, together 4915200, and the shift by 16 leaves 75.
  const auto times = [](__m128i d, int t) {
    const __m128i pairs = _mm_or_si128(_mm_and_si128(d, _mm_set1_epi32(0xffff)), _mm_slli_epi32(d, 16));
    const __m128i weights =
        _mm_set1_epi32(static_cast<int>((static_cast<std::uint32_t>(t - 32768) & 0xffffu) | (16384u << 16)));
    // The arithmetic shift rounds negative products down, just as >> does in the scalar lerp
    // below.
    return _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(pairs, weights), _mm_slli_epi32(d, 14)), 16);
  };
  const __m128i byte = _mm_set1_epi32(0xff);
  const __m128i a = lanes(c00), b = lanes(c10);
  const __m128i t1 = _mm_and_si128(_mm_add_epi32(times(_mm_sub_epi32(lanes(c01), a), ex), a), byte);
  const __m128i t2 = _mm_and_si128(_mm_add_epi32(times(_mm_sub_epi32(lanes(c11), b), ex), b), byte);
  __m128i out = _mm_and_si128(_mm_add_epi32(times(_mm_sub_epi32(t2, t1), ey), t1), byte);
  // Each lane already holds 0 to 255, so neither saturating pack alters a value.
  out = _mm_packs_epi32(out, out);
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(out, out)));
#else
  const auto lerp = [](int from, int to, int t) { return (((to - from) * t) >> 16) + from; };
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int t1 = lerp(static_cast<int>(c00 >> shift & 0xff), static_cast<int>(c01 >> shift & 0xff), ex) & 0xff;
    const int t2 = lerp(static_cast<int>(c10 >> shift & 0xff), static_cast<int>(c11 >> shift & 0xff), ex) & 0xff;
    out |= static_cast<std::uint32_t>(lerp(t1, t2, ey) & 0xff) << shift;
  }
  return out;
#endif
}
}  // namespace

// Draws src turned by angle degrees about the pivot, which is given in the picture's own pixels.
// Returns false, with nothing drawn, for whole quarter turns (0 included) and for pictures under
// two pixels either way, which have no four neighbours to sample. Returns true otherwise, even
// when clipping leaves nothing to draw. row is the caller's scratch buffer; it grows as needed and
// can be passed again.
bool drawTurned(ConstPixels src, Pixels dst, int x, int y, double angle, float pivotX, float pivotY,
                const PixelRect& clip, Mod m, std::vector<std::uint32_t>& row) {
  const int angle90 = static_cast<int>(angle / 90);
  // True when the cut quotient equals the real one: 180 / 90 is 2 both ways, while 45 / 90 is 0
  // against 0.5.
  if (angle90 == angle / 90) return false;
  const int w = src.width, h = src.height;
  if (w < 2 || h < 2) return false;
  // The turned bounds: the corner pixels' centres turned, rounded outward.
  const double rad = angle * (M_PI / 180.0);
  const double sn = std::sin(rad), cs = std::cos(rad);
  const double px = pivotX, py = pivotY;
  double minx = 0, maxx = 0, miny = 0, maxy = 0;
  bool first = true;
  for (const double cx : {0.5, w - 0.5})
    for (const double cy : {0.5, h - 0.5}) {
      const double tx = cs * (cx - px) - sn * (cy - py) + px, ty = sn * (cx - px) + cs * (cy - py) + py;
      // The first corner seeds the bounds; starting from the zeros would pull the origin into
      // them.
      if (first) {
        minx = maxx = tx;
        miny = maxy = ty;
        first = false;
      }
      minx = std::min(minx, tx);
      maxx = std::max(maxx, tx);
      miny = std::min(miny, ty);
      maxy = std::max(maxy, ty);
    }
  const int bx = static_cast<int>(std::floor(minx)), by = static_cast<int>(std::floor(miny));
  const int bw = static_cast<int>(std::ceil(maxx)) - bx, bh = static_cast<int>(std::ceil(maxy)) - by;
  // Backwards from the target to the picture: the turn reversed, in 16.16.
  const int isin = static_cast<int>(-sn * 65536.0), icos = static_cast<int>(cs * 65536.0);
  // One source pixel is 65536 in this form.
  const int fx = static_cast<int>(px * 65536.0), fy = static_cast<int>(py * 65536.0);
  // Taken off so that a whole number means a pixel's centre. The upper bits of a sample position
  // then name its left or top neighbour and the low 16 bits the way to the next one.
  constexpr int kHalf = 1 << 15;
  const int ox = x + bx, oy = y + by;  // where the turned bounds' corner lands
  const PixelRect area = PixelRect{ox, oy, bw, bh}.intersect(clip).intersect({0, 0, dst.width, dst.height});
  if (area.empty()) return true;
  // Indexed by the column within the turned bounds, not within the clipped area, so it needs the
  // full width bw.
  if (row.size() < static_cast<std::size_t>(bw)) row.resize(static_cast<std::size_t>(bw));
  const bool plain = m.plain();
  for (int ty = area.y - oy; ty < area.y - oy + area.h; ++ty) {
    // The centre of the row's first target pixel, measured from the pivot. Each row starts afresh
    // from here in doubles, so stepping errors do not build up from row to row.
    const double sx = bx + 0.5 - px, sy = by + ty + 0.5 - py;
    const int sdx = static_cast<int>((icos * sx - isin * sy) + fx - kHalf);
    const int sdy = static_cast<int>((isin * sx + icos * sy) + fy - kHalf);
    // The columns whose sample has all four neighbours inside the picture, within the clip.
    std::int64_t from = area.x - ox, to = area.x - ox + area.w - 1;
    // The exclusive limit (w - 1) << 16 keeps the left neighbour at w - 2 or less, so the pixel to
    // its right exists: at width 4, columns 2 and 3 are the last pair. The next call does the same
    // for rows. Together they stand in for a bounds check at each pixel, and loosening them would
    // read outside the picture.
    keepWhere(sdx, icos, 0, static_cast<std::int64_t>(w - 1) << 16, from, to);
    keepWhere(sdy, isin, 0, static_cast<std::int64_t>(h - 1) << 16, from, to);
    if (from > to) continue;
    int ux = sdx + static_cast<int>(from) * icos, uy = sdy + static_cast<int>(from) * isin;
    for (std::int64_t tx = from; tx <= to; ++tx, ux += icos, uy += isin) {
      // Positions in the kept range are not negative, so the shift gives the neighbour's index
      // directly.
      const std::uint32_t* s = src.data + static_cast<std::ptrdiff_t>(uy >> 16) * src.stride + (ux >> 16);
      const std::uint32_t c00 = s[0], c01 = s[1], c10 = s[src.stride], c11 = s[src.stride + 1];
      // Four equal neighbours (clear ones most of all) blend into themselves.
      if (c00 == c01 && c00 == c10 && c00 == c11) {
        row[static_cast<std::size_t>(tx)] = c00;
        continue;
      }
      row[static_cast<std::size_t>(tx)] = between(c00, c01, c10, c11, ux & 0xffff, uy & 0xffff);
    }
    // Only the columns from..to were written in this pass; the rest of the buffer may hold an
    // earlier row, so source and target both start at from.
    std::uint32_t* d = dst.data + static_cast<std::ptrdiff_t>(oy + ty) * dst.stride + ox + from;
    const int n = static_cast<int>(to - from + 1);
    if (plain)
      blendRow(row.data() + from, d, n);
    else
      blendRowModulated(row.data() + from, d, n, m);
  }
  return true;
}

}  // namespace ff::sdl::blit
