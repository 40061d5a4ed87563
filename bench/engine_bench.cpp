// The engine's own costs: one frame of a scene of many small components, and a draw pass.
#include <benchmark/benchmark.h>

#include "platform/draw.hpp"
#include "platform/engine.hpp"
#include "platform/headless/null_audio.hpp"
#include "platform/store/cached_store.hpp"
#include "platform/widgets.hpp"

namespace {

class Spinner : public ff::Component {
 public:
  // Turns by 90 per second of game time, so a 1/60 s tick adds 1.5.
  void update(float dt) override { object().rotation += dt * 90; }
};

// Only counts the items handed over, so a draw pass is timed without the cost of putting pixels
// anywhere.
class NullRenderer : public ff::Renderer {
 public:
  std::size_t drawn = 0;
  void render(const ff::DrawList& list, ff::Color) override { drawn += list.items.size(); }
  bool saveScreenshot(const std::string&) override { return false; }
  ff::Vec2 measureText(const std::string&, int, float, float) override { return {}; }
};

void buildField(ff::Engine& e) {
  for (int i = 0; i < 200; ++i) {
    auto& o = e.create("Object_" + std::to_string(i));
    // Ten columns by twenty rows, one unit apart: object 57 sits at (7, 5), the row coming from
    // integer division.
    o.position = {static_cast<float>(i % 10), static_cast<float>(i / 10)};
    o.add<Spinner>();
    o.add<ff::Sprite>("coin", ff::Vec2{0.5f, 0.5f});
    o.add<ff::Collider>(ff::Vec2{0.5f, 0.5f});
  }
}

void BM_EngineFrame(benchmark::State& state) {
  ff::MemoryStore store;
  ff::NullAudio audio;
  // The engine holds pointers to the store and the audio, so they are declared before it and
  // destroyed after it.
  ff::Engine e({&store, &audio, {}, ".", 1});
  buildField(e);
  for (auto _ : state) e.tick(1.0f / 60.0f);
}
BENCHMARK(BM_EngineFrame);

void BM_EngineDrawList(benchmark::State& state) {
  ff::MemoryStore store;
  ff::NullAudio audio;
  ff::Engine e({&store, &audio, {}, ".", 1});
  buildField(e);
  NullRenderer r;
  // No tick runs between draws, so every pass covers the same unmoved field.
  for (auto _ : state) e.draw(r);
  benchmark::DoNotOptimize(r.drawn);
}
BENCHMARK(BM_EngineDrawList);

}  // namespace
