// The potion panel and the item shop against the real battle scene with its menu.
#include <gtest/gtest.h>

#include <string>

#include "battle/monster_script.hpp"
#include "battle/pickups.hpp"
#include "battle/potion_script.hpp"
#include "rules/data_base_script.hpp"
#include "screens/menu_fixture.hpp"

namespace fftest {
namespace {

// Runs the potion panel and the gem shop inside a launched battle scene. Each test starts from an
// edited record, then wounds heroes, taps buttons or lets frames pass, and compares the live
// counts in g(), the saved record in rec() and the widgets. The live count and the record can
// differ until a save, and some checks rely on that gap. fresh() empties the key store before it
// launches, so switches, thresholds and purchases of one case do not reach the next; keys a case
// needs must therefore be written after it.
class Potions : public MenuFixture {
 protected:
  Potion_Script& pot() { return *Potion_Script::instance; }
  MonsterScript& hero(int h) { return *g().Hero(h); }
  int cap() { return DataBaseScript::instance->Max_Poiton(); }
  void fresh(std::function<void(GameData&)> edit = {}) {
    store.deleteAll();
    launch(std::move(edit));
  }
  // Multiplying before dividing matters: percent / 100 on its own is an integer division and gives
  // 0 for 29.
  void hurt(int h, int percent) { hero(h).HP = hero(h).MaxHP * percent / 100; }
};

TEST_F(Potions, AHeroBelowItsThresholdDrinksAfterHalfASecondOnlyWhileThePanelIsShown) {
  struct Case {
    const char* what;
    bool panel;
    int autoOn;
    int potions;
    int drunk;
  } cases[] = {
      {"panel shown", true, 1, 5, 1},
      {"panel closed", false, 1, 5, 0},
      {"switch off", true, 0, 5, 0},
      {"no potions", true, 1, 0, 0},
  };
  for (const auto& c : cases) {
    fresh([&](GameData& d) { d.PotionHave = c.potions; });
    // A stored threshold of 0 means 0.3: 29 % is below it.
    store.setFloat("POTION_USE_FLOAT_0", 0);
    store.setInt("POTION_AUTO_0", c.autoOn);
    // The closed case skips only this selection, so its hero stays below the threshold with
    // potions at hand and still must not drink.
    if (c.panel) ui().Select_Top_Hero(3);
    frames(1);
    hurt(0, 29);
    const int hp = hero(0).HP;
    // These 26 frames end before the half second is up and the next 10 pass it, so the drink has
    // to fall within that short window.
    frames(26);
    EXPECT_EQ(g().POTION, c.potions) << c.what << ": not before half a second";
    frames(10);
    EXPECT_EQ(g().POTION, c.potions - c.drunk) << c.what;
    if (c.drunk) {
      // The battle goes on during the wait, so blows worth a twentieth of MaxHP are allowed for.
      // With MaxHP 1000 the hero starts at 290 and must have at least 290 + 100 - 50 = 340.
      EXPECT_GE(hero(0).HP, hp + hero(0).MaxHP / 10 - hero(0).MaxHP / 20) << "healed by a tenth, less a blow or two";
    }
    // One potion lifts 29 % to about 39 %, above the 30 % threshold, so a further wait must not
    // use a second one.
    frames(60);
    EXPECT_EQ(g().POTION, c.potions - c.drunk) << c.what << ": one potion lifts it over the threshold";
  }
}

TEST_F(Potions, APotionIsRefusedOnADeadOrHealthyHeroAndNotCounted) {
  fresh([](GameData& d) { d.PotionHave = 3; });
  hero(1).HIT(1 << 30);
  ASSERT_TRUE(hero(1).Death_Bool);
  pot().eat_potion(1);
  pot().eat_potion(2);  // at full health
  EXPECT_EQ(g().POTION, 3);
  EXPECT_EQ(hero(2).HP, hero(2).MaxHP);
  // At half health a tenth of MaxHP fits below the maximum, so the whole heal shows. No frame runs
  // before the check, which keeps the sum exact.
  hurt(3, 50);
  const int hp = hero(3).HP;
  pot().eat_potion(3);
  EXPECT_EQ(g().POTION, 2);
  EXPECT_EQ(hero(3).HP, hp + hero(3).MaxHP / 10);
  EXPECT_EQ(rec().PotionHave, 3) << "drinking does not save";
  g().PLAYDATASAVE();
  EXPECT_EQ(rec().PotionHave, 2) << "the next save does";
}

TEST_F(Potions, TheHealthPanelShowsEachHeroAndItsGrave) {
  fresh([](GameData& d) { d.PotionHave = 1; });
  ui().Select_Top_Hero(3);
  frames(1);
  hurt(0, 50);
  hero(4).HIT(1 << 30);
  frames(1);
  const auto fmt = [](int n) { return DataBaseScript::instance->Get_String_Number_Gold(n); };
  EXPECT_EQ(pot().Label_Hp[0]->text, "[6699FF]" + fmt(hero(0).HP) + "[-] / " + fmt(hero(0).MaxHP));
  EXPECT_NEAR(pot().BAR_HP[0]->value, 0.5f, 0.02f);
  EXPECT_GT(pot().BAR_HP_after[0]->value, pot().BAR_HP[0]->value) << "the trailing bar follows behind";
  EXPECT_FLOAT_EQ(pot().Sprite_P_Btn[0]->alpha, 1.0f);
  // rfind with position 0 matches only at the start of the text, so this tests the colour tag and
  // leaves the numbers open.
  EXPECT_EQ(pot().Label_Hp[1]->text.rfind("[99ff00]", 0), 0u) << "full health is green";
  // The button is dimmed for a hero at full health, the same state in which eat_potion refuses.
  EXPECT_FLOAT_EQ(pot().Sprite_P_Btn[1]->alpha, 0.5f);
  EXPECT_EQ(pot().Label_Hp[4]->text, "[99ff00]0[-] / " + fmt(hero(4).MaxHP));
  EXPECT_TRUE(pot().UI_OB_GRAVE[4]->activeSelf());
  EXPECT_FALSE(pot().UI_OB_GRAVE[0]->activeSelf());
  frames(120);
  EXPECT_NEAR(pot().BAR_HP_after[0]->value, pot().BAR_HP[0]->value, 0.001f) << "and catches up";
}

TEST_F(Potions, TheSwitchAndThresholdButtonsStoreTheHeroKeys) {
  fresh();
  ui().Select_Top_Hero(3);
  // With no key stored the threshold is 0.7, which differs from a stored 0, read as 0.3.
  EXPECT_FLOAT_EQ(Potion_Script::Threshold(2), 0.7f) << "a new player's";
  tap("Potions/Hero_2/Btn_Auto");
  EXPECT_EQ(store.getInt("POTION_AUTO_2"), 1);
  EXPECT_TRUE(pot().Sprite_Auto_Check[2]->object().activeSelf());
  tap("Potions/Hero_2/Btn_Auto");
  EXPECT_EQ(store.getInt("POTION_AUTO_2"), 0);
  for (int i = 0; i < 12; ++i) tap("Potions/Hero_2/Btn_Down");
  EXPECT_FLOAT_EQ(store.getFloat("POTION_USE_FLOAT_2"), 0.1f) << "no lower than a tenth";
  EXPECT_EQ(pot().Label_Auto_Value[2]->text, "< 10%");
  for (int i = 0; i < 12; ++i) tap("Potions/Hero_2/Btn_Up");
  EXPECT_FLOAT_EQ(store.getFloat("POTION_USE_FLOAT_2"), 1.0f);
  EXPECT_FLOAT_EQ(store.getFloat("POTION_USE_FLOAT_1"), 0.7f) << "each hero its own";
}

TEST_F(Potions, GemPurchasesPayAddUpToTheCapAndLockWhenFull) {
  struct Case {
    const char* button;
    // Functions rather than values: the table is built before the first launch and every case
    // launches again, so the count and the cap must be read when they are needed.
    std::function<int()> held;
    std::function<int()> cap;
    int adds;
  } cases[] = {
      {"Pack_Potion/Btn_Buy", [this] { return g().POTION; }, [this] { return cap(); }, 100},
      {"Pack_SoulStone/Btn_Buy", [this] { return g().SoulStone; },
       [] { return DataBaseScript::instance->Max_Soulstone(); }, 100},
      {"Pack_RaidTicket/Btn_Buy", [this] { return g().RAIDTICKET; },
       [] { return DataBaseScript::instance->Max_Raid_Ticekt(); }, 1},
  };
  for (const auto& c : cases) {
    fresh([](GameData& d) {
      // A pack costs 30, so 59 pays for one and leaves 29, a single gem short of the second.
      d.gem = 59;
      d.PotionHave = 0;
      d.SoulStone = 0;
      d.RaidTicket = 0;
    });
    ui().Select_Bot(4);
    ui().Select_Top_Shop(4);
    frames(31);
    ff::Sprite* sprite = object(c.button).get<ff::Sprite>();
    EXPECT_FLOAT_EQ(sprite->alpha, 1.0f) << c.button;
    tap(c.button);
    EXPECT_EQ(g().GEM, 29) << c.button;
    EXPECT_EQ(c.held(), std::min(c.adds, c.cap())) << c.button;
    frames(31);
    EXPECT_FLOAT_EQ(sprite->alpha, 0.5f) << c.button << ": 29 gems do not cover 30";
    const int held = c.held();
    ui().Select_Top_Shop(4);
    // A pack filled to its cap has no button to tap. Otherwise the tap goes through and must
    // change nothing for lack of gems.
    if (shown(c.button)) tap(c.button);
    EXPECT_EQ(g().GEM, 29) << c.button;
    EXPECT_EQ(c.held(), held);
    // The cap reached, the pack's button gives way to its lock.
    if (c.held() >= c.cap()) {
      EXPECT_FALSE(shown(c.button)) << c.button;
      // The 7 is the length of "Btn_Buy", so "Pack_Potion/Btn_Buy" becomes "Pack_Potion/Btn_Lock".
      EXPECT_TRUE(shown(std::string(c.button).replace(std::string(c.button).find("Btn_Buy"), 7, "Btn_Lock")));
    }
  }
}

TEST_F(Potions, PickupsAndOffersFillPotionsUpToTheCapAndSave) {
  fresh();
  const int cap = this->cap();
  g().POTION = cap - 1;
  auto& pickup = *SpawnPickupObject(mag_item::TYPEITEM::POTION, {0, 0});
  pickup.get<mag_item>()->Collect();
  EXPECT_EQ(g().POTION, cap);
  EXPECT_EQ(rec().PotionHave, cap) << "saved";
  // This is cap - 4, so a grant of 100 has room for only 4 and the other 96 are dropped.
  g().POTION = cap - 5 + 1;
  pot().GetPotion(100);
  EXPECT_EQ(g().POTION, cap) << "caps clip silently";
  EXPECT_FALSE(pot().BTN_BUY[0]->activeSelf());
  EXPECT_TRUE(pot().BTN_LOCK[0]->activeSelf());
}

}  // namespace
}  // namespace fftest
