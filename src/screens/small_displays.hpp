#pragma once
// Small display components that screens place where they need them: the summary of every
// party-wide bonus, a row of five rank stars, a three-digit number drawn with digit pictures
// and the player-name plate.
#include <array>
#include <string>

#include "platform/engine.hpp"
#include "platform/widgets.hpp"

// Every party-wide bonus as "+n%". Refreshes whenever its object is shown.
class Infor_Ability : public ff::Component {
 public:
  ff::Label* Label_Infor = nullptr;
  ff::Label* Label_Damage_Per = nullptr;
  ff::Label* Label_Hp_Per = nullptr;
  ff::Label* Label_Attack_Speed_Per = nullptr;
  ff::Label* Label_Skill_Spd_up = nullptr;
  ff::Label* Label_Skill_Damage_Per = nullptr;
  ff::Label* Label_Get_Gold = nullptr;
  ff::Label* Label_Get_Key = nullptr;
  ff::Label* Label_Get_Reduce = nullptr;
  ff::Label* Label_Cri_Per = nullptr;
  ff::Label* Label_Cri_Dam = nullptr;
  ff::Label* Label_MCri_Per = nullptr;
  ff::Label* Label_MCri_Dam = nullptr;
  ff::Label* Label_TimeSpeed = nullptr;

  void onEnable() override;
  void SetUI();
};

// Five stars: ranks 1-5 in full stars, ranks 6-10 in the second tier.
class SetGradeStar : public ff::Component {
 public:
  std::array<ff::Sprite*, 5> Sprite_Star{};
  int HeroNum = 0;
  bool HeroArmorStar = false;  // fill itself from the hero's rank when shown
  bool Hero_Next = false;      // ... showing the next rank instead

  void onEnable() override;
  void SetStar(int starnum);
  std::span<const ff::OpEntry> ops() const override;
};

// A number of up to three digits drawn with the pictures "Num_0".."Num_9"; with Bool_With_K
// thousands are shown as a count of thousands and the mark.
class Lv_Text : public ff::Component {
 public:
  std::array<ff::Sprite*, 3> NumberRender{};  // ones, tens, hundreds
  std::array<std::string, 10> Sprite{"Num_0", "Num_1", "Num_2", "Num_3", "Num_4",
                                     "Num_5", "Num_6", "Num_7", "Num_8", "Num_9"};
  ff::Object* OB_K = nullptr;
  bool Bool_With_K = false;
  int Numb_Ins = 0;

  void SetTextData(int GetNumber);
  std::span<const ff::OpEntry> ops() const override;
};

// The player's name plate, filled 0.1 s after its scene starts.
class PlayerInfor1 : public ff::Component {
 public:
  ff::Label* PlayerName = nullptr;
  std::string UserName_String;
  bool SaveLv = false;
  int int_lv = 0;
  bool INLOBBY = false;
  ff::Label* PlayerLv = nullptr;
  ff::Label* PlayerExp = nullptr;
  ff::ProgressBar* ExpBar = nullptr;

  void start() override;
  ff::Routine WaitSetName();
  void SetName();
};
