// The SDL renderer's cost: one frame of the showcase drawn offscreen at the reference size, with
// its pictures and texts already cached, as every frame after the first is.
#include <benchmark/benchmark.h>

#include <utility>

#include "platform/engine.hpp"
#include "platform/headless/null_audio.hpp"
#include "platform/log.hpp"
#include "platform/sdl/renderer.hpp"
#include "platform/store/cached_store.hpp"
#include "scenes/scenes.hpp"

namespace {

void BM_ShowcaseFrameOffscreen(benchmark::State& state) {
  ff::log::setQuiet(true);
  ff::MemoryStore store;
  ff::NullAudio audio;
  ff::Engine::Config config;
  config.prefs = &store;
  config.audio = &audio;
  config.dataDir = FIVEFOLD_SOURCE_DATA_DIR;
  config.seed = 1;
  ff::Engine e(std::move(config));
  scenes::registerAll(e);
  e.loadScene("Showcase");
  auto renderer = ff::sdl::makeSoftwareRenderer(FIVEFOLD_SOURCE_DATA_DIR, 720, 1280);
  e.tick(1.0f / 60.0f);
  e.draw(*renderer);
  for (auto _ : state) {
    e.tick(1.0f / 60.0f);
    e.draw(*renderer);
  }
  state.counters["text_renders"] = static_cast<double>(renderer->stats().textRenders);
  state.counters["picture_rasters"] = static_cast<double>(renderer->stats().pictureRasters);
}
BENCHMARK(BM_ShowcaseFrameOffscreen)->Unit(benchmark::kMillisecond);

}  // namespace
