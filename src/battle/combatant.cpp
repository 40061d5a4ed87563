/*
 * Runs one fighter's side of a battle. Its gauge fills with time; when it is full, ATTACK hands
 * the damage to the Fight, and a hero may start delayed follow-ups. Blows coming in enter through
 * the HIT methods, pass through Strike and TakeDamage, and end in DEATH once HP reaches zero.
 * Death_Bool is the state they share: while it is set, the gauge, further hits and healing stop,
 * until RESETPLAYER clears it. The Fight may be null, and then whatever depends on it is skipped.
 */
#include "battle/combatant.hpp"

#include "battle/combat_math.hpp"
#include "battle/combat_rules.hpp"
#include "battle/fight.hpp"
#include "battle/fx_calls.hpp"
#include "record/data_manager.hpp"
#include "rules/arith.hpp"
#include "rules/data_base_script.hpp"

namespace {

bool pref(const char* key) { return ff::Engine::current().prefs().getInt(key) != 0; }

// Accepts null, and calls setActive only when the object's own state differs from the one asked
// for.
void setShown(ff::Object* o, bool on) {
  if (o && o->activeSelf() != on) o->setActive(on);
}

}  // namespace

// What a struck hero's abilities do to the fight and to the hero.
struct Combatant::GuardHooks {
  Combatant& self;
  Fight* f;
  void Notice(fx::Special s) const { fx::Passive(fx::passive::Blue, s); }
  void SkillNoCost(int hero) const {
    if (f) f->Skill_No_Cost(hero);
  }
  // A full ATTACK, slash included. HIT runs the guard before Strike, so the counter goes out
  // before the hero loses HP.
  void CounterAttack() const { self.ATTACK(); }
  void Heal(int amount) const { self.HEAL(amount); }
};

// Gives 0 while the data is not loaded. `element` indexes the row unchecked, so the row must reach
// it; the callers here pass 3 and 4.
int Combatant::PlusBonus(int hero, int element) {
  if (!DataBaseScript::instance || !DataManager::HasInstance()) return 0;
  const int plus = rules::at(DataManager::Instance().gameData.HeroPlus, hero);
  return DataBaseScript::instance->GET_PLUS_DATA_END(plus)[static_cast<std::size_t>(element)];
}

void Combatant::update(float dt) {
  if (Fight* f = fight(); f && f->Fighting() && !Death_Bool) Step(*f, dt);
}

// Unlike update, does not ask whether the fight is running. Calling it in a frame where update
// also steps fills the gauge twice.
void Combatant::INGAME_(float dt) {
  if (Death_Bool) return;
  if (Fight* f = fight()) Step(*f, dt);
}

// The gauge of one frame, the fight asked once: an attack may change the gauge's length, so the
// bar reads it again after one.
void Combatant::Step(Fight& f, float dt) {
  StreamAS += dt * static_cast<float>(AS);
  const int length = f.GaugeLength();
  // With AS 50 and a length of 100 the gauge fills in two seconds. Emptying it to 0 drops any
  // overshoot instead of carrying it into the next round.
  if (StreamAS >= static_cast<float>(length)) {
    StreamAS = 0;
    ATTACK();
    if (PlayerBool) {
      // The flags are independent, so one attack can start several follow-ups. They call ATTACK
      // directly and not Step, so an extra attack never draws follow-ups of its own.
      const combat::FollowUps u = combat::AttackFollowUps(Num, f);
      if (u.extraAttack) startRoutine(WaitAdded_Attack());
      if (u.freeSkill) startRoutine(WaitAdded_Attack_Skill());
      if (u.charge) startRoutine(WaitAdded_Attack_Coldtimedown());
      if (u.heal) startRoutine(WaitAdded_Attack_Healer());
    }
    SetAsBar();
    return;
  }
  AsBarValue = length > 0 ? StreamAS / static_cast<float>(length) : 0.0f;
  if (Bar_Red_AS) Bar_Red_AS->value = AsBarValue;
}

