#include "boss/monster_script_bossmode.hpp"

#include <algorithm>

#include "battle/combat_math.hpp"
#include "battle/combat_rules.hpp"
#include "battle/fx_calls.hpp"
#include "boss/gamescript_boss.hpp"
#include "record/data_manager.hpp"
#include "rules/arith.hpp"
#include "rules/data_base_script.hpp"

namespace {

Gamescript_Boss* gb() { return Gamescript_Boss::instance; }
bool numbersHidden() { return ff::Engine::current().prefs().getInt("Q_TEXTIMG") != 0; }
int plusBonus(int hero, int element) {
  if (!DataBaseScript::instance || !DataManager::HasInstance()) return 0;
  const int plus = rules::at(DataManager::Instance().gameData.HeroPlus, hero);
  return DataBaseScript::instance->GET_PLUS_DATA_END(plus)[static_cast<std::size_t>(element)];
}

// The boss controller's own ability table, read the way the stage battle reads its own.
struct BossSpecials {
  Gamescript_Boss& g;
  bool Has(fx::Special s) const { return g.Has(s.index); }
  int Value(fx::Special s) const { return g.Value(s.index); }
  bool Roll(fx::Special s) const { return g.Roll(s.index); }
};

}  // namespace

struct MonsterScript_bossmode::GuardHooks {
  MonsterScript_bossmode& self;
  Gamescript_Boss& g;
  void Notice(fx::Special s) const { g.Notice(fx::passive::Blue, s.index); }
  void SkillNoCost(int hero) const { g.Skill_No_Cost(hero); }
  void CounterAttack() const { self.ATTACK(); }
  void Heal(int amount) const { self.HEAL(amount); }
};

ff::Vec2 MonsterScript_bossmode::Center() const { return object().worldPosition() + ff::Vec2{0, PlayerBool ? 0.5f : 0.7f}; }

void MonsterScript_bossmode::update(float dt) {
  auto* g = gb();
  if (!g || g->Game_State != boss_state::Fighting || Death_Bool) return;
  StreamAS += dt * static_cast<float>(AS);
  if (StreamAS >= static_cast<float>(g->ATTIME)) {
    StreamAS = 0;
    ATTACK();
    if (PlayerBool) {
      BossSpecials specials{*g};
      const combat::FollowUps f = combat::AttackFollowUps(Num, specials);
      if (f.extraAttack) startRoutine(WaitExtraAttack());
      if (f.freeSkill) startRoutine(WaitFreeSkill());
      if (f.charge) startRoutine(WaitCharge());
      if (f.heal) startRoutine(WaitHeal());
    }
  }
  SetAsBar();
}

ff::Routine MonsterScript_bossmode::WaitExtraAttack() {
  co_await ff::wait(0.5);
  if (auto* g = gb()) g->Notice(fx::passive::Green, fx::special::ExtraAttack.index);
  ATTACK();
}

ff::Routine MonsterScript_bossmode::WaitFreeSkill() {
  co_await ff::wait(0.7);
  if (auto* g = gb()) {
    g->Notice(fx::passive::Green, fx::special::SkillAfterAttack.index);
    g->Skill_No_Cost(0);
  }
}

ff::Routine MonsterScript_bossmode::WaitCharge() {
  co_await ff::wait(0.5);
  if (auto* g = gb()) {
    g->Notice(fx::passive::Green, fx::special::ChargeAfterAttack.index);
    g->Skill_Coldtime_Down(2, 2);
  }
}

ff::Routine MonsterScript_bossmode::WaitHeal() {
  co_await ff::wait(0.5);
  if (auto* g = gb()) {
    g->Notice(fx::passive::Green, fx::special::HealAfterAttack.index);
    g->HealOne(engine().random().range(0, 5), 20);
  }
}

