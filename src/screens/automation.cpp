/*
 * Decides and carries out what plays by itself in the stage battle. Automation::update lets time
 * run only while a wave is on and no popup is open, and calls Second when a second is due; Second
 * checks each stored setting together with Unlocked before it acts. The free functions work on the
 * player record and on the scene's singletons, and skip quests or sweeps whose script is not
 * there. KeysPeak must see the rate regularly, because "best" is judged against the highest value
 * it has seen.
 */
#include "screens/automation.hpp"

#include <algorithm>

#include "activities/fast_quest.hpp"
#include "activities/quest_script.hpp"
#include "activities/rebirth_screens.hpp"
#include "battle/battle_states.hpp"
#include "battle/game_script.hpp"
#include "boss/dungeon_script.hpp"
#include "record/data_manager.hpp"
#include "record/purse.hpp"
#include "rules/data_base_script.hpp"
#include "screens/upgrade_purchases.hpp"

namespace automation {

namespace {

// Dereferences without a check, so the rules must exist by then: Automation::update returns early
// without them, and RebirthFloor tests first.
DataBaseScript& R() { return *DataBaseScript::instance; }

constexpr int kDungeonTypes = 5;
constexpr int kLevelFloor = 10;  // the dungeon floor and the quest level that open their switches

}  // namespace

bool Unlocked(Switch s) {
  const GameData& g = rec();
  switch (s) {
    case Switch::Level: return g.MAX_REBIRTH >= 1;
    case Switch::Rebirth: return g.MAX_REBIRTH >= 5;
    case Switch::Sweep:
      for (int t = 0; t < kDungeonTypes; ++t)
        if (upgrades::DungeonCleared(t) >= kLevelFloor) return true;
      return false;
    case Switch::Quest:
      return std::any_of(g.QuestLv.begin(), g.QuestLv.end(), [](int lv) { return lv >= kLevelFloor; });
  }
  return false;
}

// The cheapest hero is looked up again after each purchase, as prices move. With prices 30, 20, 0,
// 50, 20 and 45 gold, the 0 is skipped and hero 1 wins over the equal hero 4, because only a
// strictly lower price replaces the best. The cap ends the loop even if a purchase changed
// nothing.
int BuyLevels(Game_Script& g) {
  int bought = 0;
  for (int guard = 0; guard < 10000; ++guard) {
    int best = -1;
    for (int h = 0; h < 5; ++h) {
      const int p = g.Player_Data[static_cast<std::size_t>(h)].Price_Upgrade;
      if (p > 0 && (best < 0 || p < g.Player_Data[static_cast<std::size_t>(best)].Price_Upgrade)) best = h;
    }
    if (best < 0 || g.GOLD < g.Player_Data[static_cast<std::size_t>(best)].Price_Upgrade) break;
    g.Upgrade_Hero(best);
    ++bought;
  }
  return bought;
}

void ClaimQuests(bool doubled) {
  if (auto* q = Quest_Script::instance)
    for (int n = 0; n < q->Max_Quest_Inven; ++n)
      for (int guard = 0; guard < 100 && R().Quest_Bool(n); ++guard) {
        if (doubled)
          q->QuestEnd_Video(n);
        else
          q->QuestEnd(n);
      }
  if (auto* f = FastQuest::instance)
    for (int guard = 0; guard < 100 && f->Bool_Clear_This_Quest && !f->Bool_All_Clear; ++guard) f->toget_reward();
}

// Takes the types in turn. With nextType 3 and only type 1 cleared, it tries 3, 4, 0, 1, sweeps
// type 1 and leaves nextType at 2. The turn moves on even when the pass is refused, and stays put
// when no type has a cleared floor.
bool SweepBest(int& nextType) {
  auto* d = Dungeon_Script::instance;
  if (!d || Purse::Current().Amount(Count::RaidTicket) <= 0 || rec().MAX_DUNGEON < R().NEED_DUNGEON_BTN) return false;
  for (int i = 0; i < kDungeonTypes; ++i) {
    const int t = (nextType + i) % kDungeonTypes;
    const int best = upgrades::DungeonCleared(t);
    if (best < 1) continue;
    nextType = (t + 1) % kDungeonTypes;
    return d->enter_dungeon_pass(t, best);
  }
  return false;
}

bool Rebirth(Game_Script& g) {
  const int before = rec().MAX_REBIRTH;
  g.rebirth_orbitads_view();
  // The record's rebirth count tells whether it took place.
  return rec().MAX_REBIRTH != before;
}

// The time is held to at least one second, which avoids a division by zero at the start. 600 keys
// after 180 s make 200 a minute; 700 after 240 s make 175, below 0.95 * 200 = 190, so the peak is
// past. Stages under the rebirth floor leave the peak untouched.
bool KeysPeak::Passed(double now) {
  const int c = rec().ClearStage;
  if (c < R().MIN_REBIRTH_STAGE) return false;
  const double minutes = std::max(1.0, now - runStart_) / 60.0;
  const double rate = R().GetKey_Rebirth(c, 2) / minutes;
  peak_ = std::max(peak_, rate);
  return rate < 0.95 * peak_;
}

// Any negative setting means best. With a rebirth floor of 50, a setting of 30 becomes 50 and 80
// stays 80.
int RebirthFloor(int setting) {
  if (setting <= 0) return setting < 0 ? kRebirthBest : 0;
  return std::max(setting, DataBaseScript::instance ? R().MIN_REBIRTH_STAGE : setting);
}

}  // namespace automation

