#include "battle/fight.hpp"

#include "battle/combat_math.hpp"
#include "battle/combatant.hpp"
#include "rules/data_base_script.hpp"

bool Fight::HeroAlive(int slot) const {
  const Combatant* m = HeroFighter(slot);
  return m && !m->Death_Bool;
}

bool Fight::EnemyAlive(int slot) const {
  const Combatant* m = EnemyFighter(slot);
  return m && !m->Death_Bool;
}

void Fight::CheckAttack_Player(int /*value*/, int type) {
  if (type != 4 || !DataBaseScript::instance) return;
  const int s = DataBaseScript::instance->GetSkillAbility(3);
  for (int h = 0; h < 5; ++h)
    if (HeroAlive(h)) {
      Combatant* m = HeroFighter(h);
      m->HEAL(combat::PercentOfHealth(s, m->MaxHP));
    }
}

void Fight::HealOne(int hero, int percent) {
  if (!HeroAlive(hero)) return;
  Combatant* m = HeroFighter(hero);
  m->HEAL(combat::PercentOfHealth(percent, m->MaxHP));
}
