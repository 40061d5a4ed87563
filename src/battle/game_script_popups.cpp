/*
 * Keeps one popup number, Popup_State, and makes the panels follow it. Buttons and the back key
 * only change the number; SetUI_POPUP, run by update each frame, then shows the matching panel and
 * hides the others. The menu's overlay is a separate state: some requests are ignored while it is
 * open, others close it first.
 */
#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "battle/game_script_parts.hpp"
#include "platform/game_services.hpp"

using namespace battle_parts;

// Popups --------------------------------------------------------------------------------------------

namespace {
void closeHeroPanel() {
  if (auto* m = menu()) m->CloseOverlay();
}
}  // namespace

void Game_Script::topause() {
  // Refused while another popup is up, so pausing cannot replace an unanswered question.
  if (Popup_State == battle_popup::None && !OverlayOpen()) Popup_State = battle_popup::Pause;
}
void Game_Script::tolang() {
  closeHeroPanel();
  Popup_State = battle_popup::Language;
}
void Game_Script::tosave_popup() {
  closeHeroPanel();
  Popup_State = battle_popup::SaveConfirm;
}
void Game_Script::toload_popup() {
  closeHeroPanel();
  Popup_State = battle_popup::LoadConfirm;
}
void Game_Script::toinfor() {
  closeHeroPanel();
  SetInforData();
  Popup_State = battle_popup::Statistics;
}
void Game_Script::toinfor_data() {
  if (Popup_State != battle_popup::None || OverlayOpen()) return;
  fx::Sound(fx::sound::Click);
  Popup_State = battle_popup::DataInfo;
}
void Game_Script::toexit_inven() {
  // Only the overlay blocks this; a popup already open is replaced.
  if (!OverlayOpen()) Popup_State = battle_popup::ExitConfirm;
}
void Game_Script::toexit_game() {
  // Saved first because gains such as those of GetGem_InGame_nosave exist only in the live block
  // until then.
  PLAYDATASAVE();
  engine().quit();
}
void Game_Script::toreset_inven() {
  if (!OverlayOpen()) Popup_State = battle_popup::ResetConfirm;
}
void Game_Script::tox() { Popup_State = battle_popup::None; }
void Game_Script::tox_recovery() { Popup_State = battle_popup::None; }
void Game_Script::btn_tox_rec() {
  fx::Sound(fx::sound::Click);
  Popup_State = battle_popup::None;
}

void Game_Script::SetInforData() {
  // Read from the record, not the live block, so kills since the last PLAYDATASAVE are not counted
  // yet.
  const GameData& g = rec();
  const std::string values[6] = {std::to_string(g.MAX_REBIRTH),   std::to_string(g.MAX_DUNGEON),
                                 R().SecondToTime_3(g.MAX_TIME),  std::to_string(g.MAX_KILLMONSTER),
                                 std::to_string(g.MAX_CLEARNUMB), std::to_string(g.MAX_VIEWVIDEO)};
  for (int i = 0; i < 6; ++i)
    if (Label_Infor[static_cast<std::size_t>(i)]) Label_Infor[static_cast<std::size_t>(i)]->setText(values[i]);
}

void Game_Script::SetUI_POPUP() {
  // The panels are touched only when the number changes. A number above Last is skipped, leaving
  // them as they are.
  if (Popup_State > battle_popup::Last || Popup_State == shownPopup_) return;
  shownPopup_ = Popup_State;
  for (int i = 0; i <= battle_popup::Last; ++i) show(UI_POPUP[static_cast<std::size_t>(i)], i == Popup_State);
}

void Game_Script::Dps_Rank() { ff::gameServices().RankEnd(leaderboard::Dps, R().GetDps()); }

namespace {
// Panels of the battle scene's own laid over everything, topmost first: the back key closes them
// before anything under them.
bool closeOwnPanel() {
  // The order here is the closing order, and one press closes one panel.
  static constexpr const char* kPanels[] = {"Away_Panel"};  // what the time away brought
  for (const char* name : kPanels)
    if (ff::Object* o = ff::Engine::current().find(name); o && o->activeInHierarchy()) {
      o->send("Close", 0);
      return true;
    }
  return false;
}
}  // namespace

// The back key closes the popup (or asks whether to quit), or the menu's overlay.
void Game_Script::BackKey() {
  if (closeOwnPanel()) return;
  // An open overlay takes the key even if it is not one of the three closed below, so the popup
  // state under it stays unchanged.
  const int open = menu() ? menu()->OverlayState() : menu_overlay::None;
  if (open == menu_overlay::None) {
    switch (Popup_State) {
      // With nothing open, back asks about leaving; a second press finds ExitConfirm and withdraws
      // the question instead of quitting.
      case battle_popup::None: Popup_State = battle_popup::ExitConfirm; break;
      case 1:
      case battle_popup::Pause:
      case battle_popup::Language:
      case battle_popup::Statistics:
      case battle_popup::ResetConfirm:
      case battle_popup::ExitConfirm:
      case battle_popup::DataInfo: Popup_State = battle_popup::None; break;
      default: break;  // the cloud wait and the save and load questions stay
    }
  } else if (open == menu_overlay::HeroInfo || open == menu_overlay::Pause || open == menu_overlay::Quests) {
    closeHeroPanel();
  }
}
