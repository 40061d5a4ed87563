#pragma once
// Feeds the fast quests' progress counters, kept in the player record (`Fast_Quest_Now_Value`,
// one per goal kind), from the battle and the reward offers. After a kill report the fast quests,
// which sit above the battle, hear it through the listener they set as they wake.
#include <functional>

class TrackingManager {
 public:
  static void TRK_KILL_ENEMY(int n);       // counter 1
  static void TRK_KILL_ENEMY_BOSS(int n);  // counter 2
  static void TRK_DRAW_EQUIPMENT(int n);   // counter 3
  static void TRK_ADS_VIEW();              // counter 4

  // The battle calls it after each kill report: the fast quests refresh a kill goal.
  static void Check_Fast_Quest_Clear_Enemy_Kill();
  // Told by Check_Fast_Quest_Clear_Enemy_Kill (the fast quests' own refresh); an empty function
  // removes it.
  static void SetKillListener(std::function<void()> listener);
};
