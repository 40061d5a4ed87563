#include "record/data_stream_manager.hpp"

#include <algorithm>
#include <ctime>
#include <exception>

#include "platform/log.hpp"
#include "record/data_manager.hpp"

namespace {
constexpr const char* kBattleScene = "GamePlay";

int defaultRaidTicketCap(const GameData& g) { return (g.UpgradeLv.size() > 2 ? g.UpgradeLv[2] : 0) + 2; }
}  // namespace

void DataStreamManager::start() {
  GetFirstData();
  GetBuffData();
  Check_Error_Data();
}

void DataStreamManager::GetFirstData() {
  const GameData& g = DataManager::Instance().gameData;
  // A record stored with a shorter array leaves the missing buffs stopped.
  TimeBuff.fill(0);
  std::copy_n(g.BuffTime.begin(), std::min<std::size_t>(g.BuffTime.size(), kBuffs), TimeBuff.begin());
  for (int i = 0; i < kBuffs; ++i) BuffBool[i] = TimeBuff[i] > 0;
  Time_raid_T = g.RaidTime;
}

void DataStreamManager::GetBuffData() {
  for (int i = 0; i < kBuffs; ++i)
    if (TimeBuff[i] > 0) BuffBool[i] = true;
}

void DataStreamManager::Check_Error_Data() {
  DataManager& dm = DataManager::Instance();
  if (dm.gameData.key < 0) {
    dm.gameData.key = 0;
    dm.Save_AutoPass();
  }
}

void DataStreamManager::StreamTime(float dt) {
  const bool inBattle = engine().sceneName() == kBattleScene;
  for (int i = 0; i < kBuffs; ++i) {
    if (!BuffBool[i]) continue;
    // A buff ends on the frame after its time first reaches 0 or below.
    if (TimeBuff[i] > 0) {
      TimeBuff[i] -= dt;
    } else {
      TimeBuff[i] = 0;
      BuffBool[i] = false;
      if (inBattle && RefreshBuffPanel) RefreshBuffPanel();
    }
  }

  DataManager& dm = DataManager::Instance();
  const int cap = RaidTicketCap ? RaidTicketCap() : defaultRaidTicketCap(dm.gameData);
  if (dm.gameData.RaidTicket >= cap) return;
  if (Time_raid_T > 0) {
    Time_raid_T -= dt;
    return;
  }
  Time_raid_T = RAID_TIME;
  if (inBattle && GrantBattleRaidTicket) {
    GrantBattleRaidTicket();
  } else {
    dm.gameData.RaidTicket += 1;
    dm.SaveData();
  }
}

void DataStreamManager::onPause(bool paused) {
  if (!paused) return;
  // The wall clock, for a person looking into the store; the game never reads it back.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[64];
  std::strftime(stamp, sizeof stamp, "%x %X", &local);
  try {
    engine().prefs().setString("TIME_SAVE", stamp);
  } catch (const std::exception& e) {
    ff::log::error("TIME_SAVE could not be stored: ", e.what());
  }
}
