#pragma once
// A hero's skill object, as both fights spawn it: cast, it works out its power from its hero's
// damage and the skill's ability value and applies it by its kind (one monster, every monster,
// the party heal or a taunt), then fades on its own. The stage battle's Skill_Script and boss
// mode's Skill_Script_boss are this object in their own fight.
#include "platform/engine.hpp"

class Fight;

class FightSkill : public ff::Component {
 public:
  enum class SKILLTYPE { NORMALATTACK = 0, ALLATTACK, ALLHEAL, NORMALHEAL, TAUNT, TAUNTALL, TAUNTHEAL };

  int Skill_Num = 0;
  int Damage_Int = 0;
  int USE_HERO_NUMB = 0;
  int ADDED_NUMB = 0;
  SKILLTYPE Skill_Type = SKILLTYPE::NORMALATTACK;

  void USESKILL(int hero);
  std::span<const ff::OpEntry> ops() const override;

 protected:
  virtual Fight* fight() const = 0;
  // An attack on every monster shakes the camera once per monster it strikes, not once.
  bool ShakeEachStruck = false;
};
