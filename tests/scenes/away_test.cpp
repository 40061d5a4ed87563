// The time away: the catch-up at start-up plays what the sim plays, tells it in the panel, grants
// at most the cap, and with the switch off the start is the plain one.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "battle/feedback.hpp"
#include "battle/fx_calls.hpp"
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

constexpr std::int64_t kNow = 1'700'000'000;

class AwayTest : public ::testing::Test {
 protected:
  GameLauncher game{7};

  void SetUp() override {
    game.store.setInt("HELP", 1);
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
    return o && o->get<ff::Label>() ? o->get<ff::Label>()->text : "(none)";
  }
};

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
  for (const auto& en : from.entries()) store.apply(std::vector<ff::PrefStore::Write>{{en.key, en.kind, en.i, en.f, en.s, false}});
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
  const Figures sim = SimFigures(game.store, game.seed, 3 * 3600.0);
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
  EXPECT_EQ(r.gold, sim.gold);
  EXPECT_EQ(r.bones, sim.bones);
  EXPECT_EQ(r.gems, sim.gems);
  EXPECT_EQ(r.kills, sim.kills);
  EXPECT_EQ(r.defeats, sim.defeats);
  EXPECT_FALSE(e.find("Away_Panel/Box_Root/Note")->activeSelf());
  // What was played is the player's now, and the stamp is the time of coming back.
  game.stop();
  game.launch("GamePlay");
  EXPECT_EQ(DataManager::Instance().gameData.MAX_KILLMONSTER, sim.kills);
  EXPECT_EQ(game.store.getString(away::kStampKey), std::to_string(kNow));
}

TEST_F(AwayTest, DueTimeKeepsToTheCapAndSaysWhenTheClockIsOdd) {
  struct Case {
    const char* what;
    std::int64_t ago;
    std::optional<double> plays;
    bool capped;
  } cases[] = {{"three hours", 3 * 3600, 3 * 3600.0, false},
               {"a little under a minute", 59, std::nullopt, false},
               {"exactly the cap", 12 * 3600, 12 * 3600.0, false},
               {"a day", 24 * 3600, away::kCapSeconds, true},
               {"the clock went back", -500, away::kCapSeconds, true}};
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
      EXPECT_EQ(due->measured, static_cast<double>(c.ago));
    }
    game.stop();
  }
}

TEST_F(AwayTest, ABackwardsClockIsToldInThePanel) {
  ff::Engine& e = game.start();
  away::Report& r = away::ReportOf(e);
  r.pending = true;
  r.due = {away::kCapSeconds, -500, true};
  game.load("GamePlay");
  const ff::Object* note = e.find("Away_Panel/Box_Root/Note");
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->activeSelf());
  EXPECT_EQ(note->get<ff::Label>()->text, DataTableManager::instance->GetLanguageData(1409));
  EXPECT_EQ(value(e, 0), "12:00:00");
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
  EXPECT_EQ(game.store.getString(away::kStampKey), std::to_string(kNow - 3 * 3600));
}

}  // namespace
}  // namespace fftest
