// The stage battle's controller, headless against the real scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "battle/battle_fixture.hpp"
#include "battle/skill_script.hpp"
#include "flow/sound_bank.hpp"
#include "record/record_limits.hpp"
#include "rules/data_base_script.hpp"
#include "support/recording_services.hpp"
#include "tables/data_table_manager.hpp"

namespace fftest {
namespace {

// Runs the battle controller in its real scene without a display. A test calls launch(), usually
// with a callback that edits the stored GameData before the battle reads it, then calls the
// controller's methods or sends keys and taps through the engine. Two copies of the progress
// matter: the live fields reached through g() and the record in DataManager, which catches up when
// something saves. Many checks compare the two around a save. Steps that take game time are
// awaited with runUntil and a limit in seconds.
TEST_F(BattleFixture, NewPlayerStartsAtWaveOneAndAStoredWaveWhereItWas) {
  launch();
  EXPECT_EQ(g().NowWave, 1);
  EXPECT_EQ(Game_Script::Game_State, 0);
  launch([](GameData& d) { d.ClearStage = 57; });
  EXPECT_EQ(g().NowWave, 57);
  for (int h = 0; h < 5; ++h) {
    EXPECT_FALSE(hero(h).Death_Bool);
    EXPECT_EQ(hero(h).HP, hero(h).MaxHP);
  }
}

TEST_F(BattleFixture, WavesPastAHundredReuseTheStageRowsWithHigherLevels) {
  launch();
  const auto& rows = DataTableManager::instance->refLevel;
  // The row runs from 1 to 100 and starts over, while the extra level is the wave's full hundreds.
  // Wave 100 therefore still uses row 100 but already gets 100 levels more, wave 101 uses row 1
  // with the same 100, and wave 200 uses row 100 with 200.
  struct Case {
    int wave, row, extra;
  } cases[] = {{100, 100, 100}, {101, 1, 100}, {200, 100, 200}, {57, 57, 0}};
  for (const auto& c : cases) {
    g().NowWave = c.wave;
    g().SetEnemyData();
    EXPECT_EQ(g().stage_csv, c.row) << c.wave;
    EXPECT_EQ(g().Enemy_Data[0].M_Lv, rows.at(c.row).MAP_LV + c.extra) << c.wave;
    EXPECT_EQ(g().Enemy_Data[0].MonsterNum, rows.at(c.row).MAP_M1) << c.wave;
  }
}

// A defeat goes back to the first wave of the stage it was lost in, through the loading screen.
TEST_F(BattleFixture, DefeatFallsBackToTheStartOfItsStage) {
  // A stage is ten waves, from a wave ending in 1 to the next ending in 0. Wave 30 is the last of
  // its stage and falls back to 21, while 31 opens the next stage and restarts at itself.
  struct Case {
    int lostAt, restart;
  } cases[] = {{30, 21}, {31, 31}, {23, 21}};
  for (const auto& c : cases) {
    launch([&](GameData& d) {
      d.ClearStage = c.lostAt;
      // The best wave is above every wave lost here, so it must come through each defeat
      // unchanged.
      d.MAX_DUNGEON = 40;
    });
    wipeParty();
    EXPECT_EQ(Game_Script::Game_State, 9);
    ASSERT_TRUE(runUntil([&] { return engine->sceneName() == "Loading"; }, 6)) << c.lostAt;
    EXPECT_EQ(DataManager::Instance().gameData.ClearStage, c.restart) << c.lostAt;
    EXPECT_EQ(DataManager::Instance().gameData.MAX_DUNGEON, 40) << "the best wave never falls";
    // The scene's name alone is not enough: the controller must exist again and have started
    // before g() can be read.
    ASSERT_TRUE(runUntil(
        [&] { return engine->sceneName() == "GamePlay" && Game_Script::instance && Game_Script::instance->started(); },
        4));
    frames(1);
    EXPECT_EQ(g().NowWave, c.restart);
    for (int h = 0; h < 5; ++h) EXPECT_FALSE(hero(h).Death_Bool);
  }
}

TEST_F(BattleFixture, BestWaveFollowsOnlyUpwards) {
  launch([](GameData& d) { d.ClearStage = 12; });
  g().PLAYDATASAVE();
  EXPECT_EQ(DataManager::Instance().gameData.MAX_DUNGEON, 12);
  // The current wave is saved even when it goes down, from 12 to 5, while the best wave stays at
  // 12.
  g().NowWave = 5;
  g().PLAYDATASAVE();
  EXPECT_EQ(DataManager::Instance().gameData.MAX_DUNGEON, 12);
  EXPECT_EQ(DataManager::Instance().gameData.ClearStage, 5);
}

TEST_F(BattleFixture, ClearingAWaveAdvancesAndSavesOnlyMultiplesOfFiveGoToTheBoard) {
  // Created before the launch so that it records scores from the battle's first frame.
  RecordingServices services;
  launch([](GameData& d) { d.ClearStage = 4; });
  killAllMonsters();
  EXPECT_EQ(Game_Script::Game_State, 10);
  ASSERT_TRUE(runUntil([&] { return g().NowWave == 5 && Game_Script::Game_State == 0; }, 3));
  EXPECT_EQ(DataManager::Instance().gameData.ClearStage, 5);
  // Arriving at wave 5 posts nothing. The score {1, 5} appears only after wave 5 itself is
  // cleared.
  EXPECT_TRUE(services.scores.empty());
  killAllMonsters();
  ASSERT_TRUE(runUntil([&] { return g().NowWave == 6; }, 3));
  EXPECT_EQ(services.scores, (std::vector<std::pair<int, std::int64_t>>{{1, 5}}));
}

TEST_F(BattleFixture, WaveSkipLandsOnABossWaveButNeverJumpsOne) {
  launch([](GameData& d) {
    d.Sp_4_bool[0] = true;  // hero 3, ability 0: ability 12
    d.Sp_4[0] = 20;
  });
  // With the chance at 100 the skip does not depend on luck, so the waves below are exact.
  Plus_Script::instance->SP_VALUE[12] = 100;  // always fires
  // A plain step from 8 would give 9; the skip adds one more and lands on 10.
  g().NowWave = 8;
  g().NextWave();
  EXPECT_EQ(g().NowWave, 10);
  g().NowWave = 9;
  g().NextWave();
  EXPECT_EQ(g().NowWave, 10) << "no skip is rolled towards a boss wave";
  // The skip ability is still certain to fire, yet this way out of the boss wave moves on by
  // exactly one.
  g().NowWave = 10;
  g().NextWave_Boss_Backup();
  EXPECT_EQ(g().NowWave, 11);
}

TEST_F(BattleFixture, HeroLevelsCostGoldAndAWrappedPriceIsNotForSale) {
  launch([](GameData& d) { d.HeroLv[0] = 3; });
  g().GOLD = 1000;
  const int price = g().Player_Data[0].Price_Upgrade;
  ASSERT_GT(price, 0);
  g().Upgrade_Hero(0);
  EXPECT_EQ(g().GOLD, 1000 - price);
  EXPECT_EQ(DataManager::Instance().gameData.HeroLv[0], 4);
  EXPECT_EQ(g().Player_Data[0].M_Lv, 4);

  // 5 L^2 + 10 passes the 32-bit range after level 20724.
  launch([](GameData& d) { d.HeroLv[1] = 20725; });
  // At level 20725 the price is 5 * 429,525,625 + 10 = 2,147,628,135, above the 32-bit maximum of
  // 2,147,483,647, so it wraps to a negative number.
  EXPECT_LE(g().Player_Data[1].Price_Upgrade, 0);
  // More gold than any 32-bit price, so a refusal can only come from the price itself.
  g().GOLD = 1e12;
  g().Upgrade_Hero(1);
  g().Upgrade_Hero_all(1);
  EXPECT_EQ(g().GOLD, 1e12);
  EXPECT_EQ(DataManager::Instance().gameData.HeroLv[1], 20725);

  // A run of purchases stops where the price wraps.
  launch([](GameData& d) { d.HeroLv[2] = 20720; });
  // Ten purchases would reach 20730. The prices at levels 20720 to 20724 still fit, so five go
  // through and the sixth is refused.
  engine->prefs().setInt("UPGRADE_MULTY", 1);  // ten at a time
  g().GOLD = 1e12;
  g().Upgrade_Hero_all(2);
  EXPECT_EQ(DataManager::Instance().gameData.HeroLv[2], 20725);
  EXPECT_LT(g().GOLD, 1e12);
}

TEST_F(BattleFixture, BackKeyOpensTheExitConfirmationAndClosesIt) {
  launch();
  // The key is followed by one frame before the popup is read, so that the controller gets an
  // update in which to answer it.
  engine->backKey();
  frames(1);
  EXPECT_EQ(g().Popup_State, 8);
  EXPECT_TRUE(g().UI_POPUP[8]->activeSelf());
  engine->backKey();
  frames(1);
  EXPECT_EQ(g().Popup_State, 0);
  EXPECT_FALSE(g().UI_POPUP[8]->activeSelf());
}

TEST_F(BattleFixture, ReviveSpendsASoulStoneAndNeedsOne) {
  launch([](GameData& d) { d.SoulStone = 1; });
  // 1 << 30 is 1,073,741,824, the largest power of two a signed 32-bit int holds, so one hit is
  // enough to kill.
  hero(2).HIT(1 << 30);
  ASSERT_TRUE(hero(2).Death_Bool);
  g().Recovery_Hero(2);
  EXPECT_FALSE(hero(2).Death_Bool);
  EXPECT_EQ(g().SoulStone, 0);
  // The stone leaves the record together with the live count, without a save called from here.
  EXPECT_EQ(DataManager::Instance().gameData.SoulStone, 0);
  hero(2).HIT(1 << 30);
  g().Recovery_Hero(2);
  EXPECT_TRUE(hero(2).Death_Bool);
}

// The defeat shows its effect and banner over the battle music, which plays on, with no sound of
// its own.
TEST_F(BattleFixture, ADefeatKeepsTheMusicAndAddsNoSound) {
  launch();
  // The counters are compared with their values from before the defeat, since they may already
  // hold earlier effects.
  const int banners = fx::counts().banners[fx::banner::Defeat];
  const int effects = fx::counts().effects[fx::effect::Defeat];
  ASSERT_FALSE(audio.musicMuted());
  ASSERT_FALSE(audio.currentMusic().empty());
  // Drops the sounds of the launch, so only those played from the defeat onwards are counted.
  audio.played.clear();
  wipeParty();
  // Long enough for the effect and the banner, but short of the change to the loading screen,
  // which the scene check below confirms.
  seconds(4.5);
  ASSERT_EQ(engine->sceneName(), "GamePlay");
  EXPECT_EQ(fx::counts().banners[fx::banner::Defeat], banners + 1);
  EXPECT_EQ(fx::counts().effects[fx::effect::Defeat], effects + 1);
  EXPECT_FALSE(audio.musicMuted());
  EXPECT_EQ(std::count(audio.played.begin(), audio.played.end(), BattleEffectClip(fx::battle_sound::Defeat)), 0);
}

// The battle applies the player's frame rate.
TEST_F(BattleFixture, TheBattleRunsAtThePlayersFrameRate) {
  for (auto [fps, want] : {std::pair{0, 60}, {1, 45}, {2, 30}}) {
    // The setting has to be stored before the launch, because the battle applies it as it starts.
    store.setInt("fps", fps);
    launch();
    EXPECT_EQ(engine->time().targetFrameRate, want) << fps;
    EXPECT_TRUE(engine->time().screenNeverSleeps);
  }
}

// The exit confirmation offers to leave, which saves first, or to stay; the back key closes it too.
TEST_F(BattleFixture, TheExitConfirmationLeavesAfterASaveOrStays) {
  launch();
  // Presses at the centre of the object's collider, so the tap takes the same path as a finger. A
  // failed ASSERT in here leaves only the lambda, not the test.
  auto tap = [&](std::string_view path) {
    ff::Object* o = engine->find(path);
    ASSERT_NE(o, nullptr) << path;
    const ff::Vec2 at = o->get<ff::Collider>()->worldBox().center;
    engine->pointerMove(at);
    engine->pointerDown(at);
    engine->pointerUp(at);
    frames(1);
  };
  engine->backKey();
  frames(1);
  ASSERT_EQ(g().Popup_State, 8);
  tap("UI Root/UI_POPUP_8/Box/Btn_Stay");
  EXPECT_EQ(g().Popup_State, 0);
  EXPECT_FALSE(g().UI_POPUP[8]->activeSelf());
  EXPECT_FALSE(engine->quitRequested());
  engine->backKey();
  frames(1);
  ASSERT_EQ(g().Popup_State, 8);
  // Changes only the live gold, so finding 4321 in the record proves that leaving saved it.
  g().GOLD = 4321;
  tap("UI Root/UI_POPUP_8/Box/Btn_Leave");
  EXPECT_TRUE(engine->quitRequested());
  EXPECT_EQ(DataManager::Instance().gameData.gold, 4321) << "saved before leaving";
}

}  // namespace
}  // namespace fftest

