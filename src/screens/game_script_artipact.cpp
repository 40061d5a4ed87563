/*
 * Handles purchases of artifacts and power-ups and keeps the power-up red dots current. A purchase
 * is decided by the upgrades code; on success the matching rows are redrawn from the new state, a
 * sound plays and the bought row's button flashes. The dots are worked out at the start, after a
 * power-up purchase and each time the Stream clock runs out.
 */
#include "screens/game_script_artipact.hpp"

#include "battle/feedback.hpp"
#include "battle/fx_calls.hpp"
#include "rules/data_base_script.hpp"
#include "screens/game_script_ui.hpp"
#include "screens/upgrade_purchases.hpp"
#include "screens/upgrade_rows.hpp"

void Game_Script_Artipact::awake() { instance = this; }

void Game_Script_Artipact::onDestroy() {
  if (instance == this) instance = nullptr;
}

void Game_Script_Artipact::start() {
  // The tab's dot sits on the bottom bar, which is built after the pages.
  if (!RedPoint_PU) RedPoint_PU = engine().find("UI_BOT_POS/Tab_1/RedPoint_PU");
  SetUI_Stream();
  auto* menu = Game_Script_UI::instance;
  // The help opens by itself while "HELP" is still 0, and just where the menu allows it.
  if (menu && menu->HelpOnFirstRun && engine().prefs().getInt("HELP") == 0) menu->tohelp();
}

void Game_Script_Artipact::Stream(float dt) {
  Stream_Time += dt;
  // Time past the period is dropped, not carried over, so the real interval is the period rounded
  // up to a later frame.
  if (Stream_Time > Time_Repeat) {
    SetUI_Stream();
    Stream_Time = 0;
  }
}

void Game_Script_Artipact::Buy_Artipact(int a) {
  // Reaching the maximum is told to the player, while too little money ends the purchase silently.
  switch (upgrades::BuyArtifact(a)) {
    case upgrades::ArtifactResult::AtMax:
      if (EffectManager::instance) EffectManager::instance->SystemMessage("MAX LV", fx::message::Refusal);
      return;
    case upgrades::ArtifactResult::TooPoor: return;
    case upgrades::ArtifactResult::Bought: break;
  }
  SetUI_Artifact();
  fx::Sound(fx::sound::Gain);
  for (Btn_Artifact* row : Invens_Artifacts)
    if (row && row->This_Index == a) MenuFlash(row->Button);
}

void Game_Script_Artipact::upgrade_powerup(int n) {
  if (!upgrades::BuyPowerUp(n)) return;
  SetUI_Powerup();
  fx::Sound(fx::sound::Gain);
  for (Btn_Powerup* row : BTN_POWERUP_SCRIPT)
    if (row && row->Numb == n) MenuFlash(row->Button);
  // The purchase may have changed what is affordable, so the dots are refreshed at once and do not
  // wait for the clock.
  SetUI_Stream();
}

void Game_Script_Artipact::SetUI_Artifact() {
  for (Btn_Artifact* row : Invens_Artifacts)
    if (row) row->SetUI();
}

void Game_Script_Artipact::SetUI_Powerup() {
  for (Btn_Powerup* row : BTN_POWERUP_SCRIPT)
    if (row) row->SetUI();
}

void Game_Script_Artipact::SetTimeScale() { upgrades::ApplyTimeScale(); }

void Game_Script_Artipact::SetUI_Stream() {
  RedPoint_PU_On = DataBaseScript::instance->Check_Powerup_Red();
  show(RedPoint_PU, RedPoint_PU_On);
  show(RedPoint_PU_inbtn, RedPoint_PU_On);
}

std::span<const ff::OpEntry> Game_Script_Artipact::ops() const {
  static constexpr ff::OpEntry table[] = {
      ff::op<&Game_Script_Artipact::Buy_Artipact>("Buy_Artipact"),
      ff::op<&Game_Script_Artipact::upgrade_powerup>("upgrade_powerup"),
      ff::op<&Game_Script_Artipact::SetUI_Artifact>("SetUI_Artifact"),
      ff::op<&Game_Script_Artipact::SetUI_Powerup>("SetUI_Powerup"),
      ff::op<&Game_Script_Artipact::SetTimeScale>("SetTimeScale"),
      ff::op<&Game_Script_Artipact::SetUI_Stream>("SetUI_Stream"),
  };
  return table;
}
