/*
 * Runs the potion panel and the gem shop's packs of potions, soul stones and tickets. While the
 * panel is open, each frame draws the heroes' health and then lets each living hero drink
 * automatically if its share of health is below its threshold. Counts and gems live in the Purse,
 * the automatic switch and threshold per hero in the preferences, and the wait before an automatic
 * drink in Stream_Time_Auto_Potion. Purchases check the cap, then spend, then credit, and redraw
 * the buttons. A rules component must exist before this one wakes.
 */
#include "battle/potion_script.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "battle/battle_menu.hpp"
#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "battle/monster_script.hpp"
#include "battle/reward_offers.hpp"
#include "platform/log.hpp"
#include "record/purse.hpp"
#include "rules/arith.hpp"
#include "rules/data_base_script.hpp"

namespace {

ff::PrefStore& prefs() { return ff::Engine::current().prefs(); }

void alpha(ff::Sprite* s, float a) {
  if (s) s->alpha = a;
}
// Clamped because health above the maximum or below zero would push the bar out of its range.
void bar(ff::ProgressBar* b, float v) {
  if (b) b->value = std::clamp(v, 0.0f, 1.0f);
}
bool validHero(int h) { return h >= 0 && h < Potion_Script::kHeroes; }

// The rules component names the key when there is one; the built key lets the setting be read
// without it. h indexes the names unchecked, so callers test validHero first.
std::string autoKey(int h) {
  return DataBaseScript::instance ? R().String_Auto_Potion[static_cast<std::size_t>(h)] : ff::cat("POTION_AUTO_", h);
}
std::string thresholdKey(int h) {
  return DataBaseScript::instance ? R().String_Auto_Potion_Value[static_cast<std::size_t>(h)]
                                  : ff::cat("POTION_USE_FLOAT_", h);
}

}  // namespace

void Potion_Script::awake() {
  // Checked before instance is set, so a panel that fails to wake is not left registered.
  if (!DataBaseScript::instance)
    throw std::logic_error("the potion panel needs a rules component (DataBaseScript) in its scene, created before it");
  instance = this;
}

void Potion_Script::onDestroy() {
  // A panel that has since taken over the instance keeps it when an older one is destroyed.
  if (instance == this) instance = nullptr;
}

void Potion_Script::start() {
  CheckBuyBtn();
  for (int h = 0; h < kHeroes; ++h) drawAuto(h);
  sethp_after();
}

// Looks the hero up on first use and remembers it: m is a reference, so the assignment fills
// PlayerSc. Null for an invalid index or while no battle can supply the hero, and callers have to
// test for it.
MonsterScript* Potion_Script::hero(int h) {
  if (!validHero(h)) return nullptr;
  auto& m = PlayerSc[static_cast<std::size_t>(h)];
  if (!m && Game_Script::instance) m = Game_Script::instance->Hero(h);
  return m;
}

void Potion_Script::update(float dt) {
  const bool panel = Panel && Panel->activeInHierarchy();
  // A panel just opened starts its trailing bars at the health as it is.
  if (panel && !panelShown_) sethp_after();
  panelShown_ = panel;
  // Automatic drinking is driven from healthPanel, so it too runs only while the panel is active.
  if (panel) healthPanel(dt);
  if (Shop && Shop->activeInHierarchy()) {
    // Counts only while the shop is open, so prices and amounts are refreshed every Time_Repeat
    // seconds rather than each frame.
    Stream_Time += dt;
    if (Stream_Time >= Time_Repeat) {
      Stream_Time = 0;
      shopRefresh();
    }
  }
}

float Potion_Script::Threshold(int h) {
  if (!validHero(h)) return kDefaultThreshold;
  const float t = prefs().getFloat(thresholdKey(h));
  // Zero or less counts as not set, which is why stepThreshold never stores anything below 0.1.
  return t > 0 ? t : kDefaultThreshold;
}

bool Potion_Script::AutoOn(int h) { return validHero(h) && prefs().getInt(autoKey(h)) == 1; }

