#include "screens/max_up_script.hpp"

#include "battle/fx_calls.hpp"
#include "screens/game_script_ui.hpp"
#include "screens/upgrade_purchases.hpp"
#include "screens/upgrade_rows.hpp"

void Max_up_script::Redraw() {
  // A list hidden by its own flag stays hidden; one under a hidden page redraws as it is shown.
  if (!MAXUP_ALL || !MAXUP_ALL->activeSelf()) return;
  MAXUP_ALL->setActive(false);
  MAXUP_ALL->setActive(true);
}

void Max_up_script::upgrade_maxup(int k) {
  if (!upgrades::BuyMaxUp(k)) return;
  Redraw();
  if (auto* m = Game_Script_UI::instance) m->SetUI_MAX_potion_soulstone();
  for (Btn_Maxup* row : Rows)
    if (row && row->Numb == k) MenuFlash(row->Button);
  fx::Sound(fx::sound::Gain);
}

std::span<const ff::OpEntry> Max_up_script::ops() const {
  static constexpr ff::OpEntry table[] = {ff::op<&Max_up_script::upgrade_maxup>("upgrade_maxup")};
  return table;
}
