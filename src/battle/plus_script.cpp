/*
 * Sells plus levels for keys and special draws for honor, shows both for one hero at a time, and
 * keeps the flat ability table that Has, Value and Roll answer from. Levels and opened flags live
 * in the record; SP_VALUE and SP_BOOL are a copy that Set_SP_Value must rebuild after a draw. The
 * static purchase functions take the price first, then change the record and save it, while the
 * button handlers add sound, effects and a redraw. SetUI_IN_Plus chooses the hero the handlers act
 * on, so it runs before Set_UI_Speacial when the hero changes.
 */
#include "battle/plus_script.hpp"

#include <string>

#include "battle/battle_menu.hpp"
#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "battle/uief_w_script.hpp"
#include "flow/menu_text.hpp"
#include "platform/log.hpp"
#include "record/data_manager.hpp"
#include "record/purse.hpp"
#include "rules/arith.hpp"
#include "rules/data_base_script.hpp"
#include "tables/data_table_manager.hpp"
#include "tables/heroes.hpp"

namespace {

// Returns a reference into the record itself, so what drawFor writes through it is what the next
// save keeps. h indexes the array unchecked and must be 0 to 4.
std::vector<std::int32_t>& levelsOf(int h) {
  GameData& g = rec();
  std::vector<std::int32_t>* a[5] = {&g.Sp_1, &g.Sp_2, &g.Sp_3, &g.Sp_4, &g.Sp_5};
  return *a[h];
}
std::vector<bool>& ownedOf(int h) {
  GameData& g = rec();
  std::vector<bool>* a[5] = {&g.Sp_1_bool, &g.Sp_2_bool, &g.Sp_3_bool, &g.Sp_4_bool, &g.Sp_5_bool};
  return *a[h];
}

// "+" and the amount in a colour, or nothing: the parts of a stat line.
std::string part(const char* colour, int amount, bool always, const char* close) {
  // With always set, an amount of 0 is still printed; otherwise a zero amount drops the whole
  // part, colour codes included.
  if (!always && amount == 0) return {};
  return ff::cat(" +[", colour, "] ", amount, close);
}

// The rank colours of the portrait's frame.
ff::Color rankColour(int r) {
  switch (r) {
    case 0: return ff::colors::white;
    case 1: return ff::colors::green;
    case 2: return ff::Color{0, 0, 255, 255};
    case 3: return ff::colors::yellow;
    case 4: return ff::colors::red;
    // Rank 5 and anything outside 0 to 4 share this colour.
    default: return ff::Color{255, 0, 255, 255};
  }
}

}  // namespace

// Copies strength and opened flag of each ability from the record into the flat table. Without the
// record or the rules component the table keeps what it held. A level changed in the record does
// not reach Has, Value or Roll until this runs again.
void Plus_Script::Set_SP_Value() {
  if (!DataManager::HasInstance() || !DataBaseScript::instance) return;
  for (int h = 0; h < 5; ++h)
    for (int a = 0; a < 4; ++a) {
      // Four abilities per hero: hero 2, ability 3 lands at 4 * 2 + 3 = 11, the same order Icon
      // uses.
      const auto i = static_cast<std::size_t>(4 * h + a);
      SP_VALUE[i] = DataBaseScript::instance->GetData_Speacial_Data(h, a, rules::at(levelsOf(h), a));
      SP_BOOL[i] = rules::at(ownedOf(h), a);
    }
}

// False without a live component or for an index outside 0 to 19, so callers need no check of
// their own.
bool Plus_Script::Has(int i) { return instance && i >= 0 && i < 20 && instance->SP_BOOL[static_cast<std::size_t>(i)]; }

int Plus_Script::Value(int i) {
  return instance && i >= 0 && i < 20 ? instance->SP_VALUE[static_cast<std::size_t>(i)] : 0;
}

// Looks at the strength alone, not at whether the ability is opened; that is what Has answers. A
// value of 10 fires on the rolls 0 to 10.
bool Plus_Script::Roll(int i) { return ff::Engine::current().random().range(0, 100) <= Value(i); }

// The plus page -------------------------------------------------------------------------------------

