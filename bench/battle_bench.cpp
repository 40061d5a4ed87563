// The battle's costs: one headless frame as the sim runs it (game seconds per wall second), and
// one frame drawn by the software renderer at the reference size, pictures and texts cached.
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "platform/engine.hpp"
#include "platform/headless/null_audio.hpp"
#include "platform/log.hpp"
#include "platform/sdl/renderer.hpp"
#include "platform/store/cached_store.hpp"
#include "scenes/scenes.hpp"

namespace {

struct Battle {
  ff::MemoryStore store;
  ff::NullAudio audio;
  std::unique_ptr<ff::Engine> engine;
  explicit Battle(bool looks) {
    ff::log::setQuiet(true);
    for (int h = 0; h < 5; ++h) store.setInt("SKILL_AUTO_" + std::to_string(h), 1);
    store.setInt("HELP", 1);  // past the first-run help, which would freeze the fight
    ff::Engine::Config config;
    config.prefs = &store;
    config.audio = &audio;
    config.dataDir = FIVEFOLD_SOURCE_DATA_DIR;
    config.seed = 1;
    engine = std::make_unique<ff::Engine>(std::move(config));
    scenes::registerAll(*engine);
    fx::SetLooks(*engine, looks);
    engine->loadScene("GamePlay");
    for (int i = 0; i < 120; ++i) engine->tick(1.0f / 60.0f);
  }
};

void BM_BattleFrameHeadless(benchmark::State& state) {
  Battle b(false);
  for (auto _ : state) b.engine->tick(1.0f / 60.0f);
  state.counters["game_s_per_wall_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BattleFrameHeadless);

// Arg 0: only what changed is drawn again, as the game draws; 1: every frame drawn whole.
void BM_BattleFrameSoftware(benchmark::State& state) {
  Battle b(true);
  auto renderer =
      ff::sdl::makeSoftwareRenderer(FIVEFOLD_SOURCE_DATA_DIR, 720, 1280, ff::sdl::defaultFontFamilies(),
                                    state.range(0) == 0 ? ff::sdl::Redraw::Changed : ff::sdl::Redraw::Whole);
  for (int i = 0; i < 60; ++i) {
    b.engine->tick(1.0f / 60.0f);
    b.engine->draw(*renderer);
  }
  for (auto _ : state) {
    b.engine->tick(1.0f / 60.0f);
    b.engine->draw(*renderer);
  }
  const auto stats = renderer->stats();
  state.counters["picture_rasters"] = static_cast<double>(stats.pictureRasters);
  // The share of the screen redrawn in an average frame.
  state.counters["redrawn"] =
      static_cast<double>(stats.drawnPixels) / (static_cast<double>(stats.frames) * 720.0 * 1280.0);
}
BENCHMARK(BM_BattleFrameSoftware)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
