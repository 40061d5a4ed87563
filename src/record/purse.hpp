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
#include <climits>
#include <functional>
#include <memory>
#include <vector>

class GameData;

enum class Coin { Gold, Gem, Key, Bone, Honer };
enum class Count { Potion, SoulStone, RaidTicket, KillMonster, ViewVideo, DungeonClear };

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