void Potion_Script::healthPanel(float dt) {
  // Read once for dimming the buttons. Check_Auto_Potion reads the count afresh, because a hero
  // earlier in the loop may have drunk the last potion.
  const int potions = Purse::Current().Amount(Count::Potion);
  for (int i = 0; i < kHeroes; ++i) {
    const auto s = static_cast<std::size_t>(i);
    MonsterScript* m = hero(i);
    if (!m) continue;
    // At least 1, so the ratios below never divide by zero.
    const int maxHp = std::max(1, m->MaxHP);
    // A dead hero gets empty bars and its grave, and the continue keeps it from automatic
    // drinking. With AfterHp at 0, the trailing bar climbs from empty after a revival.
    if (m->Death_Bool) {
      bar(BAR_HP[s], 0);
      bar(BAR_HP_after[s], 0);
      AfterHp[s] = 0;
      if (Label_Hp[s]) Label_Hp[s]->setText("[99ff00]0[-] / " + R().Get_String_Number_Gold(m->MaxHP));
      alpha(Sprite_P_Btn[s], 0.5f);
      show(UI_OB_GRAVE[s], true);
      continue;
    }
    // The trailing bar follows the health at its own pace, so a blow or a heal reads as a change.
    const float hp = static_cast<float>(m->HP);
    // Without a set speed the bar covers half the maximum per second: with a maximum of 200 and a
    // frame of 0.02 s that is 2 points, so a bar at 120 under a health of 150 moves to 122. The
    // min and max below stop it at the health instead of overshooting.
    const float speed = (Speed_Afterbar > 0 ? Speed_Afterbar : 0.5f * static_cast<float>(maxHp)) * dt;
    if (AfterHp[s] < hp)
      AfterHp[s] = std::min(hp, AfterHp[s] + speed);
    else if (AfterHp[s] > hp)
      AfterHp[s] = std::max(hp, AfterHp[s] - speed);
    const float ratio = hp / static_cast<float>(maxHp);
    bar(BAR_HP[s], ratio);
    bar(BAR_HP_after[s], AfterHp[s] / static_cast<float>(maxHp));
    const bool full = m->HP >= m->MaxHP;
    if (Label_Hp[s])
      Label_Hp[s]->setText((full ? "[99ff00]" : "[6699FF]") + R().Get_String_Number_Gold(m->HP) + "[-] / " +
                           R().Get_String_Number_Gold(m->MaxHP));
    alpha(Sprite_P_Btn[s], full || potions <= 0 ? 0.5f : 1.0f);
    show(UI_OB_GRAVE[s], false);
    Float_Hp_Value = ratio;
    Check_Auto_Potion(i, ratio, dt);
  }
}

// Drinks for hero h once it has spent half a second below its threshold. The comparison is strict:
// at exactly 0.5 with a threshold of 0.5 nothing happens. The wait is tested before it grows, so
// from 0 with frames of 0.25 s two frames fill it and the third drinks. Time already gathered is
// kept when health rises above the threshold again.
void Potion_Script::Check_Auto_Potion(int h, float ratio, float dt) {
  if (Purse::Current().Amount(Count::Potion) <= 0) return;
  const float t = Threshold(h);
  Float_Hp_Potion_Use = t;
  if (ratio >= t || !AutoOn(h)) return;
  float& delay = Stream_Time_Auto_Potion[static_cast<std::size_t>(h)];
  if (delay >= 0.5f)
    eat_potion(h);
  else
    delay += dt;
}

void Potion_Script::eat_potion(int h) {
  Purse& p = Purse::Current();
  // A reference into the purse, so the subtraction below changes the real count.
  int& potions = p.Amount(Count::Potion);
  MonsterScript* m = hero(h);
  auto* g = Game_Script::instance;
  // Every refusal comes before the count is touched, so no potion is lost on a dead, missing or
  // fully healed hero.
  if (potions <= 0 || !m || !g || m->Death_Bool || m->HP >= m->MaxHP) return;
  potions -= 1;
  Potion_Heal_Value = R().Get_Potion_Ability();
  g->HealOne(h, Potion_Heal_Value);
  fx::Effect(fx::effect::Potion, m->object().worldPosition());
  fx::BattleSfx(fx::battle_sound::Potion);
  // Reset for a potion drunk by hand as well, so an automatic one does not follow at once.
  Stream_Time_Auto_Potion[static_cast<std::size_t>(h)] = 0;
  // Not saved here: the count goes with the next save.
  CheckBuyBtn();
}

void Potion_Script::GetPotion(int n) {
  Purse& p = Purse::Current();
  int& potions = p.Amount(Count::Potion);
  // Whatever exceeds the cap is dropped, not kept for later.
  potions = rules::addCapped(potions, n, R().Max_Poiton());
  p.Save();
  CheckBuyBtn();
  fx::Sound(fx::sound::Gain);
}

