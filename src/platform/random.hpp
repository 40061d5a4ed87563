#pragma once
// The game's one source of randomness. Seed it once (from --seed) and every run replays.
#include <cstdint>

namespace ff {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0x5eed) { reseed(seed); }
  void reseed(std::uint64_t seed);
  std::uint64_t seed() const { return seed_; }

  // An integer in [lo, hiExclusive); returns lo when the range is empty.
  int range(int lo, int hiExclusive);
  // A float in [lo, hi], both ends included.
  float range(float lo, float hi);
  std::uint64_t next();

 private:
  std::uint64_t seed_ = 0;
  std::uint64_t s_[4] = {};
};

}  // namespace ff
