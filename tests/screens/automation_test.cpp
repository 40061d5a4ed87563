// The automation earned by play: each switch opens with its progress, plays the battle without a
// tap once on, does nothing while off, and the options rows show the lock or the setting.
#include "screens/automation.hpp"

#include <gtest/gtest.h>

#include <string>

#include "activities/quest_script.hpp"
#include "record/away_clock.hpp"
#include "record/purse.hpp"
#include "rules/data_base_script.hpp"
#include "scenes/away_run.hpp"
#include "screens/automation_rows.hpp"
#include "screens/menu_fixture.hpp"
#include "screens/pages_options.hpp"

namespace fftest {
namespace {

// Launches the battle from a prepared record, lets it run with no input and reads the record back.
// Switch settings live in the store rather than in the record, so tests write them before calling
// at(), and each new launch finds them there.
class AutomationTest : public MenuFixture {
 protected:
  // The options test, which taps buttons and reads labels, turns this back on before its first
  // launch.
  AutomationTest() { looks = false; }
  // The battle at wave 60 after `rebirths` rebirths, with plenty of gold; `edit` adds to it.
  void at(int rebirths, std::function<void(GameData&)> edit = {}) {
    // `edit` runs after the defaults, so a test can replace any of them, as with MAX_DUNGEON = 75
    // while ClearStage stays 60.
    launch([&](GameData& g) {
      g.ClearStage = 60;
      g.MAX_DUNGEON = 60;
      g.MAX_REBIRTH = rebirths;
      g.gold = 1e7;
      g.HeroLv = {10, 10, 10, 10, 10};
      g.Dungeon_Clear.assign(5, 0);
      g.QuestLv.assign(11, 0);
      g.MAX_TIME = 600;  // the run began ten minutes ago
      // Calling an empty std::function throws, and most callers pass none.
      if (edit) edit(g);
    });
  }
  // Counts 60 frames to the second and drops any part of a frame: 2.5 gives 150 frames.
  void seconds(double s) { frames(static_cast<int>(s * 60)); }
  // The sum over all heroes, 50 as at() sets them, so a level bought for any hero shows.
  int levels() {
    int n = 0;
    for (int lv : rec().HeroLv) n += lv;
    return n;
  }
  bool anyQuestReady() {
    for (int n = 0; n < Quest_Script::instance->Max_Quest_Inven; ++n)
      if (DataBaseScript::instance->Quest_Bool(n)) return true;
    return false;
  }
};

TEST_F(AutomationTest, EachSwitchOpensWithItsProgress) {
  using automation::Switch;
  // The four flags are the switches expected open; each case checks all of them, so progress of
  // one kind must not open another's switch.
  struct Case {
    const char* what;
    int rebirths;
    std::function<void(GameData&)> edit;
    bool level, rebirth, sweep, quest;
  };
  // The cases sit on both sides of each threshold: 0 and 1 rebirths, 4 and 5, floor 9 and 10,
  // quest level 9 and 10.
  const Case kCases[] = {
      {"a new run", 0, {}, false, false, false, false},
      {"the first rebirth", 1, {}, true, false, false, false},
      {"the fourth", 4, {}, true, false, false, false},
      {"the fifth", 5, {}, true, true, false, false},
      {"floor 9 of every dungeon", 0,
       [](GameData& g) {
         g.Dungeon_Clear = {9, 9, 9, 9, 9};
       },
       false, false, false, false},
      {"floor 10 of the last dungeon", 0,
       [](GameData& g) {
         // Only the last entry qualifies, so a check that stopped early or wanted every dungeon at
         // 10 would fail here.
         g.Dungeon_Clear = {0, 0, 0, 0, 10};
       },
       false, false, true, false},
      {"quest level 9", 0, [](GameData& g) { g.QuestLv = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}; }, false, false, false,
       false},
      {"quest level 10 of the last quest", 0, [](GameData& g) { g.QuestLv = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10}; },
       false, false, false, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    at(c.rebirths, c.edit);
    EXPECT_EQ(automation::Unlocked(Switch::Level), c.level);
    EXPECT_EQ(automation::Unlocked(Switch::Rebirth), c.rebirth);
    EXPECT_EQ(automation::Unlocked(Switch::Sweep), c.sweep);
    EXPECT_EQ(automation::Unlocked(Switch::Quest), c.quest);
  }
}

TEST_F(AutomationTest, AutoRebirthAtFiftyRebirthsFromWaveSixtyWithoutATap) {
  struct Case {
    const char* what;
    int rebirths, setting;
    bool reborn;
  };
  // The wave is 60 throughout: a setting of 20 counts as 50 and is reached, 90 is not, and four
  // rebirths leave the switch locked whatever the setting.
  const Case kCases[] = {{"at 50", 5, 50, true},
                         {"below the rebirth floor: held to it", 5, 20, true},
                         {"off", 5, 0, false},
                         {"a floor not reached", 5, 90, false},
                         {"not yet earned", 4, 50, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    store.setInt(automation::kRebirthKey, c.setting);
    at(c.rebirths);
    seconds(3);
    // The exact count also fails if the new run is reborn again within the three seconds.
    EXPECT_EQ(rec().MAX_REBIRTH, c.rebirths + (c.reborn ? 1 : 0));
    if (c.reborn) {
      EXPECT_LT(rec().ClearStage, 60) << "the new run starts over";
    }
  }
  EXPECT_EQ(automation::RebirthFloor(20), 50);
  // The negative setting for best and the zero for off pass through; neither is raised to 50.
  EXPECT_EQ(automation::RebirthFloor(-1), automation::kRebirthBest);
  EXPECT_EQ(automation::RebirthFloor(0), 0);
}

TEST_F(AutomationTest, AutoRebirthAtBestWaitsForThePeak) {
  // A run of ten minutes at wave 60: its keys per minute fall from the first look on, slowly
  // while the wave holds (a twentieth after about half a minute), at once when a defeat sends
  // the party back some floors; the peak outlasts the battle's reload after the defeat.
  store.setInt(automation::kRebirthKey, automation::kRebirthBest);
  at(5);
  // With the keys unchanged, the rate after 8 s is 600/608 of its start, a fall of about 1%; after
  // 48 s it is 600/648, over 7% down and well past the twentieth.
  seconds(8);
  EXPECT_EQ(rec().MAX_REBIRTH, 5) << "not at once";
  seconds(40);
  EXPECT_EQ(rec().MAX_REBIRTH, 6);
}

TEST_F(AutomationTest, AutoLevelBuysHeroLevelsOnlyWhenOnAndEarned) {
  struct Case {
    int rebirths, setting;
    bool buys;
  };
  for (const Case& c : {Case{1, 1, true}, Case{1, 0, false}, Case{0, 1, false}}) {
    SCOPED_TRACE(testing::Message() << c.rebirths << " rebirths, switch " << c.setting);
    store.setInt(automation::kLevelKey, c.setting);
    at(c.rebirths);
    const int before = levels();
    seconds(2.5);
    // levels() counts from the record, so the play data is saved before the second count.
    g().PLAYDATASAVE();
    EXPECT_EQ(levels() > before, c.buys);
  }
}

TEST_F(AutomationTest, AutoDungeonSweepsTheBestClearedFloorOnATicket) {
  for (int setting : {1, 0}) {
    SCOPED_TRACE(setting);
    store.setInt(automation::kSweepKey, setting);
    at(0, [](GameData& g) {
      g.Dungeon_Clear = {12, 0, 0, 0, 0};
      g.RaidTicket = 2;
    });
    // Long enough for two sweeps at one a second, which uses up both tickets.
    seconds(2.5);
    EXPECT_EQ(Purse::Current().Amount(Count::RaidTicket), setting ? 0 : 2) << "one ticket a second, each as it comes";
  }
}

TEST_F(AutomationTest, AutoClaimTakesTheReadyQuests) {
  // Off comes first: it proves that this record does produce a ready quest, so finding none in the
  // second pass means it was claimed.
  for (int setting : {0, 1}) {
    SCOPED_TRACE(setting);
    store.setInt(automation::kQuestKey, setting);
    at(0, [](GameData& g) { g.QuestLv = {10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; });
    seconds(0.5);
    // With the switch on, the quest may already be claimed by now, so readiness is required only
    // when it is off.
    ASSERT_TRUE(setting || anyQuestReady()) << "a quest is ready at wave 60";
    seconds(2);
    EXPECT_EQ(anyQuestReady(), setting == 0);
  }
}

TEST_F(AutomationTest, TheTimeAwayPlaysTheSwitchesToo) {
  for (int setting : {0, 1}) {
    SCOPED_TRACE(setting);
    store.setInt(automation::kLevelKey, setting);
    at(1);
    const int before = levels();
    {
      // The run is built on the live engine, so this block ends it before game.stop().
      scenes::AwayRun run(*engine, 30.0, 7);
      run.Finish(away::Due{30.0, 30.0, false});
    }
    game.stop();
    // Launched directly, since at() would set every hero back to level 10 and hide what the time
    // away bought.
    game.launch("GamePlay");
    EXPECT_EQ(levels() > before, setting == 1);
  }
}

TEST_F(AutomationTest, TheOptionsRowsShowTheLockOrTheSettingAndATapChangesIt) {
  const std::string row = "UI_INVEN_ALL_2_Pause/Scroll/Row_AutoRebirth/";
  looks = true;
  // The row has to be scrolled into view, and a frame run, before its parts are checked or tapped.
  const auto open = [&] {
    tap("Btn_Pause");
    object("UI_INVEN_ALL_2_Pause/Scroll")
        .get<Scroll_Page>()
        ->ShowRow(object("UI_INVEN_ALL_2_Pause/Scroll/Row_AutoRebirth"));
    frames(1);
  };
  at(4);
  open();
  EXPECT_TRUE(shown(row + "Locked"));
  EXPECT_FALSE(shown(row + "Btn_Toggle"));
  EXPECT_EQ(object(row + "Locked").get<ff::Label>()->text, "Opens at the fifth rebirth");

  // A best wave of 75 makes 70 the last floor offered: the next ten, 80, lies beyond it, so the
  // cycle returns to off.
  at(5, [](GameData& g) { g.MAX_DUNGEON = 75; });
  open();
  EXPECT_FALSE(shown(row + "Locked"));
  // Looks the label up afresh on each call, so no pointer is held across a tap.
  const auto value = [&] { return object(row + "Btn_Toggle/Label").get<ff::Label>()->text; };
  EXPECT_EQ(value(), "Off");
  // Off, best, then the floors from the rebirth floor by tens up to the best wave, then off.
  const struct {
    int setting;
    const char* text;
  } kSteps[] = {{-1, "Best"}, {50, "At floor 50"}, {60, "At floor 60"}, {70, "At floor 70"}, {0, "Off"}};
  for (const auto& s : kSteps) {
    tap(row + "Btn_Toggle");
    EXPECT_EQ(store.getInt(automation::kRebirthKey), s.setting);
    EXPECT_EQ(value(), s.text);
  }
  // Steps grow with the floor: tens up to 100, hundreds up to 1000, then thousands. From 5000 the
  // next would be 6000, above the best wave, which gives 0 for off.
  EXPECT_EQ(menu::NextRebirthFloor(90, 5000), 100);
  EXPECT_EQ(menu::NextRebirthFloor(100, 5000), 200);
  EXPECT_EQ(menu::NextRebirthFloor(1000, 5000), 2000);
  EXPECT_EQ(menu::NextRebirthFloor(5000, 5000), 0);
}

}  // namespace
}  // namespace fftest
