/*
 * Checks the synthesized clips as waveforms, then the functions that turn a number into a clip
 * name. The SoundBank tests share one list of clips built before the first of them, and only read
 * it. Effects are held to limits on length, loudness, peak and silent ends, music to limits that
 * also cover the point where the loop wraps. The name checks tie the numbered lists to that list
 * and to what RegisterGameSounds puts into an audio backend. The last test plays by number through
 * the engine and reads the record of played clips.
 */
#include "flow/sound_bank.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "flow/effect_sound.hpp"
#include "platform/headless/null_audio.hpp"
#include "platform/synth.hpp"
#include "support/engine_fixture.hpp"

namespace {

// Synthesis is the slow part; every check below looks at the same clips.
class SoundBank : public ::testing::Test {
 protected:
  // Built once and kept until TearDownTestSuite, so pointers from find() stay valid through the
  // whole suite.
  static void SetUpTestSuite() { sounds_ = new std::vector<GameSound>(SynthesizeGameSounds(4)); }
  static void TearDownTestSuite() {
    delete sounds_;
    sounds_ = nullptr;
  }
  static const std::vector<GameSound>& sounds() { return *sounds_; }
  // Returns null for an unknown name, so a caller must check the result unless the name is known
  // to be in the list.
  static const GameSound* find(std::string_view name) {
    for (const GameSound& s : *sounds_)
      if (s.name == name) return &s;
    return nullptr;
  }
  static float peakDb(const GameSound& s) {
    int p = 0;
    for (std::int16_t v : s.samples) p = std::max(p, std::abs(static_cast<int>(v)));
    return 20.0f * std::log10(static_cast<float>(p) / 32767.0f);
  }
  // Scales so that 32767 becomes 1.0, the full scale that the decibel limits below are counted
  // from.
  static std::vector<float> floats(const GameSound& s) {
    std::vector<float> f(s.samples.size());
    for (std::size_t i = 0; i < f.size(); ++i) f[i] = static_cast<float>(s.samples[i]) / 32767.0f;
    return f;
  }
  static double seconds(const GameSound& s) { return static_cast<double>(s.samples.size()) / kSoundRate; }

 private:
  static inline std::vector<GameSound>* sounds_ = nullptr;
};

}  // namespace

TEST_F(SoundBank, SynthesisIsTheSameEveryTimeOnAnyNumberOfThreads) {
  // One thread here against four in the shared list. Comparing index by index also requires the
  // clips to come out in the same order, however the threads finish.
  const auto again = SynthesizeGameSounds(1);
  ASSERT_EQ(again.size(), sounds().size());
  for (std::size_t i = 0; i < again.size(); ++i) {
    EXPECT_EQ(again[i].name, sounds()[i].name);
    EXPECT_TRUE(again[i].samples == sounds()[i].samples) << again[i].name;
  }
}

TEST_F(SoundBank, EffectsAreShortLoudnessMatchedCentredAndSilentAtBothEnds) {
  int effects = 0;
  for (const GameSound& s : sounds()) {
    if (s.music) continue;
    ++effects;
    // An assertion that stops the test, because front() and back() on an empty vector are
    // undefined.
    ASSERT_FALSE(s.samples.empty()) << s.name;
    EXPECT_EQ(s.samples.front(), 0) << s.name;
    EXPECT_EQ(s.samples.back(), 0) << s.name << ": still sounding when the clip stops (a click)";
    // The last few milliseconds fade into silence rather than stop on a cliff.
    const std::size_t tail = kSoundRate / 500;
    // The tail is 1/500 of a second, 2 ms. A level of 1200 out of 32767 is about -29 dB.
    for (std::size_t i = s.samples.size() - tail; i < s.samples.size(); ++i)
      ASSERT_LT(std::abs(static_cast<int>(s.samples[i])), 1200) << s.name << " sample " << i;
    const std::vector<float> f = floats(s);
    // One band of 6 LU for every effect, and never past -1 dBTP on its own.
    EXPECT_GE(ff::synth::momentaryMax(f, kSoundRate), -20.2f) << s.name;
    // The two limits lie 6.4 apart: the band of 6 with 0.2 of room at both ends.
    EXPECT_LE(ff::synth::momentaryMax(f, kSoundRate), -13.8f) << s.name;
    EXPECT_LE(ff::synth::gainToDb(ff::synth::truePeak(f)), -1.0f) << s.name;
    EXPECT_LT(std::fabs(ff::synth::dcOffset(f)), 0.002f) << s.name;
    EXPECT_LT(seconds(s), 2.5) << s.name;
  }
  // An exact count, so adding or removing an effect means changing this number too.
  EXPECT_EQ(effects, 25);
  // The frequent ones sit under the rare ones.
  EXPECT_LT(ff::synth::momentaryMax(floats(*find(clips::Coin)), kSoundRate) + 3,
            ff::synth::momentaryMax(floats(*find(clips::StageClear)), kSoundRate));
}

