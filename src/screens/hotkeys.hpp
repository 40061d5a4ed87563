#pragma once
// The battle's keyboard: 1-5 cast a hero's skill (or revive the fallen hero), Space pauses the
// battle (again: goes on), Tab and Shift+Tab step through the bottom tabs, Q opens the quests, M
// buys many levels of the cheapest hero. Each key presses the button a tap would press, and only
// when a tap there would reach it: nothing covers it (an overlay, a popup, a locked tab) and the
// battle shows no popup of its own. Space opens the battle's pause popup where the battle's own
// pause would (nothing open over the field) and closes it again.
// The back key stays the battle's. The help overlay's last page lists the keys; the pause page
// opens it there.
#include <array>
#include <span>

#include "platform/engine.hpp"
#include "screens/menu_pages.hpp"

class Scroll_Page;

class Hotkeys : public ff::Component {
 public:
  // The bottom tabs from left to right, as Tab steps through them.
  static constexpr std::array<int, 7> kTabOrder{0, 6, 1, 5, 3, 2, 4};

  std::array<ff::Object*, 5> Skill_Button{};  // the battle's skill bar
  std::array<ff::Object*, 8> Tab_Button{};    // by bottom_tab index; 7 (rebirth) has none
  ff::Object* Btn_Quest = nullptr;
  ff::Object* Btn_Quest_Close = nullptr;
  int Help_Page = -1;  // the keys' page of the help overlay

  void update(float dt) override;

  // What one key does now; false when it does nothing.
  bool Press(ff::Key key);
  // Opens the help overlay on the keys' page; opened from the pause page, closing it goes back there.
  void tohelp_keys();
  // Whether a tap at the centre of the object would reach it.
  bool Tappable(const ff::Object* o) const;

  std::span<const ff::OpEntry> ops() const override;

 private:
  bool free() const;
  bool pause();
  bool press(ff::Object* o);
  bool stepTab(int direction);
  bool buyCheapest();
  bool backToPause_ = false;
};

// The battle's pause popup holds the whole battle still: the game's time stops (the fights, the
// buff and raid-ticket clocks, the skill charge, every timed routine, the flying pickups) and the
// music falls silent, until the popup closes (Space again, a tap anywhere, the back key). It
// watches the popup, so whatever opens or closes it holds or lets go; it updates after the keys.
class Pause_Hold : public ff::Component {
 public:
  void update(float dt) override;
  void onDestroy() override;
  bool Held() const { return held_; }

 private:
  void hold();
  void release();
  bool held_ = false;
  float scale_ = 1;          // the time scale the pause found
  bool musicMuted_ = false;  // and whether the music was silent already
};

namespace menu {

// The component, made with the first of these that needs it.
Hotkeys& HotkeysOf(Builder& b);
// The pause page's row that opens the keys' help.
void AddHotkeyRow(Builder& b, Scroll_Page& page);
// The keys' page, appended to the help overlay's pages.
void BuildHotkeyHelp(Builder& b, Game_Script_UI& m, ff::Object& helpOverlay);
// Points the keys at the buttons they press, once the menu is built.
void WireHotkeys(Builder& b, Game_Script_UI& m, Game_Script* g);

}  // namespace menu
