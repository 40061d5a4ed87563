// The catch-up for 12 hours away, from a new player's record: the whole run the start-up plays
// (the store copied, the battle started, 12 game hours at 1/60 s, the battle saved, the changed
// keys written back), in wall seconds; its floor is the bare frames of those 12 hours.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/fx_calls.hpp"
#include "bench/figures.hpp"
#include "platform/engine.hpp"
#include "platform/headless/null_audio.hpp"
#include "platform/log.hpp"
#include "platform/store/cached_store.hpp"
#include "record/away_clock.hpp"
#include "scenes/away_run.hpp"
#include "scenes/scenes.hpp"

namespace {

double seconds(const std::function<void()>& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::unique_ptr<ff::Engine> outerEngine(ff::MemoryStore& store, ff::NullAudio& audio) {
  for (int h = 0; h < 5; ++h) store.setInt("SKILL_AUTO_" + std::to_string(h), 1);
  ff::Engine::Config config;
  config.prefs = &store;
  config.audio = &audio;
  config.dataDir = FIVEFOLD_SOURCE_DATA_DIR;
  config.seed = 3;
  auto e = std::make_unique<ff::Engine>(std::move(config));
  scenes::registerAll(*e);
  return e;
}

std::vector<bench::Figure> awayFigures() {
  ff::log::setQuiet(true);
  const away::Due due{away::kCapSeconds, away::kCapSeconds, false};
  double catchUp = 0, frames = 0;
  {
    ff::MemoryStore store;
    ff::NullAudio audio;
    auto outer = outerEngine(store, audio);
    catchUp = seconds([&] {
      scenes::AwayRun run(*outer, due.seconds, 3);
      while (!run.Advance(0.012)) {
      }
      run.Finish(due);
    });
  }
  {
    ff::MemoryStore store;
    ff::NullAudio audio;
    auto e = outerEngine(store, audio);
    fx::SetLooks(*e, false);
    e->loadScene("GamePlay");
    e->tick(scenes::AwayRun::kStep);
    frames = seconds([&] { scenes::PlayIdle(*e, static_cast<long long>(due.seconds * 60)); });
  }
  return std::vector<bench::Figure>{{"catch-up, 12 hours away", catchUp, frames, 1.1, std::string(1, 's'),
                                      "floor: the bare frames of 12 game hours; the start-up allows 2 s"}};
}

FIVEFOLD_FIGURE("away", awayFigures);

}  // namespace
