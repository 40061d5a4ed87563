// The upgrade pages against the real battle scene: power-ups, max-ups, equipment, artifacts,
// armor ranks and the dungeon rows, their labels, plates, dimming, red dots and purchases.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle/feedback.hpp"
#include "battle/monster_script.hpp"
#include "flow/sound_bank.hpp"
#include "rules/data_base_script.hpp"
#include "screens/equipment_script.hpp"
#include "screens/game_script_armor.hpp"
#include "screens/game_script_artipact.hpp"
#include "screens/max_up_script.hpp"
#include "screens/menu_fixture.hpp"
#include "screens/upgrade_purchases.hpp"
#include "screens/upgrade_rows.hpp"
#include "support/flashes.hpp"
#include "tables/data_table_manager.hpp"

namespace fftest {
namespace {

constexpr const char* kMenu = "UI Root/UI_ALL_ACTIVE/";

class UpgradePages : public MenuFixture {
 protected:
  Game_Script_Artipact& artifacts() { return *Game_Script_Artipact::instance; }
  Game_Script_Armor& armor() { return *Game_Script_Armor::instance; }
  // A missing component throws with its path, so the test fails with a readable message instead of
  // following a null pointer.
  template <class T>
  T& row(const std::string& path) {
    T* r = object(std::string(kMenu) + path).get<T>();
    if (!r) throw std::runtime_error("no row at " + path);
    return *r;
  }
  // The list of played clips keeps growing, so tests note the count before an action and look for
  // the difference.
  int played(std::string_view clip) const {
    return static_cast<int>(std::count(audio.played.begin(), audio.played.end(), clip));
  }
  std::string star(ff::Object* stars, int k) {
    return stars->find("Star_" + std::to_string(k))->get<ff::Sprite>()->picture;
  }
};

// Shows the label and the group of a row at a level below and at its top.
TEST_F(UpgradePages, PowerUpRowsTurnIntoTheirMaximumPlateAtTheTopLevel) {
  // Below the top the label reads "now -> next" with the next value in green; at the top it is one
  // green value. The step per level and the top differ by slot: slot 2 gains 1% and stops at 20,
  // slot 0 gains 5% and stops at 100 (99 x 5 = 495), slot 3 gains 2%.
  struct Case {
    int slot, level;
    const char* effect;
    bool atMax;
  } cases[] = {{2, 19, "+19% -> [99ff00]+20[-]%", false},
               {2, 20, "[99ff00]+20[-]%", true},
               {0, 99, "+495% -> [99ff00]+500[-]%", false},
               {0, 100, "[99ff00]+500[-]%", true},
               {3, 4, "+8% -> [99ff00]+10[-]%", false}};
  for (const auto& c : cases) {
    launch([&](GameData& d) { d.UpgradeLv_PowerUp[static_cast<std::size_t>(c.slot)] = c.level; });
    ui().Select_Bot(1);
    frames(1);
    Btn_Powerup& r = *artifacts().BTN_POWERUP_SCRIPT[static_cast<std::size_t>(c.slot)];
    r.SetUI();
    EXPECT_EQ(r.Label_Effect->text, c.effect) << c.slot << " at " << c.level;
    EXPECT_EQ(r.Label_Lv->text, "LV." + std::to_string(c.level));
    EXPECT_EQ(r.OB_UPGRADE->activeSelf(), !c.atMax) << c.slot << " at " << c.level;
    EXPECT_EQ(r.OB_MAXLV->activeSelf(), c.atMax) << c.slot << " at " << c.level;
  }
  // Power-up prices: level 4 costs 4 x 4 x 100 + 100, level 5 costs 5 x 5 x 200 + 100.
  launch([](GameData& d) {
    // Levels 4 and 5 lie on either side of the step in the multiplier from 100 to 200, so both
    // branches of the price are checked, along with the grouping of thousands.
    d.UpgradeLv_PowerUp[0] = 4;
    d.UpgradeLv_PowerUp[1] = 5;
  });
  ui().Select_Bot(1);
  frames(1);
  EXPECT_EQ(artifacts().BTN_POWERUP_SCRIPT[0]->Label_Price->text, "1,700");
  EXPECT_EQ(artifacts().BTN_POWERUP_SCRIPT[1]->Label_Price->text, "5,100");
}

TEST_F(UpgradePages, MaxUpRowsStopAtTenForTicketsAndAtFiveForStonesAndPotions) {
  // The shown cap is a base plus a step per level: max-up 2 is 2 + level, max-up 0 is 5 + level,
  // and max-up 1 is 20 + 3 x level, so level 1 reads 23 -> 26 and level 5 gives 35. The cases take
  // the last level below the top and the top itself, where an off-by-one would show.
  struct Case {
    int k, level;
    const char* effect;
    bool atMax;
  } cases[] = {{2, 2, "4 -> [99ff00]5[-]", false},   {2, 9, "11 -> [99ff00]12[-]", false},
               {2, 10, "[99ff00]12[-]", true},       {0, 0, "5 -> [99ff00]6[-]", false},
               {0, 4, "9 -> [99ff00]10[-]", false},  {0, 5, "[99ff00]10[-]", true},
               {1, 1, "23 -> [99ff00]26[-]", false}, {1, 5, "[99ff00]35[-]", true}};
  for (const auto& c : cases) {
    launch([&](GameData& d) { d.UpgradeLv[static_cast<std::size_t>(c.k)] = c.level; });
    ui().Select_Bot(1);
    ui().Select_Top_POWER(1);
    frames(1);
    auto& r = row<Btn_Maxup>("UI_INVEN_1_Power/MaxUps/MAXUP_ALL/Btn_Maxup_" + std::to_string(c.k));
    EXPECT_EQ(r.Label_Effect->text, c.effect) << c.k << " at " << c.level;
    EXPECT_EQ(r.OB_UPGRADE->activeSelf(), !c.atMax) << c.k << " at " << c.level;
    EXPECT_EQ(r.OB_MAXLV->activeSelf(), c.atMax) << c.k << " at " << c.level;
  }
}

TEST_F(UpgradePages, AMaxUpPurchaseRaisesTheCapAndRedrawsTheList) {
  // Max-up 0 at level 4 costs 1000 x 16 + 500 gems.
  launch([](GameData& d) {
    // Level 4 gives a cap of 5 + 4 = 9 and is one short of the top, so a single purchase both
    // raises the cap to 10 and turns the row into its maximum plate.
    d.UpgradeLv[0] = 4;
    d.gem = 16500;
  });
  ui().Select_Bot(1);
  ui().Select_Top_POWER(1);
  frames(1);
  auto& r = row<Btn_Maxup>("UI_INVEN_1_Power/MaxUps/MAXUP_ALL/Btn_Maxup_0");
  EXPECT_EQ(r.Label_Price->text, "16,500");
  EXPECT_EQ(r.Sprite_Button->alpha, 1.0f);
  EXPECT_EQ(ui().Label_Max_Soulstone->text, "MAX 9");
  const int gains = played(EffectSoundClip(fx::sound::Gain));
  tap(std::string(kMenu) + "UI_INVEN_1_Power/MaxUps/MAXUP_ALL/Btn_Maxup_0/OB_UPGRADE");
  EXPECT_EQ(rec().UpgradeLv[0], 5);
  // g() holds the amount in play and rec() the record that is stored. A purchase has to change
  // both, so they are checked one after the other.
  EXPECT_EQ(g().GEM, 0);
  EXPECT_EQ(rec().gem, 0) << "saved";
  EXPECT_EQ(DataBaseScript::instance->Max_Soulstone(), 10);
  EXPECT_EQ(ui().Label_Max_Soulstone->text, "MAX 10");
  EXPECT_EQ(r.Label_Effect->text, "[99ff00]10[-]") << "redrawn in the same frame";
  EXPECT_TRUE(r.OB_MAXLV->activeSelf());
  EXPECT_EQ(played(EffectSoundClip(fx::sound::Gain)), gains + 1);
  EXPECT_GE(FlashesOver(*engine, *r.Button), 1);
}

TEST_F(UpgradePages, AnEquipmentRowShowsTheMaximumPlateAtTwentyFive) {
  // Prices follow level x level x a + 10, with a at 20 for level 7 (990) and at 160 for levels 24
  // (92170) and 25 (100010). The price label is still filled in at the top, where the button group
  // is hidden. The step per level depends on the slot: 4% for slots 0 and 2, 1% for slots 3 and 4.
  struct Case {
    int hero, slot, level;
    const char* effect;
    const char* price;
    bool atMax;
  } cases[] = {{0, 0, 0, "+0% -> [99ff00]+4[-]%", "10", false},
               {1, 2, 24, "+96% -> [99ff00]+100[-]%", "92170", false},
               {1, 2, 25, "[99ff00]+100[-]%", "100010", true},
               {4, 4, 25, "[99ff00]+25[-]%", "100010", true},
               {3, 3, 7, "+7% -> [99ff00]+8[-]%", "990", false}};
  for (const auto& c : cases) {
    launch([&](GameData& d) {
      // The five heroes keep their levels in five separate vectors indexed by slot, so the hero of
      // a case picks the vector.
      std::vector<std::int32_t>* arrays[5] = {&d.Hero_A_1, &d.Hero_A_2, &d.Hero_A_3, &d.Hero_A_4, &d.Hero_A_5};
      (*arrays[c.hero])[static_cast<std::size_t>(c.slot)] = c.level;
    });
    ui().Select_Top_Hero(1);
    frames(1);
    auto& r = row<Btn_Equipment>("UI_INVEN_0_Hero/Hero_Page_1/BTN_ALL_ARMOR/Hero_" + std::to_string(c.hero) +
                                 "/Btn_Equipment_" + std::to_string(c.slot));
    r.SetUI();
    EXPECT_EQ(r.Label_Effect->text, c.effect) << c.hero << "." << c.slot << " at " << c.level;
    EXPECT_EQ(r.Label_Price->text, c.price) << "a plain decimal price";
    EXPECT_EQ(r.OB_MAXLV->activeSelf(), c.atMax);
    EXPECT_EQ(r.OB_UPGRADE->activeSelf(), !c.atMax);
  }
}

TEST_F(UpgradePages, SlotTwoOfHeroThreeSpendsOnlyHeroThreesMaterial) {
  launch([](GameData& d) {
    // The heroes hold 100, 200, 300, 400 and 500, so material taken from the wrong hero would show
    // in the amounts compared below.
    for (int h = 0; h < 5; ++h) d.Material_Armor[static_cast<std::size_t>(h)] = 100 * (h + 1);
    d.Hero_A_4[2] = 5;  // 5 x 5 x 20 + 10
  });
  ui().Select_Top_Hero(1);
  // Hero 3's pieces on show.
  object(std::string(kMenu) + "UI_INVEN_0_Hero/Hero_Page_1/BTN_ALL_ARMOR/Row_Pages").get<Row_Pages>()->Show(3);
  frames(1);
  // 400 held, 510 asked: nothing is bought.
  Equipment_Script::instance->upgrade_armor_4_hero(2);
  EXPECT_EQ(g().Material_Armor[3], 400);
  EXPECT_EQ(rec().Hero_A_4[2], 5);
  // Only the amount in play is raised. The purchase reads it from there and leaves 600 - 510 = 90.
  g().Material_Armor[3] = 600;
  // The method's name counts heroes from 1 while the record's indexes start at 0, so this is hero
  // 3, and the argument is the slot.
  Equipment_Script::instance->upgrade_armor_4_hero(2);
  for (int h = 0; h < 5; ++h)
    EXPECT_EQ(g().Material_Armor[static_cast<std::size_t>(h)], h == 3 ? 90 : 100 * (h + 1)) << h;
  EXPECT_EQ(rec().Material_Armor[3], 90) << "saved";
  EXPECT_EQ(rec().Hero_A_4[2], 6);
  for (const auto* pieces : {&rec().Hero_A_1, &rec().Hero_A_2, &rec().Hero_A_3, &rec().Hero_A_5})
    EXPECT_EQ((*pieces)[2], 0) << "the other heroes keep their pieces";
  auto& r = row<Btn_Equipment>("UI_INVEN_0_Hero/Hero_Page_1/BTN_ALL_ARMOR/Hero_3/Btn_Equipment_2");
  EXPECT_EQ(r.Label_Lv->text, "LV.6") << "the list is redrawn at once";
  EXPECT_EQ(r.Sprite_Button->alpha, 0.5f) << "90 left, the next level costs 730";
}

TEST_F(UpgradePages, ADungeonRowOpensStageByStageAndSweepsOnlyWhatWasCleared) {
  // Row 5 opens once stage 4 has been cleared, and its sweep button appears once stage 5 itself
  // has been. 3, 4 and 5 are the values around those two borders; 12 shows that clearing further
  // changes nothing.
  struct Case {
    int cleared;
    bool locked, pass;
  } cases[] = {{3, true, false}, {4, false, false}, {5, false, true}, {12, false, true}};
  for (const auto& c : cases) {
    launch([&](GameData& d) {
      d.Dungeon_Clear[2] = c.cleared;
      d.RaidTicket = 0;
    });
    // The tickets in play are emptied as well as those in the record, since the dimming follows
    // the amount in play.
    g().RAIDTICKET = 0;
    ui().Select_Bot(2);
    frames(1);
    auto& r = row<Btn_Dungeon>("UI_INVEN_2_Dungeon/Modes/Mode_2/Page_0/Btn_Dungeon_5");
    r.SetUI();
    EXPECT_EQ(r.Deactive_bool, c.locked) << c.cleared;
    EXPECT_EQ(r.OB_LOCK->activeSelf(), c.locked) << c.cleared;
    EXPECT_EQ(r.BTN_ENTER->activeSelf(), !c.locked) << c.cleared;
    EXPECT_EQ(r.BTN_PASS->activeSelf(), c.pass) << c.cleared;
    EXPECT_EQ(r.Sprite_Enter->alpha, 0.5f) << "no raid ticket";
    EXPECT_EQ(r.Label_Name->color, DataBaseScript::instance->Get_Color_Dungeon_Mode(2));
    EXPECT_EQ(r.Label_Name->text, DataTableManager::instance->GetLanguageData_Data(92) + " 5F");
    g().RAIDTICKET = 1;
    // CheckBtn is enough to refresh the dimming after the ticket count changes; the row need not
    // be redrawn with SetUI.
    r.CheckBtn();
    EXPECT_EQ(r.Sprite_Enter->alpha, 1.0f);
    r.Deactive_This();
    EXPECT_EQ(r.object().activeSelf(), !c.locked) << "only a locked row hides itself";
  }
}

TEST_F(UpgradePages, ArmorRanksArePricedByRankAndTheTopRankNeverLightsTheDots) {
  // r x r x a + 400 with a 1600 below rank 4, 3000 from it.
  launch([](GameData& d) {
    // Each hero stands at the rank of its own number, so one launch covers the whole price table,
    // and hero 4 alone is at the top.
    for (int h = 0; h < 5; ++h) d.HeroRank[static_cast<std::size_t>(h)] = h;
    d.bone = 0;
  });
  // Rank 3 costs 9 x 1600 + 400 = 14800 and rank 4 costs 16 x 3000 + 400 = 48400. The top rank
  // still gets a price, so a price alone does not mean that a rank can be bought.
  const int prices[5] = {400, 2000, 6800, 14800, 48400};
  for (int h = 0; h < 5; ++h) EXPECT_EQ(armor().Price_Hero_Armor[static_cast<std::size_t>(h)], prices[h]) << h;
  EXPECT_EQ(armor().Label_Hero_Armor_Price[2]->text, "6,800");
  EXPECT_TRUE(armor().Button_HeroArmor[3]->activeSelf());
  EXPECT_FALSE(armor().Button_HeroArmor[4]->activeSelf());
  EXPECT_TRUE(armor().Button_MAXLV_HeroArmor[4]->activeSelf());
  // The texts are compared with their colour marks. The percent sign is inside the green part
  // below the top and outside it at the top.
  EXPECT_EQ(armor().string_value[0], "+0% -> [99ff00]+20%[-]");
  EXPECT_EQ(armor().string_value[4], "[99ff00]+100[-]%");
  EXPECT_EQ(armor().Label_Hero_Armor_Text[0]->text, "[FFFF66]HP[-]\n +0% -> [99ff00]+20%[-] bonus");

  // Hero 0's 400 bones light both dots; 399 leave them dark.
  for (const double bones : {399.0, 400.0}) {
    g().BONE = bones;
    // The check is called directly, so the dots answer to the new amount without waiting. With
    // these ranks the next cheapest price is 2,000, so hero 0 alone decides them.
    armor().CheckButton();
    EXPECT_EQ(object(std::string(kMenu) + "UI_INVEN_5_Armor/SubTab_0/RedPoint_HeroSkin_inbtn").activeSelf(),
              bones >= 400);
    EXPECT_EQ(object(std::string(kMenu) + "UI_BOT_POS/Tab_5/RedPoint_HeroSkin").activeSelf(), bones >= 400);
  }
  launch([](GameData& d) {
    d.HeroRank = {4, 4, 4, 4, 4};
    // Far more than the 48,400 asked at rank 4, so nothing but the rank limit can keep the dots
    // dark.
    d.bone = 1e9;
  });
  // Here the scene's own periodic checks get time to run, instead of CheckButton being called by
  // hand.
  frames(40);
  EXPECT_FALSE(object(std::string(kMenu) + "UI_INVEN_5_Armor/SubTab_0/RedPoint_HeroSkin_inbtn").activeSelf());
  EXPECT_FALSE(object(std::string(kMenu) + "UI_BOT_POS/Tab_5/RedPoint_HeroSkin").activeSelf());
  EXPECT_EQ(armor().Sprite_Button_HeroArmor[0]->alpha, 1.0f) << "affordable, but at the top";
}

TEST_F(UpgradePages, BuyingARankChangesTheHerosLookFramesAndStarsInTheSameFrame) {
  launch([](GameData& d) { d.bone = 6800; });
  ui().Select_Bot(5);
  frames(1);
  // The number in the picture's name is the rank plus one: M_1 at rank 0, M_2 after the purchase,
  // and M_3 for the rank offered next.
  ASSERT_EQ(g().Hero(2)->Sprite_This->picture, "M_1");
  // The frame's colour goes with the rank: white at 0, green at 1, blue at 2. The current and the
  // next frame therefore both move on by one when a rank is bought.
  EXPECT_EQ(armor().Sprite_Flame_H_H_bg[2]->tint, ff::colors::white);
  EXPECT_EQ(armor().Sprite_Flame_H_C_2_bg[2]->tint, ff::colors::green);
  const int levelUps = played(EffectSoundClip(fx::sound::LevelUp));
  const int heroFlashes = fx::counts(*engine).effects[fx::effect::LevelUp];
  tap(std::string(kMenu) + "UI_INVEN_5_Armor/Ranks/Hero_2/Button_HeroArmor");
  EXPECT_EQ(rec().HeroRank[2], 1);
  EXPECT_EQ(g().BONE, 6800 - 400);
  EXPECT_EQ(g().Hero(2)->Sprite_This->picture, "M_2") << "the battle hero wears its new rank";
  EXPECT_EQ(armor().Sprite_Hero_Armor_[2]->picture, "M_2");
  EXPECT_EQ(armor().Sprite_Hero_Armor_next[2]->picture, "M_3");
  EXPECT_EQ(armor().Sprite_Flame_H_H_bg[2]->tint, ff::colors::green);
  EXPECT_EQ(armor().Sprite_Flame_H_C_2_bg[2]->tint, (ff::Color{0, 0, 255, 255}));
  // Stars count from 0 and are full up to the index equal to the rank, so rank 1 has stars 0 and 1
  // lit and star 2 empty, while the preview of rank 2 lights star 2 as well.
  EXPECT_EQ(star(armor().Ob_HeroArmor_Star[2], 1), "star_full");
  EXPECT_EQ(star(armor().Ob_HeroArmor_Star[2], 2), "star_empty");
  EXPECT_EQ(star(armor().Ob_HeroArmor_Star_next[2], 2), "star_full");
  EXPECT_EQ(armor().Price_Hero_Armor[2], 2000);
  EXPECT_EQ(played(EffectSoundClip(fx::sound::LevelUp)), levelUps + 1);
  EXPECT_GT(fx::counts(*engine).effects[fx::effect::LevelUp], heroFlashes) << "the hero in the field flashes";
  EXPECT_GE(FlashesOver(*engine, *armor().Button_HeroArmor[2]), 1);
  // Rank 4 of 5 ranks: five stars, the next row's sixth drawn as one of the second tier.
  launch([](GameData& d) { d.HeroRank[1] = 4; });
  EXPECT_EQ(star(armor().Ob_HeroArmor_Star[1], 4), "star_full");
  EXPECT_EQ(star(armor().Ob_HeroArmor_Star_next[1], 0), "star_full_2");
  EXPECT_EQ(star(armor().Ob_HeroArmor_Star_next[1], 1), "star_empty");
}

TEST_F(UpgradePages, AMaxedArtifactAnswersMaxLvEvenWhenItsRowStillOfferedTheButton) {
  launch([](GameData& d) {
    d.ArtipactLv[3] = 99;
    d.key = 1e6;
  });
  ui().Select_Bot(3);
  frames(1);
  auto& r = row<Btn_Artifact>("UI_INVEN_3_Artifact/Artifacts/Page_0/Btn_Artifact_3");
  // The row must have decided that it can sell before the level is changed, otherwise the call
  // below would not meet an outdated row.
  ASSERT_TRUE(r.Affordable);
  EXPECT_TRUE(r.BTN_UPGRADE->activeSelf());
  // Raised behind the row's back: the row still offers its button.
  rec().ArtipactLv[3] = 100;
  // The level in the record is now at the top while the row's Affordable flag and button are
  // unchanged. Buy_Artipact has to look at the record itself, or it would spend keys and go past
  // level 100.
  const double keys = g().KEY;
  r.Buy_Artipact();
  EXPECT_EQ(g().KEY, keys) << "nothing spent";
  EXPECT_EQ(rec().ArtipactLv[3], 100);
  bool said = false;
  for (const ff::Object* o : object("UI Root").children())
    if (o->name == "SystemMessage" && !o->destroyed()) said = said || o->getInChildren<ff::Label>()->text == "MAX LV";
  EXPECT_TRUE(said);
  r.SetUI();
  EXPECT_EQ(r.Label_Effect->text, "[99ff00]+1000[-]%");
  EXPECT_EQ(r.Label_Lv->text, "Lv.100");
  EXPECT_FALSE(r.BTN_UPGRADE->activeSelf());
  EXPECT_TRUE(r.BTN_MAXLV->activeSelf());
}

TEST_F(UpgradePages, TheSpeedArtifactChangesTheRunningTimeScaleUnlessTheBonusIsOff) {
  for (const int off : {0, 1}) {
    // The setting works the opposite way to what its name suggests: 1 switches the speed bonus off
    // and 0 leaves it on. It is stored before the launch so that the new scene starts with it.
    store.setInt("Player_TimeSpeed", off);
    launch([](GameData& d) {
      d.ArtipactLv[0] = 2;
      d.gem = 1e6;
    });
    ui().Select_Bot(3);
    frames(1);
    // The scale is put back to 1 first, so a later difference can come from the purchase alone:
    // level 3 gives 1.3 with the bonus on and leaves 1 with it off.
    engine->time().timeScale = 1;
    artifacts().Buy_Artipact(0);
    EXPECT_EQ(rec().ArtipactLv[0], 3);
    EXPECT_FLOAT_EQ(engine->time().timeScale, off ? 1.0f : 1.3f) << off;
    // The level is bought and the gems are spent in both cases, 4800 of them; the setting affects
    // the running speed and not the sale.
    EXPECT_EQ(g().GEM, 1e6 - (1600 + 4 * 800)) << "the price of level 2: 1600 + 2 x 2 x 800";
  }
}

// Artifacts are priced in keys or in gems: the page shows both amounts held and follows a purchase.
TEST_F(UpgradePages, TheArtifactPageShowsTheKeysAndTheGemsHeld) {
  // The two purchases use different currencies, so each label has to follow its own: 56,789 -
  // 1,600 = 55,189 gems and 1,234 - 20 = 1,214 keys.
  launch([](GameData& d) {
    d.key = 1234;
    d.gem = 56789;
  });
  ui().Select_Bot(3);
  frames(1);
  const std::string page = std::string(kMenu) + "UI_INVEN_3_Artifact/";
  ASSERT_TRUE(shown(page + "Label_Gem_Artifact"));
  EXPECT_TRUE(shown(page + "Icon_Label_Gem_Artifact"));
  EXPECT_EQ(object(page + "Label_Key").get<ff::Label>()->text, "1,234");
  EXPECT_EQ(object(page + "Label_Gem_Artifact").get<ff::Label>()->text, "56,789");
  tap(page + "Artifacts/Page_0/Btn_Artifact_0/OB_UPGRADE");  // the speed artifact, 1,600 gems
  tap(page + "Artifacts/Page_0/Btn_Artifact_1/OB_UPGRADE");  // the rebirth-key artifact, 20 keys
  frames(1);
  EXPECT_EQ(object(page + "Label_Gem_Artifact").get<ff::Label>()->text, "55,189");
  EXPECT_EQ(object(page + "Label_Key").get<ff::Label>()->text, "1,214");
}

// Every purchase by a tap on its button: exactly the price in hand buys and leaves nothing.
TEST_F(UpgradePages, APurchaseWithExactlyThePriceSucceedsAndLeavesZero) {
  // Each case gives the record the price of level 0, opens the page and names the button; left
  // reads the remaining amount in play and level reads the record. A new kind of purchase needs
  // one more row here and no change to the loop.
  struct Case {
    const char* what;
    std::function<void(GameData&)> give;
    std::function<void(Game_Script_UI&)> open;
    const char* button;
    std::function<double(Game_Script&)> left;
    std::function<int(GameData&)> level;
  } cases[] = {
      {"power-up", [](GameData& d) { d.bone = 100; }, [](Game_Script_UI& m) { m.Select_Bot(1); },
       "UI_INVEN_1_Power/PowerUps/Page_0/Btn_Powerup_0/OB_UPGRADE", [](Game_Script& b) { return b.BONE; },
       [](GameData& d) { return d.UpgradeLv_PowerUp[0]; }},
      {"max-up", [](GameData& d) { d.gem = 500; },
       [](Game_Script_UI& m) {
         m.Select_Bot(1);
         m.Select_Top_POWER(1);
       },
       "UI_INVEN_1_Power/MaxUps/MAXUP_ALL/Btn_Maxup_1/OB_UPGRADE", [](Game_Script& b) { return b.GEM; },
       [](GameData& d) { return d.UpgradeLv[1]; }},
      {"key artifact", [](GameData& d) { d.key = 20; }, [](Game_Script_UI& m) { m.Select_Bot(3); },
       "UI_INVEN_3_Artifact/Artifacts/Page_0/Btn_Artifact_1/OB_UPGRADE", [](Game_Script& b) { return b.KEY; },
       [](GameData& d) { return d.ArtipactLv[1]; }},
      {"gem artifact", [](GameData& d) { d.gem = 1600; }, [](Game_Script_UI& m) { m.Select_Bot(3); },
       "UI_INVEN_3_Artifact/Artifacts/Page_0/Btn_Artifact_0/OB_UPGRADE", [](Game_Script& b) { return b.GEM; },
       [](GameData& d) { return d.ArtipactLv[0]; }},
      {"equipment", [](GameData& d) { d.Material_Armor[0] = 10; }, [](Game_Script_UI& m) { m.Select_Top_Hero(1); },
       "UI_INVEN_0_Hero/Hero_Page_1/BTN_ALL_ARMOR/Hero_0/Btn_Equipment_0/OB_UPGRADE",
       [](Game_Script& b) { return static_cast<double>(b.Material_Armor[0]); },
       [](GameData& d) { return d.Hero_A_1[0]; }},
      {"armor rank", [](GameData& d) { d.bone = 400; }, [](Game_Script_UI& m) { m.Select_Bot(5); },
       "UI_INVEN_5_Armor/Ranks/Hero_0/Button_HeroArmor", [](Game_Script& b) { return b.BONE; },
       [](GameData& d) { return d.HeroRank[0]; }},
  };
  for (const auto& c : cases) {
    launch(c.give);
    c.open(ui());
    frames(1);
    const std::string path = std::string(kMenu) + c.button;
    // The button has to be visible before the tap, so a wrong path or a closed page is reported as
    // such and not as a failed purchase.
    ASSERT_TRUE(shown(path)) << c.what;
    tap(path);
    EXPECT_EQ(c.left(g()), 0) << c.what;
    EXPECT_EQ(c.level(rec()), 1) << c.what;
    EXPECT_GE(FlashesOver(*engine, object(path)), 1) << c.what << ": the purchase flashes its button";
    // The second tap comes with nothing in hand, so a purchase that skipped the price check would
    // raise the level to 2.
    tap(path);
    EXPECT_EQ(c.level(rec()), 1) << c.what << ": nothing left to pay the next level with";
  }
}

TEST_F(UpgradePages, PowerUpSlotsEightAndNineNeverLightTheDot) {
  struct Case {
    int slotSevenLevel;
    bool lit;
  } cases[] = {{99, false}, {0, true}};
  for (const auto& c : cases) {
    launch([&](GameData& d) {
      // Level 99 costs 99 x 99 x 10000 + 100, far beyond the 1000 bones held, so slots 0 to 6
      // cannot light the dot in either case and slot 7 decides.
      for (int k = 0; k < 8; ++k) d.UpgradeLv_PowerUp[static_cast<std::size_t>(k)] = 99;  // 98,010,100 bones each
      d.UpgradeLv_PowerUp[7] = c.slotSevenLevel;
      d.bone = 1000;  // covers slots 8 and 9 at level 0
    });
    // This guards the dark case: slot 8 must be affordable, or the dot would stay dark because of
    // the price and the test would show nothing about the slot being left out.
    ASSERT_LE(DataBaseScript::instance->Get_Price_POWERUP(8), 1000);
    frames(40);
    EXPECT_EQ(artifacts().RedPoint_PU_On, c.lit);
    EXPECT_EQ(object(std::string(kMenu) + "UI_BOT_POS/Tab_1/RedPoint_PU").activeSelf(), c.lit);
    EXPECT_EQ(object(std::string(kMenu) + "UI_INVEN_1_Power/SubTab_0/RedPoint_PU_inbtn").activeSelf(), c.lit);
  }
}

TEST_F(UpgradePages, ADimmedButtonIsNotDisabledAndBrightensOnceThePriceIsHeld) {
  launch([](GameData& d) { d.bone = 50; });
  ui().Select_Bot(1);
  frames(1);
  Btn_Powerup& r = *artifacts().BTN_POWERUP_SCRIPT[1];
  // Power-up buttons dim to 0.35, while equipment buttons and the dungeon's enter button dim to
  // 0.5.
  EXPECT_EQ(r.Sprite_Button->alpha, 0.35f);
  EXPECT_FALSE(r.ACTIVE_ON_RED);
  // Dimming changes the look alone. The collider stays on, so a tap still reaches the button and
  // the purchase itself has to refuse.
  EXPECT_TRUE(r.Button->get<ff::Collider>()->enabled());
  g().BONE = 100;
  frames(40);  // the row's half-second clock
  EXPECT_EQ(r.Sprite_Button->alpha, 1.0f);
  EXPECT_TRUE(r.ACTIVE_ON_RED);
}

// What a policy that spends currencies buys: the cheapest affordable offer each time.
TEST_F(UpgradePages, TheCheapestAffordablePurchasesSpendAsThePricesSay) {
  looks = false;
  launch([](GameData& d) {
    d.bone = 1000;
    d.key = 30;
    // Max-up 2 stops at level 10, so it must be missing from the gem offers checked at the end.
    d.UpgradeLv[2] = 10;
  });
  int bought = 0;
  while (upgrades::BuyCheapest(Coin::Bone)) ++bought;
  // Eight power-ups at 100, then power-up 0 again at 1 x 1 x 100 + 100.
  EXPECT_EQ(bought, 9);
  // 8 x 100 + 200 = 1000, so the bones come out at exactly zero. All eight power-ups cost 200 at
  // level 1, and the tie goes to the lowest index, which is why power-up 0 ends at level 2.
  EXPECT_EQ(g().BONE, 0);
  const std::vector<int> ups(rec().UpgradeLv_PowerUp.begin(), rec().UpgradeLv_PowerUp.begin() + 8);
  EXPECT_EQ(ups, (std::vector<int>{2, 1, 1, 1, 1, 1, 1, 1}));
  // Keys: artifacts 2 and 3 at 10 each; then nothing under 15.
  while (upgrades::BuyCheapest(Coin::Key)) {
  }
  // 30 - 2 x 10 leaves 10 keys, less than any remaining key offer, so BuyCheapest returns false
  // and the loop ends with keys still in hand.
  EXPECT_EQ(g().KEY, 10);
  EXPECT_EQ(rec().ArtipactLv[2], 1);
  EXPECT_EQ(rec().ArtipactLv[3], 1);
  for (const auto& o : upgrades::Offers(Coin::Gem))
    EXPECT_FALSE(o.kind == upgrades::Kind::MaxUp && o.index == 2) << "max-up 2 is at its top";
  EXPECT_EQ(rec().bone, 0) << "every purchase saved";
}

}  // namespace
}  // namespace fftest
