/*
 * Resolves one hero's skill at the moment of casting: USESKILL works out the strength, then the
 * kind decides whether one monster or the living ones are struck, the party is healed or the
 * monsters are taunted. It needs the battle and rules singletons, and without either it only notes
 * the caster.
 */
#include "battle/skill_script.hpp"

#include "battle/combat_rules.hpp"
#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "battle/monster_script.hpp"
#include "battle/uief_w_script.hpp"
#include "rules/arith.hpp"
#include "rules/data_base_script.hpp"

void Skill_Script::USESKILL(int h) {
  USE_HERO_NUMB = h;
  auto* g = Game_Script::instance;
  auto* rules = DataBaseScript::instance;
  if (!g || !rules) return;
  // Skill 3 takes its ability value as it is, while the other four scale it by the hero's damage.
  // A number outside 0 to 4 leaves Damage_Int as it was.
  if (Skill_Num == 3) {
    Damage_Int = rules->GetSkillAbility(3);
  } else if (Skill_Num >= 0 && Skill_Num <= 4) {
    Damage_Int = combat::SkillStrength(g->Player_Data[static_cast<std::size_t>(Skill_Num)].M_DAM, rules->GetSkillAbility(Skill_Num));
  }
  const bool shake = engine().prefs().getInt("ShakeCam") == 0;
  switch (Skill_Type) {
    case SKILLTYPE::NORMALATTACK: {
      const int t = combat::PickSkillTarget(g->Targetting, g->TargettingNum, [this] { return engine().random().range(0, 5); },
                                            [g](int j) { return g->EnemyAlive(j); });
      if (auto* m = g->Enemy(t)) {
        m->HIT_SKILL_NEW(Damage_Int, h);
        object().setWorldPosition(m->Center());
      }
      if (shake) g->Shake_Cam(fx::shake::Heavy);
      break;
    }
    case SKILLTYPE::ALLATTACK:
      for (int j = 0; j < 5; ++j)
        if (g->EnemyAlive(j)) g->Enemy(j)->HIT_SKILL_NEW(Damage_Int, h);
      if (shake) g->Shake_Cam(fx::shake::Heavy);
      break;
    case SKILLTYPE::ALLHEAL:
      // The computed strength is not passed on: the heal request carries 0 and kind 4.
      g->CheckAttack_Player(0, 4);
      if (UIEF_W_Script::instance) UIEF_W_Script::instance->PlaySfx(fx::menu_sound::Heal);
      break;
    case SKILLTYPE::TAUNTALL:
    case SKILLTYPE::TAUNTHEAL:
      g->Taunt_Skill(static_cast<float>(rules->GetSkillAbility(4)), h);
      if (shake) g->Shake_Cam(fx::shake::Jolt);
      break;
    case SKILLTYPE::NORMALHEAL:
    case SKILLTYPE::TAUNT: break;
  }
}
