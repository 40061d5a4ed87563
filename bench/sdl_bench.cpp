// The SDL renderer's cost: one frame of the showcase drawn offscreen at the reference size, with
// its pictures and texts already cached, as every frame after the first is.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine.hpp"
#include "platform/headless/null_audio.hpp"
#include "platform/log.hpp"
#include "platform/sdl/blit.hpp"
#include "platform/sdl/renderer.hpp"
#include "platform/sdl/sdl_common.hpp"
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

namespace {

// A slash's turn: a 163 x 41 picture turned by 33 degrees and blended, by SDL's software renderer
// (arg 0) and by our blitter (arg 1), into a 720 x 1280 target.
void BM_TurnedSlash(benchmark::State& state) {
  constexpr int kW = 163, kH = 41;
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const float dx = (x + 0.5f) / kW - 0.5f, dy = (y + 0.5f) / kH - 0.5f;
      const auto a = static_cast<std::uint32_t>(dx * dx + dy * dy > 0.25f ? 0 : 255 * (1 - 4 * (dx * dx + dy * dy)));
      ff::sdl::pixelRow(pic, y)[x] = a << 24 | 0xFFE0A0u;
    }
  SDL_Texture* tex = SDL_CreateTextureFromSurface(r, pic);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  const SDL_FRect dst{300.3f, 600.6f, kW, kH};
  std::vector<std::uint32_t> row;
  double angle = 33;
  for (auto _ : state) {
    angle += 0.001;  // a new turn every time, as a slash's is
    if (state.range(0) == 0) {
      SDL_RenderCopyExF(r, tex, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
      SDL_RenderFlush(r);
    } else {
      ff::sdl::blit::drawTurned({static_cast<const std::uint32_t*>(pic->pixels), kW, kH, pic->pitch / 4},
                                {static_cast<std::uint32_t*>(target->pixels), 720, 1280, target->pitch / 4}, 300, 600,
                                angle, kW / 2.0f, kH / 2.0f, {0, 0, 720, 1280}, {}, row);
    }
  }
  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(pic);
  SDL_FreeSurface(target);
}
BENCHMARK(BM_TurnedSlash)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
