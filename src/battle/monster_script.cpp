#include "battle/monster_script.hpp"

#include "battle/combat_math.hpp"
#include "battle/combat_rules.hpp"
#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "battle/pickups.hpp"
#include "battle/plus_script.hpp"
#include "battle/uief_w_script.hpp"
#include "record/data_manager.hpp"
#include "record/data_stream_manager.hpp"
#include "record/record_limits.hpp"
#include "rules/arith.hpp"
#include "rules/data_base_script.hpp"
#include "tables/data_table_manager.hpp"

namespace {

Game_Script* gs() { return Game_Script::instance; }
bool pref(const char* key) { return ff::Engine::current().prefs().getInt(key) != 0; }
bool buff(int i) {
  auto* t = DataStreamManager::instance;
  return t && t->BuffBool[static_cast<std::size_t>(i)];
}

ff::Object* spawnPickup(mag_item::TYPEITEM kind, ff::Vec2 at) { return SpawnPickupObject(kind, at); }

// The stage battle's ability table is the hero-plus component's.
struct StageSpecials {
  bool Has(fx::Special s) const { return Plus_Script::Has(s); }
  int Value(fx::Special s) const { return Plus_Script::Value(s); }
  bool Roll(fx::Special s) const { return Plus_Script::Roll(s); }
};

}  // namespace

struct MonsterScript::StageGuardHooks {
  MonsterScript& self;
  Game_Script* g;
  void Notice(fx::Special s) const { fx::Passive(fx::passive::Blue, s); }
  void SkillNoCost(int hero) const {
    if (g) g->Skill_No_Cost(hero);
  }
  void CounterAttack() const { self.ATTACK(); }
  void Heal(int amount) const { self.HEAL(amount); }
};

namespace {

}  // namespace

void MonsterScript::start() {
  if (PlayerBool) GetData();
}

void MonsterScript::update(float dt) {
  if (Game_Script::Game_State == 0) INGAME_(dt);
}

ff::Vec2 MonsterScript::Center() const {
  const ff::Vec2 p = object().worldPosition();
  const bool boss = !PlayerBool && Bool_Boss;
  return p + ff::Vec2{0, boss ? 0.8f : 0.5f};
}

void MonsterScript::loadHeroStats(bool keepDamage) {
  auto* g = gs();
  if (!g) return;
  const auto& m = g->Player_Data[static_cast<std::size_t>(Num)];
  StreamAS = 0;
  AsBarValue = 0;
  Index_Monster = 0;
  Rare_Monster = 0;
  show(Bar_Lv, true);
  if (Bar_Lv && shownLevel_ != m.M_Lv) {
    shownLevel_ = m.M_Lv;
    Bar_Lv->send("SetTextData", m.M_Lv);
  }
  if (keepDamage) HP = rules::add(HP, rules::sub(m.M_HP, MaxHP));
  else HP = m.M_HP;
  DAM = m.M_DAM;
  AS = m.M_AS;
  DEF = m.M_DEF;
  MaxHP = m.M_HP;
  // The hero's look follows its rank.
  if (Sprite_This && DataBaseScript::instance && DataManager::HasInstance()) {
    const int rank = rules::at(DataManager::Instance().gameData.HeroRank, Num);
    std::string pic = PicturePrefix + std::to_string(std::clamp(rank, 0, 4) + 1);
    if (pic != Sprite_This->picture) Sprite_This->picture = std::move(pic);
  }
  SetHpBar();
  SetAsBar();
}

void MonsterScript::GetData() {
  if (PlayerBool) {
    loadHeroStats(false);
    return;
  }
  auto* g = gs();
  if (!g) return;
  const auto& m = g->Enemy_Data[static_cast<std::size_t>(Num)];
  StreamAS = 0;
  AsBarValue = 0;
  show(Bar_Lv, true);
  if (Bar_Lv) Bar_Lv->send("SetTextData", m.M_Lv);
  HP = m.M_HP;
  DAM = m.M_DAM;
  AS = m.M_AS;
  DEF = m.M_DEF;
  LV = m.M_Lv;
  Index_Monster = m.MonsterNum;
  Rare_Monster = 0;
  if (m.MonsterNum >= 1 && DataTableManager::instance) Rare_Monster = DataTableManager::instance->refMonster.at(m.MonsterNum).E_RARE;
  ChangeAnimation();
  MaxHP = HP;
  SetHpBar();
}

void MonsterScript::GetData_NotReset() {
  if (PlayerBool) loadHeroStats(true);
}

void MonsterScript::showAlive(bool alive) {
  show(PLAYEROB, alive);
  show(GRAVEOB, !alive && PlayerBool);
  show(Bar_Hp, alive);
  show(Bar_AS, alive);
  // A fallen hero keeps its level over the grave; a fallen monster's goes with it.
  if (alive || !PlayerBool) show(Bar_Lv, alive);
  if (PlayerBool) show(Bar_Skill, alive);
}

