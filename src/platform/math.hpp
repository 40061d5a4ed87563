/*
 * Plain constexpr arithmetic on float pairs, centre-and-size rectangles and byte colours, with no
 * state beyond the values themselves. The rectangle tests count touching edges as inside, and
 * scaling a colour's alpha clamps the factor and rounds the result.
 */
#pragma once
// Small value types shared by the engine and the game: points, rectangles, colours.
#include <cstdint>

namespace ff {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
  constexpr bool operator==(const Vec2&) const = default;
};

// Axis-aligned rectangle given by its centre and full size.
struct Box {
  Vec2 center;
  Vec2 size;
  constexpr bool contains(Vec2 p) const {
    return p.x >= center.x - size.x * 0.5f && p.x <= center.x + size.x * 0.5f && p.y >= center.y - size.y * 0.5f &&
           p.y <= center.y + size.y * 0.5f;
  }
  // Compares doubled centre distances with summed sizes, which saves halving: widths 4 and 2 with
  // centres 3 apart give 6 <= 6, so boxes that merely touch overlap.
  constexpr bool overlaps(const Box& o) const {
    return (center.x - o.center.x) * 2 <= size.x + o.size.x && (o.center.x - center.x) * 2 <= size.x + o.size.x &&
           (center.y - o.center.y) * 2 <= size.y + o.size.y && (o.center.y - center.y) * 2 <= size.y + o.size.y;
  }
};

// 8-bit RGBA colour.
struct Color {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Color&) const = default;
  // Red sits in bits 16 to 23; the casts keep the low byte of each shift, so higher bits are
  // ignored.
  static constexpr Color rgb(std::uint32_t hex, std::uint8_t alpha = 255) {
    return {static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8), static_cast<std::uint8_t>(hex),
            alpha};
  }
  // Scales the alpha already there instead of replacing it: 128 at 0.5 gives 64.5 after the
  // rounding term, stored as 64.
  constexpr Color withAlpha(float alpha) const {
    float v = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha);
    return {r, g, b, static_cast<std::uint8_t>(a * v + 0.5f)};
  }
};

namespace colors {
inline constexpr Color white{255, 255, 255, 255};
inline constexpr Color black{0, 0, 0, 255};
inline constexpr Color gray{128, 128, 128, 255};
inline constexpr Color green{0, 255, 0, 255};
inline constexpr Color red{255, 0, 0, 255};
inline constexpr Color yellow{255, 235, 4, 255};
inline constexpr Color clear{0, 0, 0, 0};
}  // namespace colors

}  // namespace ff
