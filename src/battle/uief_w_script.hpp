#pragma once
// The menu's effect service as far as the battle needs it: the captions of special abilities
// over the heroes, the flash on a hero's level row and the menu sounds.
#include <array>
#include <span>
#include <string>

#include "battle/feedback_ids.hpp"
#include "platform/engine.hpp"
#include "tables/heroes.hpp"

class UIEF_W_Script : public ff::Component {
 public:
  FF_PER_ENGINE(UIEF_W_Script*, instance) = nullptr;
  std::array<ff::Object*, tables::kHeroes> POS_EFFECT_PASSIVE{};  // caption anchors over the heroes
  std::array<ff::Object*, tables::kHeroes> POS_HERO_LVUP{};       // level-up flash anchors
  std::array<ff::Template, fx::passive::Count> Text_Passive;      // caption styles (fx::passive)
  std::array<ff::Template, 3> UIEF_EFFECT;                        // hero flashes: 0 level-up, 1 plus, 2 special

  void awake() override { instance = this; }
  void onDestroy() override {
    if (instance == this) instance = nullptr;
  }
  void Make_Text_Passive(int textnumb, int heronumbe, const std::string& data_string);
  // Flash UIEF_EFFECT[efnum] on hero row hero_index.
  void Make_UIEF_HERO_LVUP(int hero_index, int efnum);
  // fx::menu_sound.
  void PlaySfx(int sfxnum);
  // Hero sfxnum's skill sound (SFX_SKILL); like PlaySfx, silent while "effectoff" is set.
  void PlaySfx_Skill(int sfxnum);
  std::span<const ff::OpEntry> ops() const override;

  // The purchase flash under the finger: a copy of UI_EFFECT[efnum] where the last touch was,
  // held by POS_UP (drawn above the panels); it removes itself.
  std::array<ff::Template, 1> UI_EFFECT;
  ff::Object* POS_UP = nullptr;
  void Make_UI_Effect(int efnum);
  // A hero flash over the hero-information overlay (1 plus, 2 special purchase).
  ff::Object* POS_HERO_INFOR_UP = nullptr;
  void Make_UIEF_HERO_INFOR_UP(int efnum);

  // Captions shown so far, for the tests.
  int PassiveShown = 0;
};