void MonsterScript::RESETPLAYER() {
  GetData();
  showAlive(true);
  Death_Bool = false;
  AsBarValue = 0;
  StreamAS = 0;
  SetAsBar();
}

void MonsterScript::RESETMON() {
  Index_Monster = 0;
  Rare_Monster = 0;
  auto* g = gs();
  if (!g) return;
  const auto& m = g->Enemy_Data[static_cast<std::size_t>(Num)];
  if (m.MonsterNum == 0) return;
  showAlive(true);
  Death_Bool = false;
  if (PLAYEROB) PLAYEROB->alpha = 1;
  if (Bar_Lv && shownLevel_ != m.M_Lv) {
    shownLevel_ = m.M_Lv;
    Bar_Lv->send("SetTextData", m.M_Lv);
  }
  AsBarValue = 0;
  StreamAS = 0;
  HP = m.M_HP;
  DAM = m.M_DAM;
  AS = m.M_AS;
  DEF = m.M_DEF;
  LV = m.M_Lv;
  GOLD = rules::fmul(m.M_GOLD, 2.0f);
  GEM = m.M_GEM;
  KEY = m.M_KEY;
  Index_Monster = m.MonsterNum;
  if (Index_Monster > 0 && DataTableManager::instance) {
    const RefMonster& r = DataTableManager::instance->refMonster.at(Index_Monster);
    Rare_Monster = r.E_RARE;
    Bool_Boss = r.E_TYPE == 2 || r.E_TYPE == 4;
  }
  MaxHP = HP;
  SetHpBar();
  SetAsBar();
  ChangeAnimation();
}

void MonsterScript::EMPTY() {
  show(PLAYEROB, false);
  show(GRAVEOB, false);
  show(Bar_Hp, false);
  show(Bar_AS, false);
  show(Bar_Lv, false);
  Death_Bool = true;
  if (PlayerBool) show(Bar_Skill, true);
}

void MonsterScript::RESETGAUGE() {
  StreamAS = 0;
  SetAsBar();
}

void MonsterScript::INGAME_(float dt) {
  if (Death_Bool) return;
  auto* g = gs();
  if (!g) return;
  StreamAS += dt * static_cast<float>(AS);
  if (StreamAS >= static_cast<float>(g->ATTIME)) {
    StreamAS = 0;
    ATTACK();
    if (PlayerBool) {
      StageSpecials specials;
      const combat::FollowUps f = combat::AttackFollowUps(Num, specials);
      if (f.extraAttack) startRoutine(WaitAdded_Attack());
      if (f.freeSkill) startRoutine(WaitAdded_Attack_Skill());
      if (f.charge) startRoutine(WaitAdded_Attack_Coldtimedown());
      if (f.heal) startRoutine(WaitAdded_Attack_Healer());
    }
  }
  SetAsBar();
}

ff::Routine MonsterScript::WaitAdded_Attack() {
  co_await ff::wait(0.5);
  fx::Passive(fx::passive::Green, fx::special::ExtraAttack);
  ATTACK();
}

ff::Routine MonsterScript::WaitAdded_Attack_Skill() {
  co_await ff::wait(0.7);
  fx::Passive(fx::passive::Green, fx::special::SkillAfterAttack);
  if (auto* g = gs()) g->Skill_No_Cost(0);
}

ff::Routine MonsterScript::WaitAdded_Attack_Coldtimedown() {
  co_await ff::wait(0.5);
  fx::Passive(fx::passive::Green, fx::special::ChargeAfterAttack);
  if (auto* g = gs()) g->Skill_Coldtime_Down(2, 2);
}

ff::Routine MonsterScript::WaitAdded_Attack_Healer() {
  co_await ff::wait(0.5);
  fx::Passive(fx::passive::Green, fx::special::HealAfterAttack);
  if (auto* g = gs()) g->HealOne(engine().random().range(0, 5), 20);
}

void MonsterScript::ATTACK() {
  auto* g = gs();
  if (!g) return;
  const ff::Vec2 at = Skill_Pos ? Skill_Pos->worldPosition() : Center() + ff::Vec2{PlayerBool ? 0.6f : -0.6f, 0};
  fx::Slash(Num, !PlayerBool, at);
  if (Mon_Ani) Mon_Ani->setTrigger("ATTACK");
  if (!PlayerBool) g->ATTACK_(DAM, EnemyAttackALL ? 1 : 0, 0);
  else g->ATTACK_PLAYER(DAM, 0, Num);
}

// Every kind of hit ends alike: the number, the loss, the bar, and death at zero.
void MonsterScript::TakeDamage(int damage, int style) {
  if (!pref("Q_TEXTIMG")) fx::Number(style, damage, Center() + ff::Vec2{0, 0.1f});
  HP = rules::sub(HP, damage);
  SetHpBar();
  if (HP <= 0) {
    HP = 0;
    DEATH();
  }
}

