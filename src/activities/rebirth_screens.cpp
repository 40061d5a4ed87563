#include "activities/rebirth_screens.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "battle/game_script.hpp"
#include "flow/sound_bank.hpp"
#include "platform/log.hpp"
#include "record/data_manager.hpp"
#include "record/purse.hpp"
#include "rules/data_base_script.hpp"
#include "rules/formatting.hpp"
#include "tables/data_table_manager.hpp"

void Enable_RebirthUI::onEnable() {
  Stream_Time = 0;
  SetUI_Enable();
}

void Enable_RebirthUI::update(float dt) {
  Stream_Time += dt;
  if (Stream_Time < Time_Repeat) return;
  // Dropping the remainder means a very long frame causes one refresh, not a burst.
  Stream_Time = 0;
  SetUI_Enable();
}

void Enable_RebirthUI::SetUI_Enable() {
  DataBaseScript* r = DataBaseScript::instance;
  DataTableManager* t = DataTableManager::instance;
  if (!r || !t) return;
  const GameData& g = DataManager::Instance().gameData;
  nowstage_ = g.ClearStage;
  double_key_ = r->GetKey_Rebirth(g.ClearStage, 0);
  if (Label_Get_Key) Label_Get_Key->setText(ff::cat("+", r->Get_String_Number_Gold(double_key_)));
  if (Label_Get_Honor) Label_Get_Honor->setText(ff::cat("1 ~ ", r->Max_Honor_Get_Rebirth(nowstage_)));
  if (Label_Key_Rate) {
    const Game_Script* battle = Game_Script::instance;
    const double played = battle ? battle->TIME_STREAM : static_cast<double>(g.MAX_TIME);
    const double rate = KeysPerMinute(double_key_, played, engine().prefs().getInt(kRunStartKey, 0));
    // Tenths while the rate is small; whole keys, grouped, from a hundred on.
    if (rate < 100) {
      char tenths[16];
      std::snprintf(tenths, sizeof tenths, "%.1f", rate);
      Label_Key_Rate->setText(tenths);
    } else {
      Label_Key_Rate->setText(r->Get_String_Number_Gold(std::round(rate)));
    }
  }
  if (Label_Lose_Gold) Label_Lose_Gold->setText(r->Get_String_Number_Gold(Purse::Current().Amount(Coin::Gold)));
  if (Label_Lose_Wave) Label_Lose_Wave->setText(ff::cat(nowstage_, t->GetLanguageData(249)));
  if (Label_Lose_Levels) {
    std::int64_t levels = 0;
    for (int lv : g.HeroLv) levels += lv;
    Label_Lose_Levels->setText(ff::cat("Lv ", r->Get_String_Number_Gold(static_cast<double>(levels))));
  }
  if (Label_Price_Gem) Label_Price_Gem->setText(std::to_string(r->PRICE_REBIRTH2X));
  if (Game_Script::instance) Game_Script::instance->SetUI_Rebirth();
}

double Enable_RebirthUI::KeysPerMinute(double keys, double played, double runStart) {
  // A start past the play time (a record put back from before it) counts the whole play time.
  if (runStart > played || runStart < 0) runStart = 0;
  return keys * 60.0 / std::max(60.0, played - runStart);
}

void Rebirth_Loading::start() {
  ff::PrefStore& p = engine().prefs();
  // The new run begins here: the rebirth has just saved the play time it ended at.
  if (DataManager::HasInstance()) p.setInt(kRunStartKey, DataManager::Instance().gameData.MAX_TIME);
  keys_ = p.getInt("KEY_INS");
  // The whole amount, where the rebirth kept it (past the integer key's range).
  const std::string whole = p.getString(Game_Script::kKeyAmountKey);
  if (!whole.empty()) {
    char* end = nullptr;
    const double v = std::strtod(whole.c_str(), &end);
    if (end && *end == '\0' && std::isfinite(v) && v >= 0) keys_ = v;
  }
  honor_ = p.getInt("HONER_INS");
  keyText_ = p.getString("KEY_STRING_INS");
  if (Label_Stage && DataTableManager::instance)
    Label_Stage->setText(ff::cat(DataTableManager::instance->GetLanguageData(185), " ", p.getInt("REBIRTHSTAGE"),
                                 DataTableManager::instance->GetLanguageData(249)));
  stream_ = 0;
  show(CountTime > 0 ? 0.0f : 1.0f);
  if (engine().prefs().getInt("effectoff") == 0) engine().audio().playEffect(clips::Rebirth);
}

void Rebirth_Loading::update(float dt) {
  // Tested before the clock advances, so the frame that crosses CountTime still calls show() with
  // a share of 1; later frames do nothing.
  if (Counted()) return;
  stream_ += dt;
  show(CountTime > 0 ? std::min(1.0f, stream_ / CountTime) : 1.0f);
}

void Rebirth_Loading::show(float share) {
  // Eased so the count slows as it lands; the last frame shows the very texts the rebirth stored.
  const double eased = 1.0 - std::pow(1.0 - static_cast<double>(share), 3.0);
  const std::string sep = engine().device().groupSeparator;
  if (Label_Number) {
    Label_Number->setText(ff::cat("+", share >= 1.0f ? keyText_ : rules::FormatAmount(std::floor(keys_ * eased), sep)));
  }
  if (Label_Honer_Num)
    Label_Honer_Num->setText(ff::cat("+", share >= 1.0f ? honor_ : static_cast<int>(honor_ * eased + 0.5)));
}
