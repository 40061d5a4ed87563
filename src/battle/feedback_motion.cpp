// The motion of a spawned effect, and the captions that are sent their text.
#include "battle/feedback_motion.hpp"

#include <algorithm>

#include "battle/feedback_looks.hpp"

using feedback::Step;

// The scale and alpha found here become the base that apply() multiplies, so later changes to
// either on the object are overwritten. Applying at age 0 sets the first pose before any update.
void FeedbackMotion::awake() {
  baseScale_ = object().scale;
  baseAlpha_ = object().alpha;
  apply();
}

void FeedbackMotion::update(float dt) {
  if (done_) return;
  age_ += dt;
  object().position = object().position + velocity * dt;
  // The clamp keeps a long frame from reversing the drift: drag 2.5 with dt 0.5 would otherwise
  // give a factor of -0.25.
  if (drag > 0) velocity = velocity * std::max(0.0f, 1.0f - drag * dt);
  object().rotation += spin * dt;
  if (age_ >= life) {
    if (destroyAtEnd) {
      object().destroy();
      done_ = true;
      return;
    }
    age_ = life;
    done_ = true;
  }
  apply();
}

void FeedbackMotion::apply() {
  ff::Object& o = object();
  const float t = age_;
  if (scales) {
    float k;
    if (popIn > 0 && t < popIn) {
      const float f = t / popIn;
      // Quadratic ease-out: halfway through popIn the scale has covered 0.75 of the way to
      // popPeak.
      k = popFrom + (popPeak - popFrom) * (1 - (1 - f) * (1 - f));
    } else if (settle > 0 && t < popIn + settle) {
      k = popPeak + (1 - popPeak) * ((t - popIn) / settle);
    } else {
      const float rest = settle > 0 ? 1.0f : (popIn > 0 ? popPeak : popFrom);
      k = rest + growPerSecond * std::max(0.0f, t - popIn - settle);
    }
    o.scale = {baseScale_.x * Step(k), baseScale_.y * Step(k)};
  }
  float a = 1;
  if (fadeIn > 0 && t < fadeIn) a = t / fadeIn;
  const float fadeStart = life * fadeAt;
  // With life 1 and fadeAt 0.6, age 0.8 gives 0.5. A fadeAt of 1 skips the fade, which also avoids
  // dividing by zero.
  if (t > fadeStart && life > fadeStart) a = std::min(a, 1 - (t - fadeStart) / (life - fadeStart));
  o.alpha = baseAlpha_ * std::clamp(a, 0.0f, 1.0f);
  // The slide moves the object by differences, so whoever placed it may move it too.
  ff::Vec2 slide;
  if (slideIn > 0 && t < slideIn) {
    const float f = 1 - t / slideIn;
    slide = slideFrom * (f * f * f);
  }
  o.position = o.position + (slide - slide_);
  slide_ = slide;
}

void FeedbackCaption::SetText(const std::string& text) {
  if (Label_This) Label_This->setText(Prefix.empty() ? text : Prefix + text);
}