void MonsterScript::HIT(int damage) {
  if (Death_Bool) return;
  auto* g = gs();
  if (PlayerBool) {
    StageSpecials specials;
    StageGuardHooks hooks{*this, g};
    damage = combat::GuardHeroHit(damage, specials, hooks);
  }
  DamageRgb();
  fx::Hit(fx::kNormalHit, Center());
  // Every hit draws for a critical; only monsters take one.
  const int r = combat::DrawCritical(engine().random());
  int style = PlayerBool ? fx::number::HeroHurt : fx::number::MonsterHurt;
  if (g && combat::Fires(r, g->Persent_Critical) && !PlayerBool) {
    damage = combat::CriticalDamage(damage, g->Damage_Critical);
    style = fx::number::Critical;
  }
  TakeDamage(damage, style);
}

void MonsterScript::HIT_NEW(const std::vector<int>& a) {
  if (Death_Bool || a.size() < 2) return;
  auto* g = gs();
  int damage = a[0];
  const int h = a[1];
  int b = 0;
  if (DataBaseScript::instance && DataManager::HasInstance())
    b = DataBaseScript::instance->GET_PLUS_DATA_END(rules::at(DataManager::Instance().gameData.HeroPlus, h))[3];
  DamageRgb();
  fx::Hit(fx::kNormalHit, Center());
  const int r = combat::DrawCritical(engine().random());
  int style = PlayerBool ? fx::number::HeroHurt : fx::number::MonsterHurt;
  if (g && combat::Fires(r, g->Persent_Critical) && !PlayerBool) {
    damage = combat::CriticalDamage(damage, rules::add(b, g->Damage_Critical));
    style = fx::number::Critical;
    fx::BattleSfx(fx::battle_sound::HitCritical);
  }
  TakeDamage(damage, style);
}

void MonsterScript::HIT_SKILL(int damage) {
  if (Death_Bool) return;
  auto* g = gs();
  DamageRgb();
  fx::Hit(fx::kMagicHit, Center());
  const int r = combat::DrawSkillCritical(engine().random());
  int style = fx::number::SkillDamage;
  if (g && combat::Fires(r, g->Persent_Critical_magic) && !PlayerBool) {
    damage = combat::CriticalDamage(damage, g->Damage_Critical_magic);
    style = fx::number::MagicCritical;
  }
  TakeDamage(damage, style);
}

void MonsterScript::HIT_SKILL_NEW(int damage, int h) {
  if (Death_Bool) return;
  auto* g = gs();
  int e = 0;
  if (DataBaseScript::instance && DataManager::HasInstance())
    e = DataBaseScript::instance->GET_PLUS_DATA_END(rules::at(DataManager::Instance().gameData.HeroPlus, h))[4];
  DamageRgb();
  fx::Hit(fx::kMagicHit, Center());
  const int r = combat::DrawSkillCritical(engine().random());
  int style = fx::number::SkillDamage;
  if (g && combat::Fires(r, g->Persent_Critical_magic) && !PlayerBool) {
    damage = combat::CriticalDamage(damage, rules::add(g->Damage_Critical_magic, e));
    style = fx::number::MagicCritical;
    fx::BattleSfx(fx::battle_sound::HitCritical);
  }
  TakeDamage(damage, style);
}

void MonsterScript::HEAL(int amount) {
  if (Death_Bool) return;
  HP = combat::Healed(HP, amount, MaxHP);
  if (!pref("Q_TEXTIMG")) fx::Number(fx::number::Heal, amount, Center() + ff::Vec2{0, 0.1f});
  SetHpBar();
}

void MonsterScript::DEATH() {
  auto* g = gs();
  showAlive(false);
  Death_Bool = true;
  if (!PlayerBool && g && g->Targetting && g->TargettingNum == Num) g->Targetting = false;
  fx::BattleSfx(PlayerBool ? fx::battle_sound::HeroDeath : fx::battle_sound::MonsterDeath);
  if (g) g->CheckAllDeath(PlayerBool);
  fx::Effect(fx::effect::Death, Center());
  DROPITEM();
  if (!pref("ShakeCam") && g) g->Shake_Cam(fx::shake::Jolt);
}

