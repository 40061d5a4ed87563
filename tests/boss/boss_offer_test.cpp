// The clear's doubled reward is reward offer 8, taken through the dispatcher like every other:
// it is noted in the two offer keys, counted in the video statistic and the fast quest's offer
// counter, and granted by the grant the boss fight registers for it, once.
#include <gtest/gtest.h>

#include "battle/reward_offers.hpp"
#include "boss/boss_fixture.hpp"
#include "record/pref_vault.hpp"
#include "rules/arith.hpp"

namespace fftest {
namespace {

int offersCounted(const GameData& g) { return g.Fast_Quest_Now_Value.size() > 4 ? g.Fast_Quest_Now_Value[4] : 0; }

TEST_F(BossFixture, TheDoublingIsOffer8NotedCountedSavedAndGrantedOnce) {
  launch(0, 1, [](GameData& r) { r.MAX_VIEWVIDEO = 7; });
  store.setInt("ADMOB_REWARD_TYPE", 3);
  store.setInt("ADMOB_REWARD_KEY", 5);
  fight();
  const int kind = g().Item_Type, amount = g().Item_Number, before = material(kind);
  const int counted = offersCounted(rec());
  killMonsters();
  ASSERT_TRUE(runUntil([&] { return g().Game_State == boss_state::ClearScreen; }, 3));
  EXPECT_EQ(rec().MAX_VIEWVIDEO, 7) << "the clear itself is no offer";
  g().to2x();
  EXPECT_EQ(store.getInt("ADMOB_REWARD_TYPE"), 8);
  EXPECT_EQ(store.getInt("ADMOB_REWARD_KEY"), 0);
  EXPECT_EQ(rec().MAX_VIEWVIDEO, 8);
  EXPECT_EQ(offersCounted(rec()), counted + 1);
  EXPECT_EQ(material(kind), before + 2 * amount);
  // All of it is in the save the grant makes.
  const GameData stored = PrefVaultPro2::GetClass<GameData>(DataManager::kRecordKey);
  EXPECT_EQ(stored.MAX_VIEWVIDEO, 8);
  EXPECT_EQ(offersCounted(stored), counted + 1);
  EXPECT_EQ(rules::at(stored.Material_Armor, kind), before + 2 * amount);
  // The automatic call a second later finds it taken: no second offer, no second grant.
  seconds(1.5);
  EXPECT_EQ(rec().MAX_VIEWVIDEO, 8);
  EXPECT_EQ(material(kind), before + 2 * amount);
}

TEST_F(BossFixture, TheDoublingRunsTheGrantRegisteredForOffer8) {
  launch(0, 1);
  fight();
  int granted = 0;
  FullAD_Ingame::SetGrant(FullAD_Ingame::BossDouble, [&](int key) {
    EXPECT_EQ(key, 0);
    ++granted;
  });
  const int kind = g().Item_Type, before = material(kind);
  g().to2x();
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(material(kind), before) << "the doubling is the registered grant's, nothing else's";
  FullAD_Ingame::SetGrant(FullAD_Ingame::BossDouble, {});
}

}  // namespace
}  // namespace fftest
