/*
 * Decides who receives a blow or a heal, for any fight that supplies the slots. The fighters, the
 * tapped target and the taunt are read through the virtual queries, the choice of a single victim
 * is left to the combat rules, and the result is handed to the combatant through HIT, HIT_NEW or
 * HEAL. Nothing is stored here, so each call works on the state of that moment.
 */
#include "battle/fight.hpp"

#include "battle/combat_math.hpp"
#include "battle/combat_rules.hpp"
#include "battle/combatant.hpp"
#include "platform/engine.hpp"
#include "rules/data_base_script.hpp"

namespace {

int draw5() { return ff::Engine::current().random().range(0, 5); }

}  // namespace

bool Fight::HeroAlive(int slot) const {
  const Combatant* m = HeroFighter(slot);
  return m && !m->Death_Bool;
}

bool Fight::EnemyAlive(int slot) const {
  const Combatant* m = EnemyFighter(slot);
  return m && !m->Death_Bool;
}

// The percent comes from skill 3's ability value, not from the value argument. Any other type, or
// missing rules, heals nobody.
void Fight::CheckAttack_Player(int /*value*/, int type) {
  if (type != 4 || !DataBaseScript::instance) return;
  const int s = DataBaseScript::instance->GetSkillAbility(3);
  for (int h = 0; h < 5; ++h)
    if (HeroAlive(h)) {
      Combatant* m = HeroFighter(h);
      m->HEAL(combat::PercentOfHealth(s, m->MaxHP));
    }
}

// The percent is taken of MaxHP, not of the health left.
void Fight::HealOne(int hero, int percent) {
  if (!HeroAlive(hero)) return;
  Combatant* m = HeroFighter(hero);
  m->HEAL(combat::PercentOfHealth(percent, m->MaxHP));
}

void Fight::StrikeHeroes(int value, int type) {
  if (type == 0) {
    const combat::Taunt taunt = TauntState();
    const int t = combat::PickHero(Fighting(), taunt.on, taunt.hero, draw5, [this](int h) { return HeroAlive(h); });
    // The pick may lead to a slot without a fighter, in which case the blow is lost.
    if (Combatant* m = HeroFighter(t)) m->HIT(value);
  } else if (type == 1) {
    for (int h = 0; h < 5; ++h)
      if (HeroAlive(h)) HeroFighter(h)->HIT(value);
  }
}

void Fight::StrikeMonsters(int value, int type, int hero) {
  if (type == 0) {
    const combat::Target target = PlayerTarget();
    // DropTarget is passed in so that the pick itself can clear the player's target.
    const int t = combat::PickMonster(
        Fighting(), target.on, target.slot, draw5, [this](int j) { return EnemyAlive(j); }, [this] { DropTarget(); });
    if (Combatant* m = EnemyFighter(t)) m->HIT_NEW(value, hero);
  } else if (type == 1) {
    for (int j = 0; j < 5; ++j)
      if (Combatant* m = EnemyFighter(j)) m->HIT_NEW(value, hero);
  }
}
