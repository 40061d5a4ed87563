/*
 * Carries out one cast of a hero's skill. USESKILL first works out the strength from the rules and
 * the hero's damage, then branches on Skill_Type to strike, heal or taunt through the Fight that
 * the derived class supplies. Skill_Num and Skill_Type must be set before the call, since the
 * first picks the figures and the second the action.
 */
#include "battle/fight_skill.hpp"

#include "battle/combat_rules.hpp"
#include "battle/combatant.hpp"
#include "battle/fight.hpp"
#include "battle/fx_calls.hpp"
#include "battle/uief_w_script.hpp"
#include "rules/data_base_script.hpp"

void FightSkill::USESKILL(int h) {
  USE_HERO_NUMB = h;
  Fight* g = fight();
  auto* rules = DataBaseScript::instance;
  if (!g || !rules) return;
  // Skill 3 keeps its plain ability value, while the others scale with the damage of the hero
  // numbered Skill_Num. Outside 0 to 4 Damage_Int keeps what it held.
  if (Skill_Num == 3) {
    Damage_Int = rules->GetSkillAbility(3);
  } else if (Skill_Num >= 0 && Skill_Num <= 4) {
    Damage_Int = combat::SkillStrength(g->HeroDamage(Skill_Num), rules->GetSkillAbility(Skill_Num));
  }
  // Any value of the setting other than 0 turns the shakes off.
  const bool shake = engine().prefs().getInt("ShakeCam") == 0;
  switch (Skill_Type) {
    case SKILLTYPE::NORMALATTACK: {
      const combat::Target target = g->PlayerTarget();
      const int t = combat::PickSkillTarget(
          target.on, target.slot, [this] { return engine().random().range(0, 5); },
          [g](int j) { return g->EnemyAlive(j); });
      // The skill's object moves onto the struck monster so its look plays there; with no monster
      // found it stays where it was spawned.
      if (Combatant* m = g->EnemyFighter(t)) {
        m->HIT_SKILL_NEW(Damage_Int, h);
        object().setWorldPosition(m->Center());
      }
      if (shake) g->Shake_Cam(fx::shake::Heavy);
      break;
    }
    case SKILLTYPE::ALLATTACK:
      for (int j = 0; j < 5; ++j)
        if (g->EnemyAlive(j)) {
          g->EnemyFighter(j)->HIT_SKILL_NEW(Damage_Int, h);
          if (shake && ShakeEachStruck) g->Shake_Cam(fx::shake::Heavy);
        }
      // One shake for the whole attack, even if no monster was alive. With ShakeEachStruck set,
      // three living monsters give three shakes and none alive gives none.
      if (shake && !ShakeEachStruck) g->Shake_Cam(fx::shake::Heavy);
      break;
    case SKILLTYPE::ALLHEAL:
      // The heal reads skill 3's ability value itself, so Damage_Int plays no part.
      g->CheckAttack_Player(0, 4);
      if (UIEF_W_Script::instance) UIEF_W_Script::instance->PlaySfx(fx::menu_sound::Heal);
      break;
    case SKILLTYPE::TAUNTALL:
    case SKILLTYPE::TAUNTHEAL:
      // The ability value of skill 4 is the taunt's length in seconds.
      g->Taunt_Skill(static_cast<float>(rules->GetSkillAbility(4)), h);
      if (shake) g->Shake_Cam(fx::shake::Jolt);
      break;
    case SKILLTYPE::NORMALHEAL:
    case SKILLTYPE::TAUNT: break;
  }
}

std::span<const ff::OpEntry> FightSkill::ops() const {
  static constexpr ff::OpEntry table[] = {ff::op<&FightSkill::USESKILL>("USESKILL")};
  return table;
}
