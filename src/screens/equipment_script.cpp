/*
 * Buys equipment levels and shows the result. The header's five operations each pass their hero
 * index, 0 to 4, to Upgrade, which makes the purchase, flashes the matching row, plays the effects
 * and ends in SetUI_Inven_On_Off to redraw the list.
 */
#include "screens/equipment_script.hpp"

#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "battle/monster_script.hpp"
#include "screens/upgrade_purchases.hpp"
#include "screens/upgrade_rows.hpp"

void Equipment_Script::Upgrade(int hero, int slot) {
  // A refused purchase ends here, with no flash, sound or redraw.
  if (!upgrades::BuyEquipment(hero, slot)) return;
  // Rows are matched by hero and slot, not by position, so their order in the list is free and
  // null entries are skipped.
  for (Btn_Equipment* row : Rows)
    if (row && row->HeroNum == hero && row->Numb == slot) MenuFlash(row->Button);
  fx::Sound(fx::sound::Gain);
  // The hero in the field shows its new piece.
  if (auto* g = Game_Script::instance)
    if (auto* m = g->Hero(hero)) fx::Effect(fx::effect::LevelUp, m->object().worldPosition());
  SetUI_Inven_On_Off();
}

void Equipment_Script::SetUI_Inven_On_Off() {
  // A list hidden by its own flag stays hidden; one under a hidden page redraws as it is shown.
  if (BTN_ALL_ARMOR && BTN_ALL_ARMOR->activeSelf()) {
    BTN_ALL_ARMOR->setActive(false);
    BTN_ALL_ARMOR->setActive(true);
  }
  // Runs whether or not the list was visible, as the battle needs the call even when there are no
  // rows to redraw.
  if (auto* g = Game_Script::instance) g->DataGetSkill();
}

std::span<const ff::OpEntry> Equipment_Script::ops() const {
  static constexpr ff::OpEntry table[] = {
      ff::op<&Equipment_Script::upgrade_armor_1_hero>("upgrade_armor_1_hero"),
      ff::op<&Equipment_Script::upgrade_armor_2_hero>("upgrade_armor_2_hero"),
      ff::op<&Equipment_Script::upgrade_armor_3_hero>("upgrade_armor_3_hero"),
      ff::op<&Equipment_Script::upgrade_armor_4_hero>("upgrade_armor_4_hero"),
      ff::op<&Equipment_Script::upgrade_armor_5_hero>("upgrade_armor_5_hero"),
      ff::op<&Equipment_Script::SetUI_Inven_On_Off>("SetUI_Inven_On_Off"),
  };
  return table;
}
