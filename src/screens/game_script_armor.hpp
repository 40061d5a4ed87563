#pragma once
// The armor page (bottom tab 5): each hero's rank, bought with bones. A rank is a look and a
// bonus at once: another picture set and animation set in the battle, a frame colour, a row of
// stars and a fixed bonus per rank (the rules apply it; this page shows it).
//
// Scene setup: one per scene; the widget arrays are filled by the page and any entry may be
// null. Ranks run 0 .. MAX_HERO_RANK - 1.
#include <array>
#include <span>
#include <string>

#include "platform/engine.hpp"
#include "platform/widgets.hpp"

class Game_Script_Armor : public ff::Component {
 public:
  FF_PER_ENGINE(Game_Script_Armor*, instance) = nullptr;
  template <class T>
  using Five = std::array<T*, 5>;

  std::array<int, 5> Price_Hero_Armor{};
  std::array<std::string, 5> string_value;
  float Stream_Time = 0;
  float Time_Repeat = 0.5f;
  Five<ff::Sprite> Sprite_Hero_{}, Sprite_Hero_Armor_{}, Sprite_Hero_Skill_{}, Sprite_Hero_Potion_{};
  Five<ff::Sprite> Sprite_Hero_Armor_next{};
  Five<ff::Label> Label_Hero_Armor_Price{}, Label_Hero_Armor_Name{}, Label_Hero_Armor_Text{};
  Five<ff::Sprite> Sprite_Flame_H_H{}, Sprite_Flame_H_P{}, Sprite_Flame_H_C_1{}, Sprite_Flame_H_C_2{};
  Five<ff::Sprite> Sprite_Flame_H_H_bg{}, Sprite_Flame_H_P_bg{}, Sprite_Flame_H_C_1_bg{}, Sprite_Flame_H_C_2_bg{};
  Five<ff::Sprite> Sprite_Button_HeroArmor{};
  Five<ff::Object> Button_HeroArmor{}, Button_MAXLV_HeroArmor{};
  Five<ff::Object> Ob_HeroArmor_Star{}, Ob_HeroArmor_Star_next{};
  Five<ff::Animator> PlayerAnimator{};
  ff::Object* RedPoint_HeroSkin = nullptr;
  ff::Object* RedPoint_HeroSkin_inbtn = nullptr;

  void awake() override { instance = this; }
  void onDestroy() override {
    if (instance == this) instance = nullptr;
  }
  void start() override;
  // The affordability clock (CheckButton every Time_Repeat seconds), run by the page's Frame_Clock.
  void Stream(float dt);

  void Buy_Hero(int HeroNum);
  void GetHeroArmor();
  void SetChangeSprite();
  void ChangeHero_InGame();
  void ChangeHero_UI_Glow();
  void CheckButton_Lv();
  void CheckButton();

  // The bonus per rank of each hero in %, as the page shows it.
  static int RankBonus(int hero, int rank);
  // The frame colours of a rank: the current one, and the one shown for the next rank. With
  // clear colours (the option), ranks 0..5 step down in lightness as well as changing hue, so a
  // player with any of the common colour-vision deficiencies tells them apart; the stars beside
  // them count the rank either way. Without the argument: as the player chose.
  static ff::Color RankColour(int rank);
  static ff::Color RankColour(int rank, bool clear);

  std::span<const ff::OpEntry> ops() const override;
};
