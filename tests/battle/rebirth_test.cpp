// Rebirth against the real battle scene and its menu: the panel (locked and open), the three
// variants, the record they leave, the restore point kept in the same save, the hand-over to the
// rebirth screen and the new run at wave 1.
#include <gtest/gtest.h>

#include <string>

#include "activities/rebirth_screens.hpp"
#include "activities/reward_history.hpp"
#include "record/pref_vault.hpp"
#include "record/restore_points.hpp"
#include "screens/menu_fixture.hpp"
#include "support/recording_services.hpp"

namespace fftest {
namespace {

constexpr const char* kPage = "UI_INVEN_7_Rebirth/";

class RebirthTest : public MenuFixture {
 protected:
  // The battle at `wave` with some of everything a rebirth takes or keeps.
  void at(int wave, double gems = 0) {
    launch([&](GameData& g) {
      g.ClearStage = wave;
      g.MAX_DUNGEON = wave;
      g.gold = 98765;
      g.gem = gems;
      g.key = 7;
      g.bone = 321;
      g.Honer = 3;
      g.SoulStone = 4;
      g.HeroLv = {40, 31, 22, 13, 4};
      g.HeroPlus = {2, 0, 0, 0, 1};
      g.MAX_REBIRTH = 2;
    });
  }
  std::string text(const std::string& path) { return object(kPage + path).get<ff::Label>()->text; }
  std::string scene() { return engine->sceneName(); }
  // Runs until the named scene is the current one, at most `seconds` of game time.
  bool reach(std::string_view name, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && scene() != name; ++i) frames(1);
    return scene() == name;
  }
  std::vector<record::RestorePoint> points() {
    return record::restorePoints(store, record::slotKeys(DataManager::kRecordKey));
  }
};

TEST_F(RebirthTest, ThePanelIsLockedBelowFiftyAndPreviewsWhatIsLostAndGained) {
  struct Case {
    int wave;
    bool open;
    const char* keys;  // plain, doubled
    const char* doubled;
    const char* honor;
  };
  const Case kCases[] = {{49, false, "+96", "+192", "1 ~ 1"},
                         {50, true, "+100", "+200", "1 ~ 1"},
                         {100, true, "+400", "+800", "1 ~ 2"},
                         {1049, true, "+44,016", "+88,032", "1 ~ 20"},
                         {5000, true, "+1,000,000", "+2,000,000", "1 ~ 20"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.wave);
    at(c.wave);
    ASSERT_EQ(engine->find("UI_EFFECT"), nullptr);
    tap("Btn_Rebirth");
    EXPECT_EQ(ui().UI_State, 7) << "the round button opens the rebirth page";
    EXPECT_NE(engine->find("UI_EFFECT"), nullptr) << "the panel opens with the flash under the finger";
    EXPECT_TRUE(shown(std::string(kPage) + "Gain/Label_Key"));
    EXPECT_EQ(shown(std::string(kPage) + "BTN_REBIRTH_ACTIVE"), c.open);
    EXPECT_EQ(shown(std::string(kPage) + "BTN_REBIRTH_DEACTIVE"), !c.open);
    if (!c.open) {
      EXPECT_EQ(text("BTN_REBIRTH_DEACTIVE/Label_Rebirth_Locked"), "Rebirth unlocks at floor 50");
    }
    EXPECT_EQ(g().Label_Rebirth->text, c.keys);
    EXPECT_EQ(g().Label_Rebirth2x->text, c.doubled);
    EXPECT_EQ(g().Label_Rebirth_orbitads->text, c.doubled);
    EXPECT_EQ(text("Gain/Label_Key"), c.keys);
    EXPECT_EQ(text("Gain/Label_Honor"), c.honor);
    EXPECT_EQ(text("Lose/Label_Gold"), "98,765");
    EXPECT_EQ(text("Lose/Label_Wave"), std::to_string(c.wave) + "F");
    EXPECT_EQ(text("Lose/Label_Levels"), "Lv 110");
  }
}

// Beside the keys a rebirth gives now: those keys per minute of this run, from the play time at
// which the run began (the rebirth screen notes it) to now; a run under a minute counts as one.
TEST_F(RebirthTest, ThePanelShowsTheKeysPerMinuteOfThisRun) {
  struct Case {
    int wave;
    int played, runStart;  // seconds; runStart < 0: never noted
    const char* rate;
  };
  const Case kCases[] = {{100, 600, -1, "40.0"},      // 400 keys over the ten minutes played
                         {100, 600, 300, "80.0"},     // over the five minutes since the last rebirth
                         {100, 600, 590, "400"},      // ten seconds count as a minute
                         {100, 600, 900, "40.0"},     // a start after now (a record put back): all of it
                         {57, 3000, 0, "2.6"},        // 129.96 keys over fifty minutes
                         {5000, 60000, 0, "1,000"}};  // a million keys over a thousand minutes
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.wave) + " at " + std::to_string(c.played));
    if (c.runStart >= 0)
      store.setInt(kRunStartKey, c.runStart);
    else
      store.deleteKey(kRunStartKey);
    launch([&](GameData& g) {
      g.ClearStage = c.wave;
      g.MAX_DUNGEON = c.wave;
      g.MAX_TIME = c.played;
    });
    tap("Btn_Rebirth");
    EXPECT_TRUE(shown(std::string(kPage) + "Gain/Label_KeyRate"));
    EXPECT_EQ(text("Gain/Label_KeyRate"), c.rate);
  }
  // A rebirth begins the next run at the play time it saved.
  store.deleteKey(kRunStartKey);
  at(57);
  g().rebirth();
  frames(2);
  ASSERT_EQ(scene(), "Loading_Rebirth");
  EXPECT_EQ(store.getInt(kRunStartKey, -1), rec().MAX_TIME);
}

