#pragma once
// The dungeon tab's controller: the raid tickets (count, cap, the countdown to the next free
// one, shown on the labels it is handed while the tab is open), entering a dungeon (one ticket,
// then the boss fight) and sweeping a cleared one (one ticket, its material at once, no fight).
// The tab's rows call `todungeon` / `todungeon_pass` (or `enter_dungeon` / `enter_dungeon_pass`).
//
// A ticket spent is never lost: the chosen dungeon and a pending mark are stored before the
// ticket is spent and saved, and the mark is cleared only once the fight's result is saved (or
// the player leaves it). While the mark is set, the next start of the battle goes back into
// that fight (see `start`). A kill in the moment between the two writes can at worst give one
// fight without its ticket, never a ticket without its fight.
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
  // Set false where a scene must not be left on its own (a bare test scene).
  bool ResumePending = true;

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
  std::string shownTicket_, shownTime_;
};
