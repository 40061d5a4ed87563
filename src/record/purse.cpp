/*
 * Picks which purse callers get, and keeps the after-save steps. Purse::Current() returns the
 * purse set by SetLive, or the player-record one when that pointer is null. Spend and the Amount
 * references change the block in memory without storing it, so a caller finishes with Save(),
 * which for the record writes the data and then runs the steps.
 */
#include "record/purse.hpp"

#include <algorithm>
#include <cstdint>

#include "platform/engine.hpp"
#include "record/data_manager.hpp"

namespace {

// Adds as unsigned because signed overflow is undefined; INT_MAX + 1 gives INT_MIN.
std::int32_t wrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t wrapMul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
int element(const std::vector<std::int32_t>& v, std::size_t i) { return i < v.size() ? v[i] : 0; }

// With no battle running the player record holds the block.
class RecordPurse final : public Purse {
 public:
  double& Amount(Coin c) override { return kRecordPurse.Of(PurseRecord(), c); }
  int& Amount(Count c) override { return kRecordPurse.Of(PurseRecord(), c); }
  int Material(int i) const override {
    return i < 0 ? 0 : element(PurseRecord().Material_Armor, static_cast<std::size_t>(i));
  }
  void SetMaterial(int i, int amount) override {
    if (i < 0) return;
    auto& v = PurseRecord().Material_Armor;
    // Grows the array with zeros up to the slot: size 3 and i = 5 give size 6, with slots 3 and 4
    // at 0.
    if (static_cast<std::size_t>(i) >= v.size()) v.resize(static_cast<std::size_t>(i) + 1);
    v[static_cast<std::size_t>(i)] = amount;
  }
  void Save() override {
    DataManager::Instance().SaveData();
    AfterSaveList::Current().Run();
  }
};

struct PurseState {
  Purse* live = nullptr;
  RecordPurse record;
  AfterSaveList afterSave;
};

PurseState& state() { return ff::Engine::current().context<PurseState>(); }

}  // namespace

GameData& PurseRecord() { return DataManager::Instance().gameData; }

bool Purse::Spend(Coin c, double price) {
  double& held = Amount(c);
  if (held < price) return false;
  held -= price;
  return true;
}

int Purse::Cap(Count c) const {
  // Indexed by max-up number, not by Count's order: Potion comes first in Count but uses level 1.
  // A missing level counts as 0.
  const auto& levels = DataManager::Instance().gameData.UpgradeLv;
  switch (c) {
    case Count::SoulStone: return MaxUpValue(0, element(levels, 0));
    case Count::Potion: return MaxUpValue(1, element(levels, 1));
    case Count::RaidTicket: return MaxUpValue(2, element(levels, 2));
    default: return INT_MAX;
  }
}

Purse& Purse::Current() {
  PurseState& s = state();
  return s.live ? *s.live : s.record;
}

void Purse::SetLive(Purse* live) { state().live = live; }

// At L = 4 the caps are 9, 32 and 6.
int MaxUpValue(int k, int L) {
  switch (k) {
    case 0: return wrapAdd(L, 5);
    case 1: return wrapAdd(wrapMul(3, L), 20);
    case 2: return wrapAdd(L, 2);
    default: return 0;
  }
}

void AfterSaveList::Add(AfterSave when, const void* owner, std::function<void()> step) {
  // upper_bound lands after equal stages, which keeps registration order within a stage.
  const auto at =
      std::upper_bound(steps_.begin(), steps_.end(), when, [](AfterSave w, const auto& s) { return w < s->when; });
  steps_.insert(at, std::make_shared<const Step>(Step{when, owner, std::move(step)}));
}

void AfterSaveList::Remove(const void* owner) {
  std::erase_if(steps_, [owner](const auto& s) { return s->owner == owner; });
}

void AfterSaveList::Run() const {
  // Iterates over a copy, since a step may change steps_; one added meanwhile waits for the next
  // run, one removed still runs in this one.
  const auto steps = steps_;
  for (const auto& s : steps) s->run();
}

AfterSaveList& AfterSaveList::Current() { return state().afterSave; }
