#pragma once
// The rules of a fight that the stage battle and boss mode play alike, written once: the
// special abilities a struck hero and an attacking hero use, in their order, and how a blow
// or a skill finds its target. Each caller hands in its own ability table and its own hooks
// (looks, routines, the combatants of its field); the rule itself is here.
//
// A `Specials` answers Has(fx::Special), Value(fx::Special) and Roll(fx::Special); a roll is
// drawn only for an owned ability, from 0..99, firing at or below the value.
#include "battle/combat_math.hpp"
#include "battle/feedback_ids.hpp"

namespace combat {

// A hero takes a monster's blow: the defensive abilities in their order, each owner's ability
// working for the whole party. `Hooks` answers Notice(fx::Special), SkillNoCost(hero),
// CounterAttack() and Heal(amount). The counterattack comes before the blow lands, and the
// flat heal too, so the heal is lost at full health. Returns the damage left.
template <class Specials, class Hooks>
int GuardHeroHit(int damage, Specials& s, Hooks& h) {
  using namespace fx::special;
  if (s.Has(Guard)) {
    damage = Cut(damage, s.Value(Guard));
    h.Notice(Guard);
  }
  if (s.Has(SkillWhenHurt) && s.Roll(SkillWhenHurt)) {
    h.SkillNoCost(3);
    h.Notice(SkillWhenHurt);
  }
  if (s.Has(Evade) && s.Roll(Evade)) {
    h.Notice(Evade);
    damage = 0;
  }
  if (s.Has(Dodge) && s.Roll(Dodge)) {
    h.Notice(Dodge);
    damage = 0;
  }
  if (s.Has(Toughness)) {
    damage = Cut(damage, s.Value(Toughness));
    h.Notice(Toughness);
  }
  if (s.Has(Counter) && s.Roll(Counter)) {
    h.CounterAttack();
    h.Notice(Counter);
  }
  if (s.Has(HealWhenHurt)) {
    h.Heal(s.Value(HealWhenHurt));
    h.Notice(HealWhenHurt);
  }
  return damage;
}

// What follows a hero's own attack: hero 0 may strike again and cast for free (tried in that
// order), hero 2 may gain skill charge, hero 3 may heal a random hero.
struct FollowUps {
  bool extraAttack = false, freeSkill = false, charge = false, heal = false;
};
template <class Specials>
FollowUps AttackFollowUps(int hero, Specials& s) {
  using namespace fx::special;
  FollowUps f;
  if (hero == 0) {
    f.extraAttack = s.Has(ExtraAttack) && s.Roll(ExtraAttack);
    f.freeSkill = s.Has(SkillAfterAttack) && s.Roll(SkillAfterAttack);
  } else if (hero == 2) {
    f.charge = s.Has(ChargeAfterAttack) && s.Roll(ChargeAfterAttack);
  } else if (hero == 3) {
    f.heal = s.Has(HealAfterAttack) && s.Roll(HealAfterAttack);
  }
  return f;
}

// A monster stat cut by one of hero 2's abilities: `percent` off, in single precision.
inline float ReductionFactor(int percent) { return static_cast<float>(100 - percent) * 0.01f; }

// A skill's strength from its hero's damage and the skill's strength percent.
inline int SkillStrength(int damage, int abilityPercent) {
  return rules::add(damage, rules::ftrunc(static_cast<float>(rules::mul(abilityPercent, damage)) * 0.01f));
}

// A monster's single blow: up to 1000 draws while the fight runs, a living taunter taking every
// draw; the last draw stands when none lands on a living hero (0 with no draw).
template <class Draw, class Alive>
int PickHero(bool running, bool taunting, int taunter, Draw draw5, Alive alive) {
  int t = 0;
  for (int draws = 0; draws < 1000 && running; ++draws) {
    t = draw5();
    if (taunting && alive(taunter)) t = taunter;
    if (alive(t)) break;
  }
  return t;
}

// A hero's blow: the player's target, else up to 1000 draws while the fight runs for a living
// monster (0 with no draw). A dead target is cleared (`clearTarget`) and still takes the blow,
// which it ignores.
template <class Draw, class Alive, class Clear>
int PickMonster(bool running, bool targeting, int target, Draw draw5, Alive alive, Clear clearTarget) {
  if (targeting) {
    if (!alive(target)) clearTarget();
    return target;
  }
  int t = 0;
  for (int draws = 0; draws < 1000 && running; ++draws) {
    t = draw5();
    if (alive(t)) break;
  }
  return t;
}

// A one-monster skill: slot 0 when every monster is dead, else the player's target or up to
// 1001 draws, stopping at the first living one.
template <class Draw, class Alive>
int PickSkillTarget(bool targeting, int target, Draw draw5, Alive alive) {
  bool anyAlive = false;
  for (int j = 0; j < 5; ++j) anyAlive = anyAlive || alive(j);
  int t = 0;
  if (!anyAlive) return t;
  for (int draws = 0; draws < 1001; ++draws) {
    t = targeting ? target : draw5();
    if (alive(t)) break;
  }
  return t;
}

// A tap on monster `slot`: on the target it clears the target, on a dead monster it does
// nothing (false), on any other it makes it the target.
inline bool TapTarget(bool& targeting, int& target, int slot, bool dead) {
  if (targeting && target == slot) {
    targeting = false;
  } else if (dead) {
    return false;
  } else {
    targeting = true;
    target = slot;
  }
  return true;
}

// A running taunt counts down by the frame; true in the frame it runs out.
inline bool TauntRunsOut(bool& taunting, float& left, float dt) {
  if (!taunting) return false;
  left -= dt;
  if (left >= 0) return false;
  left = 0;
  taunting = false;
  return true;
}

}  // namespace combat
