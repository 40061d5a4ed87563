#pragma once
// A hero's skill in the boss fight: the controller spawns a copy of hero h's skill look and calls
// USESKILL(h); the copy is the skill object both fights share (battle/fight_skill.hpp) in the
// boss fight, where an attack on every monster shakes the camera once per monster it strikes.
#include <array>

#include "battle/fight_skill.hpp"
#include "platform/widgets.hpp"

class Skill_Script_boss : public FightSkill {
 public:
  Skill_Script_boss() { ShakeEachStruck = true; }

 protected:
  Fight* fight() const override;
};

// The five hero panels of the boss fight (health, the trailing bar, the potion button, the
// grave) and the potions: one heals a hero by 10 % of its maximum.
class Potion_Boss_Script : public ff::Component {
 public:
  FF_PER_ENGINE(Potion_Boss_Script*, instance) = nullptr;
  std::array<ff::ProgressBar*, 5> BAR_HP{};
  std::array<ff::ProgressBar*, 5> BAR_HP_after{};
  std::array<ff::Label*, 5> Label_Hp{};
  std::array<ff::Object*, 5> UI_OB_GRAVE{};
  std::array<ff::Sprite*, 5> Sprite_P_Btn{};
  std::array<float, 5> AfterHp{};
  float Speed_Afterbar = 400;  // hit points a second
  int healpersent_ = 10;

  void awake() override { instance = this; }
  void onDestroy() override {
    if (instance == this) instance = nullptr;
  }
  void update(float dt) override;
  void eat_potion(int h_num);
  std::span<const ff::OpEntry> ops() const override;

 private:
  std::array<int, 5> shownHp_{-1, -1, -1, -1, -1}, shownMax_{-1, -1, -1, -1, -1};
  std::array<int, 5> shownKind_{-1, -1, -1, -1, -1};
};