namespace fftest {
namespace {

TEST_F(BattleFixture, WhileTheBattleRunsThePurseIsItsBlockAndItsSaveIsTheBattleSave) {
  launch([](GameData& d) { d.gold = 50; });
  Purse& p = Purse::Current();
  EXPECT_TRUE(p.Spend(Coin::Gold, 20));
  EXPECT_EQ(g().GOLD, 30);
  EXPECT_EQ(DataManager::Instance().gameData.gold, 50) << "the record waits for the save";
  // The wave is changed without a save, to show that the purse's Save writes more than the coins.
  g().NowWave = 7;
  p.Save();
  EXPECT_EQ(DataManager::Instance().gameData.gold, 30);
  EXPECT_EQ(DataManager::Instance().gameData.ClearStage, 7) << "the whole block went back";
  engine->loadScene("Loading");
  frames(1);
  ASSERT_EQ(Game_Script::instance, nullptr);
  // Addresses are compared, not amounts: with no battle running, the purse must work directly on
  // the record's own gold.
  EXPECT_EQ(&Purse::Current().Amount(Coin::Gold), &DataManager::Instance().gameData.gold);
}

}  // namespace
}  // namespace fftest

namespace fftest {
namespace {

// A stored record with values the rules cannot use still plays: they are clamped as they are read.
TEST_F(BattleFixture, AStoredRecordOutOfRangeStartsAndPlays) {
  // INT_MIN is tried beside -1 because arithmetic on it, such as subtracting one, would overflow.
  for (const int wave : {-1, INT_MIN}) {
    launch([wave](GameData& d) {
      d.ClearStage = wave;
      d.gold = std::nan("");
      d.MAX_KILLMONSTER = INT_MAX;
      d.MAX_CLEARNUMB = INT_MAX;
      d.RaidTime = std::nanf("");
      d.SoulStone = -4;
    });
    EXPECT_EQ(g().NowWave, 1) << wave;
    EXPECT_EQ(g().SoulStone, 0) << "a count held is never below 0";
    EXPECT_EQ(g().GOLD, 0) << wave;
    // Both counters already stand at INT_MAX, so counting these kills and this clear must stop
    // there rather than overflow.
    killAllMonsters();
    ASSERT_TRUE(runUntil([&] { return g().NowWave == 2; }, 3)) << wave;
    EXPECT_EQ(g().Q_KILLMONSTER, INT_MAX) << "the kill counter stops at its maximum";
    EXPECT_EQ(DataManager::Instance().gameData.MAX_CLEARNUMB, INT_MAX);
    // This also rules out a NaN left in the purse, since NaN never equals itself.
    EXPECT_EQ(DataManager::Instance().gameData.gold, g().GOLD);
  }
}

}  // namespace
}  // namespace fftest

