// The sim's own speed: the battle scene headless, nothing drawn, at fixed 1/60 s steps, for five
// game hours with each policy of `fivefold-tool sim` (buying nothing, or the cheapest hero level
// each second), in game seconds per wall second on one core.
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "bench/figures.hpp"
#include "platform/engine.hpp"
#include "platform/headless/null_audio.hpp"
#include "platform/log.hpp"
#include "platform/store/cached_store.hpp"
#include "scenes/scenes.hpp"

namespace {

constexpr double kGameSeconds = 5 * 3600;

// As the sim's "levels" policy: the cheapest next hero level while the gold lasts.
void buyLevels(Game_Script& g) {
  for (int guard = 0; guard < 10000; ++guard) {
    int best = -1;
    for (int h = 0; h < 5; ++h) {
      const int p = g.Player_Data[static_cast<std::size_t>(h)].Price_Upgrade;
      if (p > 0 && (best < 0 || p < g.Player_Data[static_cast<std::size_t>(best)].Price_Upgrade)) best = h;
    }
    if (best < 0 || g.GOLD < g.Player_Data[static_cast<std::size_t>(best)].Price_Upgrade) return;
    g.Upgrade_Hero(best);
  }
}

// Game seconds per wall second over the whole run (start-up excluded).
double simSpeed(bool levels) {
  ff::log::setQuiet(true);
  ff::MemoryStore store;
  ff::NullAudio audio;
  for (int h = 0; h < 5; ++h) store.setInt("SKILL_AUTO_" + std::to_string(h), 1);
  ff::Engine::Config config;
  config.prefs = &store;
  config.audio = &audio;
  config.dataDir = FIVEFOLD_SOURCE_DATA_DIR;
  config.seed = 3;
  auto engine = std::make_unique<ff::Engine>(std::move(config));
  scenes::registerAll(*engine);
  fx::SetLooks(*engine, false);
  engine->loadScene("GamePlay");
  constexpr float kStep = 1.0f / 60.0f;
  engine->tick(kStep);
  const long long total = static_cast<long long>(kGameSeconds * 60);
  const auto start = std::chrono::steady_clock::now();
  for (long long f = 1; f <= total; ++f) {
    engine->tick(kStep);
    Game_Script* g = Game_Script::instance;
    if (levels && f % 60 == 0 && g && g->started() && Game_Script::Game_State == 0) buyLevels(*g);
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return wall > 0 ? kGameSeconds / wall : 0;
}

FIVEFOLD_FIGURE("sim", [] {
  std::vector<bench::Figure> out;
  for (const bool levels : {true, false}) {
    bench::Figure f;
    f.name = levels ? "sim, levels policy" : "sim, idle policy";
    f.now = simSpeed(levels);
    f.target = levels ? 40000 : 45000;
    f.unit = "game s per s";
    f.note = "5 game hours, seed 3, one core";
    out.push_back(std::move(f));
  }
  return out;
});

}  // namespace
