// Combatants, targeting, taunt, heals, payouts and the chest, headless against the real scene.
#include <gtest/gtest.h>

#include "battle/battle_fixture.hpp"
#include "battle/fx_calls.hpp"
#include "battle/pickups.hpp"
#include "record/data_stream_manager.hpp"

namespace fftest {
namespace {

// The pickups lying on the field, by kind (mag_item::TYPEITEM).
std::array<int, 9> pickupsOnField(ff::Engine& e) {
  // Without a "Field" object every count stays 0. Pickups already marked destroyed are skipped, as
  // they can still be listed among the field's children.
  std::array<int, 9> n{};
  if (ff::Object* field = e.find("Field"))
    for (ff::Object* o : field->children())
      if (auto* m = o->get<mag_item>(); m && !o->destroyed()) ++n[static_cast<std::size_t>(m->ItemType)];
  return n;
}
// Coins of 1000, 100, 10 and 1 among them.
std::array<int, 4> coinsOnField(ff::Engine& e) {
  const auto n = pickupsOnField(e);
  using K = mag_item::TYPEITEM;
  auto at = [&n](K k) { return n[static_cast<std::size_t>(k)]; };
  return {at(K::GOLD1000), at(K::GOLD100), at(K::GOLD10), at(K::GOLD)};
}
// Gives what was added between two counts, so coins left lying by earlier cases do not disturb the
// next one.
std::array<int, 4> minus(std::array<int, 4> a, const std::array<int, 4>& b) {
  for (std::size_t i = 0; i < 4; ++i) a[i] -= b[i];
  return a;
}

TEST_F(BattleFixture, BigPayoutsComeAtOnceInThousandsAndTheRestAsCoins) {
  launch();
  // From 10000 gold on, the whole thousands are credited at once and only the rest drops: 12345
  // pays 12000 and leaves 3, 4 and 5 coins of 100, 10 and 1. Below that everything drops, so 9999
  // gives nine of each coin.
  struct Case {
    int gold;
    std::array<int, 4> coins;  // of 1000, 100, 10, 1
    int atOnce;
  } cases[] = {
      {12345, {0, 3, 4, 5}, 12000}, {9999, {9, 9, 9, 9}, 0}, {10000, {0, 0, 0, 0}, 10000}, {7, {0, 0, 0, 7}, 0}};
  g().GetGoldPlus = 0;
  for (const auto& c : cases) {
    auto& m = monster(0);
    m.GOLD = c.gold;
    m.KEY = 0;
    const double before = g().GOLD;
    const auto lying = coinsOnField(*engine);
    // No frame runs between the drop and the checks, so no coin can be collected yet and the
    // change in GOLD is the direct payment alone.
    m.DROPITEM();
    EXPECT_EQ(minus(coinsOnField(*engine), lying), c.coins) << c.gold;
    EXPECT_EQ(g().GOLD - before, c.atOnce) << c.gold;
  }
}

TEST_F(BattleFixture, CoinsFlyToTheCounterAndCreditTheirValue) {
  launch();
  g().GetGoldPlus = 0;
  auto& m = monster(1);
  m.GOLD = 123;
  m.KEY = 4;
  const double gold = g().GOLD, bone = g().BONE;
  m.DROPITEM();
  // Coins credit their value only on arrival, so the sums are awaited. The monster's KEY amount
  // ends up in BONE.
  ASSERT_TRUE(runUntil([&] { return g().GOLD - gold == 123 && g().BONE - bone == 4; }, 5));
}

TEST_F(BattleFixture, LoadedMonstersPayDoubleGoldAndBuffsAddMore) {
  launch();
  g().Enemy_Data[2].M_GOLD = 7;
  g().Enemy_Data[2].MonsterNum = 1;
  // The reset loads the monster from its data row and doubles the row's gold, 7 to 14.
  monster(2).RESETMON();
  EXPECT_EQ(monster(2).GOLD, 14);
  DataStreamManager::instance->BuffBool[0] = true;
  DataStreamManager::instance->BuffBool[3] = true;
  g().GetGoldPlus = 50;
  engine->prefs().setInt("Q_GOLD", 1);  // straight into the purse, to read the sum
  const double before = g().GOLD;
  monster(2).DROPITEM();
  // The two buffs together triple the 14 to 42. The 50 percent bonus is taken from the base 14,
  // which adds 7, and not from the tripled sum, which would add 21.
  EXPECT_EQ(g().GOLD - before, 42 + 7);
}

TEST_F(BattleFixture, TauntRunsOutOnlyWhileTheBattleRuns) {
  launch();
  g().Taunt_Skill(1, 0);
  // In state 10 the taunt's clock stands still: two seconds pass here without ending it, though
  // 1.1 seconds are enough once the state is back to 0.
  Game_Script::Game_State = 10;
  seconds(2);
  EXPECT_TRUE(g().Tauntting);
  Game_Script::Game_State = 0;
  seconds(1.1);
  EXPECT_FALSE(g().Tauntting);
  EXPECT_FALSE(g().PLAYEROB_TAUNTEF[0]->activeSelf());
}

TEST_F(BattleFixture, KillsCountByRarityAndNumbersCanBeSwitchedOff) {
  launch();
  auto& m = monster(0);
  m.KEY = 0;
  // DROPITEM does the counting, so one monster can be counted twice. Rarity 3 counts as a boss and
  // rarity 2 as a normal kill.
  m.Rare_Monster = 3;
  m.DROPITEM();
  m.Rare_Monster = 2;
  m.DROPITEM();
  EXPECT_EQ(g().KillsBoss, 1);
  EXPECT_EQ(g().KillsNormal, 1);
  // The live counter has moved on by two while the record still holds the value from before the
  // kills.
  EXPECT_EQ(g().Q_KILLMONSTER, DataManager::Instance().gameData.MAX_KILLMONSTER + 2);

  engine->prefs().setInt("Q_TEXTIMG", 1);
  const int shown = fx::counts().numbers[2];
  const int hp = monster(1).HP;
  monster(1).HIT_NEW({5, 0});
  EXPECT_EQ(fx::counts().numbers[2], shown) << "no floating number";
  EXPECT_LT(monster(1).HP, hp) << "the damage is dealt all the same";
}

TEST_F(BattleFixture, ReloadingAHeroKeepsItsWounds) {
  launch();
  auto& m = hero(1);
  m.MaxHP = 100;
  m.HP = 50;
  g().Player_Data[1].M_HP = 120;
  m.GetData_NotReset();
  // The gain in maximum health is added to the current health: 50 + (120 - 100) = 70, so the hero
  // still lacks 50.
  EXPECT_EQ(m.HP, 70);
  EXPECT_EQ(m.MaxHP, 120);
}

TEST_F(BattleFixture, TapsPickAndDropATargetButNotADeadMonster) {
  launch();
  auto tap = [&](ff::Object* o) {
    // The object's position is moved up by 0.9 world units and then converted to the screen
    // coordinates the pointer calls expect.
    const ff::Vec2 ref = engine->camera().worldToRef(o->worldPosition() + ff::Vec2{0, 0.9f});  // the head
    engine->pointerDown(ref);
    engine->pointerUp(ref);
    frames(1);
  };
  tap(g().ENEMYOB[1]);
  EXPECT_TRUE(g().Targetting);
  EXPECT_EQ(g().TargettingNum, 1);
  EXPECT_TRUE(g().Sprite_Select[1]->activeSelf());
  // A second tap on the chosen monster lets it go, which also leaves no target before the dead
  // monster is tried.
  tap(g().ENEMYOB[1]);
  EXPECT_FALSE(g().Targetting);
  monster(0).HIT_SKILL(1 << 30);
  tap(g().ENEMYOB[0]);
  EXPECT_FALSE(g().Targetting);
}

TEST_F(BattleFixture, ChestHoldsFifteenGoldAStageLevel) {
  launch();
  g().MAPLV = 7;
  auto* chest = g().ChestOb->get<Item_Chest>();
  // Open it again until it holds gold rather than potions, soul stones or a heal.
  std::array<int, 4> coins{};
  // What the chest holds varies from one opening to the next, so it is reopened up to 40 times
  // until coins appear. If none ever do, the checks below fail.
  for (int i = 0; i < 40 && coins == std::array<int, 4>{}; ++i) {
    const auto lying = coinsOnField(*engine);
    chest->Open = false;
    chest->OpenThis();
    coins = minus(coinsOnField(*engine), lying);
  }
  EXPECT_EQ(chest->outgold, 105);
  // 15 * 7 = 105, laid out as one coin of 100 and five of 1.
  EXPECT_EQ(coins, (std::array<int, 4>{0, 1, 0, 5}));
  EXPECT_TRUE(chest->Open);
  const auto lying = pickupsOnField(*engine);
  chest->OpenThis();
  EXPECT_EQ(pickupsOnField(*engine), lying) << "an open chest stays as it is";
}

// A fallen hero keeps its level over its grave; a fallen monster's goes with it.
TEST_F(BattleFixture, AFallenHeroKeepsItsLevelLabel) {
  launch();
  struct Case {
    bool heroSide;
    bool labelStays;
  } cases[] = {{true, true}, {false, false}};
  for (const auto& c : cases) {
    // Both sides are the same type, so one loop can check where their labels differ and that the
    // health bar goes for both.
    MonsterScript& m = c.heroSide ? hero(1) : monster(1);
    ASSERT_TRUE(m.Bar_Lv->activeSelf());
    m.HIT_SKILL(1 << 30);
    ASSERT_TRUE(m.Death_Bool);
    EXPECT_EQ(m.Bar_Lv->activeSelf(), c.labelStays) << c.heroSide;
    EXPECT_FALSE(m.Bar_Hp->activeSelf()) << c.heroSide;
  }
  // A revival costs a soul stone, so one is provided first.
  g().SoulStone = 1;
  g().Recovery_Hero(1);
  EXPECT_TRUE(hero(1).Bar_Lv->activeSelf());
}

}  // namespace
}  // namespace fftest
