#pragma once
// The arithmetic of a fight, shared by every combatant (the stage battle's and boss mode's):
// critical draws, damage cuts, heals and coin splitting. 32-bit wrap-around throughout, as every
// level formula; integer division truncates toward zero.
#include <array>

#include "platform/random.hpp"
#include "rules/arith.hpp"

namespace combat {

// A normal hit draws 0..99 for its critical; a skill hit draws 0..100 inclusive. A chance of v
// percent fires when the draw is at most v, so a chance of 0 still fires once in a hundred.
inline int DrawCritical(ff::Random& random) { return random.range(0, 100); }
inline int DrawSkillCritical(ff::Random& random) { return random.range(0, 101); }
inline bool Fires(int draw, int chancePercent) { return draw <= chancePercent; }

// A critical hit adds `extraPercent` percent of the damage.
inline int CriticalDamage(int damage, int extraPercent) {
  return rules::add(damage, rules::mul(damage, extraPercent) / 100);
}
// A damage cut of `percent` percent.
inline int Cut(int damage, int percent) { return rules::sub(damage, rules::mul(damage, percent) / 100); }
// `percent` percent of a combatant's full health.
inline int PercentOfHealth(int percent, int maxHp) { return rules::mul(percent, maxHp) / 100; }
// Health after a heal, never above full.
inline int Healed(int hp, int amount, int maxHp) {
  const int after = rules::add(hp, amount);
  return after > maxHp ? maxHp : after;
}

// A kill's gold as coins: thousands, hundreds, tens and ones. A payout above 9 999 comes at once
// in thousands (credited, not thrown), so a rich wave does not bury the field in coins.
struct Coins {
  int thousands = 0, hundreds = 0, tens = 0, ones = 0;
  bool thousandsAtOnce = false;
};
inline Coins SplitCoins(int gold) {
  return {gold / 1000, (gold % 1000) / 100, (gold % 100) / 10, gold % 10, gold > 9999};
}

// A payout raised by its buffs (each doubling the base once) and by a percentage bonus.
inline int Payout(int base, bool buffA, bool buffB, int bonusPercent) {
  return rules::add(base, buffA ? base : 0, buffB ? base : 0, rules::pct(bonusPercent, base));
}

}  // namespace combat
