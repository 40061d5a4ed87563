#pragma once
// A hero's skill object: spawned when the skill is cast, it works out its power from the hero's
// damage and applies it by its kind, then fades on its own.
#include "platform/engine.hpp"

class Skill_Script : public ff::Component {
 public:
  enum class SKILLTYPE { NORMALATTACK = 0, ALLATTACK, ALLHEAL, NORMALHEAL, TAUNT, TAUNTALL, TAUNTHEAL };

  int Skill_Num = 0;
  int Damage_Int = 0;
  int USE_HERO_NUMB = 0;
  int ADDED_NUMB = 0;
  SKILLTYPE Skill_Type = SKILLTYPE::NORMALATTACK;

  void USESKILL(int hero);
  std::span<const ff::OpEntry> ops() const override {
    static constexpr ff::OpEntry table[] = {ff::op<&Skill_Script::USESKILL>("USESKILL")};
    return table;
  }
};
