#pragma once
// The live currencies and counters, and the one way to save them.
//
// While a battle runs, its controller holds the live block (its GOLD, GEM, ... fields) and is the
// purse; any other time the player record is. Every screen, page and scene reads, spends, earns
// and saves through Purse::Current(), so none of them needs to know which one holds the block:
//   Purse& p = Purse::Current();
//   if (p.Spend(Coin::Gem, price)) { p.Amount(Coin::Gold) += gold; p.Save(); }
//
// Save() stores the block (the battle save while a battle runs, else the record) and then runs
// the after-save list: the refreshes that follow every save, in a fixed order, registered by the
// components that own them when they come alive (see AfterSaveList).
#include <array>
#include <climits>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "record/game_data.hpp"

enum class Coin { Gold, Gem, Key, Bone, Honer };
enum class Count { Potion, SoulStone, RaidTicket, KillMonster, ViewVideo, DungeonClear };
inline constexpr std::size_t kCoinKinds = 5;
inline constexpr std::size_t kCountKinds = 6;

class Purse {
 public:
  virtual ~Purse() = default;
  virtual double& Amount(Coin c) = 0;
  virtual int& Amount(Count c) = 0;
  // Armor material of hero slot i (0..29).
  virtual int Material(int i) const = 0;
  virtual void SetMaterial(int i, int amount) = 0;
  // Stores the block, then runs the after-save list.
  virtual void Save() = 0;

  // When at least `price` is held: pays it and returns true; otherwise changes nothing.
  bool Spend(Coin c, double price);
  // The most of a counter that may be held (soul stones, potions, raid tickets; INT_MAX for
  // the others), from the player's max-up levels.
  int Cap(Count c) const;

  // The battle's purse while one runs, else the player record's; of the running engine.
  static Purse& Current();
  // The battle controller puts its purse here as it comes alive and takes it away as it goes.
  static void SetLive(Purse* live);
};

// Where a block keeps each currency and counter: one member pointer per Coin and per Count, in
// their order; a null one means the player record's member (kRecordPurse). A purse's Amount is
// a look-up in its table:
//   double& Amount(Coin c) override { return kTable.Of(block, c); }
template <class Block>
struct PurseTable {
  std::array<double Block::*, kCoinKinds> coins{};
  std::array<int Block::*, kCountKinds> counts{};
  double& Of(Block& b, Coin c) const;
  int& Of(Block& b, Count c) const;
};

// The player record, the block whenever no battle runs.
inline constexpr PurseTable<GameData> kRecordPurse{
    {&GameData::gold, &GameData::gem, &GameData::key, &GameData::bone, &GameData::Honer},
    {&GameData::PotionHave, &GameData::SoulStone, &GameData::RaidTicket, &GameData::MAX_KILLMONSTER,
     &GameData::MAX_VIEWVIDEO, &GameData::MAX_CLEARNUMB}};

// The record that the null members of a table stand for (the running engine's).
GameData& PurseRecord();

template <class Block>
double& PurseTable<Block>::Of(Block& b, Coin c) const {
  std::size_t i = static_cast<std::size_t>(c);
  if (i >= kCoinKinds) i = 0;
  if (double Block::*m = coins[i]) return b.*m;
  return PurseRecord().*kRecordPurse.coins[i];
}

template <class Block>
int& PurseTable<Block>::Of(Block& b, Count c) const {
  std::size_t i = static_cast<std::size_t>(c);
  if (i >= kCountKinds) i = 0;
  if (int Block::*m = counts[i]) return b.*m;
  return PurseRecord().*kRecordPurse.counts[i];
}

// The caps the three max-ups raise: k 0 soul stones, 1 potions, 2 raid tickets held, at max-up
// level L (32-bit wrap-around like every level formula).
int MaxUpValue(int k, int L);

// What runs after every save of the live block, in this order; a component registers its step
// when it comes alive and removes it when it goes.
enum class AfterSave {
  MenuMarks = 1,     // the menu's red dots
  FastQuests = 2,    // the fast quest's goal is checked again
  TicketCap = 3,     // the dungeon tab's ticket cap
  UpgradeAlpha = 4,  // the menu dims what is no longer affordable
};

class AfterSaveList {
 public:
  void Add(AfterSave when, const void* owner, std::function<void()> step);
  void Remove(const void* owner);
  void Run() const;
  static AfterSaveList& Current();

 private:
  struct Step {
    AfterSave when;
    const void* owner;
    std::function<void()> run;
  };
  // Ordered by `when`, then by registration; shared so that a step may add or remove steps.
  std::vector<std::shared_ptr<const Step>> steps_;
};
