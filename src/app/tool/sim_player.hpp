#pragma once
// What fivefold-tool sim measures of the economy (the ledger) and what its policies buy.
//
// The ledger watches the purse every frame: what rose was earned, what fell was spent, except
// the gold a rebirth takes away. The purchases are the pages' own operations (the same calls as
// their taps), counted by kind.
#include <array>
#include <string>
#include <vector>

#include "screens/automation.hpp"

class Game_Script;

namespace ff::sim {

enum Res : int { Gold, Gem, Key, Bone, Honor, Material, Soulstone, Potion, Ticket, kResources };
enum Bought : int {
  HeroLevels,
  Plus,
  Specials,
  Armor,
  PowerUps,
  Artifacts,
  MaxUps,
  Equipment,
  Buffs,
  Mine,
  kBoughtKinds
};

class Ledger {
 public:
  // Compares the purse with the last look; `rebirth` leaves a fall of gold out (a rebirth's reset).
  void observe(bool rebirth = false);
  // The battle's wave at game second `now`.
  void wave(double now, int wave);
  // A rebirth or a new best wave at `now` ends a stretch without progress.
  void progress(double now);
  // A rebirth at `now`: progress, and the stretches that count start with the first.
  void rebirthAt(double now);
  void count(Bought b, long long n = 1) { bought[b] += n; }

  // "earned", "spent", "bought", "dungeons", "max_wave_by_hour", "longest_stall_seconds".
  void appendJson(std::string& out, double seconds) const;

  std::array<double, kResources> earned{}, spent{};
  std::array<long long, kBoughtKinds> bought{};
  int entered = 0, cleared = 0, swept = 0;

 private:
  std::array<double, kResources> last_{};
  bool primed_ = false;
  std::vector<int> byHour_;
  int best_ = 0;
  double firstRebirth_ = -1, lastProgress_ = 0, longestStall_ = 0;
};

// Buys the cheapest next hero level while the gold lasts.
void BuyLevels(Game_Script& g, Ledger& l);
// The lasting currencies, each on its cheapest affordable purchase, one at a time until none is
// left: keys on plus levels, honor on special draws, bones on power-ups and armor ranks, gems on
// max-ups and the artifacts priced in gems.
void SpendLasting(Ledger& l);

// What an attentive player does, one decision a game second while the stage battle runs, and
// every frame in a boss fight. Rebirths when the keys a rebirth would give per minute of the run
// have passed their peak.
class Player {
 public:
  // Stage battle, wave running. Returns true when it left the battle (a rebirth or a dungeon).
  bool battleSecond(Game_Script& g, double now, Ledger& l);
  // Boss fight: potions below the threshold, soul stones on the fallen, the free doubled
  // reward and the way out.
  void bossFrame(double now, Ledger& l);
  // A rebirth took place at `now` (the next run starts).
  void rebirthAt(double now);

  static constexpr double kPotionBelow = 0.5;  // share of the hero's health

 private:
  void spend(Game_Script& g, Ledger& l);
  static void offers();
  static void quests();
  void mine(Ledger& l);
  bool dungeon(double now, Ledger& l);
  bool rebirth(Game_Script& g, double now, Ledger& l);

  automation::KeysPeak peak_;
  std::array<int, 5> failedFloor_{};
  std::array<double, 5> failedAt_{};
  int nextType_ = 0, bossType_ = -1, bossFloor_ = 0, lastBossState_ = -1;
  double bossSince_ = -1, lastPotion_ = -1;
};

}  // namespace ff::sim
