#pragma once
// The running clocks while the game is open: up to 20 timed buffs and the countdown to the
// next free raid ticket. They count the scaled frame time, so the game speed speeds them up
// and a frozen or paused game stops them; nothing is credited for time the game was closed.
// The values come from the record when the manager's scene starts and go back into it through
// the battle save. Put one in every scene where the clocks run; in the start scene, after the
// DataManager (components start in creation order, and the record must be loaded first).
#include <array>
#include <functional>

#include "platform/engine.hpp"

class DataStreamManager : public ff::Component {
 public:
  static inline DataStreamManager* instance = nullptr;

  static constexpr int kBuffs = 20;
  static constexpr float RAID_TIME = 300;  // seconds to earn one raid ticket

  std::array<float, kBuffs> TimeBuff{};    // seconds left of each buff
  std::array<bool, kBuffs> BuffBool{};     // whether each buff is running
  float Time_raid_T = 0;                   // seconds left until the next raid ticket

  // Hooks the stage battle sets while it runs ("GamePlay"); each is skipped while unset.
  // Redraws the buff panel after a buff ran out.
  static inline std::function<void()> RefreshBuffPanel;
  // Adds one raid ticket to the battle's own currency block and runs the battle save (which
  // also stores Time_raid_T). Unset, the ticket goes into the record and the record is saved.
  static inline std::function<void()> GrantBattleRaidTicket;
  // The raid-ticket cap of the rules; unset, the record's UpgradeLv[2] + 2.
  static inline std::function<int()> RaidTicketCap;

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
};