TEST_F(SoundBank, MusicLoopsAreSeamlessWithoutAHoleAtTheSameLoudness) {
  int loops = 0;
  for (const GameSound& s : sounds()) {
    if (!s.music) continue;
    ++loops;
    EXPECT_GE(seconds(s), 8.0) << s.name;
    EXPECT_LE(seconds(s), 16.0) << s.name;
    const std::vector<float> f = floats(s);
    // Far tighter than the band for effects, so that a change of track brings no jump in loudness.
    EXPECT_NEAR(ff::synth::loudness(f, kSoundRate, true), -18.0f, 0.3f) << s.name;
    EXPECT_LE(ff::synth::gainToDb(ff::synth::truePeak(f, true)), -1.0f) << s.name;
    EXPECT_LT(std::fabs(ff::synth::dcOffset(f)), 0.002f) << s.name;
    // Played round and round, nowhere (the wrap included) 20 ms of near silence.
    std::size_t quiet = 0, longest = 0;
    // Two passes over the loop, so that a quiet run crossing the wrap is counted whole: 15 ms at
    // the end and 10 ms at the start show up as 25 ms when the second pass begins.
    for (std::size_t i = 0; i < 2 * s.samples.size(); ++i) {
      // Below 16 out of 32767, about -66 dB, counts as silence; a single louder sample starts the
      // count again.
      quiet = std::abs(static_cast<int>(s.samples[i % s.samples.size()])) < 16 ? quiet + 1 : 0;
      longest = std::max(longest, quiet);
    }
    EXPECT_LT(longest, static_cast<std::size_t>(kSoundRate / 50)) << s.name << ": a silent hole";
    // The step from the last sample to the first is no bigger than the loop's own steps.
    int steepest = 0;
    for (std::size_t i = 1; i < s.samples.size(); ++i)
      steepest = std::max(steepest, std::abs(s.samples[i] - s.samples[i - 1]));
    // The subtraction is done in int, so even a step from -32768 to 32767 does not overflow.
    EXPECT_LE(std::abs(s.samples.back() - s.samples.front()), steepest) << s.name;
  }
  EXPECT_EQ(loops, 6);
}

