// The dungeon tab's controller in the real battle scene: the tickets and their countdown, entering
// a dungeon and sweeping one, and that a ticket spent always leads to its fight, whenever the
// game is killed on the way.
#include "boss/dungeon_script.hpp"

#include <gtest/gtest.h>

#include "battle/feedback.hpp"
#include "battle/game_script.hpp"
#include "boss/boss_fixture.hpp"
#include "record/data_stream_manager.hpp"
#include "rules/data_base_script.hpp"
#include "screens/game_script_ui.hpp"

namespace fftest {
namespace {

// Plays the dungeon tab through real launches over the fixture's in-memory store. The store
// outlives game.stop(), so a test can stop, launch again and see only what had been saved.
class DungeonTab : public BossFixture {
 protected:
  // The store is not cleared here, so launching with an empty edit resumes from the record as it
  // was last saved.
  void launchBattle(const std::function<void(GameData&)>& edit) {
    game.stop();
    store.setInt("HELP", 1);
    game.start();
    game.load("GamePlay", edit);
  }
  // Looked up afresh on each call, because a scene change or relaunch replaces the controller; it
  // can be used only while one exists.
  Dungeon_Script& d() { return *Dungeon_Script::instance; }
  // Whether a system message is on screen now.
  bool messageShown() {
    // A destroyed message can still be among the root's children, so those are passed over.
    auto* m = EffectManager::instance;
    if (!m || !m->UiRoot) return false;
    for (const ff::Object* c : m->UiRoot->children())
      if (!c->destroyed() && c->name == "SystemMessage") return true;
    return false;
  }
  // The scene's name alone is not enough: callers use g() straight afterwards, so the controller
  // must exist and have started. A limit of 3 seconds is at most 180 ticks.
  bool reaches(const std::string& scene, double s) {
    return runUntil(
        [&] {
          return engine->sceneName() == scene && Gamescript_Boss::instance && Gamescript_Boss::instance->started();
        },
        s);
  }
};

TEST_F(DungeonTab, EnteringSpendsOneTicketAndTheTabShowsNoneOnReturn) {
  launchBattle([](GameData& r) { r.RaidTicket = 1; });
  const int cap = Purse::Current().Cap(Count::RaidTicket);
  EXPECT_EQ(d().Max_Ticket, cap);
  ASSERT_TRUE(d().enter_dungeon(2, 1));
  // Read before any frame has run, so the spend has to happen inside enter_dungeon itself.
  EXPECT_EQ(rec().RaidTicket, 0) << "the spend is saved before the fight";
  EXPECT_EQ(store.getInt(boss_pref::Type), 2);
  EXPECT_EQ(store.getInt(boss_pref::Number), 1);
  frames(1);
  EXPECT_EQ(engine->sceneName(), "Loading_toboss");
  ASSERT_TRUE(reaches("BossPlay", 3));
  EXPECT_EQ(g().Map_Type, 2);
  // Left without a result, and the ticket is still not given back.
  g().toexit();
  ASSERT_TRUE(runUntil([&] { return engine->sceneName() == "GamePlay" && Dungeon_Script::instance; }, 4));
  frames(2);
  EXPECT_EQ(d().Label_Ticket->text, "0 / " + std::to_string(cap));
  // With no ticket nothing happens.
  EXPECT_FALSE(d().enter_dungeon(2, 1));
  // One frame would be enough to show a scene change, as it was for the entry that succeeded.
  frames(1);
  EXPECT_EQ(engine->sceneName(), "GamePlay");
}

TEST_F(DungeonTab, ASweepPaysTheStagesMaterialOnceForATicketAndLeavesTheProgress) {
  launchBattle([](GameData& r) {
    r.RaidTicket = 2;
    r.Dungeon_Clear = {0, 3, 0, 0, 0};
  });
  // Element 1 of the drop is the amount; the expected value comes from the game's own table, so
  // rebalancing does not break the test.
  const int amount = DataBaseScript::instance->Get_Drop_Armor_Ruby_By_Boss(1, 2)[1];
  const int before = Purse::Current().Material(1);
  ASSERT_TRUE(d().enter_dungeon_pass(1, 2));
  EXPECT_EQ(Purse::Current().Material(1), before + amount);
  EXPECT_EQ(rec().RaidTicket, 1);
  EXPECT_EQ(material(1), before + amount) << "saved";
  EXPECT_EQ(rec().Dungeon_Clear[1], 3);
  // Stage 0 is refused while one ticket is still held, so the stage is the cause, and the ticket
  // must remain.
  EXPECT_FALSE(d().enter_dungeon_pass(1, 0));
  EXPECT_EQ(rec().RaidTicket, 1);
  ASSERT_TRUE(d().enter_dungeon_pass(1, 2));
  EXPECT_FALSE(d().enter_dungeon_pass(1, 2)) << "no ticket left";
  EXPECT_EQ(material(1), before + 2 * amount);
  frames(1);
  EXPECT_EQ(engine->sceneName(), "GamePlay");
}

TEST_F(DungeonTab, TheCountdownFollowsTheTicketTimerWhileTheTabIsOpen) {
  launchBattle([](GameData& r) { r.RaidTicket = 0; });
  auto& ui = *Game_Script_UI::instance;
  auto& clock = *DataStreamManager::instance;
  ui.UI_State = 2;
  clock.Time_raid_T = 125.5f;
  frames(1);
  const auto& r = *DataBaseScript::instance;
  // The expected text is worked out from the clock after the frame, cut to whole seconds: 125.5
  // would count as 125.
  EXPECT_EQ(d().Label_Ticket_Time->text, r.SecondToTime(static_cast<int>(clock.Time_raid_T)));
  seconds(2);
  EXPECT_EQ(d().Label_Ticket_Time->text, r.SecondToTime(static_cast<int>(clock.Time_raid_T)));
  EXPECT_EQ(d().TimeLast, static_cast<int>(clock.Time_raid_T));
  ui.UI_State = 0;
  const std::string shown = d().Label_Ticket_Time->text;
  seconds(2);
  EXPECT_EQ(d().Label_Ticket_Time->text, shown) << "not refreshed behind another tab";
}

// The game is killed (the engine goes with nothing more saved) at each step from the ticket to
// the fight's result. Started again, a fight that had not ended was left early: its ticket stays
// spent, it pays nothing, it is not played again, and the player is told once.
TEST_F(DungeonTab, AFightCutShortByAKillKeepsItsTicketSpentPaysNothingAndIsToldOnce) {
  // The order matters: the >= tests below make a later step pass through the earlier ones. The
  // last two are alternative endings, hence ==: AfterResult never wipes the party.
  enum Step { AfterSpend, DuringLoading, DuringIntro, MidFight, DuringFail, AfterResult };
  for (Step step : {AfterSpend, DuringLoading, DuringIntro, MidFight, DuringFail, AfterResult}) {
    SCOPED_TRACE(step);
    // The store lasts from one pass to the next, so the previous record and pending mark must go.
    store.deleteAll();
    launchBattle([](GameData& r) {
      r.RaidTicket = 1;
      r.Dungeon_Clear = {0, 0, 0, 0, 0};
      r.Material_Armor.assign(30, 0);
    });
    ASSERT_TRUE(d().enter_dungeon(0, 1));
    if (step >= DuringLoading) frames(30);
    if (step >= DuringIntro) {
      ASSERT_TRUE(reaches("BossPlay", 3));
    }
    if (step >= MidFight) fight();
    if (step == DuringFail) {
      wipeParty();
      // Half a second into the defeat; the assertion below proves that the kill comes before the
      // fail screen.
      frames(30);
      ASSERT_EQ(g().Game_State, boss_state::Failing);
    }
    if (step == AfterResult) {
      killMonsters();
      ASSERT_TRUE(runUntil([&] { return g().Game_State == boss_state::ClearScreen; }, 3));
    }
    // Read before the stop, since the boss controller goes with the engine. The earlier steps have
    // none, and kind 0 serves because every material started at 0.
    const int kind = step >= DuringIntro ? g().Item_Type : 0;
    game.stop();  // the kill
    ::testing::internal::CaptureStderr();
    launchBattle({});
    // Looked for before the 60 frames run, as a message may not stay on screen that long.
    const bool shown = messageShown();
    frames(60);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(rec().RaidTicket, 0);
    EXPECT_EQ(engine->sceneName(), "GamePlay") << "a fight is never played again";
    EXPECT_FALSE(store.hasKey(boss_pref::Pending));
    const bool told = err.find("The dungeon fight was cut short; its ticket is used.") != std::string::npos;
    if (step == AfterResult) {
      EXPECT_EQ(rec().Dungeon_Clear[0], 1);
      EXPECT_GT(material(kind), 0);
      EXPECT_FALSE(told) << "a fight that ended was not cut short";
    } else {
      EXPECT_EQ(rec().Dungeon_Clear[0], 0);
      EXPECT_EQ(material(kind), 0) << "a fight cut short pays nothing";
      EXPECT_TRUE(told) << err;
    }
    EXPECT_EQ(shown, told) << "the player is told on screen, as in the log";
    ::testing::internal::CaptureStderr();
    // Same store, no edit: silence here shows that the first telling was itself remembered.
    launchBattle({});
    frames(60);
    EXPECT_EQ(::testing::internal::GetCapturedStderr().find("cut short"), std::string::npos) << "told once";
  }
}

}  // namespace
}  // namespace fftest