void Plus_Script::SetUI_IN_Plus(int h) {
  // An invalid hero leaves the page and HeroNumb_private as they were, so the shown hero stays a
  // valid index for the functions that use it.
  if (!tables::IsHero(h)) return;
  HeroNumb_private = h;
  const GameData& g = rec();
  DataBaseScript& r = R();
  const int rank = rules::at(g.HeroRank, h);
  const int plus = rules::at(g.HeroPlus, h);
  const int level = rules::at(g.HeroLv, h);
  if (auto* t = DataTableManager::instance) SetFitted(Label_Name, t->GetLanguageData_Data(h + 1));
  SetFitted(Label_Lv, ff::cat("LV.", level));
  SetFitted(Label_Plus, ff::cat("+", plus));

  // The sources order their stats differently: base is damage, speed, health; added holds them at
  // 1, 3, 2; equip is speed, health, damage; plusPct is damage, health. Mixing up the indexes
  // would still compile and show wrong numbers.
  const auto base = r.GetHeroData_JustAbility(h, level);
  const int D = base[0], S = base[1], H = base[2];
  const auto added = r.GetAdded_Data();
  const auto plusPct = r.Get_Plus_Normal_Ability(plus);
  // The rank's share: rank times the truncated hundredfold factor; the healer's rank speeds its
  // healing instead, which this page does not show.
  const auto factors = r.GetArmorAbilty(h);
  // The factor is truncated to a whole percent before the rank multiplies it: rank 3 with a factor
  // of 0.25 gives 3 * 25 = 75, and rank 0 gives 0.
  auto rankPct = [&](int k) { return rules::mul(rank, rules::ftrunc(factors[static_cast<std::size_t>(k)] * 100.0f)); };
  const int rankDamage = h == 2 ? rankPct(0) : 0;
  const int rankSpeed = h == 1 ? rankPct(1) : 0;
  const int rankHealth = h == 0 || h == 4 ? rankPct(2) : 0;
  const auto equip = r.Get_Armor_Data_Persent(h);
  using rules::pct;

  // Each share is taken from the base value v separately, so the shares do not compound on one
  // another. The artifact share is printed even at 0. The rank part depends on its percentage, so
  // a nonzero percentage whose amount comes out as 0 is still shown; the plus and equipment parts
  // vanish when their amount is 0.
  auto line = [&](int v, int artifact, int plusP, int rankP, int equipP, bool withPlus) {
    std::string s = ff::cat(v, " + [FF00CE]", pct(v, artifact), "[-] ");
    if (withPlus) s += ff::cat(part("FF9933", pct(v, plusP), false, "[-]"), " ");
    if (rankP != 0) s += part("FFFF66", pct(v, rankP), true, " [-]");
    s += part("6699FF", pct(v, equipP), false, " [-]");
    return s;
  };
  SetFitted(Label_Damage, line(D, added[1], plusPct[0], rankDamage, equip[2], true));
  SetFitted(Label_Health, line(H, added[2], plusPct[1], rankHealth, equip[1], true));
  SetFitted(Label_At_speed, line(S, added[3], 0, rankSpeed, equip[0], false));

  // Ranks count from 0 and stars from 1, so rank 0 shows one star.
  if (Star_Script) Star_Script->send("SetStar", rank + 1);
  if (Sprite_Hero) Sprite_Hero->picture = r.Get_Sprite_Name_Hero(h, rank);
  const ff::Color frame = rankColour(rank);
  if (Sprite_Flame_Hero) Sprite_Flame_Hero->tint = frame;
  if (Sprite_Flame_Hero_bg) Sprite_Flame_Hero_bg->tint = frame;

  for (int i = 0; i < kMilestones; ++i) {
    const auto s = static_cast<std::size_t>(i);
    SetFitted(Label_PlusData[s], r.OutData_All_Plus_String_with_Type(i));
    if (ff::Sprite* f = Sprite_Flame_Plus[s]) {
      const bool reached = r.Check_Plus_Ability_Bool(i, plus);
      f->tint = reached ? ff::Color{255, 164, 0, 255} : ff::colors::gray;
      f->alpha = reached ? 1.0f : 0.5f;
    }
  }

  Price_Upgrade = r.Get_Price_Hero_Plus(plus);
  SetFitted(Label_Price_Upgrade, std::to_string(Price_Upgrade));
  if (Sprite_Upgradebtn_Alpha)
    Sprite_Upgradebtn_Alpha->alpha = Purse::Current().Amount(Coin::Key) >= Price_Upgrade ? 1.0f : 0.5f;
  if (Label_Plus_Next) {
    // Reads the same rule one level ahead, so the label sets the percentages at, say, +4 beside
    // those at +5.
    const auto next = r.Get_Plus_Normal_Ability(rules::add(plus, 1));
    auto* t = DataTableManager::instance;
    auto name = [t](int n) { return t ? t->GetLanguageData_Data(n) : std::string(); };
    SetFitted(Label_Plus_Next, ff::cat(name(52), " +", plusPct[0], "% -> [99ff00]+", next[0], "%[-]   ", name(53), " +",
                                       plusPct[1], "% -> [99ff00]+", next[1], "%[-]"));
  }
  SetFitted(Label_Honer_Infor, r.Get_String_Number_Gold(Purse::Current().Amount(Coin::Honer)));
}

int Plus_Script::PlusPrice(int hero) { return R().Get_Price_Hero_Plus(rules::at(rec().HeroPlus, hero)); }

