#pragma once
// The dungeon tab's controller: the raid tickets (count, cap, the countdown to the next free
// one, shown on the labels it is handed while the tab is open), entering a dungeon (one ticket,
// then the boss fight) and sweeping a cleared one (one ticket, its material at once, no fight).
// The tab's rows call `todungeon` / `todungeon_pass` (or `enter_dungeon` / `enter_dungeon_pass`).
//
// Every step of a dungeon is one durable write: the entry stores the chosen dungeon, the mark of
// a fight under way ("DUNGEON_PENDING") and the spent ticket in one save; the fight's end
// (clear, fail or the saving exit) stores its result and clears the mark in one save. A fight
// cut short by a quit or a kill is a fight left early: its ticket stays spent and it pays
// nothing. The next start of the battle finds the mark, clears it and tells the player once
// (text 982) instead of playing the fight again (see `start`).
#include <functional>

#include "platform/engine.hpp"
#include "platform/widgets.hpp"

class Dungeon_Script : public ff::Component {
 public:
  FF_PER_ENGINE(Dungeon_Script*, instance) = nullptr;

  ff::Label* Label_Ticket = nullptr;
  ff::Label* Label_Ticket_Time = nullptr;
  int TimeLast = 0;
  int Max_Ticket = 1;
  // Whether the dungeon tab is the one shown; the labels are refreshed only then.
  std::function<bool()> TabOpen;
  // The rows' own refresh (Btn_Dungeon.SetUI on every row), run after a sweep.
  std::function<void()> RefreshRows;
  // Whether this tab looks for a fight cut short as it starts (off for the time-away run).
  bool CheckCutShort = true;
  // The text that tells a fight was cut short.
  static constexpr int kCutShortText = 982;

  void awake() override;
  void start() override;
  void update(float dt) override;
  void onDestroy() override;

  void Set_Max_Ticket();
  void SetUI();
  void SetUI_Invens();
  // Enter dungeon `stage` of type `mode`: false (nothing done) without a ticket.
  bool enter_dungeon(int mode, int stage);
  // Sweep dungeon `stage` of type `mode`: false (nothing done) for a stage below 1 or without a ticket.
  bool enter_dungeon_pass(int mode, int stage);
  void todungeon(int mode, int stage) { enter_dungeon(mode, stage); }
  void todungeon_pass(int mode, int stage) { enter_dungeon_pass(mode, stage); }
  void enter_d_1(int n) { enterByType(0, n); }
  void enter_d_2(int n) { enterByType(1, n); }
  void enter_d_3(int n) { enterByType(2, n); }
  void enter_d_4(int n) { enterByType(3, n); }
  void enter_d_5(int n) { enterByType(4, n); }

  std::span<const ff::OpEntry> ops() const override;

 private:
  void enterByType(int mode, int stage);
  void tellCutShort();
  std::string shownTicket_, shownTime_;
};
