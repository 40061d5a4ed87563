/*
 * Runs the battle scene in an engine of its own and reads the cleared wave and its rebirth keys
 * twice, before and after the requested time. In between it may set the purse and buy one hero
 * level.
 */
#include "scenes/forecast_run.hpp"

#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "platform/headless/null_audio.hpp"
#include "platform/log.hpp"
#include "platform/store/cached_store.hpp"
#include "record/data_manager.hpp"
#include "rules/data_base_script.hpp"
#include "scenes/away_run.hpp"
#include "scenes/scenes.hpp"
#include "screens/automation.hpp"

namespace scenes {

namespace {

// The forecast's engine loads the record as the game's did; the process log heard it once.
struct QuietHere {
  QuietHere() { ff::log::setQuietOnThisThread(true); }
  // Switches quiet off rather than restoring an earlier state, so these must not be nested.
  ~QuietHere() { ff::log::setQuietOnThisThread(false); }
  QuietHere(const QuietHere&) = delete;
  QuietHere& operator=(const QuietHere&) = delete;
};

}  // namespace

forecast::Result PlayForecast(const forecast::Request& q, const std::atomic<bool>& stop) {
  // Declared first and so destroyed last: the thread stays quiet until the engine is gone.
  const QuietHere quiet;
  ff::MemoryStore store;
  store.apply(q.store);
  store.setInt(automation::kRebirthKey, 0);  // the forecast's run goes on without a rebirth
  ff::NullAudio audio;
  ff::Engine::Config config;
  config.prefs = &store;
  config.audio = &audio;
  config.device = q.device;
  config.dataDir = q.dataDir;
  config.seed = q.seed;
  ff::Engine engine(std::move(config));
  registerAll(engine);
  fx::SetLooks(engine, false);
  engine.loadScene("GamePlay");
  engine.tick(AwayRun::kStep);
  forecast::Result r;
  const auto look = [](int& wave, double& keys) {
    wave = DataManager::Instance().gameData.ClearStage;
    keys = DataBaseScript::instance ? DataBaseScript::instance->GetKey_Rebirth(wave, 0) : 0;
  };
  look(r.waveNow, r.keysNow);
  if (Game_Script* g = Game_Script::instance; g && q.gold >= 0) g->GOLD = q.gold;
  if (Game_Script* g = Game_Script::instance; g && q.buyLevel) {
    const int h = forecast::CheapestLevel(*g);
    const double gold = g->GOLD;
    if (h >= 0) g->Upgrade_Hero(h);
    // A purchase shows only as a smaller purse; a refused upgrade leaves this false.
    r.bought = g->GOLD < gold;
  }
  // Rounds to the nearest frame: 2.51 s gives 150.6, hence 151.
  const long long frames = static_cast<long long>(q.seconds * 60.0 + 0.5);
  for (long long i = 0; i < frames; ++i) {
    // Returns the first readings without setting done.
    if (stop) return r;
    engine.tick(AwayRun::kStep);
  }
  // look reads the wave from the record, not the battle, so the save comes first.
  if (Game_Script* g = Game_Script::instance) g->PLAYDATASAVE();
  look(r.waveLater, r.keysLater);
  r.done = true;
  return r;
}

}  // namespace scenes
