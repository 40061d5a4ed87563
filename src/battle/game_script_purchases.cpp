#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "battle/game_script_parts.hpp"
#include "battle/monster_script.hpp"

using namespace battle_parts;

// Purchases and revives --------------------------------------------------------------------------

void Game_Script::Recovery_Hero(int h) {
  if (OverlayOpen() || Bool_GameOver) return;
  Revive_Hero(h);
}

void Game_Script::Revive_Hero(int h) {
  if (SoulStone <= 0) {
    fx::ErrorSound();
    return;
  }
  SoulStone -= 1;
  PLAYDATASAVE();
  if (auto* m = Hero(h)) {
    m->RESETPLAYER();
    fx::Effect(fx::effect::Revive, m->object().worldPosition());
  }
  if (UIEF_W_Script::instance) UIEF_W_Script::instance->PlaySfx(fx::menu_sound::Revive);
}

void Game_Script::recoveryend() {
  if (SoulStone > 0) Revive_Hero(RecHeroNum);
  Popup_State = battle_popup::None;
  if (auto* m = menu()) m->RefreshRecoveryOffer();
}

// After one purchase of levels: the hero's new numbers, the level-up effect and sound, the flash
// on its level button, the rows and the flash on its row.
void Game_Script::ShowLevelBought(int h) {
  SetHeroData_One(h);
  if (auto* hero = Hero(h)) fx::Effect(fx::effect::LevelUp, hero->object().worldPosition());
  fx::Sound(fx::sound::LevelUp);
  if (ff::Object* button = Hero_Level_Button[static_cast<std::size_t>(h)])
    fx::EffectAt(fx::effect::ButtonFlash, *button);
  if (auto* m = menu()) m->RefreshHeroRows();
  if (UIEF_W_Script::instance) UIEF_W_Script::instance->Make_UIEF_HERO_LVUP(h, 0);
}

void Game_Script::Upgrade_Hero(int h) {
  if (h < 0 || h > 4) return;
  auto& m = Player_Data[static_cast<std::size_t>(h)];
  // Prices past level 20724 wrap to zero or below: such a level is not for sale, or a purchase
  // would pay the player.
  if (m.Price_Upgrade <= 0 || GOLD < m.Price_Upgrade) return;
  GOLD -= m.Price_Upgrade;
  m.M_Lv = rules::add(m.M_Lv, 1);
  setElement(rec().HeroLv, h, rules::add(rules::at(rec().HeroLv, h), 1));
  PLAYDATASAVE();
  ShowLevelBought(h);
}

void Game_Script::Upgrade_Hero_all(int h) {
  if (h < 0 || h > 4) return;
  auto& m = Player_Data[static_cast<std::size_t>(h)];
  if (m.Price_Upgrade <= 0 || GOLD < m.Price_Upgrade) return;
  const int k = R().Get_Upgrade_Multy_Numb(prefs().getInt("UPGRADE_MULTY"));
  for (int i = 0; i < k; ++i) {
    if (m.Price_Upgrade <= 0) break;  // a wrapped price ends the run of purchases
    if (GOLD < m.Price_Upgrade) continue;
    GOLD -= m.Price_Upgrade;
    m.M_Lv = rules::add(m.M_Lv, 1);
    setElement(rec().HeroLv, h, rules::add(rules::at(rec().HeroLv, h), 1));
    SetHeroData_One(h);
  }
  PLAYDATASAVE();
  ShowLevelBought(h);
}
