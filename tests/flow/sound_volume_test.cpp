// The music and effects volumes: full when never set, held to 0..1, handed to the audio at once
// while a slider is dragged and stored when the finger lifts, read back by the next run.
#include "flow/sound_volume.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/engine_fixture.hpp"

namespace {

class SoundVolume : public fftest::EngineFixture {
 protected:
  // A slider 200 wide centred at (360, 640), as a page builds one.
  Volume_Slider& slider(std::string_view key) {
    auto& o = engine.createUI("Slider");
    o.position = {360, 640};
    o.add<ff::Collider>(ff::Vec2{220, 50}, 10);
    auto& s = o.add<Volume_Slider>();
    s.Key = std::string(key);
    s.width = 200;
    s.Bar = &o.add<ff::ProgressBar>();
    s.Label_Value = &engine.createUI("Value", &o).add<ff::Label>("", 20, ff::Align::Right);
    return s;
  }
};

TEST_F(SoundVolume, StoredVolumesAreFullWhenAbsentAndHeldToTheirRange) {
  EXPECT_EQ(StoredVolume(store, kMusicVolumeKey), 1.0f);
  struct Case {
    float stored, read;
  };
  for (const Case c : {Case{0.35f, 0.35f}, Case{0.0f, 0.0f}, Case{-2.0f, 0.0f}, Case{7.0f, 1.0f},
                       Case{std::numeric_limits<float>::quiet_NaN(), 1.0f}}) {
    store.setFloat(kEffectVolumeKey, c.stored);
    EXPECT_FLOAT_EQ(StoredVolume(store, kEffectVolumeKey), c.read) << c.stored;
  }
  store.setFloat(kMusicVolumeKey, 0.25f);
  store.setFloat(kEffectVolumeKey, 0.5f);
  ApplySoundVolumes(engine);
  EXPECT_FLOAT_EQ(audio.musicVolume(), 0.25f);
  EXPECT_FLOAT_EQ(audio.effectVolume(), 0.5f);
}

TEST_F(SoundVolume, ADragSetsTheAudioAtOnceAndStoresOnceWhenTheFingerLifts) {
  store.setFloat(kEffectVolumeKey, 0.35f);
  Volume_Slider& s = slider(kEffectVolumeKey);
  frames(1);
  EXPECT_FLOAT_EQ(s.value, 0.35f);
  EXPECT_EQ(s.Label_Value->text, "35%");
  EXPECT_FLOAT_EQ(s.Bar->value, 0.35f);

  engine.pointerDown({300, 640});  // 60 left of the centre: 0.2
  frames(1);
  EXPECT_NEAR(audio.effectVolume(), 0.2f, 0.001f);
  EXPECT_FLOAT_EQ(store.getFloat(kEffectVolumeKey), 0.35f);  // not stored while the finger is down
  engine.pointerMove({450, 640});                            // 90 right: 0.95
  frames(1);
  EXPECT_NEAR(audio.effectVolume(), 0.95f, 0.001f);
  engine.pointerMove({900, 640});  // past the end: full
  engine.pointerUp({900, 640});
  frames(2);
  EXPECT_FLOAT_EQ(store.getFloat(kEffectVolumeKey), 1.0f);
  EXPECT_EQ(s.Label_Value->text, "100%");
  EXPECT_EQ(audio.played.back(), "sfx_click");  // heard at the new volume
  // The music stays where it was.
  EXPECT_FLOAT_EQ(audio.musicVolume(), 1.0f);
}

}  // namespace