void Potion_Script::CheckBuyBtn() {
  Purse& p = Purse::Current();
  const DataBaseScript& r = R();
  // Each buy button and its lock are shown as opposites, decided by whether the count is under its
  // cap. Ticket room governs the DSTONE pair too, since buydstone_gem credits a raid ticket.
  const bool potionRoom = p.Amount(Count::Potion) < r.Max_Poiton();
  for (std::size_t k = 0; k < BTN_BUY.size(); ++k) {
    show(BTN_BUY[k], potionRoom);
    show(BTN_LOCK[k], !potionRoom);
  }
  const bool ticketRoom = p.Amount(Count::RaidTicket) < r.Max_Raid_Ticekt();
  show(BTN_RAIDTICKET_BUY, ticketRoom);
  show(BTN_RAIDTICKET_LOCK, !ticketRoom);
  show(BTN_SHOP_NORMAL_DSTONE_BUY, ticketRoom);
  show(BTN_SHOP_NORMAL_DSTONE_LOCK, !ticketRoom);
  const bool stoneRoom = p.Amount(Count::SoulStone) < r.Max_Soulstone();
  show(BTN_SHOP_NORMAL_SSTONE_BUY, stoneRoom);
  show(BTN_SHOP_NORMAL_SSTONE_LOCK, !stoneRoom);
  for (ff::Label* l : {Label_Price_Potion, Label_Price_Potion_Panel})
    if (l) l->setText(std::to_string(r.PRICE_POTION));
  if (Label_Price_Soulstone) Label_Price_Soulstone->setText(std::to_string(r.PRICE_SOULSTONE));
  if (Label_Price_Dstone) Label_Price_Dstone->setText(std::to_string(r.PRICE_DSTONE));
  SetPackAmounts();
}

// Shows what a pack would really add, which near the cap is the remaining room rather than kPack.
// A count of 510 against a cap of 500 gives -10 and is shown as +0. The 64-bit subtraction keeps
// an extreme count from overflowing.
void Potion_Script::SetPackAmounts() {
  Purse& p = Purse::Current();
  const DataBaseScript& r = R();
  const auto adds = [](int have, int cap) {
    const std::int64_t room = static_cast<std::int64_t>(cap) - have;  // a damaged count may be far out
    return ff::cat("+", std::clamp<std::int64_t>(room, 0, kPack));
  };
  for (ff::Label* l : Label_Amount_Potion)
    if (l) l->setText(adds(p.Amount(Count::Potion), r.Max_Poiton()));
  if (Label_Amount_Soulstone) Label_Amount_Soulstone->setText(adds(p.Amount(Count::SoulStone), r.Max_Soulstone()));
}

// A pack that would add nothing (the count at its cap) is not sold.
bool Potion_Script::refusedAtCap(int have, int cap) {
  if (have < cap) return false;
  fx::ErrorSound();
  return true;
}

// Puts the trailing bars level with the current health, so that opening the panel does not play
// back changes made while it was closed.
void Potion_Script::sethp_after() {
  for (int i = 0; i < kHeroes; ++i)
    if (MonsterScript* m = hero(i)) AfterHp[static_cast<std::size_t>(i)] = static_cast<float>(m->HP);
}

void Potion_Script::shopRefresh() {
  const double gems = Purse::Current().Amount(Coin::Gem);
  const DataBaseScript& r = R();
  alpha(Btn_Sprite_Potion_pack, gems >= r.PRICE_POTION ? 1.0f : 0.5f);
  alpha(Btn_Sprite_Soulstone_pack, gems >= r.PRICE_SOULSTONE ? 1.0f : 0.5f);
  alpha(Btn_Sprite_Dstone_pack, gems >= r.PRICE_DSTONE ? 1.0f : 0.5f);
  SetPackAmounts();  // a revive may have used soul stones since
}

// The flash of a purchase, on whichever of the buttons is on screen.
void Potion_Script::purchased(ff::Object* at) {
  if (at && at->activeInHierarchy()) fx::EffectAt(fx::effect::ButtonFlash, *at);
  fx::Sound(fx::sound::Gain);
}

void Potion_Script::buypotion_gem() {
  // The cap is tested before the gems are spent, so a pack that adds nothing costs nothing.
  if (refusedAtCap(Purse::Current().Amount(Count::Potion), R().Max_Poiton())) return;
  if (!Purse::Current().Spend(Coin::Gem, R().PRICE_POTION)) return;
  // GetPotion saves after the gems are gone, so the charge and the potions go into the same save.
  GetPotion(100);
  purchased(BTN_BUY[0] && BTN_BUY[0]->activeInHierarchy() ? BTN_BUY[0] : BTN_BUY[1]);
  shopRefresh();
}

