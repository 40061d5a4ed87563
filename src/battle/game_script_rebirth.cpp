// Rebirth: the run ends, the party goes back to wave 1, and the player receives keys and honor.
#include <climits>
#include <cstdio>
#include <string>

#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "battle/game_script_parts.hpp"
#include "battle/reward_offers.hpp"
#include "battle/uief_w_script.hpp"
#include "platform/debug_log.hpp"
#include "platform/game_services.hpp"
#include "platform/log.hpp"
#include "rules/arith.hpp"
#include "tables/data_table_manager.hpp"

using namespace battle_parts;

namespace {
enum KeyType : int { Plain = 0, Gems = 1, Offer = 2 };

bool Unlocked() { return rec().ClearStage >= R().MIN_REBIRTH_STAGE; }

// An amount for an integer key, truncated; amounts past the key's range stop at its ends.
int Truncated(double v) {
  if (!(v > -2147483648.0)) return v != v ? 0 : INT_MIN;
  if (v >= 2147483647.0) return INT_MAX;
  return static_cast<int>(v);
}

// An amount as a decimal text that reads back to the same double.
std::string AmountText(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}
}  // namespace

void Game_Script::SetUI_Rebirth() {
  const int m = rec().ClearStage;
  ff::Label* labels[3] = {Label_Rebirth, Label_Rebirth2x, Label_Rebirth_orbitads};
  for (int type = Plain; type <= Offer; ++type)
    if (labels[type]) labels[type]->setText(ff::cat("+", R().Get_String_Number_Gold(R().GetKey_Rebirth(m, type))));
  const bool open = m >= R().MIN_REBIRTH_STAGE;
  show(BTN_REBIRTH_ACTIVE, open);
  show(BTN_REBIRTH_DEACTIVE, !open);
  if (!open && Label_Rebirth_Locked)
    Label_Rebirth_Locked->setText(
        ff::cat(DataTableManager::instance->GetLanguageData(235), " ", R().MIN_REBIRTH_STAGE));
  if (Sprite_Rebirth_Gem_Btn) Sprite_Rebirth_Gem_Btn->alpha = GEM >= R().PRICE_REBIRTH2X ? 1.0f : 0.35f;
}

void Game_Script::torebirth() {
  if (Popup_State != battle_popup::None) return;
  SetUI_Rebirth();
  if (auto* u = UIEF_W_Script::instance) u->Make_UI_Effect(0);
  if (auto* m = menu()) m->SelectBottomPage(bottom_tab::Rebirth);
}

void Game_Script::rebirth() {
  if (!Unlocked()) {
    DebugLine("not enough max stage");
    return;
  }
  Rebirth_Perform(Plain);
}

void Game_Script::rebirth2x() {
  if (!Unlocked() || GEM < R().PRICE_REBIRTH2X) return;
  Rebirth_Perform(Gems);
}

void Game_Script::rebirth_orbitads_view() {
  if (OrbitAds_Corvalune::instance) OrbitAds_Corvalune::instance->ViewViedeo_Key();
}

void Game_Script::rebirth_orbitads() {
  if (!Unlocked()) {
    DebugLine("not enough max stage");
    return;
  }
  Rebirth_Perform(Offer);
}

// What the three variants share: the rewards, the reset, the save and the switch to the rebirth
// screen. The save is the rebirth's one durable write: the record, the restore point of the run
// before it and the hand-over keys for the rebirth screen land in one transaction, so a crash
// finds either the run before with the keys of the last rebirth, or the new run with its own.
void Game_Script::Rebirth_Perform(int type) {
  using W = ff::PrefStore::Write;
  DataManager& dm = DataManager::Instance();
  const int wave = NowWave;
  dm.WriteWithNextSave(W::integer("REBIRTHSTAGE", wave));
  const int m = rec().ClearStage;
  const double k = R().GetKey_Rebirth(m, type);
  const double h = R().GetHoner_Rebirth(m);
  HONER += h;
  dm.WriteWithNextSave(W::integer("HONER_INS", Truncated(h)));
  GOLD = 0;
  NowWave = 0;
  KEY += k;
  if (type == Gems) GEM -= R().PRICE_REBIRTH2X;
  GameData& g = rec();
  for (auto& level : g.HeroLv) level = 0;
  g.MAX_REBIRTH = rules::add(g.MAX_REBIRTH, 1);
  dm.WriteWithNextSave(W::integer("KEY_INS", Truncated(k)));
  dm.WriteWithNextSave(W::text("KEY_STRING_INS", R().Get_String_Number_Gold(k)));
  // "KEY_INS" is an integer and stops at 2,147,483,647: the rebirth screen counts up to the
  // amount kept whole here, so what it shows is what the record received.
  dm.WriteWithNextSave(W::text(kKeyAmountKey, AmountText(k)));
  dm.KeepRestorePointWithNextSave();
  PLAYDATASAVE();
  fx::Sound(fx::sound::Gain);
  startRoutine(WaitRebirth());
  ff::gameServices().RankEnd(leaderboard::Rebirths, g.MAX_REBIRTH);
  if (Rebirth_Granted) Rebirth_Granted(wave, k, Truncated(h));
  engine().loadScene("Loading_Rebirth");
}

ff::Routine Game_Script::WaitRebirth() {
  fx::Effect(fx::effect::Rebirth, {0.0f, 1.0f});
  co_return;
}
