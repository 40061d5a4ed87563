#pragma once
// The arithmetic every rule is written in. The game's numbers are 32-bit integers that wrap
// around, 32-bit float factors multiplied in the order a formula names them, and percentages
// taken as the integer product times the float 0.01. Each formula spells its arithmetic with
// these helpers so that the type of every step shows where it is used:
//
//   add(a, b, ...)     32-bit sum, wrapping
//   mul(a, b, ...)     32-bit product, wrapping
//   pct(x, p)          (int)(float(mul(x, p)) * 0.01f), truncated toward zero
//   fprod(a, b, ...)   float product, left to right, every term turned into a float first
//   fmul(a, b, ...)    fprod truncated toward zero to a 32-bit integer
//   ftrunc(f)          a float truncated toward zero to a 32-bit integer
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace rules {

static_assert(sizeof(int) == 4, "the rules count in 32-bit integers");

// Unsigned steps: the wrap-around is the game's, and signed overflow would be undefined.
template <class... T>
constexpr int add(int a, T... rest) {
  std::uint32_t sum = static_cast<std::uint32_t>(a);
  ((sum += static_cast<std::uint32_t>(static_cast<int>(rest))), ...);
  return static_cast<int>(sum);
}

// A count raised by n and held to its cap: a count already at or past the cap ends at it, and the
// sum is taken wide, so a count at the top of its range never wraps to the bottom.
constexpr int addCapped(int have, int n, int cap) {
  const std::int64_t sum = static_cast<std::int64_t>(have) + n;
  return static_cast<int>(sum < cap ? sum : cap);
}

constexpr int sub(int a, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

template <class... T>
constexpr int mul(int a, T... rest) {
  std::uint32_t product = static_cast<std::uint32_t>(a);
  ((product *= static_cast<std::uint32_t>(static_cast<int>(rest))), ...);
  return static_cast<int>(product);
}

// Float to integer, toward zero. Past the 32-bit range it stops at the nearest end and a NaN
// gives 0: the value stays defined whatever a product grew to.
inline int ftrunc(float f) {
  if (std::isnan(f)) return 0;
  if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (f < -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(f);
}

// Whether a float truncates to a 32-bit integer without leaving the range.
inline bool fitsInt(float f) { return !std::isnan(f) && f < 2147483648.0f && f >= -2147483648.0f; }

template <class... T>
inline float fprod(T... terms) {
  float product = 1.0f;
  ((product = product * static_cast<float>(terms)), ...);
  return product;
}

template <class... T>
inline int fmul(T... terms) {
  return ftrunc(fprod(terms...));
}

inline int pct(int x, int p) { return ftrunc(static_cast<float>(mul(x, p)) * 0.01f); }

// Entry i of a record array, 0 past its end: stored records keep whatever length they were
// saved with, and a short one must not read outside its array.
inline int at(const std::vector<std::int32_t>& v, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : 0;
}
inline bool at(const std::vector<bool>& v, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < v.size() && v[static_cast<std::size_t>(i)];
}

}  // namespace rules
