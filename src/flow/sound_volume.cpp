/*
 * Loads the stored music and effects volumes into the audio player and runs the sliders that
 * change them. A press on a slider starts a drag, update() then tracks the pointer frame by frame,
 * and the end of the drag writes the preference. Both pointer tracking and display go through
 * Set(), which also keeps the value in range.
 */
#include "flow/sound_volume.hpp"

#include <algorithm>
#include <cmath>

#include "flow/effect_sound.hpp"

float StoredVolume(const ff::PrefStore& prefs, std::string_view key) {
  if (!prefs.hasKey(key)) return 1;
  const float v = prefs.getFloat(key, 1);
  // The finite test comes first because clamp would let NaN through; an infinite value also reads
  // as full volume.
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}

void ApplySoundVolumes(ff::Engine& engine) {
  engine.audio().setMusicVolume(StoredVolume(engine.prefs(), kMusicVolumeKey));
  engine.audio().setEffectVolume(StoredVolume(engine.prefs(), kEffectVolumeKey));
}

void Volume_Slider::start() {
  value = StoredVolume(engine().prefs(), Key);
  if (Bar) Bar->value = value;
  if (Label_Value) Label_Value->setText(std::to_string(static_cast<int>(std::lround(value * 100))) + "%");
}

void Volume_Slider::Set(float v) {
  value = std::clamp(v, 0.0f, 1.0f);
  if (Bar) Bar->value = value;
  if (Label_Value) Label_Value->setText(std::to_string(static_cast<int>(std::lround(value * 100))) + "%");
  if (Key == kMusicVolumeKey)
    engine().audio().setMusicVolume(value);
  else if (Key == kEffectVolumeKey)
    engine().audio().setEffectVolume(value);
}

void Volume_Slider::follow() {
  const float x = engine().input().position.x - object().worldPosition().x;
  // Measured from the bar's centre: with width 180, a pointer 45 to the right gives 45/180 + 0.5 =
  // 0.75.
  Set(x / width + 0.5f);
}

void Volume_Slider::store() {
  engine().prefs().setFloat(Key, value);
  if (Key == kEffectVolumeKey) PlayEffectSound(engine(), 0);
}

void Volume_Slider::onPointer(ff::PointerEvent e) {
  if (e == ff::PointerEvent::Press) {
    dragging_ = true;
    follow();
  } else if (e == ff::PointerEvent::Release || e == ff::PointerEvent::Click) {
    // Whichever of the two events comes first stores and clears dragging_, so a second one writes
    // nothing.
    if (dragging_) {
      follow();
      store();
    }
    dragging_ = false;
  }
}

void Volume_Slider::update(float) {
  if (!dragging_) return;
  // Ends a drag whose release never reached onPointer, keeping the last value followed.
  if (!engine().input().held) {
    dragging_ = false;
    store();
    return;
  }
  follow();
}

Volume_Slider& AddVolumeRow(menu::Builder& b, ff::Object& parent, const std::string& name, ff::Vec2 at,
                            std::string_view key, int text, const VolumeRowLayout& layout) {
  auto& row = b.node(parent, name, at);
  // With the default layout, 290 - 70 - 90 = 130, so the bar spans 40 to 220.
  const float barX = layout.right - 70 - layout.barWidth / 2;  // the bar ends where the percentage begins
  b.caption(row, "Label", {layout.left, 0}, layout.captionSize, text, layout.captionWidth, ff::Align::Left,
            ff::colors::white, layout.depth + 1);
  auto& bar = b.node(row, "Slider", {barX, 0});
  // Reaches 10 past each end of the bar, so 0 and 1 are easy to hit; Set() clamps the overshoot.
  bar.add<ff::Collider>(ff::Vec2{layout.barWidth + 20, 50}, layout.depth);
  auto& pb = bar.add<ff::ProgressBar>();
  pb.size = {layout.barWidth, 16};
  pb.backPicture = "Bar_Back";
  pb.frontPicture = "Bar_Hp";
  pb.depth = layout.depth + 1;
  auto& slider = bar.add<Volume_Slider>();
  slider.Key = std::string(key);
  // Must equal the drawn bar's width, since follow() divides by it.
  slider.width = layout.barWidth;
  slider.Bar = &pb;
  slider.Label_Value =
      &b.label(row, "Label_Value", {layout.right, 0}, 20, ff::Align::Right, ff::colors::white, layout.depth + 2, 60);
  return slider;
}
