// The rules the stage battle and the boss fight play alike, each case run against both fights:
// the struck hero's abilities, criticals, heals, taunt, the player's target, an attack's
// follow-ups and the skill gauges. What one fight does its own way is tested beside it
// (tests/battle/*, tests/boss/boss_fight_test.cpp).
#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

#include "battle/battle_fixture.hpp"
#include "battle/combat_math.hpp"
#include "battle/combat_rules.hpp"
#include "battle/combatant.hpp"
#include "battle/plus_script.hpp"
#include "battle/skill_script.hpp"
#include "boss/boss_fixture.hpp"
#include "record/data_stream_manager.hpp"
#include "rules/data_base_script.hpp"

namespace fftest {
namespace {

// The handles both fights offer alike: their controllers spell these fields the same way.
template <class Fixture>
class Handles : public Fixture {
 protected:
  Fight& theFight() { return this->g(); }
  Combatant& heroOf(int h) { return this->hero(h); }
  Combatant& monsterOf(int j) { return this->monster(j); }
  SkillGauge& gauge() { return this->g().Skills(); }
  float& charge(int h) { return this->g().Skill_Time_Stream[static_cast<std::size_t>(h)]; }
  float& speed(int h) { return this->g().Skill_Spdup_Time_Stream[static_cast<std::size_t>(h)]; }
  float need(int h) { return this->g().Skill_Time[static_cast<std::size_t>(h)]; }
  void cast(int h) { this->g().toskill_mini(h); }
  void setTarget(bool on, int slot) {
    this->g().Targetting = on;
    this->g().TargettingNum = slot;
  }
  bool targeting() { return this->g().Targetting; }
  void criticals(int chance, int extra, int skillChance, int skillExtra) {
    this->g().Persent_Critical = chance;
    this->g().Damage_Critical = extra;
    this->g().Persent_Critical_magic = skillChance;
    this->g().Damage_Critical_magic = skillExtra;
  }
};

// Each fight's own: how it starts (a fight in which nobody strikes and no skill ends it, so that
// only what a case does happens), its ability table, its skill object, and its one difference
// the cases check.
class StageFight : public Handles<BattleFixture> {
 protected:
  using SkillObject = Skill_Script;
  static constexpr bool kShakePerMonster = false;
  void begin() {
    launch();
    for (int s = 0; s < 5; ++s) {
      hero(s).AS = 0;
      monster(s).AS = 0;
      monster(s).HP = monster(s).MaxHP = 1 << 29;
    }
  }
  void own(fx::Special s, int value) {
    Plus_Script::instance->SP_BOOL[static_cast<std::size_t>(s.index)] = true;
    Plus_Script::instance->SP_VALUE[static_cast<std::size_t>(s.index)] = value;
  }
  void disown(fx::Special s) { Plus_Script::instance->SP_BOOL[static_cast<std::size_t>(s.index)] = false; }
};

class BossFight : public Handles<BossFixture> {
 protected:
  using SkillObject = Skill_Script_boss;
  static constexpr bool kShakePerMonster = true;
  void begin() {
    launch(0, 1);
    fight();
    stillGauges();
    for (int j = 0; j < 5; ++j)
      if (!monster(j).Death_Bool) monster(j).HP = monster(j).MaxHP = 1 << 29;
  }
  void own(fx::Special s, int value) {
    g().SP_BOOL[static_cast<std::size_t>(s.index)] = true;
    g().SP_VALUE[static_cast<std::size_t>(s.index)] = value;
  }
  void disown(fx::Special s) { g().SP_BOOL[static_cast<std::size_t>(s.index)] = false; }
};

template <class F>
class FightRules : public F {
 protected:
  // The first living monster slot (boss stages may leave slots empty).
  int firstMonster() {
    for (int j = 0; j < 5; ++j)
      if (!this->monsterOf(j).Death_Bool) return j;
    return -1;
  }
  long long livingMonsterHp() {
    long long sum = 0;
    for (int j = 0; j < 5; ++j)
      if (!this->monsterOf(j).Death_Bool) sum += this->monsterOf(j).HP;
    return sum;
  }
};

using BothFights = ::testing::Types<StageFight, BossFight>;
class FightName {
 public:
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, StageFight> ? "Stage" : "Boss";
  }
};
TYPED_TEST_SUITE(FightRules, BothFights, FightName);

TYPED_TEST(FightRules, TheStruckHerosAbilitiesActInTheirOrder) {
  this->begin();
  auto& h4 = this->heroOf(4);
  h4.HP = h4.MaxHP = 100000;
  // A dodge (slot 16) that fires leaves nothing for the cut of slot 17; one that cannot fire
  // leaves the cut.
  this->own(fx::special::Dodge, 100);
  this->own(fx::special::Toughness, 50);
  h4.HIT(100);
  EXPECT_EQ(h4.HP, 100000);
  this->own(fx::special::Dodge, -1);
  h4.HIT(100);
  EXPECT_EQ(h4.HP, 100000 - 50);
  this->disown(fx::special::Dodge);
  this->disown(fx::special::Toughness);
  // The counterattack comes before the blow lands, so even a killing blow is answered.
  this->own(fx::special::Counter, 100);
  this->criticals(-1, 0, -1, 0);
  this->setTarget(false, 0);
  const long long before = this->livingMonsterHp();
  h4.HP = 10;
  h4.HIT(1000);
  EXPECT_TRUE(h4.Death_Bool);
  EXPECT_EQ(this->livingMonsterHp(), before - h4.DAM);
  // The flat heal of slot 19 comes before the blow too: lost at full health.
  this->own(fx::special::HealWhenHurt, 30);
  auto& h1 = this->heroOf(1);
  h1.HP = h1.MaxHP = 1000;
  h1.HIT(100);
  EXPECT_EQ(h1.HP, 900);
  h1.HIT(100);
  EXPECT_EQ(h1.HP, 830);
}

TYPED_TEST(FightRules, OnlyMonstersTakeCriticalsAndAPlusLevelRaisesThem) {
  this->begin();
  const int j = this->firstMonster();
  ASSERT_GE(j, 0);
  auto& m = this->monsterOf(j);
  this->criticals(100, 50, 100, 50);
  const auto plus = DataBaseScript::instance->GET_PLUS_DATA_END(0);
  struct Case {
    const char* what;
    std::function<void()> strike;
    Combatant* target;
    int expected;
  } cases[] = {
      {"blow on a hero", [&] { this->heroOf(2).HIT(100); }, &this->heroOf(2), 100},
      {"hero's blow", [&] { m.HIT_NEW(100, 0); }, &m, combat::CriticalDamage(100, 50 + plus[3])},
      {"hero's skill", [&] { m.HIT_SKILL_NEW(100, 0); }, &m, combat::CriticalDamage(100, 50 + plus[4])},
  };
  for (auto& c : cases) {
    c.target->HP = c.target->MaxHP = 1 << 20;
    c.strike();
    EXPECT_EQ((1 << 20) - c.target->HP, c.expected) << c.what;
  }
}

// A chance of 0 still fires: once in 100 blow draws, once in 101 skill draws.
TYPED_TEST(FightRules, AChanceOfZeroStillFiresOnceInAHundred) {
  this->begin();
  auto& m = this->monsterOf(this->firstMonster());
  this->criticals(0, 100, 0, 100);
  int skillCrits = 0, blowCrits = 0;
  for (int i = 0; i < 5050; ++i) {
    int hp = m.HP;
    m.HIT_SKILL_NEW(100, 0);
    if (hp - m.HP > 100) ++skillCrits;
    hp = m.HP;
    m.HIT_NEW(100, 0);
    if (hp - m.HP > 100) ++blowCrits;
  }
  EXPECT_NEAR(skillCrits, 50, 25);
  EXPECT_NEAR(blowCrits, 50, 25);
}

TYPED_TEST(FightRules, HealsCapAtFullAndIgnoreTheDeadAndAnEqualBlowKills) {
  this->begin();
  Fight& f = this->theFight();
  auto& h = this->heroOf(0);
  h.MaxHP = 999;
  h.HP = 100;
  f.HealOne(0, 20);
  EXPECT_EQ(h.HP, 299);
  h.HEAL(5000);
  EXPECT_EQ(h.HP, 999);
  h.HP = 50;
  h.HIT(50);
  EXPECT_TRUE(h.Death_Bool);
  EXPECT_EQ(h.HP, 0);
  f.HealOne(0, 50);
  h.HEAL(10);
  EXPECT_EQ(h.HP, 0);
  // The party heal lifts every living hero by the heal skill's percent.
  auto& p = this->heroOf(3);
  p.MaxHP = 1000;
  p.HP = 1;
  f.CheckAttack_Player(0, 4);
  EXPECT_EQ(p.HP, std::min(1000, 1 + combat::PercentOfHealth(DataBaseScript::instance->GetSkillAbility(3), 1000)));
}

TYPED_TEST(FightRules, ATauntDrawsEverySingleBlowWhileTheTaunterLives) {
  this->begin();
  Fight& f = this->theFight();
  for (int h = 0; h < 5; ++h) this->heroOf(h).HP = this->heroOf(h).MaxHP = 10000;
  f.Taunt_Skill(30, 4);
  for (int i = 0; i < 50; ++i) f.ATTACK_(1, 0, 0);
  EXPECT_EQ(this->heroOf(4).HP, 10000 - 50);
  // A blow on every hero still strikes them all.
  f.ATTACK_(1, 1, 0);
  for (int h = 0; h < 4; ++h) EXPECT_EQ(this->heroOf(h).HP, 10000 - 1) << h;
  // With the taunter down the blows spread over the living.
  this->heroOf(4).HIT(1 << 30);
  for (int i = 0; i < 200; ++i) f.ATTACK_(1, 0, 0);
  int spread = 0;
  for (int h = 0; h < 4; ++h) {
    EXPECT_LT(this->heroOf(h).HP, 10000 - 1) << h;
    spread += 10000 - 1 - this->heroOf(h).HP;
  }
  EXPECT_EQ(spread, 200);
}

TYPED_TEST(FightRules, ASetTargetTakesEveryBlowAndSkillAndFallsWithIt) {
  this->begin();
  Fight& f = this->theFight();
  this->criticals(-1, 0, -1, 0);
  const int j = this->firstMonster();
  auto& m = this->monsterOf(j);
  this->setTarget(true, j);
  const long long before = this->livingMonsterHp();
  for (int i = 0; i < 5; ++i) f.ATTACK_PLAYER(10, 0, 2);
  EXPECT_EQ(before - this->livingMonsterHp(), 50);
  EXPECT_EQ(m.MaxHP - m.HP, 50);
  m.HIT_SKILL_NEW(1 << 30, 0);
  EXPECT_FALSE(this->targeting()) << "a fallen target is cleared";
}

// Hero 0 strikes again half a second after its attack; hero 2's attack adds two seconds of
// charge; hero 0's recharge makes its skill ready again after a cast.
TYPED_TEST(FightRules, AnAttacksFollowUpsAndTheRechargeAbility) {
  this->begin();
  Fight& f = this->theFight();
  this->criticals(-1, 0, -1, 0);
  this->setTarget(false, 0);
  this->own(fx::special::ExtraAttack, 100);
  auto& h0 = this->heroOf(0);
  const long long before = this->livingMonsterHp();
  h0.StreamAS = static_cast<float>(f.GaugeLength());
  h0.INGAME_(0);
  EXPECT_EQ(before - this->livingMonsterHp(), h0.DAM);
  this->seconds(0.6);
  EXPECT_EQ(before - this->livingMonsterHp(), 2 * h0.DAM);

  this->own(fx::special::ChargeAfterAttack, 100);
  this->speed(2) = 0;  // only the ability adds charge
  this->charge(2) = 0;
  auto& h2 = this->heroOf(2);
  h2.StreamAS = static_cast<float>(f.GaugeLength());
  h2.INGAME_(0);
  this->seconds(0.6);
  EXPECT_FLOAT_EQ(this->charge(2), std::min(2.0f, this->need(2)));

  this->own(fx::special::SkillRecharge, 100);
  this->speed(0) = 0;
  this->charge(0) = this->need(0);
  this->cast(0);
  EXPECT_EQ(this->charge(0), 0);
  this->seconds(0.6);
  EXPECT_EQ(this->charge(0), this->need(0));
}

TYPED_TEST(FightRules, TheSkillChargeBuffDoublesCharging) {
  this->begin();
  auto charged = [&](bool buff) {
    DataStreamManager::instance->TimeBuff[2] = buff ? 100.0f : 0.0f;
    DataStreamManager::instance->BuffBool[2] = buff;
    for (int h = 0; h < 5; ++h) this->charge(h) = 0;
    this->frames(30);
    std::array<float, 5> c{};
    for (int h = 0; h < 5; ++h) c[static_cast<std::size_t>(h)] = this->charge(h);
    return c;
  };
  const auto plain = charged(false), doubled = charged(true);
  for (int h = 0; h < 5; ++h) {
    EXPECT_GT(plain[static_cast<std::size_t>(h)], 0) << h;
    EXPECT_NEAR(doubled[static_cast<std::size_t>(h)], 2 * plain[static_cast<std::size_t>(h)], 1e-3) << h;
  }
}

// A cast empties the charge and lands half a second later, the archer's three times 0.05 s
// apart; a dead hero's full skill is not cast; a free cast leaves the charge as it is.
TYPED_TEST(FightRules, CastsLandHalfASecondLaterWithTheirRepeats) {
  this->begin();
  SkillGauge& s = this->gauge();
  struct Case {
    int hero;
    int applications;
  } cases[] = {{0, 1}, {1, 3}};
  for (const auto& c : cases) {
    this->charge(c.hero) = this->need(c.hero);
    const int applied = s.Applied;
    this->cast(c.hero);
    EXPECT_LT(this->charge(c.hero), this->need(c.hero)) << c.hero;
    this->seconds(0.45);
    EXPECT_EQ(s.Applied, applied) << c.hero;
    this->seconds(0.07);  // past 0.5 s, before the first repeat at 0.55 s
    EXPECT_EQ(s.Applied, applied + 1) << c.hero;
    this->seconds(0.2);
    EXPECT_EQ(s.Applied, applied + c.applications) << c.hero;
  }
  this->charge(2) = this->need(2);
  this->heroOf(2).HIT(1 << 30);
  this->cast(2);
  EXPECT_EQ(this->charge(2), this->need(2)) << "a dead hero casts nothing";
  this->speed(4) = 0;
  this->charge(4) = 1;
  const int applied = s.Applied;
  this->theFight().Skill_No_Cost(4);
  this->seconds(0.6);
  EXPECT_EQ(s.Applied, applied + 1);
  EXPECT_EQ(this->charge(4), 1);
}

TYPED_TEST(FightRules, AGaugeWithNoRateNeverFills) {
  this->begin();
  const long long before = this->livingMonsterHp();
  int hp[5];
  for (int h = 0; h < 5; ++h) hp[h] = this->heroOf(h).HP;
  auto& m = this->monsterOf(this->firstMonster());
  const float gauge = m.StreamAS;
  this->seconds(20);
  for (int h = 0; h < 5; ++h) EXPECT_EQ(this->heroOf(h).HP, hp[h]) << h;
  EXPECT_EQ(this->livingMonsterHp(), before);
  EXPECT_EQ(m.StreamAS, gauge);
}

// An attack on every monster strikes each living one; the stage battle shakes the camera once
// for it, boss mode once for each monster struck.
TYPED_TEST(FightRules, AnAllAttackStrikesEveryLivingMonster) {
  this->begin();
  this->criticals(-1, 0, -1, 0);
  auto& o = this->engine->create("Skill");
  auto& skill = o.template add<typename TypeParam::SkillObject>();
  skill.Skill_Num = 2;
  skill.Skill_Type = FightSkill::SKILLTYPE::ALLATTACK;
  int living = 0;
  for (int j = 0; j < 5; ++j) living += this->monsterOf(j).Death_Bool ? 0 : 1;
  const long long before = this->livingMonsterHp();
  const int shakes = fx::counts().shakes;
  skill.USESKILL(2);
  const int strength =
      combat::SkillStrength(this->theFight().HeroDamage(2), DataBaseScript::instance->GetSkillAbility(2));
  EXPECT_EQ(before - this->livingMonsterHp(), static_cast<long long>(living) * strength);
  EXPECT_EQ(fx::counts().shakes - shakes, TypeParam::kShakePerMonster ? living : 1);
}

// A one-monster skill's strength is its hero's damage raised by its ability percent.
TYPED_TEST(FightRules, ASkillsStrengthIsItsHerosDamageRaisedByItsAbility) {
  this->begin();
  this->criticals(-1, 0, -1, 0);
  const int j = this->firstMonster();
  this->setTarget(true, j);
  auto& m = this->monsterOf(j);
  const int d = this->theFight().HeroDamage(0);
  const int a = DataBaseScript::instance->GetSkillAbility(0);
  this->charge(0) = this->need(0);
  this->cast(0);
  this->seconds(0.6);
  EXPECT_EQ(m.MaxHP - m.HP, combat::SkillStrength(d, a));
  EXPECT_EQ(combat::SkillStrength(1000, 500), 6000);
}

}  // namespace
}  // namespace fftest