TEST_F(RebirthTest, EveryVariantIsRefusedBelowFiftyAndTheGemOneBelowItsPrice) {
  RecordingServices services;
  struct Case {
    int wave;
    double gems;
    void (Game_Script::*variant)();
  };
  // The first three rows carry gems to spare, so the wave alone is what refuses them; the row at
  // 50 is one gem short of the price of 500.
  const Case kCases[] = {{49, 5000, &Game_Script::rebirth},
                         {49, 5000, &Game_Script::rebirth2x},
                         {49, 5000, &Game_Script::rebirth_orbitads},
                         {50, 499, &Game_Script::rebirth2x},
                         {49, 0, &Game_Script::rebirth_orbitads_view}};  // the offer is asked, its grant refused
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.wave) + " with " + std::to_string(c.gems) + " gems");
    at(c.wave, c.gems);
    // The raw stored text is compared, so even a save that wrote other fields would be noticed.
    const std::string before = PrefVaultPro2::store().getString(record::storageKey(DataManager::kRecordKey));
    (g().*c.variant)();
    // Two frames give a wrongly started scene change time to appear.
    frames(2);
    EXPECT_EQ(scene(), "MenuTest");
    EXPECT_EQ(rec().ClearStage, c.wave);
    EXPECT_EQ(rec().MAX_REBIRTH, 2);
    EXPECT_EQ(g().GEM, c.gems);
    EXPECT_EQ(PrefVaultPro2::store().getString(record::storageKey(DataManager::kRecordKey)), before);
    EXPECT_TRUE(points().empty());
    EXPECT_FALSE(store.hasKey("KEY_INS"));
  }
  EXPECT_TRUE(services.scores.empty());
}

TEST_F(RebirthTest, TheGemButtonIsDimmedBelowItsPrice) {
  for (double gems : {499.0, 500.0}) {
    at(50, gems);
    g().torebirth();
    // The limit is inclusive: 500 gems are enough, 499 are not.
    EXPECT_FLOAT_EQ(g().Sprite_Rebirth_Gem_Btn->alpha, gems < 500 ? 0.35f : 1.0f) << gems;
    EXPECT_EQ(text("BTN_REBIRTH_ACTIVE/BTN_REBIRTH2X/Label_Price"), "500");
  }
}

