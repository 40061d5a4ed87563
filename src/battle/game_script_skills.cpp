/*
 * Charges the five hero skills while the fight runs, shows their gauges and casts the full ones.
 * DataGetSkill fills the times and speed factors that charging and the labels read, so it has to
 * come first. Each frame Update_StreamSkill then charges, draws and auto casts, skill by skill.
 * Automatic casts and taps on a hero both go through toskill_mini, and mayCast is the gate there
 * and in toskill.
 */
#include "battle/feedback.hpp"
#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "battle/game_script_parts.hpp"
#include "battle/monster_script.hpp"
#include "rules/arith.hpp"
#include "tables/data_table_manager.hpp"

using namespace battle_parts;

// Skills ---------------------------------------------------------------------------------------------------

void Game_Script::DataGetSkill() {
  for (int h = 0; h < 5; ++h) {
    Skill_Time[static_cast<std::size_t>(h)] = R().GetSkill_Time(h);
    Skill_Spdup_Time_Stream[static_cast<std::size_t>(h)] = R().Get_Total_Player_Coldtime_float_by_Skill(h, true);
  }
  // The texts are built from the two arrays just filled, so this comes last.
  SetSkillText();
}

void Game_Script::SetSkillText() {
  const DataTableManager* t = DataTableManager::instance;
  auto L = [t](int n) { return t->GetLanguageData(n); };
  auto A = [](int n) { return std::to_string(R().GetSkillAbility(n)); };
  for (int h = 0; h < 5; ++h) {
    const auto s = static_cast<std::size_t>(h);
    if (Label_Skill_Name[s]) Label_Skill_Name[s]->setText(t->GetLanguageData_Data(81 + h));
    if (Label_Skill_Coldtime[s])
      Label_Skill_Coldtime[s]->setText(L(198) + " : " + std::to_string(rules::ftrunc(Skill_Time[s])) + L(247));
    // The speed factor is shown as its gain over 1: a factor of 1.25 gives 1.25 * 100 - 100 = 25,
    // so "+25%".
    if (Label_Skill_Spd_Up[s])
      Label_Skill_Spd_Up[s]->setText(L(376) + " : +" +
                                     std::to_string(rules::ftrunc(Skill_Spdup_Time_Stream[s] * 100 - 100)) + "%");
  }
  // The fifth skill shows two numbers: a heal percentage, then its ability value with the same
  // unit text as the cooldown.
  const std::string ability[5] = {"[99ff00]" + A(0) + "%[-] " + L(52), "[99ff00]" + A(1) + "%[-] " + L(52) + " X3",
                                  "[99ff00]" + A(2) + "%[-] " + L(52) + " (" + L(217) + ")",
                                  L(197) + " [99ff00]" + A(3) + "%[-] (" + L(218) + ")",
                                  "[99ff00]" + std::to_string(R().GetSkillAbility_Heal(4)) + "%[-] " + L(197) +
                                      " / [99ff00]" + A(4) + "[-]" + L(247) + " " + L(246) + " (" + L(217) + ")"};
  for (int h = 0; h < 5; ++h)
    if (Label_Skill_Ability[static_cast<std::size_t>(h)])
      Label_Skill_Ability[static_cast<std::size_t>(h)]->setText(ability[h]);
}

// Each frame of a running fight: every skill charges; a full one lights its button and lets the
// automatic casts go, which reset the skills they cast (a later skill then charges again this
// frame, so the steps keep this order).
void Game_Script::Update_StreamSkill(float dt) {
  if (Game_State != game_state::Running) return;
  // ChargeSkill reads this factor, so it is renewed before the loop.
  Buff_Skill_Charge = SkillGauge::ChargeFactor();
  for (int i = 0; i < 5; ++i) {
    const bool full = ChargeSkill(i, dt);
    ShowSkillCharge(i, full);
    if (full) AutoCast();
  }
  // After the loop, so the bars show the gauges as the casts left them.
  SetSkillBar();
  // Behind the state check above, this call cannot run the taunt's clock down while the fight is
  // stopped.
  CountDownTaunt(dt);
}