void MonsterScript_bossmode::GetData() {
  auto* g = gb();
  if (!g) return;
  const auto& m = g->Player_Data[static_cast<std::size_t>(Num)];
  HP = m.M_HP;
  DAM = m.M_DAM;
  AS = m.M_AS;
  DEF = m.M_DEF;
  StreamAS = 0;
  AsBarValue = 0;
  MaxHP = HP;
  if (Sprite_This && DataManager::HasInstance()) {
    const int rank = rules::at(DataManager::Instance().gameData.HeroRank, Num);
    Sprite_This->picture = PicturePrefix + std::to_string(std::clamp(rank, 0, 4) + 1);
  }
  SetHpBar();
  SetAsBar();
}

void MonsterScript_bossmode::showAlive(bool alive) {
  show(PLAYEROB, alive);
  show(GRAVEOB, !alive && PlayerBool);
  show(Bar_Hp, alive);
  show(Bar_AS, alive);
  if (PlayerBool) show(Bar_Skill, alive);
}

void MonsterScript_bossmode::RESETMON() {
  auto* g = gb();
  if (!g) return;
  const auto& m = g->Enemy_Data[static_cast<std::size_t>(Num)];
  if (m.MonsterNum == 0) {
    EMPTY();
    return;
  }
  showAlive(true);
  show(Bar_Lv, false);
  Death_Bool = false;
  StreamAS = AsBarValue = 0;
  HP = m.M_HP;
  DAM = m.M_DAM;
  AS = m.M_AS;
  DEF = m.M_DEF;
  GOLD = m.M_GOLD;
  GEM = m.M_GEM;
  KEY = m.M_KEY;
  MaxHP = HP;
  if (Sprite_This) Sprite_This->picture = "Mon_" + std::to_string(m.MonsterNum);
  SetHpBar();
  SetAsBar();
}

void MonsterScript_bossmode::RESETPLAYER() {
  GetData();
  showAlive(true);
  Death_Bool = false;
  AsBarValue = StreamAS = 0;
  SetAsBar();
}

void MonsterScript_bossmode::EMPTY() {
  show(PLAYEROB, false);
  show(GRAVEOB, false);
  show(Bar_Hp, false);
  show(Bar_AS, false);
  show(Bar_Lv, false);
  Death_Bool = true;
  if (PlayerBool) show(Bar_Skill, true);
}

void MonsterScript_bossmode::ATTACK() {
  auto* g = gb();
  if (!g) return;
  const ff::Vec2 at = Skill_Pos ? Skill_Pos->worldPosition() : Center();
  fx::Slash(Num, !PlayerBool, at);
  if (Mon_Ani) Mon_Ani->setTrigger("ATTACK");
  if (!PlayerBool) g->ATTACK_(DAM, EnemyAttackALL ? 1 : 0, 0);
  else g->ATTACK_PLAYER(DAM, 0, Num);
}

void MonsterScript_bossmode::TakeDamage(int damage, int style) {
  if (!numbersHidden()) fx::Number(style, damage, Center() + ff::Vec2{0, 0.1f});
  HP = rules::sub(HP, damage);
  SetHpBar();
  if (HP <= 0) {
    HP = 0;
    DEATH();
  }
}

void MonsterScript_bossmode::HIT(int damage) {
  if (Death_Bool) return;
  auto* g = gb();
  if (PlayerBool && g) {
    BossSpecials specials{*g};
    GuardHooks hooks{*this, *g};
    damage = combat::GuardHeroHit(damage, specials, hooks);
  }
  DamageRgb();
  fx::Hit(fx::kNormalHit, Center());
  // Drawn like every blow; a monster's blow on a hero is never critical.
  (void)combat::DrawCritical(engine().random());
  TakeDamage(damage, PlayerBool ? fx::number::HeroHurt : fx::number::MonsterHurt);
}

void MonsterScript_bossmode::HIT_NEW(int damage, int h) {
  if (Death_Bool) return;
  auto* g = gb();
  DamageRgb();
  fx::Hit(fx::kNormalHit, Center());
  const int r = combat::DrawCritical(engine().random());
  int style = fx::number::MonsterHurt;
  if (g && combat::Fires(r, g->Persent_Critical)) {
    damage = combat::CriticalDamage(damage, rules::add(plusBonus(h, 3), g->Damage_Critical));
    style = fx::number::Critical;
    fx::BattleSfx(fx::battle_sound::HitCritical);
  }
  TakeDamage(damage, style);
}

