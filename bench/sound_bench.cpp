// Start-up cost of the game's sounds (everything synthesised, and the biggest single loop) and the
// audio thread's cost of mixing them.
#include <benchmark/benchmark.h>

#include "flow/sound_bank.hpp"
#include "platform/headless/null_audio.hpp"
#include "platform/mixer.hpp"
#include "platform/random.hpp"
#include "platform/synth.hpp"

namespace {

// Argument: threads (0: the machine's choice, as at start-up; 1: one core).
void BM_SynthesizeGameSounds(benchmark::State& state) {
  std::size_t samples = 0;
  for (auto _ : state) {
    auto sounds = SynthesizeGameSounds(static_cast<unsigned>(state.range(0)));
    samples = 0;
    for (const auto& s : sounds) samples += s.samples.size();
    benchmark::DoNotOptimize(sounds.data());
  }
  state.counters["audio_seconds"] = static_cast<double>(samples) / kSoundRate;
}
BENCHMARK(BM_SynthesizeGameSounds)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RegisterGameSounds(benchmark::State& state) {
  for (auto _ : state) {
    ff::NullAudio audio;
    RegisterGameSounds(audio);
    benchmark::DoNotOptimize(&audio);
  }
}
BENCHMARK(BM_RegisterGameSounds)->Unit(benchmark::kMillisecond)->UseRealTime();

// One second of a filtered, swept, vibrato tone: the synthesiser's inner loop.
void BM_ToneSecond(benchmark::State& state) {
  ff::synth::Tone t;
  t.wave = ff::synth::Wave::Saw;
  t.sweepTo = 880;
  t.vibratoHz = 5;
  t.vibratoDepth = 0.2f;
  t.gate = 1;
  t.filter = {ff::synth::Filter::Kind::Lowpass, 3000, 800, 0, 0.3f};
  std::vector<float> out(t.samples(kSoundRate));
  for (auto _ : state) {
    ff::synth::addTone(out, kSoundRate, 0, t);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(out.size()));
}
BENCHMARK(BM_ToneSecond)->Unit(benchmark::kMicrosecond);

// One second of the device's mix with a battle's worth of effects and the music: what the audio
// thread spends, the limiter's look-ahead and oversampling included.
void BM_MixBusySecond(benchmark::State& state) {
  ff::Mixer mixer(kSoundRate);
  for (auto& s : SynthesizeGameSounds()) {
    std::vector<float> f(s.samples.size());
    for (std::size_t i = 0; i < f.size(); ++i) f[i] = static_cast<float>(s.samples[i]) / 32768.0f;
    mixer.addClip(s.name, std::move(f));
  }
  mixer.playMusic(clips::BattleMusic[0]);
  ff::Random random(3);
  std::vector<float> block(1024 * 2);
  for (auto _ : state) {
    for (int b = 0; b < kSoundRate / 1024; ++b) {
      if (b % 4 == 0)
        for (std::string_view c : {clips::Coin, clips::Hit, clips::HitCritical, clips::MonsterDeath, clips::Gain})
          mixer.playEffect(c, 1, &random);
      mixer.render(block);
    }
    benchmark::DoNotOptimize(block.data());
  }
  state.SetItemsProcessed(state.iterations() * (kSoundRate / 1024) * 1024);
}
BENCHMARK(BM_MixBusySecond)->Unit(benchmark::kMillisecond);

}  // namespace
