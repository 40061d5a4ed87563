/*
 * Carries a cast from the gauge to the spawned skill object. A cast starts a routine on the owning
 * component, which waits, looks at the fight again and then spawns the object and its repeats. The
 * charges are spans, so every write here lands in the controller's own arrays. Fire and the
 * routines index by hero unchecked; CastMini and NoCost check the number before they start them.
 */
#include "battle/skill_gauge.hpp"

#include <string>

#include "battle/combatant.hpp"
#include "battle/fight.hpp"
#include "battle/fight_skill.hpp"
#include "battle/fx_calls.hpp"
#include "record/data_stream_manager.hpp"

float SkillGauge::ChargeFactor() {
  return DataStreamManager::instance && DataStreamManager::instance->BuffBool[2] ? 2.0f : 1.0f;
}

// A hero outside the range is never full.
bool SkillGauge::Full(int h) const {
  return valid(h) && have_[static_cast<std::size_t>(h)] >= need_[static_cast<std::size_t>(h)];
}

void SkillGauge::Fire(int h) {
  fx::BattleSfx(fx::battle_sound::SkillCast);
  owner_.startRoutine(WaitAttack_Skill(h));
}

void SkillGauge::CastMini(int h) {
  if (!valid(h)) return;
  Fire(h);
  have_[static_cast<std::size_t>(h)] = 0;
  if (Combatant* m = fight_.HeroFighter(h)) fx::SkillPing(h, m->Center());
  using namespace fx::special;
  // Has is asked first, so the chance is rolled only when the ability is there.
  if (h == 0 && fight_.Has(SkillRecharge) && fight_.Roll(SkillRecharge))
    owner_.startRoutine(WaitResetSkillColdtime_1(0));
  if (h == 1 && fight_.Has(SkillAfterCast) && fight_.Roll(SkillAfterCast))
    owner_.startRoutine(WaitResetSkill_sp_1_0(1));
}

void SkillGauge::NoCost(int h) {
  if (!valid(h)) return;
  Fire(h);
  if (Combatant* m = fight_.HeroFighter(h)) fx::SkillPing(h, m->Center());
}

void SkillGauge::Add(int h, float seconds) {
  // With 9 of 10 seconds stored, adding 3 leaves 12 until Charge cuts it back to 10.
  if (valid(h)) have_[static_cast<std::size_t>(h)] += seconds;
}

// Spawns hero h's skill object at the hero and applies it; null with no template.
ff::Object* SkillGauge::apply(int h) {
  const ff::Template& look = looks_[static_cast<std::size_t>(h)];
  if (!look) return nullptr;
  Combatant* m = fight_.HeroFighter(h);
  ff::Engine& e = owner_.engine();
  ff::Object& o = e.instantiate(look, m ? m->Center() : ff::Vec2{}, e.find("Field"), "Skill_" + std::to_string(h));
  ++Applied;
  o.send("USESKILL", h);
  return &o;
}

// Half a second after the cast: a fight no longer running drops the skill, unless it lands
// after the fight (once, without repeats).
ff::Routine SkillGauge::WaitAttack_Skill(int h) {
  co_await ff::wait(0.5);
  const bool late = !fight_.Fighting();
  if (late && !fight_.LandsAfterFight(h)) co_return;
  if (Combatant* m = fight_.HeroFighter(h); m && m->Mon_Ani) m->Mon_Ani->setTrigger("ATTACK");
  const ff::Object* o = apply(h);
  if (!o || late) co_return;
  const auto* skill = o->get<FightSkill>();
  // Read before the first wait, so the loop never goes back to the spawned object. A value of 2
  // applies the skill three times: at 0.5, 0.55 and 0.6 seconds.
  const int repeats = skill ? skill->ADDED_NUMB : 0;
  for (int i = 0; i < repeats; ++i) {
    co_await ff::wait(0.05);
    apply(h);
  }
}

ff::Routine SkillGauge::WaitResetSkillColdtime_1(int h) {
  co_await ff::wait(0.5);
  fx::Passive(fx::passive::Blue, fx::special::SkillRecharge);
  // Filled to exactly the needed charge, half a second after the cast emptied it.
  have_[static_cast<std::size_t>(h)] = need_[static_cast<std::size_t>(h)];
}

ff::Routine SkillGauge::WaitResetSkill_sp_1_0(int h) {
  co_await ff::wait(0.5);
  fx::Passive(fx::passive::Green, fx::special::SkillAfterCast);
  fight_.Skill_No_Cost(h);
}
