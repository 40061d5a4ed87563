// The time away: the catch-up at start-up plays what the sim plays, tells it in the panel, grants
// at most the cap, and with the switch off the start is the plain one.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "battle/battle_states.hpp"
#include "battle/feedback.hpp"
#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "boss/gamescript_boss.hpp"
#include "flow/lobby_script.hpp"
#include "platform/widgets.hpp"
#include "record/away_clock.hpp"
#include "record/data_manager.hpp"
#include "scenes/away_run.hpp"
#include "scenes/scenes.hpp"
#include "screens/away_panel.hpp"
#include "support/launcher.hpp"
#include "tables/data_table_manager.hpp"

namespace fftest {
namespace {

// Plays the time between the last save and a fixed present, and compares the outcome with a plain
// simulation of the same length. The store of GameLauncher outlives stop() and start(), and so
// carries the record, the settings and the stamp of the last save from one run to the next. A test
// writes the stamp, starts the engine, puts its own clock in and only then loads the away scene,
// which plays what is due and goes on to nextScene. The result is read from the away report, the
// panel and the game data.
constexpr std::int64_t kNow = 1'700'000'000;

class AwayTest : public ::testing::Test {
 protected:
  GameLauncher game{7};

  void SetUp() override {
    game.store.setInt("HELP", 1);
    // The same keys that the rules keep in String_Auto_Skill, one for each of the five heroes.
    for (int h = 0; h < 5; ++h) game.store.setInt("SKILL_AUTO_" + std::to_string(h), 1);
    game.launch("GamePlay");  // a record to come back to
    game.stop();
  }

  // Starts the game with the clock at kNow and the last save `ago` seconds before it; the way in
  // after the catch-up leads to `next`.
  ff::Engine& comeBack(std::int64_t ago, const std::string& next = "GamePlay") {
    game.store.setString(away::kStampKey, std::to_string(kNow - ago));
    ff::Engine& e = game.start();
    away::ClockOf(e).now = [] { return kNow; };
    away::ClockOf(e).nextScene = next;
    e.loadScene(scenes::kAwayScene);
    for (int i = 0; i < 2000 && e.sceneName() != next; ++i) game.frames(1);
    game.frames(1);
    return e;
  }