// Each variant at wave 50: the record after it, what the rebirth screen is handed, the restore
// point of the record as it was, and the next battle at wave 1.
TEST_F(RebirthTest, EachVariantResetsTheRunKeepsTheRestAndStartsAgainAtWaveOne) {
  struct Case {
    const char* name;
    double gems;
    void (Game_Script::*variant)();
    double keys;
    double gemsAfter;
  };
  // Wave 50 gives 50 * 50 / 25 = 100 keys, doubled to 200 by gems or the offer. Only rebirth2x
  // charges gems, 500 of them, so 620 leaves 120.
  const Case kCases[] = {{"plain", 0, &Game_Script::rebirth, 100, 0},
                         {"gems", 500, &Game_Script::rebirth2x, 200, 0},
                         {"gems kept beyond the price", 620, &Game_Script::rebirth2x, 200, 120},
                         {"offer", 0, &Game_Script::rebirth_orbitads, 200, 0},
                         {"offer asked", 0, &Game_Script::rebirth_orbitads_view, 200, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    RecordingServices services;
    // Clears the previous round's restore points and hand-over values; without it the count of one
    // restore point below would fail from the second row on.
    store.deleteAll();
    at(50, c.gems);
    (g().*c.variant)();
    frames(1);
    ASSERT_EQ(scene(), "Loading_Rebirth");

    const GameData& r = rec();
    // Zero is what a fresh run stores; the battle turns it into wave 1, as checked at the end of
    // the round.
    EXPECT_EQ(r.ClearStage, 0);
    EXPECT_EQ(r.gold, 0);
    EXPECT_EQ(r.HeroLv, (std::vector<std::int32_t>{0, 0, 0, 0, 0}));
    EXPECT_EQ(r.key, 7 + c.keys);
    EXPECT_EQ(r.Honer, 4) << "honor 1 ~ 1 at wave 50";
    EXPECT_EQ(r.gem, c.gemsAfter);
    EXPECT_EQ(r.MAX_REBIRTH, 3);
    // What a rebirth keeps.
    EXPECT_EQ(r.bone, 321);
    EXPECT_EQ(r.SoulStone, 4);
    EXPECT_EQ(r.HeroPlus, (std::vector<std::int32_t>{2, 0, 0, 0, 1}));
    EXPECT_EQ(r.MAX_DUNGEON, 50);
    // The stored record is the new one.
    const GameData stored = PrefVaultPro2::GetClass<GameData>(DataManager::kRecordKey);
    EXPECT_EQ(stored.ClearStage, 0);
    EXPECT_EQ(stored.key, 7 + c.keys);

    // The rebirth screen gets its numbers through these preferences, since the battle that worked
    // them out is gone by the time it shows.
    EXPECT_EQ(store.getInt("REBIRTHSTAGE"), 50);
    EXPECT_EQ(store.getInt("KEY_INS"), static_cast<int>(c.keys));
    EXPECT_EQ(store.getString("KEY_STRING_INS"), std::to_string(static_cast<int>(c.keys)));
    EXPECT_EQ(store.getInt("HONER_INS"), 1);
    // The rebirth count goes to board 8: it was 2 before, so 3 is sent.
    EXPECT_EQ(services.scores, (std::vector<std::pair<int, std::int64_t>>{{8, 3}}));

    const auto kept = points();
    ASSERT_EQ(kept.size(), 1u);
    ASSERT_TRUE(kept[0].copy.verifies());
    // The restore point holds the same encoded text as a record, so it is decoded under the
    // record's key and must show the run as it stood before the reset.
    const GameData before = PrefVaultPro2::GetClass_String<GameData>(DataManager::kRecordKey, kept[0].copy.value);
    EXPECT_EQ(before.ClearStage, 50);
    EXPECT_EQ(before.gold, 98765);
    EXPECT_EQ(before.HeroLv, (std::vector<std::int32_t>{40, 31, 22, 13, 4}));

    ASSERT_TRUE(reach("GamePlay", 5));
    frames(1);
    EXPECT_EQ(g().NowWave, 1);
    EXPECT_EQ(g().GOLD, 0);
    EXPECT_EQ(g().Player_Data[0].M_Lv, 0);
    EXPECT_EQ(g().KEY, 7 + c.keys);
  }
}

TEST_F(RebirthTest, TapsOnThePanelPerformTheRebirthAndTheScreenCountsTheGainsUp) {
  at(57);
  tap("Btn_Rebirth");
  tap(std::string(kPage) + "BTN_REBIRTH_ACTIVE/BTN_REBIRTH");
  ASSERT_EQ(scene(), "Loading_Rebirth");
  frames(1);
  const Rebirth_Loading& screen = *object("Rebirth_Loading").get<Rebirth_Loading>();
  const std::string keys = "130";  // 57 * 57 / 25 = 129.96 keys, shown rounded
  EXPECT_FALSE(screen.Counted());
  EXPECT_NE(screen.Label_Number->text, "+" + keys) << "the keys count up";
  EXPECT_EQ(audio.played.back(), "sfx_rebirth");
  frames(90);
  EXPECT_TRUE(screen.Counted());
  // KEY_INS cuts 129.96 down to 129 while the label shows 130, so the label cannot be drawn from
  // KEY_INS alone.
  EXPECT_EQ(store.getInt("KEY_INS"), 129);
  EXPECT_EQ(screen.Label_Number->text, "+" + keys);
  EXPECT_EQ(screen.Label_Honer_Num->text, "+1");
  EXPECT_EQ(screen.Label_Stage->text, "Tower 57F");
  ASSERT_TRUE(reach("GamePlay", 3));

  // Opened again without a rebirth, it shows the last one's gains.
  engine->loadScene("Loading_Rebirth");
  // The hand-over values are left in the store after use, which is what lets the screen show them
  // again.
  frames(100);
  EXPECT_EQ(object("Rebirth_Loading").get<Rebirth_Loading>()->Label_Number->text, "+" + keys);
}

// Past the integer hand-over key's range the screen still counts to what the record received.
TEST_F(RebirthTest, TheScreenCountsToTheKeysReceivedPastTheIntegerRange) {
  at(1'999'999);
  const double before = g().KEY;
  g().rebirth();
  ASSERT_EQ(scene(), "Loading_Rebirth");
  const double received = rec().key - before;
  ASSERT_GT(received, 2147483647.0);
  EXPECT_EQ(store.getInt("KEY_INS"), 2147483647);
  frames(60);
  const Rebirth_Loading& screen = *object("Rebirth_Loading").get<Rebirth_Loading>();
  ASSERT_FALSE(screen.Counted());
  // Near the end of the count the number is near what was received, not near 2.14B.
  std::string digits;
  for (char c : screen.Label_Number->text)
    if (c >= '0' && c <= '9') digits += c;
  ASSERT_FALSE(digits.empty()) << screen.Label_Number->text;
  EXPECT_GT(std::stod(digits), received * 0.9) << screen.Label_Number->text;
  frames(60);
  EXPECT_EQ(screen.Label_Number->text, "+" + store.getString("KEY_STRING_INS"));
}

TEST_F(RebirthTest, OnlyTheLastFiveRestorePointsAreKept) {
  for (int k = 0; k < 7; ++k) {
    at(50 + k);
    g().rebirth();
    frames(1);
  }
  frames(1);
  const auto kept = points();
  ASSERT_EQ(kept.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(kept[static_cast<std::size_t>(i)].number, 7 - i) << "newest first, numbers never reused";
    ASSERT_TRUE(kept[static_cast<std::size_t>(i)].copy.verifies());
    EXPECT_EQ(
        PrefVaultPro2::GetClass_String<GameData>(DataManager::kRecordKey, kept[static_cast<std::size_t>(i)].copy.value)
            .ClearStage,
        56 - i);
  }
  EXPECT_FALSE(store.hasKey("gameData.restore.2"));
  EXPECT_FALSE(store.hasKey("gameData.restore.2.sha256"));
  EXPECT_FALSE(store.hasKey("gameData.restore.2.time"));
}

TEST_F(RebirthTest, ARebirthIsWrittenIntoTheHistoryAndTheEleventhLinePushesTheOldestOut) {
  at(50);
  g().rebirth();
  frames(1);
  const std::string line = store.getString("RM_01");
  EXPECT_EQ(line.front(), '(');
  EXPECT_NE(line.find(") Rebirth: 50F, +100 Keys, +1 Honor"), std::string::npos) << line;

  engine->loadScene("RewardHistory");
  frames(1);
  RewardManager& history = *RewardManager::instance;
  for (int i = 1; i <= 9; ++i) history.GetData("line " + std::to_string(i));
  EXPECT_EQ(store.getString("RM_10"), line) << "ten lines: the rebirth is the oldest";
  history.GetData("line 10");
  for (int i = 0; i < 10; ++i) {
    const std::string kept = store.getString(RewardManager::Key(i));
    const std::string want = ") line " + std::to_string(10 - i);
    EXPECT_EQ(kept.substr(kept.size() - want.size()), want) << RewardManager::Key(i);
  }

  // The screen lists the lines as it starts; its back key returns to the battle.
  engine->loadScene("RewardHistory");
  frames(1);
  const RewardScene& screen = *object("RewardScene").get<RewardScene>();
  for (int i : {0, 9}) {
    const std::string kept = store.getString(RewardManager::Key(i));
    const std::size_t cut = kept.find(") ");
    EXPECT_EQ(screen.Label_Reard[static_cast<std::size_t>(i)]->text,
              "[b9aeb4]" + kept.substr(0, cut + 1) + "[-]" + kept.substr(cut + 1))
        << "the time dimmed before the line";
  }
  EXPECT_FALSE(screen.OB_EMPTY->activeSelf());
  EXPECT_TRUE(screen.OB_LINE[9]->activeSelf());
  // Rows without a line do not show as empty numbered rows.
  store.setString(RewardManager::Key(9), "");
  store.setString(RewardManager::Key(8), "");
  engine->loadScene("RewardHistory");
  frames(1);
  const RewardScene& fewer = *object("RewardScene").get<RewardScene>();
  EXPECT_TRUE(fewer.OB_LINE[7]->activeSelf());
  EXPECT_FALSE(fewer.OB_LINE[8]->activeSelf());
  EXPECT_FALSE(fewer.OB_LINE[9]->activeSelf());
  engine->backKey();
  frames(1);
  EXPECT_EQ(scene(), "GamePlay");
}

TEST_F(RebirthTest, TheDeveloperOverlayListsTheHistoryUntilTheScreenTurnsItOff) {
  at(50);
  g().rebirth();
  engine->loadScene("RewardHistory");
  RewardManager::instance->ShowText = true;  // as a scene would set it, before the manager starts
  frames(2);
  const ff::Object& overlay = object("RewardManager/RewardOverlay");
  const ff::Label& first = *object("RewardManager/RewardOverlay/Line_0").get<ff::Label>();
  EXPECT_TRUE(overlay.activeSelf());
  EXPECT_EQ(first.text, store.getString("RM_01"));
  EXPECT_EQ(object("RewardManager/RewardOverlay/Line_3").position, (ff::Vec2{50, 160}));
  // No frame runs between this call and the checks, so leaving has to hide the overlay itself.
  object("RewardScene").get<RewardScene>()->Toback();
  EXPECT_FALSE(overlay.activeSelf());
  EXPECT_FALSE(RewardManager::instance->ShowText);
}

TEST_F(RebirthTest, TheHistoryIsReachedFromThePanelAndLeftByItsButton) {
  // Wave 12 is below the rebirth floor, which shows that the history opens while rebirth is
  // locked.
  at(12);
  g().GOLD += 55;  // gathered since the last save
  tap("Btn_Rebirth");
  tap(std::string(kPage) + "Btn_History");
  ASSERT_EQ(scene(), "RewardHistory");
  EXPECT_EQ(rec().gold, 98765 + 55) << "the battle saves before it leaves";
  frames(1);
  EXPECT_TRUE(shown("OB_EMPTY")) << "no reward yet";
  EXPECT_FALSE(shown("Row_0"));
  tap("Btn_Back");
  EXPECT_EQ(scene(), "GamePlay");
}

}  // namespace
}  // namespace fftest
