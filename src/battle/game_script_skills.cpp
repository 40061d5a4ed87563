/*
 * Charges the five heroes' skills, shows the charge and carries out the casts. DataGetSkill loads
 * each skill's full time and charge rate, and Update_StreamSkill then raises Skill_Time_Stream
 * each frame until it reaches Skill_Time. A cast by toskill or toskill_mini has to pass mayCast,
 * sets the charge back to zero and starts WaitAttack_Skill, which spawns the skill object half a
 * second later. Skill_No_Cost joins at that last step and leaves the charge alone.
 */
#include "battle/game_script.hpp"

#include "battle/feedback.hpp"
#include "battle/fx_calls.hpp"
#include "battle/game_script_parts.hpp"
#include "battle/monster_script.hpp"
#include "battle/plus_script.hpp"
#include "battle/skill_script.hpp"
#include "record/data_stream_manager.hpp"
#include "rules/arith.hpp"
#include "tables/data_table_manager.hpp"

using namespace battle_parts;

// Skills ---------------------------------------------------------------------------------------------------

void Game_Script::DataGetSkill() {
  for (int h = 0; h < 5; ++h) {
    Skill_Time[static_cast<std::size_t>(h)] = R().GetSkill_Time(h);
    Skill_Spdup_Time_Stream[static_cast<std::size_t>(h)] = R().Get_Total_Player_Coldtime_float_by_Skill(h, true);
  }
  // The text is built from the two arrays just filled, so this call has to come last.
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
    // The rate is a multiplier: 1.25 * 100 - 100 = 25 is shown as +25%.
    if (Label_Skill_Spd_Up[s])
      Label_Skill_Spd_Up[s]->setText(L(376) + " : +" + std::to_string(rules::ftrunc(Skill_Spdup_Time_Stream[s] * 100 - 100)) + "%");
  }
  const std::string ability[5] = {
      "[99ff00]" + A(0) + "%[-] " + L(52),
      "[99ff00]" + A(1) + "%[-] " + L(52) + " X3",
      "[99ff00]" + A(2) + "%[-] " + L(52) + " (" + L(217) + ")",
      L(197) + " [99ff00]" + A(3) + "%[-] (" + L(218) + ")",
      "[99ff00]" + std::to_string(R().GetSkillAbility_Heal(4)) + "%[-] " + L(197) + " / [99ff00]" + A(4) + "[-]" +
          L(247) + " " + L(246) + " (" + L(217) + ")"};
  for (int h = 0; h < 5; ++h)
    if (Label_Skill_Ability[static_cast<std::size_t>(h)]) Label_Skill_Ability[static_cast<std::size_t>(h)]->setText(ability[h]);
}

// Each frame of a running fight: every skill charges; a full one lights its button and lets the
// automatic casts go, which reset the skills they cast (a later skill then charges again this
// frame, so the steps keep this order).
void Game_Script::Update_StreamSkill(float dt) {
  if (Game_State != game_state::Running) return;
  Buff_Skill_Charge = DataStreamManager::instance && DataStreamManager::instance->BuffBool[2] ? 2.0f : 1.0f;
  for (int i = 0; i < 5; ++i) {
    const bool full = ChargeSkill(i, dt);
    ShowSkillCharge(i, full);
    // This tries all five heroes, not just the one whose skill is full here.
    if (full) AutoCast();
  }
  // Runs after the casts, so the bars already show the charge they spent.
  SetSkillBar();
  CountDownTaunt(dt);
}

bool Game_Script::ChargeSkill(int i, float dt) {
  const auto s = static_cast<std::size_t>(i);
  float& v = Skill_Time_Stream[s];
  v += dt * Buff_Skill_Charge * Skill_Spdup_Time_Stream[s];
  if (v > Skill_Time[s]) v = Skill_Time[s];
  return v >= Skill_Time[s];
}

void Game_Script::ShowSkillCharge(int i, bool full) {
  const auto s = static_cast<std::size_t>(i);
  const float v = Skill_Time_Stream[s];
  // A skill time of zero counts as full, which also avoids a division by zero.
  if (Slider_Skill[s]) Slider_Skill[s]->value = Skill_Time[s] > 0 ? v / Skill_Time[s] : 1.0f;
  if (full) {
    if (Sprite_Skill_Button[s]) Sprite_Skill_Button[s]->alpha = 1;
    if (Label_Skill_Time[s] && !Label_Skill_Time[s]->text.empty()) Label_Skill_Time[s]->text.clear();
    show(Skill_Ef[s], true);
  } else {
    if (Sprite_Skill_Button[s]) Sprite_Skill_Button[s]->alpha = 0.35f;
    const int left = rules::ftrunc(Skill_Time[s] - v);
    // The label is rewritten only when the whole second changes: 30 - 12.4 = 17.6 is shown as 17.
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
    Skill_Value_Bar[s] = Skill_Time[s] > 0 ? Skill_Time_Stream[s] / Skill_Time[s] : 1.0f;
    // The component is looked up until it is found, then kept for the following frames.
    if (Skill_Bar[s] && !skillBars_[s]) skillBars_[s] = Skill_Bar[s]->get<ff::ProgressBar>();
    if (skillBars_[s]) skillBars_[s]->value = Skill_Value_Bar[s];
  }
}

bool Game_Script::mayCast(int h) const {
  // This check has to come first, because h indexes the charge arrays below.
  if (h < 0 || h > 4) return false;
  const auto s = static_cast<std::size_t>(h);
  return Skill_Time_Stream[s] >= Skill_Time[s] && Game_State == game_state::Running && !OverlayOpen() && HeroAlive(h);
}

