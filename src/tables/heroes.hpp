#pragma once
// The five heroes as the code names them. Hero h (0..4) is the same hero everywhere: its entries
// in the record, its combatant slot, its pictures and its texts.
#include <string>
#include <string_view>

namespace tables {

inline constexpr int kHeroes = 5;

struct HeroEntry {
  std::string_view prefix;  // of its pictures: prefix and n is picture n, 1..5, one per rank
  int nameText;             // its name: language text
  int nameDataText;         // its name: data text
};

inline constexpr HeroEntry kHeroTable[kHeroes] = {
    {"K_", 180, 1}, {"A_", 181, 2}, {"M_", 182, 3}, {"P_", 183, 4}, {"T_", 184, 5},
};

constexpr bool IsHero(int h) { return h >= 0 && h < kHeroes; }

// The picture prefix of hero h ("K_" for hero 0), empty for a number that is no hero.
constexpr std::string_view HeroPrefix(int h) { return IsHero(h) ? kHeroTable[h].prefix : std::string_view{}; }

// Picture n of hero h ("K_3"); rank r shows picture r + 1. Empty for a number that is no hero.
inline std::string HeroPicture(int h, int n) {
  if (!IsHero(h)) return {};
  std::string s(HeroPrefix(h));
  s += std::to_string(n);
  return s;
}

}  // namespace tables
