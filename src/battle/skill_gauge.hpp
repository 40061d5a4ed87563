#pragma once
// The skill gauges of a fight, one part owned by each controller over its own Skill_Time and
// Skill_Time_Stream: the charge rule, the casts (the sound, the firing routine, the cast ping),
// the recharge abilities a cast may start, and the firing itself: half a second after a cast the
// hero's skill object is spawned and applied, then again for each of its ADDED_NUMB repeats.
// What may cast, and the looks of the skill bar, stay with each controller.
#include <span>

#include "platform/engine.hpp"

class Fight;

class SkillGauge {
 public:
  // `looks` holds each hero's skill object template; the spans are the controller's fields.
  SkillGauge(ff::Component& owner, Fight& fight, std::span<float> need, std::span<float> have,
             std::span<const ff::Template> looks)
      : owner_(owner), fight_(fight), need_(need), have_(have), looks_(looks) {}

  // The charge speed this frame: 2 while the skill-charge buff runs, else 1.
  static float ChargeFactor();
  // Hero i's charge grows by dt times the buff factor times its own speed, capped; true when full.
  bool Charge(int hero, float dt, float buff, float speed) {  // every frame, for each hero: inline
    float& v = have_[static_cast<std::size_t>(hero)];
    const float need = need_[static_cast<std::size_t>(hero)];
    v += dt * buff * speed;
    if (v > need) v = need;
    return v >= need;
  }
  bool Full(int hero) const;
  // The charge as a fill, 0..1 (1 for a skill with no charge time).
  float Ratio(int hero) const {
    const auto s = static_cast<std::size_t>(hero);
    return need_[s] > 0 ? have_[s] / need_[s] : 1.0f;
  }

  // The cast sound and the firing routine: what every cast starts.
  void Fire(int hero);
  // A tapped or automatic cast (toskill_mini) once the controller allowed it: fired, the charge
  // emptied, the cast ping at the hero, then the recharge abilities of heroes 0 and 1.
  void CastMini(int hero);
  // Skill_No_Cost: fired with its ping; no check, the charge as it is.
  void NoCost(int hero);
  // Skill_Coldtime_Down: charge added, capped on the next charging step.
  void Add(int hero, float seconds);

  // Skill objects applied so far (each repeat counts), for the tests.
  int Applied = 0;

 private:
  ff::Routine WaitAttack_Skill(int hero);
  ff::Routine WaitResetSkillColdtime_1(int hero);
  ff::Routine WaitResetSkill_sp_1_0(int hero);
  ff::Object* apply(int hero);
  bool valid(int hero) const { return hero >= 0 && static_cast<std::size_t>(hero) < have_.size(); }

  ff::Component& owner_;
  Fight& fight_;
  std::span<float> need_, have_;
  std::span<const ff::Template> looks_;
};