namespace fftest {
namespace {

// Values no game saves by itself, stored: the next start reads them into the range the game plays.
TEST_F(BattleFixture, AStoredRecordIsReadIntoTheRangeTheGamePlays) {
  launch([](GameData& d) {
    d.gold = -1e308;
    d.gem = -1e6;
    d.MAX_REBIRTH = -1;
    d.RaidTicket = INT_MAX;
    d.HeroLv = {INT_MAX, INT_MIN, 3, 3, 3};
    d.PotionHave = INT_MAX;
    d.SoulStone = INT_MAX;
  });
  launch();  // a new start reads the stored record
  // A reference to the live record, so the level checks after the purchases below see the new
  // values.
  const GameData& r = DataManager::Instance().gameData;
  EXPECT_EQ(r.HeroLv, (std::vector<std::int32_t>{record::kMaxHeroLevel, 0, 3, 3, 3}));
  EXPECT_EQ(r.gem, 0);
  EXPECT_EQ(r.MAX_REBIRTH, 0);
  EXPECT_EQ(g().GOLD, 0);
  EXPECT_EQ(g().POTION, 20) << "the potion cap at max-up level 0";
  EXPECT_EQ(g().SoulStone, 5);
  EXPECT_EQ(g().RAIDTICKET, 2);
  // Gold buys levels again; the last level sold buys nothing and wraps nothing.
  g().GOLD = 1e9;
  // Hero 1 was stored as INT_MIN and read as level 0, so one purchase brings it to 1.
  g().Upgrade_Hero(1);
  EXPECT_EQ(r.HeroLv[1], 1);
  // Hero 0 already stands at the highest level, so the call must leave it there.
  g().Upgrade_Hero(0);
  EXPECT_EQ(r.HeroLv[0], record::kMaxHeroLevel);
}

}  // namespace
}  // namespace fftest