void MonsterScript_bossmode::HIT_SKILL_NEW(int damage, int h) {
  if (Death_Bool) return;
  auto* g = gb();
  DamageRgb();
  fx::Hit(fx::kMagicHit, Center());
  const int r = combat::DrawSkillCritical(engine().random());
  int style = fx::number::SkillDamage;
  if (g && combat::Fires(r, g->Persent_Critical_magic)) {
    damage = combat::CriticalDamage(damage, rules::add(plusBonus(h, 4), g->Damage_Critical_magic));
    style = fx::number::MagicCritical;
    fx::BattleSfx(fx::battle_sound::HitCritical);
  }
  TakeDamage(damage, style);
}

void MonsterScript_bossmode::HEAL(int amount) {
  if (Death_Bool) return;
  HP = rules::add(HP, amount);
  if (!numbersHidden()) fx::Number(fx::number::Heal, amount, Center() + ff::Vec2{0, 0.1f});
  if (HP > MaxHP) HP = MaxHP;
  SetHpBar();
}

void MonsterScript_bossmode::DEATH() {
  auto* g = gb();
  showAlive(false);
  Death_Bool = true;
  if (!PlayerBool) {
    show(Bar_Lv, false);
    if (g && g->Targetting && g->TargettingNum == Num) {
      g->Targetting = false;
      g->CheckTargettingUI();
    }
  }
  fx::BattleSfx(PlayerBool ? fx::battle_sound::HeroDeath : fx::battle_sound::MonsterDeath);
  if (g) g->CheckAllDeath(PlayerBool);
  fx::Effect(fx::effect::Death, Center());
  if (g && engine().prefs().getInt("ShakeCam") == 0) g->Shake_Cam(fx::shake::Jolt);
}

void MonsterScript_bossmode::SetHpBar() {
  HpBarValue = MaxHP > 0 ? static_cast<float>(HP) / static_cast<float>(MaxHP) : 0.0f;
  if (Bar_Red) Bar_Red->value = HpBarValue < 0 ? 0 : HpBarValue;
}

void MonsterScript_bossmode::SetAsBar() {
  auto* g = gb();
  AsBarValue = g && g->ATTIME > 0 ? StreamAS / static_cast<float>(g->ATTIME) : 0.0f;
  if (Bar_Red_AS) Bar_Red_AS->value = AsBarValue;
}

void MonsterScript_bossmode::DamageRgb() {
  if (!Sprite_This) return;
  Sprite_This->tint = ff::Color::rgb(0xff5050);
  ++flashes_;
  startRoutine(DamageRgbRoutine());
}

ff::Routine MonsterScript_bossmode::DamageRgbRoutine() {
  const int mine = flashes_;
  co_await ff::wait(0.25);
  // A monster keeps its dungeon's colour; a hero goes back to white.
  if (Sprite_This && mine == flashes_) Sprite_This->tint = baseTint;
}

std::span<const ff::OpEntry> MonsterScript_bossmode::ops() const {
  static constexpr ff::OpEntry table[] = {
      ff::op<&MonsterScript_bossmode::GetData>("GetData"),     ff::op<&MonsterScript_bossmode::RESETMON>("RESETMON"),
      ff::op<&MonsterScript_bossmode::RESETPLAYER>("RESETPLAYER"), ff::op<&MonsterScript_bossmode::EMPTY>("EMPTY"),
      ff::op<&MonsterScript_bossmode::HIT_int>("HIT"),         ff::op<&MonsterScript_bossmode::HEAL_int>("HEAL"),
      ff::op<&MonsterScript_bossmode::ATTACK>("ATTACK"),       ff::op<&MonsterScript_bossmode::DEATH>("DEATH"),
  };
  return table;
}