TEST_F(SoundBank, TheNumberedListsPlayTheRightClips) {
  // One row is a lookup function, a number and the clip it must give. An empty clip stands for a
  // number without a sound: 3 is a gap inside the EffectSoundClip list, 11 and -1 lie outside it.
  struct Case {
    std::string_view (*list)(int);
    int n;
    std::string_view clip;
  } cases[] = {
      {EffectSoundClip, 0, clips::Click},
      {EffectSoundClip, 1, clips::Gain},
      {EffectSoundClip, 2, clips::Error},
      {EffectSoundClip, 4, clips::LevelUp},
      {EffectSoundClip, 6, clips::MineTap},
      {EffectSoundClip, 10, clips::Fanfare},
      {EffectSoundClip, 3, ""},
      {EffectSoundClip, 11, ""},
      {EffectSoundClip, -1, ""},
      {ClickSoundClip, 0, clips::Click},
      {SuccessSoundClip, 0, clips::Fanfare},
      {ErrorSoundClip, 0, clips::Error},
      {ErrorSoundClip, 1, ""},
      {BattleEffectClip, 0, clips::SkillCast},
      {BattleEffectClip, 5, clips::ChestOpen},
      {BattleEffectClip, 13, ""},
      {PickupEffectClip, 0, clips::Coin},
      {MenuEffectClip, 0, clips::Heal},
      {MenuEffectClip, 1, clips::Revive},
      {MenuSkillClip, 0, clips::SkillHero[0]},
      {MenuSkillClip, 4, clips::SkillHero[4]},
      {MenuSkillClip, 5, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.list(c.n), c.clip) << "number " << c.n;
}

TEST_F(SoundBank, BattleMusicFillsTenNormalAndTenBossSlots) {
  std::set<std::string_view> normal, boss;
  for (int t = 0; t < 10; ++t) {
    normal.insert(BattleMusicClip(t, false));
    boss.insert(BattleMusicClip(t, true));
    // These stop the test on a missing clip, as the next checks dereference the result of find().
    ASSERT_NE(find(BattleMusicClip(t, false)), nullptr) << t;
    ASSERT_NE(find(BattleMusicClip(t, true)), nullptr) << t;
    EXPECT_TRUE(find(BattleMusicClip(t, false))->music);
    EXPECT_TRUE(find(BattleMusicClip(t, true))->music);
  }
  // Three loops fill ten slots, but not by plain rotation: slot 9 would get loop 9 % 3 = 0, the
  // same as slot 0, which follows it at the wrap.
  EXPECT_EQ(normal.size(), 3u);
  EXPECT_EQ(boss.size(), 2u);
  for (std::string_view b : boss) EXPECT_EQ(normal.count(b), 0u) << b;
  // Neighbouring stages never share a loop, also where wave 100 wraps round to track 0.
  for (int t = 0; t < 10; ++t) EXPECT_NE(BattleMusicClip(t, false), BattleMusicClip((t + 1) % 10, false)) << t;
  EXPECT_EQ(BattleMusicClip(10, false), "");
  EXPECT_EQ(BattleMusicClip(-1, true), "");
  // Compares the samples rather than the names: two names for one identical waveform would leave
  // fewer than 3 + 2 = 5 entries.
  std::set<std::vector<std::int16_t>> distinct;
  for (std::string_view n : normal) distinct.insert(find(n)->samples);
  for (std::string_view b : boss) distinct.insert(find(b)->samples);
  EXPECT_EQ(distinct.size(), 5u);
}

TEST_F(SoundBank, EveryListedClipIsRegistered) {
  // A fresh backend, so the clips it knows are those that RegisterGameSounds added.
  ff::NullAudio audio;
  RegisterGameSounds(audio);
  std::set<std::string> names;
  for (const GameSound& s : sounds()) {
    // insert() reports false for a name already in the set, which is how a duplicate shows.
    EXPECT_TRUE(names.insert(s.name).second) << "two clips named " << s.name;
    EXPECT_TRUE(audio.hasClip(s.name)) << s.name;
  }
  for (const SoundList& list : GameSoundLists()) {
    ASSERT_FALSE(list.clips.empty()) << list.name;
    for (std::size_t i = 0; i < list.clips.size(); ++i) {
      // Empty entries are the numbers without a sound, so there is no clip to look for.
      if (list.clips[i].empty()) continue;
      EXPECT_TRUE(audio.hasClip(list.clips[i])) << list.name << " " << i;
    }
  }
  EXPECT_TRUE(audio.hasClip(clips::MenuMusic));
}

// Playing by number needs a store and an audio to record into, which come from the engine fixture
// and not from SoundBank.
class EffectSoundNumbers : public fftest::EngineFixture {};

TEST_F(EffectSoundNumbers, PlayByNumberUnlessEffectsAreOff) {
  PlayEffectSound(engine, 4);
  PlayEffectSound(engine, 3);  // no clip: nothing, not a missing-sound warning
  EXPECT_EQ(audio.played, std::vector<std::string>{"sfx_level_up"});
  EXPECT_EQ(EffectClipName(1), "sfx_gain");
  // Number 0 does have a clip, so a count that stays at 1 shows that the setting held it back. It
  // is read at play time, without a frame in between.
  store.setInt("effectoff", 1);
  PlayEffectSound(engine, 0);
  EXPECT_EQ(audio.played.size(), 1u);
}
