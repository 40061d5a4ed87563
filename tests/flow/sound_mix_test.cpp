// The game's sounds through the mix the device plays: a burst of battle no mix could hold without
// the limiter stays under -1 dBTP and off full scale; the copy rule, the volumes and a quiet mix
// the limiter leaves alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "flow/sound_bank.hpp"
#include "platform/mixer.hpp"
#include "platform/random.hpp"
#include "platform/synth.hpp"

namespace {

using ff::Mixer;

std::vector<float> floats(const std::vector<std::int16_t>& s) {
  std::vector<float> f(s.size());
  for (std::size_t i = 0; i < f.size(); ++i) f[i] = static_cast<float>(s[i]) / 32768.0f;
  return f;
}

// The mix rendered in device-sized blocks, as 16-bit samples the way the SDL backend writes them.
void renderInto(Mixer& m, std::vector<std::int16_t>& out, double seconds) {
  std::vector<float> block(1024 * 2);
  for (auto frames = static_cast<std::size_t>(seconds * kSoundRate); frames > 0;) {
    const std::size_t n = std::min<std::size_t>(1024, frames);
    std::span<float> s(block.data(), n * 2);
    m.render(s);
    for (float v : s) out.push_back(static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
    frames -= n;
  }
}

std::vector<float> left(const std::vector<std::int16_t>& stereo) {
  std::vector<float> l(stereo.size() / 2);
  for (std::size_t i = 0; i < l.size(); ++i) l[i] = static_cast<float>(stereo[2 * i]) / 32767.0f;
  return l;
}

class SoundMix : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { sounds_ = new std::vector<GameSound>(SynthesizeGameSounds()); }
  static void TearDownTestSuite() {
    delete sounds_;
    sounds_ = nullptr;
  }
  static void registerAll(Mixer& m) {
    for (const GameSound& s : *sounds_) m.addClip(s.name, floats(s.samples));
  }
  static inline std::vector<GameSound>* sounds_ = nullptr;
};

TEST_F(SoundMix, ABusyFrameOfBattleNeverPassesMinusOneDbtpNorReachesFullScale) {
  Mixer m(kSoundRate);
  registerAll(m);
  ff::Random random(11);
  m.playMusic(clips::BattleMusic[0]);
  std::vector<std::int16_t> out;
  renderInto(m, out, 0.5);
  // Two frames 50 ms apart, each with everything a crowded battle can ask for at once.
  struct Burst {
    std::string_view clip;
    int copies;
  };
  const Burst frame[] = {{clips::Coin, 30},        {clips::Hit, 10},    {clips::HitMagic, 6}, {clips::HitCritical, 5},
                         {clips::MonsterDeath, 5}, {clips::LevelUp, 3}, {clips::Gain, 5},     {clips::SkillCast, 5},
                         {clips::StageClear, 1},   {clips::Rebirth, 1}, {clips::Revive, 2},   {clips::ChestOpen, 2}};
  for (int f = 0; f < 2; ++f) {
    for (const Burst& b : frame)
      for (int c = 0; c < b.copies; ++c) m.playEffect(b.clip, 1, &random);
    renderInto(m, out, 0.05);
  }
  renderInto(m, out, 2.5);

  EXPECT_LT(m.limiterDeepest(), 0.7f) << "the burst should have needed the limiter";
  const auto fullScale =
      std::count_if(out.begin(), out.end(), [](std::int16_t s) { return s >= 32767 || s <= -32767; });
  EXPECT_EQ(fullScale, 0);
  EXPECT_LE(ff::synth::gainToDb(ff::synth::truePeak(left(out))), -1.0f);
  // The same burst without the limiter would have summed far past full scale.
  float sum = 0;
  for (const Burst& b : frame)
    for (const GameSound& s : *sounds_)
      if (s.name == b.clip) sum += static_cast<float>(std::min(b.copies, 2)) * ff::synth::peak(floats(s.samples));
  EXPECT_GT(sum, 2.0f);
}

TEST_F(SoundMix, QuietMusicPassesTheLimiterUntouched) {
  Mixer m(kSoundRate);
  registerAll(m);
  m.playMusic(clips::MenuMusic);
  std::vector<std::int16_t> out;
  renderInto(m, out, 2.0);
  const GameSound* loop = nullptr;
  for (const GameSound& s : *sounds_)
    if (s.name == clips::MenuMusic) loop = &s;
  ASSERT_NE(loop, nullptr);
  const ff::PeakLimiter probe(kSoundRate, Mixer::kCeilingDb);
  const std::size_t lag = probe.latency();
  const std::vector<float> l = left(out);
  float worst = 0;
  for (std::size_t i = lag + 1000; i < l.size(); ++i)
    worst = std::max(worst, std::fabs(l[i] - static_cast<float>(loop->samples[i - lag]) / 32768.0f));
  EXPECT_LT(worst, 2.0f / 32767.0f);
  EXPECT_FLOAT_EQ(m.limiterDeepest(), 1.0f);
}

TEST_F(SoundMix, AtMostTwoCopiesOfAClipStartWithin50MsTheSecondLaterAndSofter) {
  Mixer m(kSoundRate);
  std::vector<float> click(4000, 0.0f);
  click[0] = 0.5f;
  m.addClip("click", click);
  ff::Random random(5), twin(5);
  for (int i = 0; i < 5; ++i) m.playEffect("click", 1, &random);
  EXPECT_EQ(m.voicesPlaying(), 2u);
  // The offset and the gain: two draws, no more.
  twin.range(4.0f, 12.0f);
  twin.range(1.0f, 3.0f);
  EXPECT_EQ(random.next(), twin.next());

  std::vector<std::int16_t> out;
  renderInto(m, out, 0.06);
  const std::vector<float> l = left(out);
  std::vector<std::size_t> hits;
  for (std::size_t i = 0; i < l.size(); ++i)
    if (std::fabs(l[i]) > 0.05f) hits.push_back(i);
  ASSERT_EQ(hits.size(), 2u);
  const double apartMs = static_cast<double>(hits[1] - hits[0]) * 1000.0 / kSoundRate;
  EXPECT_GE(apartMs, 4.0);
  EXPECT_LE(apartMs, 12.1);
  EXPECT_LT(std::fabs(l[hits[1]]), std::fabs(l[hits[0]]) * 0.9f);
  // 50 ms on, a new copy starts again.
  EXPECT_TRUE(m.playEffect("click", 1, &random));
  EXPECT_EQ(m.voicesPlaying(), 3u);  // the first two still ringing
}

TEST_F(SoundMix, VolumesApplyAtOnceToWhatPlaysAndWhatComes) {
  Mixer m(kSoundRate);
  m.addClip("tone", std::vector<float>(kSoundRate, 0.25f));
  m.addClip("loop", std::vector<float>(1000, 0.25f));
  m.playMusic("loop");
  m.setMusicVolume(0.5f);
  std::vector<std::int16_t> out;
  renderInto(m, out, 0.1);
  EXPECT_NEAR(left(out).back(), 0.125f, 0.001f);
  m.setEffectVolume(0);
  m.playEffect("tone", 1, nullptr);
  out.clear();
  renderInto(m, out, 0.1);
  EXPECT_NEAR(left(out).back(), 0.125f, 0.001f);  // the effect is silent
  m.setMusicMuted(true);
  m.setEffectVolume(1);
  out.clear();
  renderInto(m, out, 0.1);
  EXPECT_NEAR(left(out).back(), 0.25f, 0.001f);  // the effect back at full, the music muted
}

}  // namespace
