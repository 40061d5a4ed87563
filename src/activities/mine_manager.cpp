/*
 * Adds a gem to the waiting count whenever the interval has passed, keeping the count in memory
 * and the stored one in step.
 */
#include "activities/mine_manager.hpp"

#include "record/data_manager.hpp"

namespace {
int upgradeLevel(std::size_t k) {
  const auto& lv = DataManager::Instance().gameData.UpgradeLv;
  return k < lv.size() ? lv[k] : 0;
}
}  // namespace

int MineSpeedLevel() { return upgradeLevel(0); }
int MineCapLevel() { return upgradeLevel(1); }

void MineManager::start() {
  Mine_Active = false;
  StreamInterval = 0;
  SetMine();
}

void MineManager::SetMine() {
  // The stored count also tells whether the mine was running, so a mine started but still at zero
  // gems comes back idle after start().
  GetGem = ff::Engine::current().prefs().getInt(kMineGemKey);
  if (GetGem != 0) Mine_Active = true;
  GetInterval = IntervalAt(MineSpeedLevel());
  MaxGetGem = CapAt(MineCapLevel());
}

void MineManager::Mine_Mining(float dt) {
  if (!Mine_Active) return;
  StreamInterval += dt;
  // At most one gem per call; time beyond the interval is dropped, not carried over.
  if (StreamInterval > GetInterval) {
    if (GetGem < MaxGetGem) {
      ++GetGem;
      auto& prefs = ff::Engine::current().prefs();
      prefs.setInt(kMineGemKey, prefs.getInt(kMineGemKey) + 1);
    }
    // The wait restarts at the cap as well.
    StreamInterval = 0;
  }
}