  std::string value(ff::Engine& e, int line) {
    auto* o = e.find("Away_Panel/Box_Root/Value_" + std::to_string(line));
    // A missing line or label gives "(none)", so the comparison fails with a readable text instead
    // of following a null pointer.
    return o && o->get<ff::Label>() ? o->get<ff::Label>()->text : "(none)";
  }
};

// Holds totals when it comes from Now() and gains when it comes from SimFigures. The record is not
// asked for defeats, so Now() leaves them 0.
struct Figures {
  double gold, bones, gems;
  int wave, kills, defeats;
};

Figures Now() {
  const GameData& g = DataManager::Instance().gameData;
  return {g.gold, g.bone, g.gem, g.ClearStage, g.MAX_KILLMONSTER, 0};
}

// The same three hours played the sim's way on a copy of the store.
Figures SimFigures(const ff::MemoryStore& from, std::uint64_t seed, double seconds) {
  ff::MemoryStore store;
  for (const auto& en : from.entries())
    store.apply(std::vector<ff::PrefStore::Write>{{en.key, en.kind, en.i, en.f, en.s, false}});
  ff::NullAudio audio;
  ff::Engine::Config c;
  c.prefs = &store;
  c.audio = &audio;
  c.dataDir = FIVEFOLD_SOURCE_DATA_DIR;
  c.seed = seed;
  ff::Engine e(std::move(c));
  scenes::registerAll(e);
  fx::SetLooks(false);
  e.loadScene("GamePlay");
  e.tick(scenes::AwayRun::kStep);
  const Figures before = Now();
  int defeats = 0;
  scenes::PlayIdle(e, static_cast<long long>(seconds * 60 + 0.5), &defeats);
  const Figures after = Now();
  return {after.gold - before.gold, after.bones - before.bones, after.gems - before.gems,
          after.wave - before.wave, after.kills - before.kills, defeats};
}

TEST_F(AwayTest, ThreeHoursAwayPlaysTheSimsThreeHoursAndTellsThem) {
  // The simulation's engine is gone before the game starts. Both runs reach their record through
  // DataManager::Instance(), so they must not overlap.
  const Figures sim = SimFigures(game.store, game.seed, 3 * 3600.0);
  // Guards the comparisons below: with nothing killed or earned, they would hold for a catch-up
  // that plays nothing.
  ASSERT_GT(sim.kills, 100);
  ASSERT_GT(sim.gold, 0);
  ff::Engine& e = comeBack(3 * 3600);
  ASSERT_EQ(e.sceneName(), "GamePlay");
  ASSERT_NE(e.find("Away_Panel"), nullptr);
  EXPECT_EQ(value(e, 0), "3:00:00");
  EXPECT_EQ(value(e, 1), (sim.wave > 0 ? "+" : "") + std::to_string(sim.wave));
  EXPECT_EQ(value(e, 6), std::to_string(sim.defeats));
  const away::Report& r = away::ReportOf(e);
  EXPECT_FALSE(r.pending);  // told once
  // Exact equality of doubles is meant: the same seed, record and steps must give the same sums.
  EXPECT_EQ(r.gold, sim.gold);
  EXPECT_EQ(r.bones, sim.bones);
  EXPECT_EQ(r.gems, sim.gems);
  EXPECT_EQ(r.kills, sim.kills);
  EXPECT_EQ(r.defeats, sim.defeats);
  EXPECT_FALSE(e.find("Away_Panel/Box_Root/Note")->activeSelf());
  // What was played is the player's now, and the stamp is the time of coming back.
  game.stop();
  game.launch("GamePlay");
  // The total can equal the gain because the record had no kills before the time away.
  EXPECT_EQ(DataManager::Instance().gameData.MAX_KILLMONSTER, sim.kills);
  EXPECT_EQ(game.store.getString(away::kStampKey), std::to_string(kNow));
}

// Played beside a battle that is running, with its record and managers alive: the catch-up's
// engine makes and uses its own, plays what it plays alone, and leaves the battle's as they were.
TEST_F(AwayTest, PlayedBesideARunningBattleItUsesOnlyItsOwnRecordAndManagers) {
  ff::Engine& e = game.launch("GamePlay");
  game.frames(30);
  Game_Script* battle = Game_Script::instance;
  GameData* record = &DataManager::Instance().gameData;
  ASSERT_NE(battle, nullptr);
  const int kills = record->MAX_KILLMONSTER;
  Game_Script::Game_State = game_state::WaveCleared;
  const Figures sim = SimFigures(game.store, game.seed, 600.0);
  ASSERT_GT(sim.kills, 5);
  away::Report r;
  {
    scenes::AwayRun run(e, 600.0, game.seed);
    EXPECT_EQ(Game_Script::instance, battle);  // the outer engine stays current between slices
    run.Advance(0.001);
    r = run.Finish(away::Due{600.0, 600.0, false});
  }
  EXPECT_EQ(r.kills, sim.kills);
  EXPECT_EQ(r.gold, sim.gold);
  EXPECT_EQ(r.defeats, sim.defeats);
  EXPECT_EQ(&ff::Engine::current(), &e);
  EXPECT_EQ(Game_Script::instance, battle);
  EXPECT_EQ(&DataManager::Instance().gameData, record);
  EXPECT_EQ(record->MAX_KILLMONSTER, kills);
  EXPECT_EQ(Game_Script::Game_State, game_state::WaveCleared);
  Game_Script::Game_State = game_state::Running;
}

TEST_F(AwayTest, DueTimeKeepsToTheCapAndPlaysNothingForAClockThatWentBack) {
  struct Case {
    const char* what;
    std::int64_t ago;
    std::optional<double> plays;
    bool capped, wentBack;
  } cases[] = {{"three hours", 3 * 3600, 3 * 3600.0, false, false},
               {"a little under a minute", 59, std::nullopt, false, false},
               {"exactly the cap, a day", 24 * 3600, 24 * 3600.0, false, false},
               {"a day and an hour", 25 * 3600, away::kCapSeconds, true, false},
               {"the clock set back a day", -24 * 3600, 0.0, false, true},
               {"the clock set back past the cap and more", -40 * 24 * 3600, 0.0, false, true},
               {"a stamp an hour in the future", -3600, 0.0, false, true},
               {"a stamp seconds in the future (a clock put right)", -30, std::nullopt, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.store.setString(away::kStampKey, std::to_string(kNow - c.ago));
    ff::Engine& e = game.start();
    away::ClockOf(e).now = [] { return kNow; };
    const auto due = away::DueNow(e);
    ASSERT_EQ(due.has_value(), c.plays.has_value());
    if (due) {
      EXPECT_EQ(due->seconds, *c.plays);
      EXPECT_EQ(due->capped, c.capped);
      EXPECT_EQ(due->wentBack, c.wentBack);
      EXPECT_EQ(due->measured, static_cast<double>(c.ago));
    }
    game.stop();
  }
}

// Set back a day, again and again: each start plays nothing, says why, and counts the next
// absence from the start itself, so setting the clock forward again gives back only real time.
TEST_F(AwayTest, AClockSetBackADayGainsNothingAndIsToldInThePanel) {
  const GameData before = [&] {
    game.launch("GamePlay");
    const GameData g = DataManager::Instance().gameData;
    game.stop();
    return g;
  }();
  for (int again = 0; again < 2; ++again) {
    SCOPED_TRACE(again);
    ff::Engine& e = comeBack(-24 * 3600);
    ASSERT_EQ(e.sceneName(), "GamePlay");
    const away::Report& r = away::ReportOf(e);
    EXPECT_TRUE(r.due.wentBack);
    EXPECT_EQ(r.gold, 0);
    EXPECT_EQ(r.kills, 0);
    EXPECT_EQ(r.waves, 0);
    EXPECT_EQ(value(e, 0), "0:00:00");
    const ff::Object* note = e.find("Away_Panel/Box_Root/Note");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->activeSelf());
    EXPECT_EQ(note->get<ff::Label>()->text, DataTableManager::instance->GetLanguageData(1415));
    EXPECT_EQ(game.store.getString(away::kStampKey), std::to_string(kNow)) << "the stamp in the future is now";
    game.stop();
    game.launch("GamePlay");
    const GameData& after = DataManager::Instance().gameData;
    EXPECT_EQ(after.gold, before.gold);
    EXPECT_EQ(after.MAX_KILLMONSTER, before.MAX_KILLMONSTER);
    EXPECT_EQ(after.ClearStage, before.ClearStage);
    game.stop();
  }
}

// A start with no window shows no progress bar: the whole time away plays in the scene's first
// frame, and the way in goes on at the end of it.
TEST_F(AwayTest, WithNothingShownTheTimeAwayPlaysInOneFrame) {
  game.store.setString(away::kStampKey, std::to_string(kNow - 3600));
  ff::Engine& e = game.start();
  away::ClockOf(e).now = [] { return kNow; };
  away::ClockOf(e).nextScene = "GamePlay";
  away::ClockOf(e).inOneStep = true;
  e.loadScene(scenes::kAwayScene);
  int frames = 0;
  for (; frames < 10 && e.sceneName() != "GamePlay"; ++frames) game.frames(1);
  EXPECT_LE(frames, 2);
  game.frames(1);
  EXPECT_EQ(value(e, 0), "1:00:00");  // the panel tells the hour played
}

TEST_F(AwayTest, MoreThanTheCapIsToldInThePanel) {
  ff::Engine& e = game.start();
  away::Report& r = away::ReportOf(e);
  r.pending = true;
  r.due = {away::kCapSeconds, 2 * away::kCapSeconds, true, false};
  game.load("GamePlay");
  const ff::Object* note = e.find("Away_Panel/Box_Root/Note");
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->activeSelf());
  EXPECT_EQ(note->get<ff::Label>()->text, DataTableManager::instance->GetLanguageData(1410));
  EXPECT_NE(note->get<ff::Label>()->text.find("24 hours"), std::string::npos);
  EXPECT_EQ(value(e, 0), "24:00:00");
}

// A dungeon fight cut short before the time away: the catch-up leaves its mark alone, and the
// battle after it tells the player.
TEST_F(AwayTest, AFightCutShortIsToldByTheBattleAfterTheCatchUp) {
  game.store.setInt(boss_pref::Pending, 1);
  ::testing::internal::CaptureStderr();
  comeBack(3 * 3600);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("The dungeon fight was cut short"), err.rfind("The dungeon fight was cut short")) << err;
  bool shown = false;
  if (auto* m = EffectManager::instance; m && m->UiRoot)
    for (const ff::Object* c : m->UiRoot->children()) shown = shown || (!c->destroyed() && c->name == "SystemMessage");
  EXPECT_TRUE(shown) << "told in the battle the player sees";
  EXPECT_FALSE(game.store.hasKey(boss_pref::Pending));
}