// Automation ---------------------------------------------------------------------------------------

namespace {

// The run's best keys per minute, kept across the battle's reloads (a defeat, the options' language)
// until the next run begins.
struct RunPeak {
  // No real start is negative, so the first comparison in Second always begins a new run.
  double start = -1;
  automation::KeysPeak peak;
};

}  // namespace

void Automation::update(float dt) {
  Game_Script* g = Game_Script::instance;
  if (!g || !g->started() || !DataBaseScript::instance) return;
  if (Game_Script::Game_State != game_state::Running || g->Popup_State != battle_popup::None) return;
  now_ += dt;
  if (now_ < next_) return;
  // Adding 1, not restarting from now_, keeps the pace: a frame of 3 seconds from zero owes three
  // calls, paid one per update.
  next_ += 1;
  Second(*g);
}

void Automation::Second(Game_Script& g) {
  using namespace automation;
  const ff::PrefStore& prefs = engine().prefs();
  if (prefs.getInt(kQuestKey) != 0 && Unlocked(Switch::Quest)) ClaimQuests(true);
  if (prefs.getInt(kLevelKey) != 0 && Unlocked(Switch::Level)) BuyLevels(g);
  // The keys per minute over the run's play time, as the rebirth page shows them; the peak is
  // watched whatever the setting, so "best" chosen mid-run knows the rates since the game started.
  const double played = g.TIME_STREAM;
  double start = prefs.getInt(kRunStartKey, 0);
  // A start later than the play time cannot belong to this run, so it counts from zero.
  if (start > played || start < 0) start = 0;
  RunPeak& run = engine().context<RunPeak>();
  if (run.start != start) {
    run.peak.RunStarted(start);
    run.start = start;
  }
  const bool past = Unlocked(Switch::Rebirth) && run.peak.Passed(played);
  if (const int floor = RebirthFloor(prefs.getInt(kRebirthKey)); floor != 0 && Unlocked(Switch::Rebirth)) {
    const bool due = floor == kRebirthBest ? past : rec().ClearStage >= floor;
    // After a rebirth the rest of this second is dropped, so no sweep follows in the same call.
    if (due && Rebirth(g)) return;
  }
  if (prefs.getInt(kSweepKey) != 0 && Unlocked(Switch::Sweep)) SweepBest(nextType_);
}
