/*
 * Sells the mine's two upgrades for gold and keeps their rows current. Every frame update reads
 * both levels, works out the prices and redraws labels, buttons and captions from them and from
 * the MineManager. A tap goes through upgrade_speed or upgrade_max into buy, which prices the step
 * afresh, takes the gold, raises the level, saves and calls SetMine; the next update then shows
 * the result.
 */
#include "activities/mine_shop.hpp"

#include <cstdint>
#include <string>

#include "activities/mine_manager.hpp"
#include "flow/effect_sound.hpp"
#include "platform/debug_log.hpp"
#include "platform/game_services.hpp"
#include "record/data_manager.hpp"
#include "record/purse.hpp"
#include "rules/arith.hpp"
#include "tables/data_table_manager.hpp"

namespace {
constexpr int kBoughtSound = 4;
constexpr int kErrorSound = 2;
constexpr int kMineAchievement = 13;

constexpr int kPerGemText = 1800;  // "1 gem / {0} s"
constexpr float kDimmed = 0.45f;

std::string perGemText(const std::string& seconds) {
  // With no table, or an empty entry in it, the English wording stands in, so the row still has
  // words.
  std::string t = DataTableManager::instance ? DataTableManager::instance->GetLanguageData(kPerGemText) : std::string();
  return FillText(t.empty() ? "1 gem / {0} s" : std::move(t), {seconds});
}

// %g drops trailing zeros: 2.0 reads "2" and 2.5 reads "2.5".
std::string wholeOrDecimal(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}
}  // namespace

// The price grows with the square of the level: level 1 costs 150 + 100 = 250, level 9 costs 12150
// + 100 = 12250. Unsigned arithmetic wraps on a huge level, where signed overflow would be
// undefined.
int Mine_Shop::PriceAt(int level) {
  const std::uint32_t l = static_cast<std::uint32_t>(level);
  return static_cast<int>(150u * l * l + 100u);
}

void Mine_Shop::update(float) {
  const int s = MineSpeedLevel();
  const int m = MineCapLevel();
  Price_Speed = PriceAt(s);
  Price_Max = PriceAt(m);
  const MineManager& mine = MineManager::Instance();
  if (Label_SpeedLv) Label_SpeedLv->text = std::string("LV.") + std::to_string(s);
  if (Label_MaxLv) Label_MaxLv->text = std::string("LV.") + std::to_string(m);
  if (Label_Price_Speed) Label_Price_Speed->text = std::to_string(Price_Speed);
  if (Label_Price_Max) Label_Price_Max->text = std::to_string(Price_Max);
  // One gem every so many seconds, said so in the player's language.
  if (Label_NowSpeed && mine.GetInterval != shownInterval_) {
    shownInterval_ = mine.GetInterval;
    Label_NowSpeed->text = perGemText(wholeOrDecimal(mine.GetInterval));
  }
  if (Label_NowMax) Label_NowMax->text = std::string("Max : ") + std::to_string(mine.MaxGetGem);
  // At level 9 the button still sells the step to 10; at 10 the caption replaces it.
  const bool speedSold = s < kLastLevel;
  const bool maxSold = m < kLastLevel;
  if (UI_UPGRADEBTN_SPEED) UI_UPGRADEBTN_SPEED->setActive(speedSold);
  if (UI_UPGRADELABEL_SPEED) UI_UPGRADELABEL_SPEED->setActive(!speedSold);
  if (UI_UPGRADEBTN_MAX) UI_UPGRADEBTN_MAX->setActive(maxSold);
  if (UI_UPGRADELABEL_MAX) UI_UPGRADELABEL_MAX->setActive(!maxSold);
  // A price the gold does not reach dims its button (a tap still answers, with the error sound).
  const double gold = Purse::Current().Amount(Coin::Gold);
  if (UI_UPGRADEBTN_SPEED) UI_UPGRADEBTN_SPEED->alpha = gold >= Price_Speed ? 1.0f : kDimmed;
  if (UI_UPGRADEBTN_MAX) UI_UPGRADEBTN_MAX->alpha = gold >= Price_Max ? 1.0f : kDimmed;
}

void Mine_Shop::upgrade_speed() { buy(Price_Speed, 0, "SPEED_UPGRADE_COMPLETE"); }
void Mine_Shop::upgrade_max() { buy(Price_Max, 1, "MAX_UPGRADE_COMPLETE"); }

// The level limit is not checked here: only hiding the buttons keeps it.
void Mine_Shop::buy(int& price, std::size_t level, const char* done) {
  auto& lv = DataManager::Instance().gameData.UpgradeLv;
  // Priced from the record at the tap, since the shown price dates from the last update.
  price = PriceAt(level < lv.size() ? lv[level] : 0);
  Purse& purse = Purse::Current();
  // The index test comes first, so a level the record does not hold spends nothing; it gets the
  // same error sound as too little gold.
  if (level >= lv.size() || !purse.Spend(Coin::Gold, price)) {
    PlayEffectSound(engine(), kErrorSound);
    DebugLine("NOT ENOUGH GOLD");
    return;
  }
  lv[level] = rules::add(lv[level], 1);
  purse.Save();
  // Called once the level has risen: update shows the interval and cap the MineManager holds, not
  // ones worked out from the level.
  MineManager::Instance().SetMine();
  DebugLine(done);
  PlayEffectSound(engine(), kBoughtSound);
  ff::gameServices().AchieveEnd(kMineAchievement);
}
