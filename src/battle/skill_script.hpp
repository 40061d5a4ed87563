#pragma once
// A hero's skill object in the stage battle (the skill object of battle/fight_skill.hpp).
#include "battle/fight_skill.hpp"

class Skill_Script : public FightSkill {
 protected:
  Fight* fight() const override;
};