// Buys one plus level without touching the page. The checks come before the price because
// PlusPrice needs both the rules and the record, and a failed Spend returns before anything
// changes.
bool Plus_Script::BuyPlus(int h) {
  if (!tables::IsHero(h) || !DataBaseScript::instance || !DataManager::HasInstance()) return false;
  Purse& p = Purse::Current();
  if (!p.Spend(Coin::Key, PlusPrice(h))) return false;
  GameData& g = rec();
  // A record with a short list is grown here, the new entries starting at 0, so the write below
  // stays in bounds.
  if (g.HeroPlus.size() <= static_cast<std::size_t>(h)) g.HeroPlus.resize(5);
  g.HeroPlus[static_cast<std::size_t>(h)] = rules::add(g.HeroPlus[static_cast<std::size_t>(h)], 1);
  p.Save();
  // A battle in progress is told about the hero's new level; without a Game_Script the purchase
  // still counts.
  if (Game_Script::instance) Game_Script::instance->SetHeroData_One(h);
  return true;
}

bool Plus_Script::Buy_Cheapest_Plus() {
  if (!DataBaseScript::instance || !DataManager::HasInstance()) return false;
  int best = -1;
  // The strict comparison keeps the lowest hero on a tie: prices 30, 20, 20, 40, 50 choose hero 1.
  // If the keys do not cover this price, they cover no other hero's either.
  for (int h = 0; h < 5; ++h)
    if (best < 0 || PlusPrice(h) < PlusPrice(best)) best = h;
  return Purse::Current().Amount(Coin::Key) >= PlusPrice(best) && BuyPlus(best);
}

void Plus_Script::upgrade_plus() {
  const int h = HeroNumb_private;
  Price_Upgrade = PlusPrice(h);
  if (BuyPlus(h)) {
    fx::Sound(fx::sound::LevelUp);
    if (auto* u = UIEF_W_Script::instance) u->Make_UI_Effect(0);
    if (auto* m = Battle_Menu::Current()) m->RefreshHeroRows();
    if (auto* u = UIEF_W_Script::instance) u->Make_UIEF_HERO_INFOR_UP(1);
  }
  // Redrawn whether or not the purchase went through, which brings the price, the levels and the
  // dimming of the button up to date.
  SetUI_IN_Plus(h);
}

// Stops at hero 4 rather than wrapping round, with the click heard either way. SetUI_IN_Plus has
// to come first, since Set_UI_Speacial reads the hero it stores.
void Plus_Script::toright() {
  if (HeroNumb_private <= 3) {
    SetUI_IN_Plus(HeroNumb_private + 1);
    Set_UI_Speacial();
  }
  fx::Sound(fx::sound::Click);
}

void Plus_Script::toleft() {
  if (HeroNumb_private > 0) {
    SetUI_IN_Plus(HeroNumb_private - 1);
    Set_UI_Speacial();
  }
  fx::Sound(fx::sound::Click);
}

// The special page ----------------------------------------------------------------------------------

bool Plus_Script::Check_Can_Ability_Sp_Skill(int hero) const {
  if (!tables::IsHero(hero)) return false;
  const int top = R().MAX_SPEACIAL_LV;
  for (int a = 0; a < 4; ++a)
    if (rules::at(levelsOf(hero), a) < top) return true;
  return false;
}

void Plus_Script::Set_UI_Speacial() {
  if (!DataManager::HasInstance() || !DataBaseScript::instance) return;
  // Hiding all sub-pages before showing one means the page of the previously shown hero needs no
  // tracking.
  for (ff::Object* o : INVEN_Speacial) show(o, false);
  const auto h = static_cast<std::size_t>(HeroNumb_private);
  if (h < INVEN_Speacial.size()) show(INVEN_Speacial[h], true);
  const bool can = Check_Can_Ability_Sp_Skill(HeroNumb_private);
  show(Btn_Sp_Up, can);
  show(Btn_Sp_Up_Locked, !can);
  if (Btn_Sp_Up) Btn_Sp_Up->send("SetUI");  // its price dims with the honor left
  SetFitted(Label_Honer_Infor, R().Get_String_Number_Gold(Purse::Current().Amount(Coin::Honer)));
}

// The first hit on an ability opens it and leaves its level alone; later hits raise the level by 1
// until MAX_SPEACIAL_LV, after which a hit fails. An unopened ability at level 0 thus needs two
// hits to reach level 1. Neither charges nor saves, and the table is left to the caller.
bool Plus_Script::drawFor(int h) {
  const int a = engine().random().range(0, 4);
  SP_GETNUMB_ = a;
  int outcome = Unlocked;
  bool success = true;
  std::vector<bool>& owned = ownedOf(h);
  std::vector<std::int32_t>& levels = levelsOf(h);
  // Short lists are grown to four entries, unopened and at level 0, before k indexes them.
  if (owned.size() < 4) owned.resize(4);
  if (levels.size() < 4) levels.resize(4);
  const auto k = static_cast<std::size_t>(a);
  if (!owned[k]) {
    owned[k] = true;
  } else if (levels[k] < R().MAX_SPEACIAL_LV) {
    levels[k] = rules::add(levels[k], 1);
    outcome = LevelledUp;
  } else {
    outcome = Failed;
    success = false;
  }
  SP_buy_sp_type = outcome;
  SP_LV_ = levels[k];
  return success;
}

