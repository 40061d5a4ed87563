/*
 * Redraws the five hero panels from the boss fight every frame and spends potions on request. The
 * potion count belongs to the fight's controller: eat_potion lowers it there, and the next update
 * reads it back to dim or light the buttons. Both do nothing without a controller.
 */
#include "boss/boss_skills.hpp"

#include "battle/fx_calls.hpp"
#include "battle/uief_w_script.hpp"
#include "boss/gamescript_boss.hpp"
#include "boss/monster_script_bossmode.hpp"
#include "rules/data_base_script.hpp"

Fight* Skill_Script_boss::fight() const { return Gamescript_Boss::instance; }

void Potion_Boss_Script::update(float dt) {
  auto* g = Gamescript_Boss::instance;
  auto* r = DataBaseScript::instance;
  if (!g || !r) return;
  // The rows follow the fight; after its end they still show who fell last, but nothing moves.
  const bool fighting = g->Game_State == boss_state::Fighting;
  if (!fighting && g->Game_State != boss_state::Failing && g->Game_State != boss_state::FailScreen) return;
  for (int i = 0; i < 5; ++i) {
    const auto s = static_cast<std::size_t>(i);
    auto* m = g->Hero(i);
    if (!m) continue;
    auto setBar = [](ff::ProgressBar* b, float v) {
      if (b) b->value = v;
    };
    auto label = [&](int kind, int hp) {
      // The text is rebuilt only when its colour kind, health or maximum changes. The stored kinds
      // start at -1, which matches neither 0 nor 1, so the first call always writes.
      if (!Label_Hp[s] || (shownKind_[s] == kind && shownHp_[s] == hp && shownMax_[s] == m->MaxHP)) return;
      shownKind_[s] = kind;
      shownHp_[s] = hp;
      shownMax_[s] = m->MaxHP;
      const char* colour = kind == 1 ? "[6699FF]" : "[99ff00]";
      Label_Hp[s]->setText(colour + r->Get_String_Number_Gold(hp) + "[-] / " + r->Get_String_Number_Gold(m->MaxHP));
    };
    auto button = [&](float alpha) {
      if (Sprite_P_Btn[s]) Sprite_P_Btn[s]->object().alpha = alpha;
    };
    if (m->Death_Bool) {
      setBar(BAR_HP[s], 0);
      setBar(BAR_HP_after[s], 0);
      label(0, 0);
      button(0.5f);
      if (UI_OB_GRAVE[s] && !UI_OB_GRAVE[s]->activeSelf()) UI_OB_GRAVE[s]->setActive(true);
      continue;
    }
    const float hp = static_cast<float>(m->HP);
    // At 400 points a second a frame of 0.02 s moves the trailing bar by 8, and a loss of 200
    // takes about half a second to catch up. Outside the fight the step is 0, which holds the bar
    // still.
    const float step = fighting ? Speed_Afterbar * dt : 0.0f;
    if (AfterHp[s] < hp)
      AfterHp[s] += step;
    else if (AfterHp[s] > hp)
      AfterHp[s] -= step;
    // A maximum of 0 is replaced by 1 to keep the divisions below valid.
    const float max = m->MaxHP > 0 ? static_cast<float>(m->MaxHP) : 1.0f;
    setBar(BAR_HP[s], hp / max);
    setBar(BAR_HP_after[s], AfterHp[s] / max);
    if (m->HP == m->MaxHP) {
      label(0, m->HP);
      button(0.5f);
    } else {
      label(1, m->HP);
      // A hurt hero's button is bright only while potions are left.
      button(g->POTION <= 0 ? 0.5f : 1.0f);
    }
    if (UI_OB_GRAVE[s] && UI_OB_GRAVE[s]->activeSelf()) UI_OB_GRAVE[s]->setActive(false);
  }
}

void Potion_Boss_Script::eat_potion(int h) {
  auto* g = Gamescript_Boss::instance;
  if (!g || g->POTION <= 0 || g->Game_State != boss_state::Fighting) return;
  auto* m = g->Hero(h);
  // Every refusal comes before the count is lowered, so a tap on a fallen or fully healed hero
  // costs no potion.
  if (!m || m->Death_Bool || m->HP >= m->MaxHP) return;
  g->POTION -= 1;
  // Without the data base a potion falls back to 10.
  healpersent_ = DataBaseScript::instance ? DataBaseScript::instance->Get_Potion_Ability() : 10;
  g->HealOne(h, healpersent_);
  fx::Effect(fx::effect::Potion, m->Center());
  if (auto* b = Sprite_P_Btn[static_cast<std::size_t>(h)]) fx::EffectAt(fx::effect::ButtonFlash, b->object());
}

std::span<const ff::OpEntry> Potion_Boss_Script::ops() const {
  static constexpr ff::OpEntry table[] = {ff::op<&Potion_Boss_Script::eat_potion>("eat_potion")};
  return table;
}
