// The small self-running components of the effect templates.
#include <algorithm>
#include <cmath>

#include "battle/feedback_looks.hpp"

using namespace feedback;

// Vec3_Scale keeps the exact scale and the object gets it rounded by Step, here and in update.
// Growth smaller than one step therefore adds up over several frames instead of being lost.
void Slash::start() { object().scale = {Step(Vec3_Scale.x), Step(Vec3_Scale.y)}; }

void Slash::update(float dt) {
  Vec3_Scale.x += speed.x * dt;
  Vec3_Scale.y = std::max(0.0f, Vec3_Scale.y + speed.y * dt);
  Vec3_Scale.z = 1;
  object().scale = {Step(Vec3_Scale.x), Step(Vec3_Scale.y)};
}

void ParticleSetting::start() {
  object().position = object().position + ff::Vec2{PositionOffset.x, PositionOffset.y};
  if (RandomRotation) {
    ff::Random& rnd = engine().random();
    // Only the turn in the picture's plane shows; the other two axes are drawn for the same sequence.
    rnd.range(0, 360);
    rnd.range(0, 360);
    object().rotation = static_cast<float>(rnd.range(0, 360));
  }
}

void ParticleSetting::update(float dt) {
  age_ += dt;
  if (age_ >= LifeTime) object().destroy();
}

void Des_Time::update(float dt) {
  age_ += dt;
  if (age_ >= DESTIME) object().destroy();
}

void Des_This_Btn::Des_this_button() { object().destroy(); }

std::span<const ff::OpEntry> Des_This_Btn::ops() const {
  // The span points into this table, so the table is static and outlives the call.
  static constexpr ff::OpEntry table[] = {ff::op<&Des_This_Btn::Des_this_button>("Des_this_button")};
  return table;
}

void CameraLookAt::update(float dt) {
  t_ += dt;
  // The position is computed from the total time rather than added to, so rounding doesn't build
  // up and the circle stays centred on the parent's origin.
  object().position = {radius * std::cos(vel * t_), radius * std::sin(vel * t_)};
}

void EFFECT_GAME::awake() {
  if (thisaudio && EffectsOff(engine())) thisaudio->mute = true;
}

void BGM_GAME::awake() {
  if (EffectsOff(engine())) engine().audio().setMusicMuted(true);
}
