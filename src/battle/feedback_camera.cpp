// The camera shake: three clips that move the world camera around where it stood.
#include <cmath>

#include "battle/feedback.hpp"

using ff::Object;
using ff::Vec2;

namespace {

// Where the camera stood before a shake began, so shakes that overlap settle back to it.
class FeedbackCameraRest : public ff::Component {
 public:
  Vec2 rest;
  bool shaking = false;
};

ff::AnimClip ShakeClip(const char* name, float duration, float amplitudePx, float frequency) {
  ff::AnimClip c;
  c.name = name;
  c.duration = duration;
  c.sample = [=](Object& o, float t) {
    auto* rest = o.get<FeedbackCameraRest>();
    if (!rest) return;
    ff::Camera& cam = o.engine().camera();
    if (t <= 0 && !rest->shaking) {
      rest->rest = cam.position;
      rest->shaking = true;
    }
    if (t >= duration) {
      cam.position = rest->rest;
      rest->shaking = false;
      return;
    }
    const float fall = 1 - t / duration;
    const float a = amplitudePx / cam.pixelsPerUnit() * fall * fall;
    const float w = frequency * 6.2831853f * t;
    cam.position = rest->rest + Vec2{a * std::sin(w), a * 0.7f * std::cos(w * 1.31f)};
  };
  return c;
}

}  // namespace

ff::Animator& AddCameraShake(ff::Object& rig) {
  rig.add<FeedbackCameraRest>();
  auto& anim = rig.add<ff::Animator>();
  anim.clips = {ShakeClip("CAM_0", 0.2f, 7, 22), ShakeClip("CAM_1", 0.38f, 15, 18), ShakeClip("CAM_2", 0.65f, 10, 14)};
  anim.triggers = {{"CAM_0", "CAM_0"}, {"CAM_1", "CAM_1"}, {"CAM_2", "CAM_2"}};
  return anim;
}
