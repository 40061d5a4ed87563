#include "record/data_stream_manager.hpp"

#include <algorithm>
#include <ctime>
#include <exception>

#include "platform/log.hpp"
#include "record/data_manager.hpp"
#include "record/purse.hpp"
#include "record/record_limits.hpp"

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
  for (int i = 0; i < kBuffs; ++i) {
    TimeBuff[i] = record::Finite(TimeBuff[i]);
    BuffBool[i] = TimeBuff[i] > 0;
  }
  Time_raid_T = record::Finite(g.RaidTime);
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
  for (int i = 0; i < kBuffs; ++i) {
    if (!BuffBool[i]) continue;
    // A buff ends on the frame after its time first reaches 0 or below.
    if (TimeBuff[i] > 0) {
      TimeBuff[i] -= dt;
    } else {
      TimeBuff[i] = 0;
      BuffBool[i] = false;
      for (const auto& [owner, redraw] : buffEnded_) redraw();
    }
  }

  Purse& purse = Purse::Current();
  int& tickets = purse.Amount(Count::RaidTicket);
  if (tickets >= purse.Cap(Count::RaidTicket)) return;
  if (Time_raid_T > 0) {
    Time_raid_T -= dt;
    return;
  }
  Time_raid_T = RAID_TIME;
  // The battle save also stores Time_raid_T; a save of the record alone leaves RaidTime as it was.
  tickets += 1;
  purse.Save();
}

void DataStreamManager::OnBuffEnded(const void* owner, std::function<void()> redraw) {
  buffEnded_.emplace_back(owner, std::move(redraw));
}

void DataStreamManager::RemoveBuffEnded(const void* owner) {
  std::erase_if(buffEnded_, [owner](const auto& e) { return e.first == owner; });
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