// The follow-ups of a hero's attack: each shows its ability's caption, then acts; none checks
// the fight's state or the hero's life when it fires.
ff::Routine Combatant::WaitAdded_Attack() {
  co_await ff::wait(0.5);
  fx::Passive(fx::passive::Green, fx::special::ExtraAttack);
  ATTACK();
}

ff::Routine Combatant::WaitAdded_Attack_Skill() {
  co_await ff::wait(0.7);
  fx::Passive(fx::passive::Green, fx::special::SkillAfterAttack);
  if (Fight* f = fight()) f->Skill_No_Cost(0);
}

ff::Routine Combatant::WaitAdded_Attack_Coldtimedown() {
  co_await ff::wait(0.5);
  fx::Passive(fx::passive::Green, fx::special::ChargeAfterAttack);
  if (Fight* f = fight()) f->Skill_Coldtime_Down(2, 2);
}

ff::Routine Combatant::WaitAdded_Attack_Healer() {
  co_await ff::wait(0.5);
  fx::Passive(fx::passive::Green, fx::special::HealAfterAttack);
  if (Fight* f = fight()) f->HealOne(engine().random().range(0, 5), 20);
}

// A fallen fighter has nothing to do each frame: it rests out of the updates from its fall until
// it is shown alive again (every way back shows it alive before it fights).
void Combatant::showAlive(bool alive) {
  // Only waking is done here. DEATH and EMPTY call restUpdates themselves, and a new caller
  // passing false must do the same.
  if (alive) wakeUpdates();
  setShown(PLAYEROB, alive);
  setShown(GRAVEOB, !alive && PlayerBool);
  setShown(Bar_Hp, alive);
  setShown(Bar_AS, alive);
  // A fallen hero keeps its level over the grave; a fallen monster's goes with it.
  if (alive || !PlayerBool) setShown(Bar_Lv, alive);
  if (PlayerBool) setShown(Bar_Skill, alive);
}

void Combatant::RESETPLAYER() {
  GetData();
  showAlive(true);
  Death_Bool = false;
  AsBarValue = 0;
  // Must be cleared before SetAsBar, which works the bar out from it; otherwise the fighter
  // returns with the fill it fell with.
  StreamAS = 0;
  SetAsBar();
}

// Clears the slot without going through DEATH, so there is no payout, sound or report to the
// fight. Death_Bool keeps the empty slot from stepping or being hit.
void Combatant::EMPTY() {
  setShown(PLAYEROB, false);
  setShown(GRAVEOB, false);
  setShown(Bar_Hp, false);
  setShown(Bar_AS, false);
  setShown(Bar_Lv, false);
  Death_Bool = true;
  restUpdates();
  if (PlayerBool) setShown(Bar_Skill, true);
}

void Combatant::ATTACK() {
  Fight* f = fight();
  if (!f) return;
  // Without a Skill_Pos the slash starts 0.6 units from the middle, to the right for a hero and to
  // the left for a monster.
  const ff::Vec2 at = Skill_Pos ? Skill_Pos->worldPosition() : Center() + ff::Vec2{PlayerBool ? 0.6f : -0.6f, 0};
  fx::Slash(Num, !PlayerBool, at);
  if (Mon_Ani) Mon_Ani->setTrigger("ATTACK");
  if (!PlayerBool)
    f->ATTACK_(DAM, EnemyAttackALL ? 1 : 0, 0);
  else
    f->ATTACK_PLAYER(DAM, 0, Num);
}

// Does not check Death_Bool itself; the HIT methods do, which keeps a fallen fighter from dying
// twice. With HP 30 and damage 50, the number shows 50, the bar is drawn empty, HP becomes 0 and
// DEATH runs.
void Combatant::TakeDamage(int damage, int style) {
  if (!pref("Q_TEXTIMG")) fx::Number(style, damage, Center() + ff::Vec2{0, 0.1f});
  HP = rules::sub(HP, damage);
  SetHpBar();
  if (HP <= 0) {
    HP = 0;
    DEATH();
  }
}