void Potion_Script::buysoulstone_gem() {
  auto* g = Game_Script::instance;
  // Game_Script does the crediting, so without it the purchase ends before any gems are taken.
  if (!g || refusedAtCap(Purse::Current().Amount(Count::SoulStone), R().Max_Soulstone())) return;
  if (!Purse::Current().Spend(Coin::Gem, R().PRICE_SOULSTONE)) return;
  g->Get_SoulStone(100);
  // The recovery offer is refreshed after the stones are credited, so it sees the new count.
  if (Battle_Menu* m = Battle_Menu::Current()) m->RefreshRecoveryOffer();
  CheckBuyBtn();
  purchased(BTN_SHOP_NORMAL_SSTONE_BUY);
  shopRefresh();
}

void Potion_Script::buydstone_gem() {
  auto* g = Game_Script::instance;
  if (!g || refusedAtCap(Purse::Current().Amount(Count::RaidTicket), R().Max_Raid_Ticekt())) return;
  if (!Purse::Current().Spend(Coin::Gem, R().PRICE_DSTONE)) return;
  g->GetRaid_Ticket(1);
  CheckBuyBtn();
  purchased(BTN_SHOP_NORMAL_DSTONE_BUY);
  shopRefresh();
}

void Potion_Script::buypotion_orbitads() {
  if (auto* offers = OrbitAds_Corvalune::instance) offers->ViewViedeo_Potion();
}

void Potion_Script::autopotion(int h) {
  if (!validHero(h)) return;
  prefs().setInt(autoKey(h), AutoOn(h) ? 0 : 1);
  // Switching on starts a fresh half second of waiting instead of using up time gathered earlier.
  Stream_Time_Auto_Potion[static_cast<std::size_t>(h)] = 0;
  drawAuto(h);
  fx::Sound(fx::sound::Click);
}

void Potion_Script::stepThreshold(int h, int tenths) {
  if (!validHero(h)) return;
  // Works in whole tenths so repeated steps do not gather rounding errors: 0.3 becomes 3, one step
  // up gives 4, and 0.4 is stored. The clamp keeps the result between 0.1 and 1.0, where 1.0 means
  // drinking at any loss of health.
  const int now = static_cast<int>(std::lround(Threshold(h) * 10.0f));
  const int next = std::clamp(now + tenths, 1, 10);
  prefs().setFloat(thresholdKey(h), static_cast<float>(next) / 10.0f);
  drawAuto(h);
  fx::Sound(fx::sound::Click);
}

void Potion_Script::potion_threshold_up(int h) { stepThreshold(h, 1); }
void Potion_Script::potion_threshold_down(int h) { stepThreshold(h, -1); }

// h indexes the widget arrays unchecked; start and the two setters pass a valid one. The "<"
// matches the strict comparison in Check_Auto_Potion, and rounding shows 0.3 as 30%.
void Potion_Script::drawAuto(int h) {
  const auto s = static_cast<std::size_t>(h);
  if (Sprite_Auto_Check[s]) Sprite_Auto_Check[s]->object().setActive(AutoOn(h));
  if (Label_Auto_Value[s]) Label_Auto_Value[s]->setText(ff::cat("< ", std::lround(Threshold(h) * 100.0f), "%"));
}

std::span<const ff::OpEntry> Potion_Script::ops() const {
  // stepThreshold is reached through the up and down entries, which fix the step and leave the
  // hero as the one argument.
  static constexpr ff::OpEntry table[] = {
      ff::op<&Potion_Script::eat_potion>("eat_potion"),
      ff::op<&Potion_Script::GetPotion>("GetPotion"),
      ff::op<&Potion_Script::CheckBuyBtn>("CheckBuyBtn"),
      ff::op<&Potion_Script::sethp_after>("sethp_after"),
      ff::op<&Potion_Script::buypotion_gem>("buypotion_gem"),
      ff::op<&Potion_Script::buysoulstone_gem>("buysoulstone_gem"),
      ff::op<&Potion_Script::buydstone_gem>("buydstone_gem"),
      ff::op<&Potion_Script::buypotion_orbitads>("buypotion_orbitads"),
      ff::op<&Potion_Script::autopotion>("autopotion"),
      ff::op<&Potion_Script::potion_threshold_up>("potion_threshold_up"),
      ff::op<&Potion_Script::potion_threshold_down>("potion_threshold_down"),
  };
  return table;
}
