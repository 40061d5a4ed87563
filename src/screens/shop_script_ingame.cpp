/*
 * Prices four gem packs in gold, sells them from the purse and passes gem and bone grants to the
 * running battle. start fills GoldBuy through SetGoldValue, and GetGold pays out that stored
 * figure without working it out again, so the payout matches the label last written. When the
 * rules' gold rate changes, SetGoldValue has to run again for the packs to follow.
 */
#include "screens/shop_script_ingame.hpp"

#include <stdexcept>
#include <string>

#include "battle/feedback.hpp"
#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "flow/menu_text.hpp"
#include "platform/log.hpp"
#include "record/purse.hpp"
#include "rules/data_base_script.hpp"
#include "tables/data_table_manager.hpp"

namespace {

std::string L(int n) {
  auto* t = DataTableManager::instance;
  return t ? t->GetLanguageData(n) : std::string();
}

void message(const std::string& text, int colour) {
  if (EffectManager::instance) EffectManager::instance->SystemMessage(text, colour);
}

}  // namespace

void Shop_Script_InGame::awake() {
  if (!DataBaseScript::instance)
    throw std::logic_error("the shop needs a rules component (DataBaseScript) in its scene, created before it");
  instance = this;
}

void Shop_Script_InGame::onDestroy() {
  // Another shop may have taken over the pointer since awake; it is cleared only while it still
  // points here.
  if (instance == this) instance = nullptr;
}

void Shop_Script_InGame::start() { SetGoldValue(); }

// The packs and the purchase message give the plain amount, without separators.
void Shop_Script_InGame::SetGoldValue() {
  DataBaseScript* r = DataBaseScript::instance;
  for (std::size_t i = 0; i < 4; ++i) {
    GoldBuy[i] = r->GetGold_Dps(GemPrice[i]);
    if (Label_Gold_Buy[i]) SetFitted(Label_Gold_Buy[i], ff::cat("(+", GoldBuy[i], " ", L(78), ")"));
  }
}

void Shop_Script_InGame::GetGold(int n) {
  // Checked before the cast, where -1 would turn into a huge index.
  if (n < 0 || n > 3) return;
  const auto i = static_cast<std::size_t>(n);
  Purse& p = Purse::Current();
  // A refused spend returns before gold is added or the purse saved.
  if (!p.Spend(Coin::Gem, GemPrice[i])) {
    fx::ErrorSound();
    message(L(200), fx::message::Refusal);
    return;
  }
  p.Amount(Coin::Gold) += static_cast<double>(GoldBuy[i]);
  // Saved after both changes, so the gems paid and the gold gained go into the same save.
  p.Save();
  fx::Sound(fx::sound::Gain);
  message(ff::cat("+", GoldBuy[i], " ", L(78)), fx::message::Gain);  // spaced as the packs' labels
}

void Shop_Script_InGame::GetGem_Other(int n) {
  auto* g = Game_Script::instance;
  // With no battle there is nothing to grant to, so neither message nor sound is given.
  if (!g) return;
  g->GetGem_InGame(n);
  message("+ " + std::to_string(n) + " " + L(79), fx::message::Gain);
  fx::Sound(fx::sound::Gain);
  g->tox();
}

void Shop_Script_InGame::GetBone_Other(int n) {
  auto* g = Game_Script::instance;
  if (!g) return;
  g->GetBone_InGame(n);
  message("+ " + std::to_string(n) + " " + L(279), fx::message::Gain);
  fx::Sound(fx::sound::Gain);
  g->tox();
}

std::span<const ff::OpEntry> Shop_Script_InGame::ops() const {
  static constexpr ff::OpEntry table[] = {
      ff::op<&Shop_Script_InGame::SetGoldValue>("SetGoldValue"),
      ff::op<&Shop_Script_InGame::GetGold>("GetGold"),
      ff::op<&Shop_Script_InGame::GetGem_Other>("GetGem_Other"),
      ff::op<&Shop_Script_InGame::GetBone_Other>("GetBone_Other"),
  };
  return table;
}