void Combatant::Strike(int damage, Blow blow, int plusExtra, bool criticalSound) {
  const Fight* f = fight();
  const bool skill = blow == Blow::Skill;
  DamageRgb();
  fx::Hit(skill ? fx::kMagicHit : fx::kNormalHit, Center());
  // Every hit draws for a critical; only monsters take one.
  const int r = skill ? combat::DrawSkillCritical(engine().random()) : combat::DrawCritical(engine().random());
  int style = skill ? fx::number::SkillDamage : PlayerBool ? fx::number::HeroHurt : fx::number::MonsterHurt;
  const combat::Criticals c = f ? f->CriticalFigures() : combat::Criticals{};
  // Without a fight there are no critical figures, so the blow stays plain.
  if (f && combat::Fires(r, skill ? c.skillChance : c.chance) && !PlayerBool) {
    damage = combat::CriticalDamage(damage, rules::add(plusExtra, skill ? c.skillExtra : c.extra));
    style = skill ? fx::number::MagicCritical : fx::number::Critical;
    if (criticalSound) fx::BattleSfx(fx::battle_sound::HitCritical);
  }
  TakeDamage(damage, style);
}

void Combatant::HIT(int damage) {
  if (Death_Bool) return;
  if (Fight* f = fight(); f && PlayerBool) {
    GuardHooks hooks{*this, f};
    // The party's abilities may change the damage, so they run before Strike shows and subtracts
    // it.
    damage = combat::GuardHeroHit(damage, *f, hooks);
  }
  Strike(damage, Blow::Normal, 0, false);
}

void Combatant::HIT_NEW(int damage, int hero) {
  if (Death_Bool) return;
  Strike(damage, Blow::Normal, PlusBonus(hero, 3), true);
}

void Combatant::HIT_SKILL_NEW(int damage, int hero) {
  if (Death_Bool) return;
  Strike(damage, Blow::Skill, PlusBonus(hero, 4), true);
}

void Combatant::HEAL(int amount) {
  if (Death_Bool) return;
  HP = combat::Healed(HP, amount, MaxHP);
  // Shows the amount passed in, not the HP actually gained.
  if (!pref("Q_TEXTIMG")) fx::Number(fx::number::Heal, amount, Center() + ff::Vec2{0, 0.1f});
  SetHpBar();
}

void Combatant::DEATH() {
  Fight* f = fight();
  showAlive(false);
  // Set before the fight is told, so that TargetFell and CheckAllDeath already find this fighter
  // dead.
  Death_Bool = true;
  restUpdates();
  if (!PlayerBool && f) f->TargetFell(Num);
  fx::BattleSfx(PlayerBool ? fx::battle_sound::HeroDeath : fx::battle_sound::MonsterDeath);
  if (f) f->CheckAllDeath(PlayerBool);
  fx::Effect(fx::effect::Death, Center());
  DROPITEM();
  // A nonzero "ShakeCam" turns the shake off.
  if (!pref("ShakeCam") && f) f->Shake_Cam(fx::shake::Jolt);
}

void Combatant::SetHpBar() {
  HpBarValue = MaxHP > 0 ? static_cast<float>(HP) / static_cast<float>(MaxHP) : 0.0f;
  // TakeDamage calls this before it raises a negative HP to 0, hence the floor.
  if (Bar_Red) Bar_Red->value = HpBarValue < 0 ? 0 : HpBarValue;
}

void Combatant::SetAsBar() {
  const Fight* f = fight();
  AsBarValue = f && f->GaugeLength() > 0 ? StreamAS / static_cast<float>(f->GaugeLength()) : 0.0f;
  if (Bar_Red_AS) Bar_Red_AS->value = AsBarValue;
}

void Combatant::DamageRgb() {
  if (!Sprite_This) return;
  Sprite_This->tint = ff::Color::rgb(0xff5050);
  ++flashes_;
  startRoutine(DamageRgbRoutine());
}

ff::Routine Combatant::DamageRgbRoutine() {
  // Remembers which flash this is. With hits at 0 and 0.1 seconds, the first routine wakes at
  // 0.25, finds a newer count and leaves the red; the second restores baseTint at 0.35.
  const int mine = flashes_;
  co_await ff::wait(0.25);
  if (Sprite_This && mine == flashes_) Sprite_This->tint = baseTint;
}