bool Game_Script::ChargeSkill(int i, float dt) {
  return skills_.Charge(i, dt, Buff_Skill_Charge, Skill_Spdup_Time_Stream[static_cast<std::size_t>(i)]);
}

void Game_Script::ShowSkillCharge(int i, bool full) {
  const auto s = static_cast<std::size_t>(i);
  const float v = Skill_Time_Stream[s];
  if (Slider_Skill[s]) Slider_Skill[s]->value = skills_.Ratio(i);
  if (full) {
    if (Sprite_Skill_Button[s]) Sprite_Skill_Button[s]->alpha = 1;
    if (Label_Skill_Time[s] && !Label_Skill_Time[s]->text.empty()) Label_Skill_Time[s]->text.clear();
    show(Skill_Ef[s], true);
  } else {
    if (Sprite_Skill_Button[s]) Sprite_Skill_Button[s]->alpha = 0.35f;
    const int left = rules::ftrunc(Skill_Time[s] - v);
    // The text is rebuilt only when the whole second changes. With a time of 10 and 3.4 charged,
    // 6.6 are left and "6" is shown; it stays until the charge passes 4.
    if (Label_Skill_Time[s] && shownTime_[s] != left) {
      shownTime_[s] = left;
      Label_Skill_Time[s]->setText(std::to_string(left));
    }
    show(Skill_Ef[s], false);
  }
}

// The switches are read at every cast, so one flipped in the middle of a wave acts at once.
void Game_Script::AutoCast() {
  for (int h = 0; h < 5; ++h)
    // The switch is read only for a hero able to cast now: the same casts, fewer lookups.
    if (mayCast(h) && prefs().getInt(R().String_Auto_Skill[static_cast<std::size_t>(h)]) == 1) toskill_mini(h);
}

void Game_Script::SetSkillBar() {
  for (int i = 0; i < 5; ++i) {
    const auto s = static_cast<std::size_t>(i);
    Skill_Value_Bar[s] = skills_.Ratio(i);
    // The bar component is looked up once and kept; a slot still without one is tried again on the
    // next call.
    if (Skill_Bar[s] && !skillBars_[s]) skillBars_[s] = Skill_Bar[s]->get<ff::ProgressBar>();
    if (skillBars_[s]) skillBars_[s]->value = Skill_Value_Bar[s];
  }
}

bool Game_Script::mayCast(int h) const {
  // Checked first, so a caller may pass any number and, after a true result, index the skill
  // arrays with it.
  if (h < 0 || h > 4) return false;
  return skills_.Full(h) && Game_State == game_state::Running && !OverlayOpen() && HeroAlive(h);
}

void Game_Script::toskill(int h) {
  if (!mayCast(h)) return;
  skills_.Fire(h);
  Skill_Time_Stream[static_cast<std::size_t>(h)] = 0;
  if (ff::Object* button = Skill_Button[static_cast<std::size_t>(h)]) fx::EffectAt(fx::effect::ButtonFlash, *button);
  if (auto* m = Hero(h)) fx::Effect(fx::effect::SkillCast, m->Center());
}

void Game_Script::toskill_mini(int h) {
  if (mayCast(h)) skills_.CastMini(h);
}

void Game_Script::Skill_No_Cost(int h) { skills_.NoCost(h); }

// The wait gets shorter by adding t to the gauge; Skill_Time itself is unchanged.
void Game_Script::Skill_Coldtime_Down(int h, float t) { skills_.Add(h, t); }

// Waits half a second where WAIT_SP_2_3 waits a full one, so the two passives, started together,
// appear one after the other.
ff::Routine Game_Script::WAIT_SP_2_2() {
  co_await ff::wait(0.5);
  fx::Passive(fx::passive::Orange, fx::special::FrailMonsters);
}

ff::Routine Game_Script::WAIT_SP_2_3() {
  co_await ff::wait(1);
  fx::Passive(fx::passive::Orange, fx::special::WeakMonsters);
}
