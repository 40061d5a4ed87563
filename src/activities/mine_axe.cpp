/*
 * Counts the axe's strikes on objects with the rock's tag, and builds the short-lived spark that
 * can be shown for them.
 */
#include "activities/mine_axe.hpp"

#include "flow/effect_sound.hpp"

namespace {
// Grows, fades and removes its object.
class Spark : public ff::Component {
 public:
  float life = 0.35f;
  void update(float dt) override {
    t_ += dt;
    // The share of life that has passed: at 0.175 of 0.35 seconds k is 0.5, giving scale 0.95 and
    // alpha 0.5. A long frame can push k past 1, hence the floor on alpha.
    const float k = t_ / life;
    object().scale = {0.6f + 0.7f * k, 0.6f + 0.7f * k};
    if (auto* s = object().get<ff::Sprite>()) s->alpha = k < 1 ? 1 - k : 0;
    if (t_ >= life) object().destroy();
  }

 private:
  float t_ = 0;
};
}  // namespace

void Mine_Axe::onContact(ff::Collider& other) {
  if (other.object().tag != RockTag) return;
  ++Strikes;
  if (FX_HIT) {
    ff::Object* parent = FX_PARENT ? FX_PARENT : object().parent();
    engine().instantiate(FX_HIT, object().position, parent);
  }
  if (!SFX_HIT.empty() && !engine().prefs().getInt("effectoff")) engine().audio().playEffect(SFX_HIT);
}

ff::Template MineSpark(std::string picture, float size) {
  return [picture = std::move(picture), size](ff::Object& o) {
    o.add<ff::Sprite>(picture, ff::Vec2{size, size}, 60);
    o.add<Spark>();
  };
}
