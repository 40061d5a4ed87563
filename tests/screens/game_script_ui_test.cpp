// The in-game menu shell against the real battle scene.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/fx_calls.hpp"
#include "battle/monster_script.hpp"
#include "battle/pickups.hpp"
#include "rules/data_base_script.hpp"
#include "screens/in_game_menu.hpp"
#include "screens/menu_fixture.hpp"
#include "support/flashes.hpp"
#include "tables/data_table_manager.hpp"

namespace fftest {
namespace {

// Path prefix of the bottom bar. The number after "Tab_" is the index that Select_Bot takes and
// UI_State reports, so "Tab_6" leads to UI_State 6.
constexpr const char* kBar = "UI Root/UI_ALL_ACTIVE/UI_BOT_POS/";

TEST_F(MenuFixture, SceneStartShowsTheHeroTabWithEveryGroupOnItsFirstPage) {
  launch();
  EXPECT_EQ(ui().UI_State, 0);
  // The shop group begins on sub-tab 3, not 0, and the green background checked at the end of the
  // test is the one with the same index.
  EXPECT_EQ(ui().UI_State_Shop, 3);
  EXPECT_EQ(ui().UI_State_All, 0);
  // The open page must be visible through all its parents, hence activeInHierarchy. The closed
  // ones are checked by their own flag, so a page left switched on under a hidden parent would
  // still fail.
  EXPECT_TRUE(ui().UI_INVEN[0]->activeInHierarchy());
  for (std::size_t i = 1; i < ui().UI_INVEN.size(); ++i) EXPECT_FALSE(ui().UI_INVEN[i]->activeSelf()) << i;
  EXPECT_EQ(ui().Sprite_Inven_Background[0]->tint, ff::colors::green);
  EXPECT_EQ(ui().Sprite_Inven_Background[4]->tint, ff::colors::gray);
  // Unselected colours differ by group: a bottom tab turns gray, a hero sub-tab turns white.
  EXPECT_EQ(ui().Sprite_Inven_Hero_Background[1]->tint, ff::colors::white);
  EXPECT_EQ(ui().Sprite_Inven_Shop_Background[3]->tint, ff::colors::green);
}

TEST_F(MenuFixture, ReselectingATabKeepsSubTabsAndTheHeroTabStartsOverAtItsFirst) {
  launch();
  // Sub-tabs can be chosen while their tab is closed: bottom tab 0 stays selected while the shop
  // moves to 4. The hero group now stands on 2, so a later reset to 0 can be told from no change.
  ui().Select_Top_Hero(2);
  ui().Select_Top_Shop(4);
  ui().Select_Top_Skill(0);
  // Counted after the sub-tab selections, so only the click of the next Select_Bot is measured.
  const auto before = clicks();
  ui().Select_Bot(0);  // already selected: only the click
  EXPECT_EQ(ui().UI_State_Hero, 2);
  EXPECT_EQ(clicks(), before + 1);

  ui().Select_Bot(4);  // the shop keeps its sub-tab
  EXPECT_EQ(ui().UI_State_Shop, 4);
  EXPECT_TRUE(ui().UI_INVEN_SHOP[4]->activeInHierarchy());
  // Coming back from another tab is what resets the hero group. Selecting tab 0 while it was
  // already open left sub-tab 2 alone.
  ui().Select_Bot(0);
  EXPECT_EQ(ui().UI_State_Hero, 0);
  EXPECT_TRUE(ui().UI_INVEN_HERO[0]->activeInHierarchy());
  EXPECT_FALSE(ui().UI_INVEN_HERO[2]->activeSelf());
  ui().Select_Bot(6);
  ui().Select_Bot(4);
  EXPECT_EQ(ui().UI_State_Shop, 4) << "leaving and entering the shop keeps its page";
}

TEST_F(MenuFixture, ATapOnATabRespondsInTheSameFrame) {
  launch();
  // The expectations follow the tap without a frames() call in between, so the page and both tints
  // have to change while the tap is handled.
  tap(std::string(kBar) + "Tab_6");
  EXPECT_EQ(ui().UI_State, 6);
  EXPECT_TRUE(ui().UI_INVEN[6]->activeInHierarchy());
  EXPECT_EQ(ui().Sprite_Inven_Background[6]->tint, ff::colors::green);
  EXPECT_EQ(ui().Sprite_Inven_Background[0]->tint, ff::colors::gray);
}

TEST_F(MenuFixture, TabsUnlockAtTheTenthStageAndTheDungeonDotNeedsTheEleventhAndATicket) {
  // Each limit is tried on both sides. Floor 9 stays shut even with 3 tickets, floor 10 opens the
  // tabs but shows no dot despite 3 tickets, and floor 11 shows the dot with 1 ticket but not with
  // 0.
  struct Case {
    int best, tickets;
    bool open, dot;
  } cases[] = {{9, 3, false, false}, {10, 3, true, false}, {11, 0, true, false}, {11, 1, true, true}};
  for (const auto& c : cases) {
    launch([&](GameData& d) {
      d.MAX_DUNGEON = c.best;
      d.ClearStage = c.best;
    });
    // The ticket clock may have paid out while the scene started; the case sets its own count.
    rec().RaidTicket = c.tickets;
    // The ticket count has just changed behind the menu's back, so the check is run again by hand
    // before locks and dots are read.
    ui().SetUI_Check_RedOn();
    EXPECT_EQ(ui().artipact_btn_on, c.open) << c.best;
    EXPECT_EQ(ui().armor_btn_on, c.open) << c.best;
    EXPECT_EQ(ui().dungeon_btn_on, c.open) << c.best;
    EXPECT_EQ(ui().OB_LOCK_DUNGEON->activeSelf(), !c.open) << c.best;
    EXPECT_EQ(ui().Collider_ARMOR_Btn->enabled(), c.open) << c.best;
    EXPECT_EQ(ui().Bool_RedOn_Dungeon, c.dot) << c.best << " " << c.tickets;
    EXPECT_EQ(ui().RED_ON_DUNGEON->activeSelf(), c.dot) << c.best << " " << c.tickets;
  }
  // Only the text and the refusal are of interest here. Tab_5 is one of the three tabs still shut
  // at floor 9, and the tap on it must leave UI_State as it was.
  launch([](GameData& d) { d.MAX_DUNGEON = 9; });
  EXPECT_EQ(ui().Label_Lock_Armor->text, "Unlocks at 10F");
  const int before = ui().UI_State;
  tap(std::string(kBar) + "Tab_5");
  EXPECT_EQ(ui().UI_State, before) << "a locked tab does not answer";
}

// The locks are redrawn when the stage is cleared: the boss wave itself is still fought with
// the tabs shut, though reaching it already counts as the best floor.
TEST_F(MenuFixture, TheLocksOpenOnceTheTenthStageIsCleared) {
  // Starts one floor below the limit, so that clearing a single wave leads to the tenth.
  launch([](GameData& d) {
    d.MAX_DUNGEON = 9;
    d.ClearStage = 9;
  });
  // Hits each of the five enemy slots that is still alive with 1 << 30, over a billion damage and
  // still within a 32-bit int. Enemies already dead are skipped, so none is struck again.
  auto killWave = [&] {
    for (int j = 0; j < 5; ++j)
      if (!g().Enemy(j)->Death_Bool) g().Enemy(j)->HIT_SKILL(1 << 30);
  };
  // Tests the condition before each frame and once more at the end, so a condition met by the very
  // last frame still counts as success. It returns false only when the frames run out.
  auto runUntil = [&](const std::function<bool()>& cond, int maxFrames) {
    for (int i = 0; i < maxFrames && !cond(); ++i) frames(1);
    return cond();
  };
  killWave();
  // Waits up to 180 frames, three seconds at 60 a second, for both the new wave number and
  // Game_State 0. The second killWave depends on this, because it must strike the enemies of wave
  // 10.
  ASSERT_TRUE(runUntil([&] { return g().NowWave == 10 && Game_Script::Game_State == 0; }, 180));
  ASSERT_EQ(rec().MAX_DUNGEON, 10);
  // Half a second in which a lock that wrongly follows MAX_DUNGEON would have time to open. The
  // record already says 10 at this point.
  frames(30);
  EXPECT_FALSE(ui().armor_btn_on) << "the boss wave is fought with the tabs still locked";
  EXPECT_TRUE(ui().OB_LOCK_ARMOR->activeSelf());
  killWave();
  ASSERT_TRUE(runUntil([&] { return ui().armor_btn_on; }, 5 * 60));
  EXPECT_FALSE(ui().OB_LOCK_ARMOR->activeSelf());
  EXPECT_TRUE(ui().artipact_btn_on);
  EXPECT_TRUE(ui().dungeon_btn_on);
  // The wait ends on the first frame with the armor tab open, so a wave number still at 10 proves
  // that the locks were redrawn before the battle moved on.
  EXPECT_EQ(g().NowWave, 10) << "open before the next stage starts";
}

TEST_F(MenuFixture, ANewPlayerMeetsTheHelpFrozenAndClosingItResumesAtTheChosenSpeed) {
  // With true as second argument the help opens by itself for a new player. A plain launch()
  // starts with UI_State_All at 0.
  launch({}, true);
  EXPECT_EQ(ui().UI_State_All, 4);
  EXPECT_TRUE(g().OverlayOpen()) << "the battle sees the menu's overlay";
  EXPECT_EQ(engine->time().timeScale, 0);
  // Stream_Time must stand still over 60 frames while timeScale is 0, which means it has to be fed
  // with scaled time.
  const float stream = ui().Stream_Time;
  frames(60);
  EXPECT_EQ(ui().Stream_Time, stream) << "the affordability clock stops with the game";
  const auto pages = ui().UI_INVEN_ALL_HELP_INVEN.size();
  // The test needs a first page, a last page and one between them, because the second page must
  // show the left arrow without being the end.
  ASSERT_GE(pages, 3u);
  EXPECT_EQ(ui().Label_Help_Numb->text, "1 / " + std::to_string(pages));
  EXPECT_FALSE(ui().OB_BTN_HELP_LEFT->activeSelf());
  EXPECT_TRUE(ui().OB_BTN_HELP_RIGHT->activeSelf());
  EXPECT_FALSE(ui().OB_BTN_HELP_RIGHT_X->activeSelf());
  tap("UI_INVEN_ALL_4_Help/OB_BTN_HELP_RIGHT");
  EXPECT_EQ(ui().Label_Help_Numb->text, "2 / " + std::to_string(pages));
  EXPECT_TRUE(ui().OB_BTN_HELP_LEFT->activeSelf());
  // The tap above already reached the second page, so pages - 2 further steps end on the last one.
  // With 3 pages the loop runs once.
  for (std::size_t p = 2; p < pages; ++p) ui().toright_help();
  EXPECT_FALSE(ui().OB_BTN_HELP_RIGHT->activeSelf());
  EXPECT_TRUE(ui().OB_BTN_HELP_RIGHT_X->activeSelf());
  EXPECT_TRUE(ui().UI_INVEN_ALL_HELP_INVEN.back()->activeInHierarchy());
  // Reading to the last page does not yet mark the help as seen. HELP turns 1 only when the
  // closing button is tapped.
  EXPECT_EQ(store.getInt("HELP"), 0);
  tap("UI_INVEN_ALL_4_Help/OB_BTN_HELP_RIGHT_X");
  EXPECT_EQ(ui().UI_State_All, 0);
  EXPECT_FALSE(g().OverlayOpen());
  EXPECT_EQ(store.getInt("HELP"), 1);
  // The clock returns to the speed the player has, which need not be 1.
  EXPECT_FLOAT_EQ(engine->time().timeScale, DataBaseScript::instance->Get_Player_TimeSpeed());
  // Same arguments as the first launch. Only the stored HELP value differs, so that alone must
  // keep the help away.
  launch({}, true);
  EXPECT_EQ(ui().UI_State_All, 0) << "the help is shown once";
}

TEST_F(MenuFixture, OverlaysRefuseOverEachOtherAndOverABattlePopupButHelpOnlyOverAPopup) {
  launch();
  ui().toquest();
  EXPECT_EQ(ui().UI_State_All, 3);
  frames(1);
  EXPECT_EQ(ui().Label_Gem_Quest->text, DataBaseScript::instance->Get_String_Number_Gold(g().GEM));
  ui().topause_new();
  EXPECT_EQ(ui().UI_State_All, 3) << "the pause waits for the quests to close";
  ui().tohelp();
  EXPECT_EQ(ui().UI_State_All, 4) << "help opens over another overlay";
  // Closes the help first, so that the refusals below can come from the battle popup alone.
  ui().tox_help();
  // The state is written directly instead of opening a popup, which is enough for the menu's three
  // openers to refuse.
  g().Popup_State = 2;
  const auto before = clicks();
  ui().toquest();
  ui().topause_new();
  ui().tohelp();
  EXPECT_EQ(ui().UI_State_All, 0);
  EXPECT_EQ(clicks(), before) << "a refusal plays nothing";
  // The hero information behaves differently from the three openers above: it clears the battle's
  // popup state and opens in its place.
  ui().tocharinfor(3);
  EXPECT_EQ(g().Popup_State, 0);
  EXPECT_EQ(ui().UI_State_All, 1);
  EXPECT_EQ(ui().UI_State_All_Hero, 3);
  EXPECT_TRUE(g().OverlayOpen()) << "the battle sees the overlay and holds its skills";
  EXPECT_TRUE(ui().UI_INVEN_ALL[1]->activeInHierarchy());
  ui().Select_Top_plus(1);
  EXPECT_EQ(ui().Sprite_Inven_HeroPlus_Background[1]->tint, ff::colors::green);
  EXPECT_EQ(ui().Sprite_Inven_HeroPlus_Background[0]->tint, ff::colors::gray);
  ui().tox_charinfor();
  EXPECT_EQ(ui().UI_State_All, 0);
  EXPECT_FALSE(ui().UI_INVEN_ALL[1]->activeSelf());
}

TEST_F(MenuFixture, SoulStoneOfferFillsUpToTheCapAndSwitchesToTheFullButton) {
  // The offer gives three stones and stops at the cap of 5: 2 + 3 = 5, 4 + 3 = 7 cut to 5, 0 + 3 =
  // 3. The last case stays below the cap, so its offer remains.
  struct Case {
    int have, after;
  } cases[] = {{2, 5}, {4, 5}, {0, 3}};
  for (const auto& c : cases) {
    launch([&](GameData& d) { d.SoulStone = c.have; });
    // The cases are worked out for a cap of 5, so another cap ends the test here instead of giving
    // misleading failures below.
    ASSERT_EQ(DataBaseScript::instance->Max_Soulstone(), 5);
    EXPECT_TRUE(ui().BTN_VIDEO_SOULSTONE->activeSelf());
    EXPECT_FALSE(ui().BTN_SOULSTONE_LOCK_INSHIP->activeSelf());
    ui().ViewEnd_soulstone();
    EXPECT_EQ(g().SoulStone, c.after) << c.have;
    EXPECT_EQ(rec().SoulStone, c.after) << "saved";
    const bool full = c.after >= 5;
    EXPECT_EQ(ui().BTN_VIDEO_SOULSTONE->activeSelf(), !full);
    EXPECT_EQ(ui().BTN_SOULSTONE_INSHIP->activeSelf(), !full);
    EXPECT_EQ(ui().BTN_SOULSTONE_LOCK_INSHIP->activeSelf(), full);
  }
}

TEST_F(MenuFixture, HeroRowsShowLevelsNextValuesInGreenAndThePlusOnlyAboveZero) {
  launch([](GameData& d) {
    d.HeroPlus = {0, 3, 0, 0, 0};
    d.HeroLv = {4, 0, 0, 0, 0};
  });
  auto* r = DataBaseScript::instance;
  EXPECT_EQ(ui().Label_Plus_Player[0]->text, "");
  EXPECT_EQ(ui().Label_Plus_Player[1]->text, "+3");
  // Compared with the level the battle holds, not with the 4 put into the record.
  EXPECT_EQ(ui().Label_Lv_Player[0]->text, "LV." + std::to_string(g().Player_Data[0].M_Lv));
  const int lv = g().Player_Data[0].M_Lv;
  // The labels fix the order of the values: 0 is damage, 1 attack speed, 2 health. Damage and
  // health show the next level in green, while attack speed shows the current value alone.
  const auto now = r->GetHeroData_JustAbility(0, lv);
  const auto next = r->GetHeroData_JustAbility(0, lv + 1);
  EXPECT_EQ(ui().Label_Damage_Player[0]->text,
            r->Get_String_Number_Gold(now[0]) + " -> [99ff00]" + r->Get_String_Number_Gold(next[0]) + "[-]");
  EXPECT_EQ(ui().Label_Hp_Player[0]->text,
            r->Get_String_Number_Gold(now[2]) + " -> [99ff00]" + r->Get_String_Number_Gold(next[2]) + "[-]");
  EXPECT_EQ(ui().Label_As_Player[0]->text, std::to_string(now[1]));
  // Hero names sit one entry further on than the hero's index: hero 2 reads language entry 3.
  EXPECT_EQ(ui().Label_Name_Player[2]->text, DataTableManager::instance->GetLanguageData_Data(3));
}

TEST_F(MenuFixture, BuyingLevelsSinglyAndManyRedrawsTheRowAtOnce) {
  store.setInt("UPGRADE_MULTY", 1);  // ten at a time
  launch([](GameData& d) { d.gold = 1e9; });
  const int lv = g().Player_Data[2].M_Lv;
  tap("UI Root/UI_ALL_ACTIVE/UI_INVEN_0_Hero/Levels/Row_2/Btn_Upgrade");
  EXPECT_EQ(g().Player_Data[2].M_Lv, lv + 1);
  EXPECT_EQ(ui().Label_Lv_Player[2]->text, "LV." + std::to_string(lv + 1));
  EXPECT_EQ(ui().Label_Upgrade_Multy[2]->text, "x10");
  tap("UI Root/UI_ALL_ACTIVE/UI_INVEN_0_Hero/Levels/Row_2/Btn_Upgrade_All");
  // One level from the first tap plus ten from the second. Each button is checked right after its
  // tap, without a frames() call, so the purchase itself must redraw the row.
  EXPECT_EQ(g().Player_Data[2].M_Lv, lv + 11);
  EXPECT_EQ(ui().Label_Lv_Player[2]->text, "LV." + std::to_string(lv + 11));
  EXPECT_EQ(ui().Label_Price_Upgrade_Player[2]->text,
            DataBaseScript::instance->Get_String_Number_Gold(g().Player_Data[2].Price_Upgrade));
  EXPECT_EQ(ui().Label_Dps->text,
            "Party Damage: " + DataBaseScript::instance->Get_String_Number_Gold(DataBaseScript::instance->GetDps()))
      << "the party's damage follows the purchase in the same frame";
}

TEST_F(MenuFixture, UnaffordableUpgradesDimWithinHalfASecondAndTheDotsFollow) {
  launch([](GameData& d) { d.gold = 0; });
  // 40 frames are two thirds of a second at 60 a second, longer than the half second within which
  // the buttons must follow the gold.
  frames(40);
  for (int h = 0; h < 5; ++h) {
    EXPECT_FLOAT_EQ(ui().Sprite_Button_Upgrade_Player[static_cast<std::size_t>(h)]->alpha, 0.3f);
    EXPECT_FLOAT_EQ(ui().Sprite_Button_Upgrade_Player_All[static_cast<std::size_t>(h)]->alpha, 0.3f);
  }
  EXPECT_FALSE(ui().RedPoint_HeroUpgrade->activeSelf());
  // Exactly the price, which must already count as affordable, so a strict comparison in the menu
  // would fail here.
  g().GOLD = g().Player_Data[1].Price_Upgrade;
  frames(40);
  EXPECT_FLOAT_EQ(ui().Sprite_Button_Upgrade_Player[1]->alpha, 1.0f);
  EXPECT_TRUE(ui().update_bool_redon_upgrade);
  EXPECT_TRUE(ui().RedPoint_HeroUpgrade->activeSelf());
  EXPECT_TRUE(ui().RedPoint_HeroUpgrade_inbtn->activeSelf());
}

TEST_F(MenuFixture, LabelsFollowThePurseAndTheFloor) {
  launch([](GameData& d) {
    d.ClearStage = 12;
    d.MAX_DUNGEON = 12;
    d.PotionHave = 2;
  });
  // Gold is set after the launch, and the label has to pick it up from the battle within one
  // frame.
  g().GOLD = 1234567;
  frames(1);
  auto* r = DataBaseScript::instance;
  EXPECT_EQ(ui().Label_Gold->text, r->Get_String_Number_Gold(1234567));
  EXPECT_EQ(ui().Label_DungeonNum->text, "Tower 12F");
  EXPECT_EQ(ui().Label_Potion->text, "2 / " + std::to_string(r->Max_Poiton()));
  EXPECT_EQ(ui().Label_Max_Soulstone->text, "MAX " + std::to_string(r->Max_Soulstone()));
  EXPECT_EQ(ui().Label_Dps->text, "Party Damage: " + r->Get_String_Number_Gold(r->GetDps()));
}

TEST_F(MenuFixture, TheLanguageMarkerFollowsTheStoredLanguage) {
  // Must be set before launch(), which stores the matching language number. For Russian that is 6,
  // and the marker with the same index is the only one lit.
  deviceLanguage = "Russian";
  launch();
  EXPECT_EQ(store.getInt("Language"), 6);
  for (std::size_t i = 0; i < ui().SelectedLanguage.size(); ++i)
    EXPECT_EQ(ui().SelectedLanguage[i]->activeSelf(), i == 6) << i;
  EXPECT_EQ(ui().Label_Lock_Armor->text.empty(), false);
}

// Path prefix of the hero tab's level rows; "Row_" and the hero's index follow.
constexpr const char* kRows = "UI Root/UI_ALL_ACTIVE/UI_INVEN_0_Hero/Levels/";

// A level bought from a row flashes the button that bought it and the row itself, once per
// purchase however many levels it bought.
TEST_F(MenuFixture, ALevelPurchaseFlashesItsButtonAndItsRow) {
  store.setInt("UPGRADE_MULTY", 1);
  launch([](GameData& d) { d.gold = 1e9; });
  for (const char* button : {"Btn_Upgrade", "Btn_Upgrade_All"}) {
    const std::string row = std::string(kRows) + "Row_3/";
    // Both rounds count over Btn_Upgrade and compare with the number before the tap, so flashes
    // from an earlier round do not matter.
    const int flashes = FlashesOver(*engine, object(row + "Btn_Upgrade"));
    tap(row + button);
    EXPECT_EQ(FlashesOver(*engine, object(row + "Btn_Upgrade")), flashes + 1) << button;
    ff::Object* anchor = engine->find(row + "POS_HERO_LVUP");
    ASSERT_NE(anchor, nullptr);
    ASSERT_EQ(anchor->children().size(), 1u) << button;
    EXPECT_EQ(anchor->children().back()->name, "UIEF_LVUP");
    // After 60 frames the anchor must be empty again. The second round relies on this too, since
    // it expects exactly one child.
    frames(60);
    EXPECT_TRUE(anchor->children().empty()) << "the row flash goes by itself";
  }
}

// A soul stone from the chest is a gain like any other: its sound, and the offer turns to the
// full plate when it fills the stones up.
TEST_F(MenuFixture, AChestSoulStoneSoundsAndTurnsTheOfferAtTheCap) {
  // A chest stone adds one, not three as the offer does. The last case starts at the cap: the
  // count stays 5, yet the sound must still play.
  struct Case {
    int have, after;
    bool full;
  } cases[] = {{1, 2, false}, {4, 5, true}, {5, 5, true}};
  for (const auto& c : cases) {
    launch([&](GameData& d) { d.SoulStone = c.have; });
    // The sound is compared with its count before the pickup, so gains heard earlier cannot
    // satisfy the check.
    const auto gains = std::count(audio.played.begin(), audio.played.end(), EffectSoundClip(fx::sound::Gain));
    ff::Object* stone = SpawnPickupObject(mag_item::TYPEITEM::SOULSTONE, {});
    stone->get<mag_item>()->Collect();
    EXPECT_EQ(g().SoulStone, c.after) << c.have;
    EXPECT_EQ(rec().SoulStone, c.after) << "saved";
    EXPECT_EQ(std::count(audio.played.begin(), audio.played.end(), EffectSoundClip(fx::sound::Gain)), gains + 1)
        << c.have;
    EXPECT_EQ(ui().BTN_VIDEO_SOULSTONE->activeSelf(), !c.full) << c.have;
    EXPECT_EQ(ui().BTN_SOULSTONE_LOCK_INSHIP->activeSelf(), c.full) << c.have;
  }
}

// Past level 20724 the price wraps; such a level is not for sale and the row says so.
TEST_F(MenuFixture, ALevelWhosePriceWrappedShowsTheMaximumPlate) {
  // 20724 is the last level that can still be bought from, 20725 the first that cannot, and 25000
  // lies well beyond the limit.
  struct Case {
    int level;
    bool forSale;
  } cases[] = {{20724, true}, {20725, false}, {25000, false}};
  for (const auto& c : cases) {
    launch([&](GameData& d) {
      d.gold = 0;
      d.HeroLv = {c.level, 0, 0, 0, 0};
    });
    g().GOLD = 0;
    frames(40);
    const std::string row = std::string(kRows) + "Row_0/";
    EXPECT_EQ(shown(row + "Btn_Upgrade"), c.forSale) << c.level;
    EXPECT_EQ(shown(row + "Btn_Upgrade_All"), c.forSale) << c.level;
    EXPECT_EQ(shown(row + "OB_MAX"), !c.forSale) << c.level;
    // A wrapped price would print as a negative number, so no minus sign may reach the label,
    // whichever plate is showing.
    EXPECT_EQ(ui().Label_Price_Upgrade_Player[0]->text.find('-'), std::string::npos) << c.level;
    EXPECT_FALSE(ui().RedPoint_HeroUpgrade->activeSelf()) << "nothing can be bought without gold";
  }
  // Its last level for sale turns the row as it is bought.
  launch([](GameData& d) {
    d.gold = 1e12;
    d.HeroLv = {20724, 0, 0, 0, 0};
  });
  // Buying from 20724 leads to 20725, and the row must swap its button for the plate during the
  // tap, with no further frames.
  tap(std::string(kRows) + "Row_0/Btn_Upgrade");
  EXPECT_EQ(rec().HeroLv[0], 20725);
  EXPECT_FALSE(shown(std::string(kRows) + "Row_0/Btn_Upgrade"));
  EXPECT_TRUE(shown(std::string(kRows) + "Row_0/OB_MAX"));
}

}  // namespace
}  // namespace fftest

