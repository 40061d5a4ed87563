#pragma once
// How well a text colour reads on what lies behind it: the contrast ratio of the two relative
// luminances (sRGB, as screens show them), from 1 (the same) to 21 (black on white). A text
// reads at 4.5 and above; a colour that falls short is lifted toward white, keeping its hue,
// just far enough.
#include <cmath>

#include "platform/math.hpp"

namespace menu {

inline constexpr double kReadableContrast = 4.5;

inline double Luminance(ff::Color c) {
  auto channel = [](std::uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

inline double ContrastRatio(ff::Color a, ff::Color b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The text colour itself when it reads on back, else the least lift toward white that does.
inline ff::Color ReadableOn(ff::Color text, ff::Color back) {
  for (int step = 0; step <= 20; ++step) {
    const float t = static_cast<float>(step) / 20.0f;
    auto mix = [t](std::uint8_t v) { return static_cast<std::uint8_t>(std::lround(v + (255 - v) * t)); };
    const ff::Color c{mix(text.r), mix(text.g), mix(text.b), text.a};
    if (ContrastRatio(c, back) >= kReadableContrast) return c;
  }
  return ff::colors::white;
}

// The row frame's face behind a row's texts (its lighter top), and the dark title plates.
inline constexpr ff::Color kRowFace = ff::Color::rgb(0x3a2c30);
inline constexpr ff::Color kTitlePlate = ff::Color::rgb(0x1c1620);
// The boss fight's title plate, half-dark over the brightest of the dungeons' backdrops.
inline constexpr ff::Color kBossTitlePlate = ff::Color::rgb(0x5a2418);

}  // namespace menu
