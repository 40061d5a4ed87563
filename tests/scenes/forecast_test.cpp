// The rebirth panel's forecast: worked out on a thread of its own from a copy of the store, it is
// what the catch-up's play (the sim's, which the time-away test holds it to) reaches from the
// same record and seed; the panel shows it once ready, asks again when the run changes, and the
// setting turns it off.
#include "screens/forecast.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "record/data_manager.hpp"
#include "rules/data_base_script.hpp"
#include "scenes/away_run.hpp"
#include "scenes/forecast_run.hpp"
#include "scenes/scenes.hpp"
#include "screens/automation.hpp"
#include "screens/menu_fixture.hpp"

namespace fftest {
namespace {

class ForecastTest : public MenuFixture {
 protected:
  void at(int wave) {
    launch([&](GameData& g) {
      g.ClearStage = wave;
      g.MAX_DUNGEON = wave;
      g.MAX_REBIRTH = 5;
      g.HeroLv = {60, 60, 60, 60, 60};
    });
  }
  ff::Label& line() { return *object("UI_INVEN_7_Rebirth/Label_Forecast").get<ff::Label>(); }
  // Frames until the forecast line shows, with real time for its thread; false after 20 s.
  bool waitShown() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!shown("UI_INVEN_7_Rebirth/Label_Forecast") && std::chrono::steady_clock::now() < until) {
      frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return shown("UI_INVEN_7_Rebirth/Label_Forecast");
  }
};

// The same ten minutes played the catch-up's way on a copy of the store, on this thread; with
// `buyLevel` the copy first buys its cheapest hero level, as a tap on that row would.
forecast::Result Played(const forecast::Request& q, bool buyLevel = false) {
  ff::MemoryStore copy;
  copy.apply(q.store);
  copy.setInt(automation::kRebirthKey, 0);
  ff::NullAudio audio;
  ff::Engine::Config c;
  c.prefs = &copy;
  c.audio = &audio;
  c.dataDir = q.dataDir;
  c.device = q.device;
  c.seed = q.seed;
  ff::Engine e(std::move(c));
  scenes::registerAll(e);
  fx::SetLooks(e, false);
  e.loadScene("GamePlay");
  e.tick(scenes::AwayRun::kStep);
  forecast::Result r;
  r.waveNow = DataManager::Instance().gameData.ClearStage;
  r.keysNow = DataBaseScript::instance->GetKey_Rebirth(r.waveNow, 0);
  if (q.gold >= 0) Game_Script::instance->GOLD = q.gold;
  if (buyLevel) {
    Game_Script& g = *Game_Script::instance;
    int cheapest = 0;
    for (int h = 1; h < 5; ++h)
      if (g.Player_Data[static_cast<std::size_t>(h)].Price_Upgrade <
          g.Player_Data[static_cast<std::size_t>(cheapest)].Price_Upgrade)
        cheapest = h;
    const int lv = DataManager::Instance().gameData.HeroLv[static_cast<std::size_t>(cheapest)];
    g.Upgrade_Hero(cheapest);
    r.bought = DataManager::Instance().gameData.HeroLv[static_cast<std::size_t>(cheapest)] == lv + 1;
  }
  scenes::PlayIdle(e, static_cast<long long>(q.seconds * 60 + 0.5));
  r.waveLater = DataManager::Instance().gameData.ClearStage;
  r.keysLater = DataBaseScript::instance->GetKey_Rebirth(r.waveLater, 0);
  return r;
}

TEST_F(ForecastTest, OnItsOwnThreadItMatchesThePlayFromTheSameRecordAndSeed) {
  for (int wave : {20, 60}) {
    SCOPED_TRACE(wave);
    at(wave);
    g().PLAYDATASAVE();
    const forecast::Request q = forecast::Snapshot(*engine);
    std::atomic<bool> stop{false};
    auto job = std::async(std::launch::async, [&] { return scenes::PlayForecast(q, stop); });
    const forecast::Result f = job.get();
    const forecast::Result want = Played(q);
    ASSERT_TRUE(f.done);
    EXPECT_EQ(f.waveNow, wave);
    EXPECT_EQ(f.waveNow, want.waveNow);
    EXPECT_EQ(f.waveLater, want.waveLater);
    EXPECT_EQ(f.keysNow, want.keysNow);
    EXPECT_EQ(f.keysLater, want.keysLater);
    EXPECT_NE(f.waveLater, f.waveNow) << "ten minutes move the run";
    EXPECT_EQ(&ff::Engine::current(), engine.get()) << "the game's engine is untouched";
  }
  // Stopped, it gives up at its next frame.
  std::atomic<bool> stop{true};
  EXPECT_FALSE(scenes::PlayForecast(forecast::Snapshot(*engine), stop).done);
}

TEST_F(ForecastTest, ThePanelShowsItOnceReadyAsksAgainWhenTheRunChangesAndTheSettingHidesIt) {
  at(60);
  tap("Btn_Rebirth");
  ASSERT_TRUE(waitShown());
  const std::string text = line().text;
  EXPECT_EQ(text.rfind("Rebirth now: +", 0), 0u) << text;
  EXPECT_NE(text.find(" · in 10 min: +"), std::string::npos) << text;
  EXPECT_NE(text.find("(wave "), std::string::npos) << text;
  auto* f = object("UI_INVEN_7_Rebirth").get<Rebirth_Forecast>();
  ASSERT_NE(f, nullptr);
  frames(60);
  EXPECT_FALSE(f->Working()) << "nothing changed, nothing asked";
  rec().HeroLv[0] += 1;
  frames(31);
  EXPECT_TRUE(f->Working()) << "a level bought asks again";
  EXPECT_TRUE(shown("UI_INVEN_7_Rebirth/Label_Forecast")) << "the last one stays until the new one is ready";
  store.setInt(forecast::kKey, 0);
  frames(1);
  EXPECT_FALSE(shown("UI_INVEN_7_Rebirth/Label_Forecast"));
}

// The hero page's line: the run with the cheapest next level bought against the run as it is,
// both from one copy of the store, as two catch-up plays of the two copies reach them.
TEST_F(ForecastTest, TheHeroPageLineIsTheCheapestLevelsPlayAgainstThePlayAsItIs) {
  constexpr const char* kLine = "UI Root/UI_ALL_ACTIVE/UI_INVEN_0_Hero/Levels/Label_Level_Forecast";
  launch([](GameData& g) {
    g.ClearStage = 60;
    g.MAX_DUNGEON = 60;
    g.MAX_REBIRTH = 5;
    g.HeroLv = {60, 61, 62, 63, 64};
    g.gold = 1e3;
  });
  g().PLAYDATASAVE();
  forecast::Request q = forecast::Snapshot(*engine);
  q.gold = 1e12;  // the purse now: more than the record saved
  g().GOLD = q.gold;
  const forecast::Result asIs = Played(q);
  const forecast::Result bought = Played(q, true);
  ASSERT_TRUE(bought.bought);
  EXPECT_NE(bought.waveLater, asIs.waveLater) << "the level moves the run on";

  frames(1);
  ui().Select_Bot(0);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!shown(kLine) && std::chrono::steady_clock::now() < until) {
    frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(shown(kLine));
  EXPECT_EQ(object(kLine).get<ff::Label>()->text, "This level: wave " + std::to_string(bought.waveLater) +
                                                      " in 10 min instead of " + std::to_string(asIs.waveLater));

  auto* f = object("UI Root/UI_ALL_ACTIVE/UI_INVEN_0_Hero/Levels").get<Level_Forecast>();
  ASSERT_NE(f, nullptr);
  frames(60);
  EXPECT_FALSE(f->Working()) << "nothing changed, nothing asked";
  // Without the gold for it there is no purchase to weigh.
  g().GOLD = 0;
  frames(31);
  EXPECT_FALSE(shown(kLine));
  EXPECT_FALSE(f->Working()) << "nor a forecast of it";
  g().GOLD = 1e12;
  frames(31);
  EXPECT_TRUE(shown(kLine));
  EXPECT_FALSE(f->Working()) << "the same run, the same answer";
  store.setInt(forecast::kKey, 0);
  frames(1);
  EXPECT_FALSE(shown(kLine));
}

}  // namespace
}  // namespace fftest