namespace fftest {
namespace {

// A run that draws nothing keeps the menu's rules but neither builds its widgets nor stops for
// the help pages.
TEST_F(MenuFixture, ARunWithoutLooksKeepsTheRulesWithoutWidgetsOrHelp) {
  looks = false;
  launch([](GameData& d) { d.SoulStone = 4; }, true);
  // Looks are back on once the scene is up, but the widgets stay absent. The calls below therefore
  // run on a menu that has nothing to draw on.
  fx::SetLooks(true);
  EXPECT_EQ(engine->find("UI_ALL_ACTIVE"), nullptr);
  EXPECT_EQ(ui().UI_State_All, 0);
  EXPECT_EQ(engine->time().timeScale, 1);
  // None of these three calls may depend on a widget. The rule itself still holds: 4 stones plus 3
  // are cut to 5.
  ui().ViewEnd_soulstone();
  ui().Select_Bot(4);
  ui().SETUI_Update();
  EXPECT_EQ(g().SoulStone, 5);
}

}  // namespace
}  // namespace fftest

namespace fftest {
namespace {

// The battle scene and the test scene may both ask for the menu; the scene gets one.
TEST_F(MenuFixture, AskingForTheMenuTwiceBuildsItOnce) {
  launch();
  Game_Script_UI* first = &ui();
  BuildInGameMenu(*engine, object("UI Root"));
  frames(1);
  EXPECT_EQ(&ui(), first);
  int menus = 0;
  // Counts the children one by one, because a lookup by name would return a single object even if
  // two menus had been built.
  for (const ff::Object* c : object("UI Root").children()) menus += c->name == "UI_ALL_ACTIVE" ? 1 : 0;
  EXPECT_EQ(menus, 1);
}

}  // namespace
}  // namespace fftest
