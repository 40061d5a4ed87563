#pragma once
// What each upgrade purchase does to the rules, without any look or sound: the price check,
// the payment, the new level in the record, the battle save and the battle's figures taken
// again. The pages' buttons call these and add their own redraws, sounds and flashes; a run
// that draws nothing (the sim) calls them as they are.
#include <optional>
#include <vector>

#include "record/purse.hpp"

namespace upgrades {

// The player's levels of what these purchases raise, from the record.
int PowerUpLevel(int k);
int MaxUpLevel(int k);
int ArtifactLevel(int a);
int ArmorRank(int hero);
int EquipmentLevel(int hero, int slot);
int DungeonCleared(int mode);

// The slots of power-ups the screens offer, the max-ups and the artifacts.
inline constexpr int kPowerUps = 8;
inline constexpr int kMaxUps = 3;
inline constexpr int kArtifacts = 18;
inline constexpr int kEquipmentSlots = 5;

// One purchase: bones for a power-up or an armor rank, gems for a max-up, keys or gems for an
// artifact, the hero's own armor material for an equipment level. Each returns whether it
// bought; none tests a top level (the pages hide the button there) except the artifact, which
// refuses at its maximum.
bool BuyPowerUp(int k);
bool BuyMaxUp(int k);
enum class ArtifactResult { Bought, AtMax, TooPoor };
ArtifactResult BuyArtifact(int a);
bool BuyArmorRank(int hero);
bool BuyEquipment(int hero, int slot);

// Re-applies the player's game speed to the running time scale (1 when the speed bonus is
// switched off).
void ApplyTimeScale();

// What a currency can buy next, for a policy that spends it: every item still below its top
// level, with its price.
enum class Kind { PowerUp, MaxUp, Artifact, ArmorRank };
struct Offer {
  Kind kind;
  int index;  // power-up, max-up, artifact or hero number
  Coin coin;
  double price;
};
std::vector<Offer> Offers(Coin coin);
// The cheapest offer that the purse covers (the first in slot order among equal prices).
std::optional<Offer> CheapestAffordable(Coin coin);
bool Buy(const Offer& offer);
// Buys the cheapest affordable offer of that currency; false when there is none.
bool BuyCheapest(Coin coin);

}  // namespace upgrades
