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

// The same ten minutes played the catch-up's way on a copy of the store, on this thread.
forecast::Result Played(const forecast::Request& q) {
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

}  // namespace
}  // namespace fftest
