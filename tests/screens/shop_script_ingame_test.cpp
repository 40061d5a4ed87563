// The shop tab's gold packs and the two grants.
#include "screens/shop_script_ingame.hpp"

#include <gtest/gtest.h>

#include "rules/data_base_script.hpp"
#include "screens/menu_fixture.hpp"

namespace fftest {
namespace {

// Tests the shop tab's gold packs, whose amounts are multiples of the party's damage, and the
// direct gem and bone grants. The amounts are worked out when the tab is selected and then held in
// GoldBuy, which feeds both the labels and the purchase, so a player gets what was shown even if
// damage has risen since. GetGold takes the gems, adds the gold and saves, or plays an error sound
// when the gems are short.
Shop_Script_InGame& shop() { return *Shop_Script_InGame::instance; }

// The packs and the purchase message give the plain amount, without separators.
TEST_F(MenuFixture, PacksHoldTheirGemsWorthOfPartyDamage) {
  launch([](GameData& d) { d.gem = 100; });
  const std::int64_t dps = DataBaseScript::instance->GetDps();
  // Guards the test itself: below 1000 a text with separators would look the same as one without.
  ASSERT_GE(10 * dps, 1000) << "an amount that a separator would split";
  EXPECT_EQ(shop().GoldBuy[0], 10 * dps);
  EXPECT_EQ(shop().GoldBuy[1], 50 * dps);
  EXPECT_EQ(shop().GoldBuy[3], 500 * dps);
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_EQ(shop().Label_Gold_Buy[i]->text, "(+" + std::to_string(shop().GoldBuy[i]) + " Gold)") << i;
  shop().GetGold(0);
  const ff::Object* message = nullptr;
  // Messages can pile up under the root, so the loop keeps the last one that is not destroyed.
  for (const ff::Object* o : object("UI Root").children())
    if (o->name == "SystemMessage" && !o->destroyed()) message = o;
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->getInChildren<ff::Label>()->text, "+" + std::to_string(10 * dps) + " Gold")
      << "spaced as the packs' labels";
}

TEST_F(MenuFixture, ExactlyTheGemPriceBuysThePackAndLeavesNone) {
  // 100 gems are exactly the price of pack 0, which tests the boundary where the purse ends at 0.
  launch([](GameData& d) {
    d.gem = 100;
    d.gold = 5;
  });
  const auto gold = shop().GoldBuy[0];
  shop().GetGold(0);
  EXPECT_EQ(g().GEM, 0);
  EXPECT_EQ(g().GOLD, 5 + static_cast<double>(gold));
  EXPECT_EQ(rec().gem, 0) << "saved";
  // Counted first, so that the error sound must come from the refused purchase and not from
  // something played earlier.
  const auto played = audio.played.size();
  shop().GetGold(0);
  EXPECT_EQ(g().GOLD, 5 + static_cast<double>(gold)) << "no gems, no gold";
  ASSERT_GT(audio.played.size(), played);
  EXPECT_EQ(audio.played.back(), ErrorSoundClip(0));
  shop().GetGold(4);
  shop().GetGold(-1);
  EXPECT_EQ(g().GOLD, 5 + static_cast<double>(gold));
}

TEST_F(MenuFixture, PackAmountsStayUntilTheNextTabSelection) {
  launch([](GameData& d) {
    d.gem = 10000;
    d.gold = 1e9;
  });
  const auto before = shop().GoldBuy[1];
  for (int i = 0; i < 30; ++i) g().Upgrade_Hero(0);
  ASSERT_GT(static_cast<std::int64_t>(50) * DataBaseScript::instance->GetDps(), before);
  EXPECT_EQ(shop().GoldBuy[1], before);
  // Read after the upgrades, which are paid in gold too.
  const double gold = g().GOLD;
  shop().GetGold(1);
  EXPECT_EQ(g().GOLD, gold + static_cast<double>(before)) << "the amount shown is the amount bought";
  ui().Select_Bot(4);
  EXPECT_EQ(shop().GoldBuy[1], static_cast<std::int64_t>(50) * DataBaseScript::instance->GetDps());
}

TEST_F(MenuFixture, GrantsAddGemsAndBones) {
  launch();
  const double gem = g().GEM, bone = g().BONE;
  shop().GetGem_Other(25);
  shop().GetBone_Other(40);
  EXPECT_EQ(g().GEM, gem + 25);
  EXPECT_EQ(g().BONE, bone + 40);
}

}  // namespace
}  // namespace fftest