// The lobby is where the way in lands: the panel tells the gold there, the back key closes it
// before it would ask to quit, and the battle after it does not tell it again.
TEST_F(AwayTest, TheLobbyTellsTheTimeAwayWhereTheGoldJumps) {
  ff::Engine& e = comeBack(3 * 3600, "3_Lobby");
  ASSERT_EQ(e.sceneName(), "3_Lobby");
  ff::Object* panel = e.find("Away_Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->activeInHierarchy());
  EXPECT_EQ(value(e, 0), "3:00:00");
  EXPECT_GT(away::ReportOf(e).gold, 0);
  // Its box takes the taps meant for the lobby's buttons below it.
  const ff::Collider* hit = e.hitTestRef({360, 800});  // the play button's place
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->object().name, "Box_Root");
  e.backKey();
  game.frames(1);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(Lobby_Script::instance->Lobby_State, lobby_state::Normal) << "the back key closed the panel only";
  e.loadScene("GamePlay");
  game.frames(2);
  EXPECT_EQ(e.find("Away_Panel"), nullptr);
}

TEST_F(AwayTest, WithTheSwitchOffTheStartIsThePlainOne) {
  game.start();
  away::SetEnabled(game.store, false);
  EXPECT_FALSE(game.store.hasKey(away::kStampKey));
  game.stop();
  // Switching off has removed the stamp. It is put back by hand, so that three hours would be due
  // and only the switch stands in the way.
  game.store.setString(away::kStampKey, std::to_string(kNow - 3 * 3600));
  const double goldBefore = [&] {
    game.launch("GamePlay");
    const double g = DataManager::Instance().gameData.gold;
    game.stop();
    return g;
  }();
  ff::Engine& e = game.start();
  away::ClockOf(e).now = [] { return kNow; };
  away::ClockOf(e).nextScene = "GamePlay";
  e.loadScene(scenes::kAwayScene);
  game.frames(3);
  EXPECT_EQ(e.sceneName(), "GamePlay");
  EXPECT_EQ(e.find("Away_Panel"), nullptr);
  EXPECT_EQ(DataManager::Instance().gameData.gold, goldBefore);
  // Saves made while it is off keep no time.
  DataManager::Instance().SaveData();
  // With the switch on, the save would have moved the stamp to kNow.
  EXPECT_EQ(game.store.getString(away::kStampKey), std::to_string(kNow - 3 * 3600));
}

}  // namespace
}  // namespace fftest
