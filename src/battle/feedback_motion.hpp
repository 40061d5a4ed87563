#pragma once
// The motion of a spawned effect: it pops in, drifts, fades and removes itself. One small
// component drives the whole effect so nothing is allocated while it runs.
#include <string>

#include "platform/engine.hpp"
#include "platform/widgets.hpp"

class FeedbackMotion : public ff::Component {
 public:
  float life = 0.5f;         // seconds until the object removes itself
  bool destroyAtEnd = true;  // false: stop moving at the end and stay (pickups)
  bool scales = true;        // false: leave the scale to another component (Slash)
  float popFrom = 1;         // scale factor at birth
  float popPeak = 1;         // reached after popIn seconds ...
  float popIn = 0;
  float settle = 0.08f;     // ... then back to 1 over settle seconds
  float growPerSecond = 0;  // after settling
  float fadeIn = 0;         // seconds from transparent to opaque
  float fadeAt = 0.6f;      // fraction of life at which the fade-out begins
  ff::Vec2 velocity;        // layer units per second
  float drag = 0;           // velocity lost per second, as a fraction
  float spin = 0;           // degrees per second
  ff::Vec2 slideFrom;       // offset at birth, eased to none over slideIn seconds
  float slideIn = 0;

  void awake() override;
  void update(float dt) override;
  float age() const { return age_; }

 private:
  void apply();
  ff::Vec2 baseScale_{1, 1};
  ff::Vec2 slide_;
  float baseAlpha_ = 1;
  float age_ = 0;
  bool done_ = false;
};

// A caption that is sent its text: "SetText" (special-ability captions) or "SetLabelMessage".
class FeedbackCaption : public ff::Component {
 public:
  ff::Label* Label_This = nullptr;
  std::string Prefix;  // colour markup put before the text
  void SetText(const std::string& text);
  std::span<const ff::OpEntry> ops() const override {
    static constexpr ff::OpEntry table[] = {ff::op<&FeedbackCaption::SetText>("SetText"),
                                            ff::op<&FeedbackCaption::SetText>("SetLabelMessage")};
    return table;
  }
};
