#pragma once
// Pieces that several scene setups share.
#include <algorithm>
#include <span>
#include <string>

#include "platform/engine.hpp"
#include "platform/op.hpp"
#include "platform/widgets.hpp"

namespace scenes {

// The start-up managers, in the order they must start: the player record (ThisScene is the scene
// in which a first run creates the new player), its clocks, the reference tables and the fonts.
void addStartUpManagers(ff::Engine& engine, const std::string& thisScene);

// The UI root of a plain screen: 60 frames per second and a full-screen backdrop of one colour.
ff::Object& addPlainUiRoot(ff::Engine& engine, ff::Color backdrop);

// A loading screen's progress bar ("Bar") and its random tip ("Tip"), centred at height y.
ff::ProgressBar& addLoadingBar(ff::Engine& engine, ff::Object& root, float y);
void addLoadingTip(ff::Engine& engine, ff::Object& root, float y);

// A skill strike's look, in the stage battle and the boss fight: grows a little, fades and is gone.
class SkillFade : public ff::Component {
 public:
  float life = 0.55f;
  void update(float dt) override {
    t_ += dt;
    object().scale = object().scale + ff::Vec2{0.6f, 0.6f} * dt;
    object().alpha = std::max(0.0f, 1.0f - t_ / life);
    if (t_ >= life) object().destroy();
  }

 private:
  float t_ = 0;
};

// The caption of a special ability as it fires: rises over the hero and fades.
class PassiveCaption : public ff::Component {
 public:
  ff::Label* label = nullptr;
  void SetText(std::string text) {
    if (label) label->setText(std::move(text));
  }
  void update(float dt) override {
    t_ += dt;
    object().position.y += 0.5f * dt;
    object().alpha = t_ < 0.8f ? 1.0f : std::max(0.0f, 1.0f - (t_ - 0.8f) / 0.5f);
    if (t_ > 1.3f) object().destroy();
  }
  std::span<const ff::OpEntry> ops() const override {
    static constexpr ff::OpEntry table[] = {ff::op<&PassiveCaption::SetText>("SetText")};
    return table;
  }

 private:
  float t_ = 0;
};

// The template of a special ability's caption in one colour (world units, over the fighters).
ff::Template passiveTemplate(ff::Color color);

}  // namespace scenes
