#include "platform/random.hpp"

namespace ff {

namespace {
std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::reseed(std::uint64_t seed) {
  seed_ = seed;
  std::uint64_t x = seed;
  for (auto& s : s_) s = splitmix(x);
}

// xoshiro256**: fast, and the same sequence on every platform and library.
std::uint64_t Random::next() {
  const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

int Random::range(int lo, int hiExclusive) {
  if (hiExclusive <= lo) return lo;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hiExclusive) - lo);
  // Lemire's multiply-shift; the bias for spans below 2^32 is far under anything a game notices.
  const std::uint64_t r = static_cast<std::uint32_t>(next() >> 32);
  return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>((r * span) >> 32));
}

float Random::range(float lo, float hi) {
  // 24 random bits over 2^24 - 1 steps reach both ends exactly.
  const float u = static_cast<float>(next() >> 40) / 16777215.0f;
  return lo + (hi - lo) * u;
}

}  // namespace ff