// Casts with a flash on the button but without the passive rolls of toskill_mini. The charge is
// spent at once, though the skill object appears later, so a second press in between fails
// mayCast.
void Game_Script::toskill(int h) {
  if (!mayCast(h)) return;
  fx::BattleSfx(fx::battle_sound::SkillCast);
  startRoutine(WaitAttack_Skill(h));
  Skill_Time_Stream[static_cast<std::size_t>(h)] = 0;
  if (ff::Object* button = Skill_Button[static_cast<std::size_t>(h)]) fx::EffectAt(fx::effect::ButtonFlash, *button);
  if (auto* m = Hero(h)) fx::Effect(fx::effect::SkillCast, m->Center());
}

void Game_Script::toskill_mini(int h) {
  if (!mayCast(h)) return;
  fx::BattleSfx(fx::battle_sound::SkillCast);
  startRoutine(WaitAttack_Skill(h));
  Skill_Time_Stream[static_cast<std::size_t>(h)] = 0;
  if (auto* m = Hero(h)) fx::SkillPing(h, m->Center());
  // Has is asked before Roll, so nothing is rolled for a passive that is not held. Hero 0 may get
  // its charge back, and hero 1 may repeat its skill for free.
  if (h == 0 && Plus_Script::Has(fx::special::SkillRecharge) && Plus_Script::Roll(fx::special::SkillRecharge)) startRoutine(WaitResetSkillColdtime_1(0));
  if (h == 1 && Plus_Script::Has(fx::special::SkillAfterCast) && Plus_Script::Roll(fx::special::SkillAfterCast)) startRoutine(WaitResetSkill_sp_1_0(1));
}

// Skips mayCast, so it works at any charge, and rolls no passives, so a free cast cannot set off
// another one.
void Game_Script::Skill_No_Cost(int h) {
  if (h < 0 || h > 4) return;
  fx::BattleSfx(fx::battle_sound::SkillCast);
  startRoutine(WaitAttack_Skill(h));
  if (auto* m = Hero(h)) fx::SkillPing(h, m->Center());
}

void Game_Script::Skill_Coldtime_Down(int h, float t) {
  // The charge may pass Skill_Time for a moment: 28 + 5 of 30 gives 33, which already counts as
  // ready, and the next ChargeSkill cuts it to 30.
  if (h >= 0 && h < 5) Skill_Time_Stream[static_cast<std::size_t>(h)] += t;
}

// Returns null when the hero has no skill template, so callers have to check. Without a hero the
// skill object starts from a default position.
ff::Object* Game_Script::spawnSkill(int h) {
  auto* m = Hero(h);
  const ff::Template& tmpl = Skill_Templates[static_cast<std::size_t>(h)];
  if (!tmpl) return nullptr;
  return &engine().instantiate(tmpl, m ? m->Center() : ff::Vec2{}, engine().find("Field"), "Skill_" + std::to_string(h));
}

ff::Routine Game_Script::WaitAttack_Skill(int h) {
  co_await ff::wait(0.5);
  // The state is read after the wait because the wave may have ended meanwhile. Skill 3 is then
  // still used, once and without repeats, while the others are dropped.
  if (Game_State == game_state::WaveCleared) {
    if (h == 3) {
      if (auto* m = Hero(3); m && m->Mon_Ani) m->Mon_Ani->setTrigger("ATTACK");
      if (auto* o = spawnSkill(3)) o->send("USESKILL", 3);
    }
    co_return;
  }
  if (Game_State != game_state::Running) co_return;
  if (auto* m = Hero(h); m && m->Mon_Ani) m->Mon_Ani->setTrigger("ATTACK");
  ff::Object* o = spawnSkill(h);
  if (!o) co_return;
  o->send("USESKILL", h);
  const auto* skill = o->get<Skill_Script>();
  // Repeats come on top of the first use: an ADDED_NUMB of 2 gives three objects, at about 0.5,
  // 0.55 and 0.6 s. The count is copied before the first short wait, so the loop does not need the
  // first object again.
  const int repeats = skill ? skill->ADDED_NUMB : 0;
  for (int i = 0; i < repeats; ++i) {
    co_await ff::wait(0.05);
    if (auto* again = spawnSkill(h)) again->send("USESKILL", h);
  }
}

ff::Routine Game_Script::WaitResetSkillColdtime_1(int h) {
  co_await ff::wait(0.5);
  fx::Passive(fx::passive::Blue, fx::special::SkillRecharge);
  // Replaces whatever charge built up during the half second with a full one.
  Skill_Time_Stream[static_cast<std::size_t>(h)] = Skill_Time[static_cast<std::size_t>(h)];
}

ff::Routine Game_Script::WaitResetSkill_sp_1_0(int h) {
  co_await ff::wait(0.5);
  fx::Passive(fx::passive::Green, fx::special::SkillAfterCast);
  // WaitAttack_Skill waits another half second, so the repeat comes about one second after the
  // cast that earned it.
  Skill_No_Cost(h);
}

// Only the passive's notice is shown here, after a delay; no monster's values change.
ff::Routine Game_Script::WAIT_SP_2_2() {
  co_await ff::wait(0.5);
  fx::Passive(fx::passive::Orange, fx::special::FrailMonsters);
}

ff::Routine Game_Script::WAIT_SP_2_3() {
  co_await ff::wait(1);
  fx::Passive(fx::passive::Orange, fx::special::WeakMonsters);
}

