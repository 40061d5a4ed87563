/*
 * Sells upgrades against the player's record: a purchase takes its price from the purse, raises
 * one level in a vector of the record and saves, and those that change a running battle have it
 * take its figures again. Offers lists what a currency can still raise, CheapestAffordable picks
 * from that list, and Buy routes the pick to the purchase of its kind. All of it works on the one
 * record behind rec() and the current purse, and no level is raised before its price is covered.
 */
#include "screens/upgrade_purchases.hpp"

#include <cstdint>
#include <vector>

#include "battle/game_script.hpp"
#include "platform/engine.hpp"
#include "record/data_manager.hpp"
#include "rules/arith.hpp"
#include "rules/data_base_script.hpp"

namespace upgrades {

namespace {

// Grows the vector with zeros up to slot i, so a level never bought before needs no entry in the
// record: with size 3 and i = 5 the size becomes 6 and slot 5 goes to 1.
void raise(std::vector<std::int32_t>& v, int i) {
  if (i < 0) return;
  if (static_cast<std::size_t>(i) >= v.size()) v.resize(static_cast<std::size_t>(i) + 1);
  auto& slot = v[static_cast<std::size_t>(i)];
  slot = rules::add(slot, 1);
}

// Points into the record itself, so raising through the result changes the player's levels; null
// for a hero outside 0 to 4.
std::vector<std::int32_t>* heroArmor(int h) {
  GameData& g = rec();
  switch (h) {
    case 0: return &g.Hero_A_1;
    case 1: return &g.Hero_A_2;
    case 2: return &g.Hero_A_3;
    case 3: return &g.Hero_A_4;
    case 4: return &g.Hero_A_5;
    default: return nullptr;
  }
}

// The battle takes its heroes' numbers again without healing them; its skill times follow the
// healer's rank and the skill pieces.
void refreshHeroes() {
  if (auto* g = Game_Script::instance) g->SetHeroData_NotReset();
}
void refreshSkills() {
  if (auto* g = Game_Script::instance) g->DataGetSkill();
}

}  // namespace

int PowerUpLevel(int k) { return rules::at(rec().UpgradeLv_PowerUp, k); }
int MaxUpLevel(int k) { return rules::at(rec().UpgradeLv, k); }
int ArtifactLevel(int a) { return rules::at(rec().ArtipactLv, a); }
int ArmorRank(int h) { return rules::at(rec().HeroRank, h); }
int EquipmentLevel(int h, int s) {
  const auto* v = heroArmor(h);
  return v ? rules::at(*v, s) : 0;
}

int DungeonCleared(int mode) { return rules::at(rec().Dungeon_Clear, mode); }

void ApplyTimeScale() { ff::Engine::current().time().timeScale = R().Get_Player_TimeSpeed(); }

bool BuyPowerUp(int k) {
  Purse& p = Purse::Current();
  if (!p.Spend(Coin::Bone, R().Get_Price_POWERUP(k))) return false;
  raise(rec().UpgradeLv_PowerUp, k);
  p.Save();
  ApplyTimeScale();
  refreshHeroes();
  return true;
}

bool BuyMaxUp(int k) {
  Purse& p = Purse::Current();
  if (!p.Spend(Coin::Gem, R().Get_Price_MAXUP(k))) return false;
  raise(rec().UpgradeLv, k);
  p.Save();
  return true;
}

ArtifactResult BuyArtifact(int a) {
  DataBaseScript& r = R();
  const int L = ArtifactLevel(a);
  // Tested before the price, so a maxed artifact reports AtMax even with an empty purse.
  if (L >= r.Get_Artipact_MAXLV(a)) return ArtifactResult::AtMax;
  const int type = r.Get_Artipact_Price_Type(a);
  const int price = r.GetArtipactPrice(a, L);
  Purse& p = Purse::Current();
  // Price type 0 pays in keys and 1 in gems; another type counts as holding 0, which refuses a
  // positive price.
  const double held = type == 0 ? p.Amount(Coin::Key) : type == 1 ? p.Amount(Coin::Gem) : 0.0;
  if (held < static_cast<double>(price)) return ArtifactResult::TooPoor;
  if (type == 0) p.Amount(Coin::Key) -= price;
  if (type == 1) p.Amount(Coin::Gem) -= price;
  raise(rec().ArtipactLv, a);
  p.Save();
  ApplyTimeScale();
  refreshHeroes();
  return ArtifactResult::Bought;
}

bool BuyArmorRank(int h) {
  Purse& p = Purse::Current();
  if (!p.Spend(Coin::Bone, R().GetPriceHeroArmor(h, ArmorRank(h)))) return false;
  raise(rec().HeroRank, h);
  p.Save();
  refreshSkills();
  refreshHeroes();
  return true;
}

bool BuyEquipment(int h, int s) {
  auto* pieces = heroArmor(h);
  // A negative slot is refused before paying, because raise would ignore it after the material was
  // taken.
  if (!pieces || s < 0) return false;
  const int price = R().Get_Price_Armor(rules::at(*pieces, s));
  Purse& p = Purse::Current();
  const int held = p.Material(h);
  if (held < price) return false;
  p.SetMaterial(h, rules::sub(held, price));
  raise(*pieces, s);
  p.Save();
  refreshSkills();
  return true;
}

std::vector<Offer> Offers(Coin coin) {
  DataBaseScript& r = R();
  std::vector<Offer> out;
  if (coin == Coin::Bone) {
    for (int k = 0; k < kPowerUps; ++k)
      if (PowerUpLevel(k) < r.Get_PowerUp_MAXLV(k))
        out.push_back({Kind::PowerUp, k, coin, static_cast<double>(r.Get_Price_POWERUP(k))});
    // Ranks count from 0, so the top one is MAX_HERO_RANK - 1 and is no longer offered.
    for (int h = 0; h < 5; ++h)
      if (ArmorRank(h) < r.MAX_HERO_RANK - 1)
        out.push_back({Kind::ArmorRank, h, coin, static_cast<double>(r.GetPriceHeroArmor(h, ArmorRank(h)))});
  }
  if (coin == Coin::Gem)
    for (int k = 0; k < kMaxUps; ++k)
      if (MaxUpLevel(k) < r.Get_MAXUP_MAXLV(k))
        out.push_back({Kind::MaxUp, k, coin, static_cast<double>(r.Get_Price_MAXUP(k))});
  if (coin == Coin::Gem || coin == Coin::Key) {
    const int type = coin == Coin::Key ? 0 : 1;
    for (int a = 0; a < kArtifacts; ++a)
      if (r.Get_Artipact_Price_Type(a) == type && ArtifactLevel(a) < r.Get_Artipact_MAXLV(a))
        out.push_back({Kind::Artifact, a, coin, static_cast<double>(r.GetArtipactPrice(a, ArtifactLevel(a)))});
  }
  return out;
}

std::optional<Offer> CheapestAffordable(Coin coin) {
  const double held = Purse::Current().Amount(coin);
  std::optional<Offer> best;
  // Only a strictly lower price replaces the pick: with 50 held and prices 60, 30, 30 the first 30
  // stays.
  for (const Offer& o : Offers(coin))
    if (o.price <= held && (!best || o.price < best->price)) best = o;
  return best;
}

bool Buy(const Offer& o) {
  switch (o.kind) {
    case Kind::PowerUp: return BuyPowerUp(o.index);
    case Kind::MaxUp: return BuyMaxUp(o.index);
    case Kind::Artifact: return BuyArtifact(o.index) == ArtifactResult::Bought;
    case Kind::ArmorRank: return BuyArmorRank(o.index);
  }
  return false;
}

bool BuyCheapest(Coin coin) {
  // The list is built anew on each call, so a repeated call sees the raised levels and the reduced
  // purse.
  const auto o = CheapestAffordable(coin);
  return o && Buy(*o);
}

}  // namespace upgrades
