#pragma once
// What plays by itself: the four switches the player earns ("AUTO_LEVEL", "AUTO_REBIRTH_FLOOR",
// "AUTO_SWEEP", "AUTO_QUEST") and the decisions behind them, which the sim's player policy makes
// the same way. Everything acts through the operations a tap calls.
#include <span>

#include "platform/engine.hpp"

class Game_Script;

namespace automation {

inline constexpr const char* kLevelKey = "AUTO_LEVEL";            // 0/1
inline constexpr const char* kRebirthKey = "AUTO_REBIRTH_FLOOR";  // 0 off, -1 best, else the floor
inline constexpr const char* kSweepKey = "AUTO_SWEEP";            // 0/1
inline constexpr const char* kQuestKey = "AUTO_QUEST";            // 0/1
inline constexpr int kRebirthBest = -1;

enum class Switch { Level, Rebirth, Sweep, Quest };

// What opens each switch: the first rebirth, the fifth, floor 10 of any dungeon cleared, quest
// level 10 of any quest.
bool Unlocked(Switch s);

// Buys the cheapest next hero level while the gold lasts; the levels bought.
int BuyLevels(Game_Script& g);
// Claims every quest and the fast quest that are ready; `doubled` takes the doubled claim.
void ClaimQuests(bool doubled);
// A sweep of the best cleared floor of the next type that has one, from `nextType` (moved past
// the type looked at); true when a ticket was spent.
bool SweepBest(int& nextType);
// The offer rebirth; true when it took place.
bool Rebirth(Game_Script& g);

// The keys a rebirth would give per minute of the run, and their best: past the peak once they
// fell a twentieth below it (never below the rebirth floor).
class KeysPeak {
 public:
  void RunStarted(double now) {
    runStart_ = now;
    peak_ = 0;
  }
  // Looks at the run at game second `now`; true once past the peak.
  bool Passed(double now);

 private:
  double runStart_ = 0, peak_ = 0;
};

// The chosen floor, held to the rebirth floor: 0 off, -1 best.
int RebirthFloor(int setting);

}  // namespace automation

// The switches at play in the stage battle: once a game second while a wave runs, each that is
// on and open does its part (the quests, the hero levels, the rebirth, then a sweep). Off, it
// does nothing at all. The run's keys per minute are the rebirth page's: over the play time
// since the run began.
class Automation : public ff::Component {
 public:
  void update(float dt) override;

 private:
  void Second(Game_Script& g);

  double now_ = 0, next_ = 1;
  int nextType_ = 0;
};
