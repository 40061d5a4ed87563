#pragma once
// The running clocks while the game is open: up to 20 timed buffs and the countdown to the
// next free raid ticket. They count the scaled frame time, so the game speed speeds them up
// and a frozen or paused game stops them; nothing is credited for time the game was closed.
// The values come from the record when the manager's scene starts and go back into it through
// the battle save. Put one in every scene where the clocks run; in the start scene, after the
// DataManager (components start in creation order, and the record must be loaded first).
//
// A free ticket goes into the live block (Purse::Current(): the battle's while one runs) and is
// saved with it; the cap is checked against the live count.
#include <array>
#include <functional>
#include <vector>

#include "platform/engine.hpp"

class DataStreamManager : public ff::Component {
 public:
  FF_PER_ENGINE(DataStreamManager*, instance) = nullptr;

  static constexpr int kBuffs = 20;
  static constexpr int RAID_TIME = 300;  // seconds to earn one raid ticket

  std::array<float, kBuffs> TimeBuff{};  // seconds left of each buff
  std::array<bool, kBuffs> BuffBool{};   // whether each buff is running
  float Time_raid_T = 0;                 // seconds left until the next raid ticket

  void awake() override { instance = this; }
  void onDestroy() override {
    if (instance == this) instance = nullptr;
  }
  void start() override;
  void update(float dt) override { StreamTime(dt); }
  void onPause(bool paused) override;

  void GetFirstData();
  void GetBuffData();
  void Check_Error_Data();
  void StreamTime(float dt);

  // Called when a buff runs out (the buff panel redraws itself); `owner` removes it again.
  void OnBuffEnded(const void* owner, std::function<void()> redraw);
  void RemoveBuffEnded(const void* owner);

 private:
  std::vector<std::pair<const void*, std::function<void()>>> buffEnded_;
};