void MonsterScript::DROPITEM() {
  if (PlayerBool) return;
  auto* g = gs();
  if (!g) return;
  record::CountUp(g->Q_KILLMONSTER);
  if (Rare_Monster >= 3) g->Death_Enemy_Boss();
  else g->Death_Enemy_Normal();
  const int gold = combat::Payout(GOLD, buff(0), buff(3), g->GetGoldPlus);
  GOLD = gold;
  auto& rnd = engine().random();
  auto offset = [&rnd] { return ff::Vec2{rnd.range(-0.2f, 0.2f), rnd.range(-0.2f, 0.2f)}; };
  if (pref("Q_GOLD")) {
    g->GOLD += gold;
  } else {
    const combat::Coins coins = combat::SplitCoins(gold);
    for (int i = 0; i < coins.thousands; ++i) {
      if (!coins.thousandsAtOnce) {
        Ins_Gold_1000(offset());
      } else {
        g->GOLD += 1000;
      }
    }
    for (int i = 0; i < coins.hundreds; ++i) Ins_Gold_100(offset());
    for (int i = 0; i < coins.tens; ++i) Ins_Gold_10(offset());
    for (int i = 0; i < coins.ones; ++i) Ins_Gold_1(offset());
  }
  if (KEY > 0) {
    const int n = combat::Payout(KEY, buff(1), false, g->GetBonePlus);
    if (pref("Q_GOLD")) {
      g->GetBone_InGame(n);
    } else if (auto* o = spawnPickup(mag_item::TYPEITEM::BONE, object().worldPosition() + offset() + ff::Vec2{0, 0.3f})) {
      o->send("SetNumber", n);
    }
  }
}

void MonsterScript::Ins_Gold_1(ff::Vec2 off) {
  spawnPickup(mag_item::TYPEITEM::GOLD, object().worldPosition() + ff::Vec2{0, 0.3f} + off);
}
void MonsterScript::Ins_Gold_10(ff::Vec2 off) {
  spawnPickup(mag_item::TYPEITEM::GOLD10, object().worldPosition() + ff::Vec2{0, 0.3f} + off);
}
void MonsterScript::Ins_Gold_100(ff::Vec2 off) {
  spawnPickup(mag_item::TYPEITEM::GOLD100, object().worldPosition() + ff::Vec2{0, 0.3f} + off);
}
void MonsterScript::Ins_Gold_1000(ff::Vec2 off) {
  spawnPickup(mag_item::TYPEITEM::GOLD1000, object().worldPosition() + ff::Vec2{0, 0.3f} + off);
}

void MonsterScript::SetHpBar() {
  HpBarValue = MaxHP > 0 ? static_cast<float>(HP) / static_cast<float>(MaxHP) : 0.0f;
  if (Bar_Red) Bar_Red->value = HpBarValue < 0 ? 0 : HpBarValue;
}

void MonsterScript::SetAsBar() {
  auto* g = gs();
  AsBarValue = g && g->ATTIME > 0 ? StreamAS / static_cast<float>(g->ATTIME) : 0.0f;
  if (Bar_Red_AS) Bar_Red_AS->value = AsBarValue;
}

void MonsterScript::ChangeAnimation() {
  if (PlayerBool || !Sprite_This || Index_Monster <= 0) return;
  if (shownPicture_.empty() || Index_Monster != shownKind_) {
    shownKind_ = Index_Monster;
    shownPicture_ = "Mon_" + std::to_string(Index_Monster);
    Sprite_This->picture = shownPicture_;
    // Bosses were drawn larger, on a taller box.
    Sprite_This->size = Bool_Boss ? ff::Vec2{173.0f / 128, 160.0f / 128} : ff::Vec2{130.0f / 128, 130.0f / 128};
    Sprite_This->offset = {0, Sprite_This->size.y * 0.5f};
  }
}

void MonsterScript::DamageRgb() {
  if (!Sprite_This) return;
  Sprite_This->tint = ff::Color::rgb(0xff5050);
  ++flashes_;
  startRoutine(DamageRgbRoutine());
}

ff::Routine MonsterScript::DamageRgbRoutine() {
  const int mine = flashes_;
  co_await ff::wait(0.25);
  if (Sprite_This && mine == flashes_) Sprite_This->tint = ff::colors::white;
}

std::span<const ff::OpEntry> MonsterScript::ops() const {
  static constexpr ff::OpEntry table[] = {
      ff::op<&MonsterScript::GetData>("GetData"),       ff::op<&MonsterScript::GetData_NotReset>("GetData_NotReset"),
      ff::op<&MonsterScript::RESETPLAYER>("RESETPLAYER"), ff::op<&MonsterScript::RESETMON>("RESETMON"),
      ff::op<&MonsterScript::EMPTY>("EMPTY"),           ff::op<&MonsterScript::RESETGAUGE>("RESETGAUGE"),
      ff::op<&MonsterScript::ATTACK>("ATTACK"),         ff::op<&MonsterScript::HIT_int>("HIT"),
      ff::op<&MonsterScript::HIT_NEW_op>("HIT_NEW"),    ff::op<&MonsterScript::HEAL_int>("HEAL"),
      ff::op<&MonsterScript::DEATH>("DEATH"),           ff::op<&MonsterScript::DROPITEM>("DROPITEM"),
  };
  return table;
}
