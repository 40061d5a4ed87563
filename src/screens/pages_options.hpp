#pragma once
// The options page on the pause overlay (one page that scrolls, in groups), the battle's popups
// that belong to the options (language, cloud wait, reset, data information, save and load
// confirmations) and the services' own screens (leaderboards, achievements).
#include <array>
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "screens/menu_pages.hpp"

// A column of rows that scrolls inside a window: rows wholly inside it show, the others hide.
// Dragging moves it; "Scroll" with -1 or 1 moves it by most of a window.
class Scroll_Page : public ff::Component {
 public:
  float Top = -300, Bottom = 300;  // the window, in the parent's units
  float Offset = 0;
  struct Row {
    ff::Object* object;
    float y, height;
  };
  std::vector<Row> Rows;
  float Length = 0;

  ff::Object& Add(ff::Object& row, float height);
  float MaxOffset() const;
  // Takes out the rows below that object (a group the scene leaves empty); the rest close up.
  void Drop(const ff::Object& under);
  void Scroll(int direction);
  // Brings a row into the window (for the page's own jumps and for scripts).
  void ShowRow(const ff::Object& row);
  void Place();
  void onEnable() override { Place(); }
  void update(float dt) override;
  std::span<const ff::OpEntry> ops() const override;

 private:
  bool dragging_ = false;
  float dragFrom_ = 0, offsetFrom_ = 0;
};

namespace menu {

// The scrolling content of the pause overlay, with its window and arrows.
Scroll_Page& OptionsScroll(Builder& b, ff::Object& overlay, float top, float bottom);
// A group title and a row of the scrolling page.
ff::Object& ScrollGroup(Builder& b, Scroll_Page& page, const std::string& name, int text);
ff::Object& ScrollRow(Builder& b, Scroll_Page& page, const std::string& name, float height);
// The options' groups, after whatever the page already holds.
void BuildOptionsPage(Pages& p, Scroll_Page& page);
// The options' popups over the battle, and the services' screens.
void BuildOptionPopups(Pages& p, ff::Object& uiRoot);
// The comparison before a cloud load: the lines' captions and the two columns of values
// (this game's, the cloud's), for the battle's popup and the lobby's panel.
void CloudCompareRows(Builder& b, ff::Object& compare, int depth, std::array<std::vector<ff::Label*>, 2>& columns);
// The services' own screens ("UI_SERVICES", hidden until the client is asked to show one).
void BuildServicesScreen(Builder& b, ff::Object& uiRoot);

}  // namespace menu

// The services' own screens, drawn by the game: one leaderboard at a time (its best scores and
// the player's place) or the achievements (locked, or unlocked with the time). The lists come
// from the client on a later frame; until then the screen says it is waiting.
class Services_Screen : public ff::Component {
 public:
  FF_PER_ENGINE(Services_Screen*, instance) = nullptr;
  int Screen = 0;  // services_screen
  int Board = 1;   // leaderboard number shown
  ff::Label* Label_Title = nullptr;
  ff::Label* Label_Own = nullptr;
  ff::Label* Label_Status = nullptr;
  std::vector<ff::Label*> Label_Names, Label_Values;
  std::vector<ff::Sprite*> Sprite_States;
  ff::Object* OB_ARROWS = nullptr;

  void awake() override;
  void onDestroy() override;
  void Open(int screen);
  void tox_services();
  void toboard(int step);
  std::span<const ff::OpEntry> ops() const override;

 private:
  void fetch();
  void clear();
  std::uint64_t asked_ = 0;
};