// A bare draw for the shown hero: unlike BuySpecial it takes no honor, does not save and does not
// rebuild the table.
bool Plus_Script::GET_SPEACIAL_PASSIVE() { return drawFor(HeroNumb_private); }

bool Plus_Script::BuySpecial(int h) {
  if (!instance || !tables::IsHero(h) || !DataBaseScript::instance || !DataManager::HasInstance()) return false;
  Purse& p = Purse::Current();
  if (!p.Spend(Coin::Honer, R().PRICE_SPEACIAL_OPEN)) return false;
  // The honor is taken once, however many draws follow; failed draws on finished abilities are
  // repeated. The bound ends the loop for a hero whose four abilities are all opened and at the
  // top level, where every draw fails.
  for (int i = 0; i < kMaxDraws; ++i)
    if (instance->drawFor(h)) break;
  p.Save();
  instance->Set_SP_Value();
  return true;
}

bool Plus_Script::Buy_Cheapest_Special() {
  if (!instance || !DataBaseScript::instance) return false;
  // Every draw costs the same; the first hero that can still improve gets it.
  for (int h = 0; h < 5; ++h)
    if (instance->Check_Can_Ability_Sp_Skill(h)) return BuySpecial(h);
  return false;
}

// Enough keys settle it at once, as plus levels have no top. The honor route also needs a live
// component and an ability below the top level.
bool Plus_Script::CanBuyFor(int h) {
  if (!tables::IsHero(h) || !DataBaseScript::instance || !DataManager::HasInstance()) return false;
  Purse& p = Purse::Current();
  if (p.Amount(Coin::Key) >= PlusPrice(h)) return true;
  return instance && p.Amount(Coin::Honer) >= R().PRICE_SPEACIAL_OPEN && instance->Check_Can_Ability_Sp_Skill(h);
}

void Plus_Script::Buy_Openability() {
  const int h = HeroNumb_private;
  if (!BuySpecial(h)) return;
  if (UI_SP_BUY && UI_SP_BUY_Parent) {
    ff::Object& popup = engine().instantiate(UI_SP_BUY, {0, 0}, UI_SP_BUY_Parent, "UI_SP_BUY");
    // The SP_ fields describe the last draw made, and BuySpecial stops at the first success, so
    // the popup shows that one. The values go in the order hero, ability, outcome, level.
    popup.send("SetUI_SP", std::vector<int>{h, SP_GETNUMB_, SP_buy_sp_type, SP_LV_});
  }
  Set_UI_Speacial();
  Set_SP_Value();
  fx::Sound(fx::sound::Gain);
  if (auto* u = UIEF_W_Script::instance) {
    u->Make_UI_Effect(0);
    u->Make_UIEF_HERO_INFOR_UP(2);
  }
}

std::span<const ff::OpEntry> Plus_Script::ops() const {
  static constexpr ff::OpEntry table[] = {
      ff::op<&Plus_Script::SetUI_IN_Plus>("SetUI_IN_Plus"),
      ff::op<&Plus_Script::Set_UI_Speacial>("Set_UI_Speacial"),
      ff::op<&Plus_Script::toright>("toright"),
      ff::op<&Plus_Script::toleft>("toleft"),
      ff::op<&Plus_Script::upgrade_plus>("upgrade_plus"),
      ff::op<&Plus_Script::Buy_Openability>("Buy_Openability"),
  };
  return table;
}

// The position is the meaning here: entry 9 is hero 2, ability 1, "SP_Wither". Reordering the list
// would put pictures on the wrong abilities.
std::string_view Plus_Script::Icon(int i) {
  static constexpr std::string_view kIcons[20] = {
      "SP_Double_Strike", "SP_Skill_Refresh", "SP_Guard",           "SP_Skill_Burst",   // hero 0
      "SP_Echo_Shot",     "SP_Gem_Finder",    "SP_Treasure_Hunter", "SP_Keen_Eye",      // hero 1
      "SP_Slow",          "SP_Wither",        "SP_Curse",           "SP_Mana_Surge",    // hero 2
      "SP_Leap",          "SP_Divine_Grace",  "SP_Evasion",         "SP_Blessing",      // hero 3
      "SP_Block",         "SP_Stone_Skin",    "SP_Counter",         "SP_Regeneration",  // hero 4
  };
  return i >= 0 && i < 20 ? kIcons[i] : std::string_view{};
}
