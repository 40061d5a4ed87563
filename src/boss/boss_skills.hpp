#pragma once
// A hero's skill in the boss fight: the controller spawns a copy of hero h's skill look and calls
// USESKILL(h); the copy works out its strength (the stage battle's rule) and strikes one monster,
// every monster, heals the party or taunts.
#include <array>

#include "platform/engine.hpp"
#include "platform/widgets.hpp"

class Skill_Script_boss : public ff::Component {
 public:
  enum class SKILLTYPE { NORMALATTACK = 0, ALLATTACK = 1, ALLHEAL = 2, NORMALHEAL = 3, TAUNT = 4, TAUNTALL = 5, TAUNTHEAL = 6 };
  int Skill_Num = 0;
  int Damage_Int = 0;
  int USE_HERO_NUMB = 0;
  int ADDED_NUMB = 0;
  SKILLTYPE Skill_Type = SKILLTYPE::NORMALATTACK;

  void USESKILL(int useheronumb);
  std::span<const ff::OpEntry> ops() const override;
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
