#pragma once
// The upgrade rows of the menu's pages. Each row shows one item: its level, what it gives now
// and after the next level (the gain in green), the price, and a buy button that dims while the
// player cannot pay (it is never disabled) and gives way to a maximum plate at the top level.
// A row draws itself (SetUI) when its scene starts and again whenever it is shown; the rows
// with a clock check affordability again every Time_Repeat seconds of scaled time.
//
// Scene setup: a row component on the row's object, its item and widgets set by the page
// (screens/pages_upgrades.cpp); any widget may be null.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/widgets.hpp"

class UpgradeRow : public ff::Component {
 public:
  int Numb = 0;                      // which item the row shows
  bool StartBool = false;            // set up once
  int Price_This = 0;                // price of the next level, as last computed
  ff::Object* OB_UPGRADE = nullptr;  // shown while the item can still be raised
  ff::Object* OB_MAXLV = nullptr;    // shown at the top level
  float Stream_Time = 0;
  float Time_Repeat = 0.5f;
  ff::Label* Label_Lv = nullptr;
  ff::Label* Label_Name = nullptr;
  ff::Label* Label_Text = nullptr;
  ff::Label* Label_Effect = nullptr;
  ff::Label* Label_Price = nullptr;
  ff::Sprite* Sprite_Button = nullptr;  // the buy button's picture, dimmed while unaffordable
  ff::Object* Button = nullptr;         // the buy button, where a purchase flashes

  void start() override;
  void onEnable() override;
  virtual void SetUI() = 0;
  virtual void CheckBtn() = 0;

 protected:
  // The refresh clock of the rows that have one.
  void Clock(float dt);
};

class Btn_Powerup : public UpgradeRow {
 public:
  bool ACTIVE_ON_RED = false;  // the power-up is affordable
  void update(float dt) override { Clock(dt); }
  void SetUI() override;
  void CheckBtn() override;
};

class Btn_Maxup : public UpgradeRow {
 public:
  void update(float dt) override { Clock(dt); }
  void SetUI() override;
  void CheckBtn() override;
};

class Btn_Equipment : public UpgradeRow {
 public:
  int HeroNum = 0;
  void update(float dt) override { Clock(dt); }
  void SetUI() override;
  void CheckBtn() override;
};

class Btn_Artifact : public UpgradeRow {
 public:
  int This_Index = 1;
  ff::Sprite* Sprite_Icon = nullptr;        // the artifact's picture
  ff::Sprite* Sprite_Price_Icon = nullptr;  // key or gem, by the price type
  ff::Object* BTN_UPGRADE = nullptr;
  ff::Object* BTN_MAXLV = nullptr;
  bool Affordable = false;  // what the last CheckBtn found, for Buy_Artipact

  void SetUI() override;
  void CheckBtn() override;
  // The buy button: the purchase, when the last check found it affordable.
  void Buy_Artipact();
  std::span<const ff::OpEntry> ops() const override;

 private:
  int type_ = 0, level_ = 0, max_ = 0;
};

// What the dungeon rows' presses reach: the dungeon tab's controller, which comes with the boss
// mode and fills these in (per run); until then a press does nothing.
struct DungeonPresses {
  std::function<void(int mode, int stage)> todungeon;
  std::function<void(int mode, int stage)> todungeon_pass;
};

class Btn_Dungeon : public UpgradeRow {
 public:
  int Mode = 0;
  int Stage = 1;
  bool Deactive_bool = false;             // locked: hidden when the page asks
  ff::Label* Label_Numb = nullptr;        // the stage number
  ff::Label* Label_Reward = nullptr;      // the material a clear brings
  std::vector<ff::Sprite*> Sprite_Color;  // the row's pictures in the mode's colour
  ff::Sprite* Sprite_Reward = nullptr;
  std::vector<ff::Sprite*> Sprite_Reward_Frame;
  ff::Object* BTN_ENTER = nullptr;
  ff::Object* BTN_PASS = nullptr;
  ff::Sprite* Sprite_Enter = nullptr;
  ff::Sprite* Sprite_Pass = nullptr;
  ff::Object* OB_LOCK = nullptr;

  void SetUI() override;
  void CheckBtn() override;
  // The same clock as the other rows, run by nobody in the game; a page may call it.
  void Check_Update(float dt) { Clock(dt); }
  void Deactive_This();
  void enter_dungeon();
  void enter_dungeon_pass();
  std::span<const ff::OpEntry> ops() const override;
};

// A list of rows shown a page at a time, with arrows and "page / pages"; the rows of the page
// shown redraw themselves as they appear.
class Row_Pages : public ff::Component {
 public:
  std::vector<ff::Object*> Pages;
  int Page = 0;
  ff::Object* OB_LEFT = nullptr;
  ff::Object* OB_RIGHT = nullptr;
  ff::Label* Label_Page = nullptr;
  std::function<void(int)> OnPage;  // told the page after every turn

  void awake() override { Show(Page); }
  void Show(int page);
  void toleft_page();
  void toright_page();
  void topage(int page);
  std::span<const ff::OpEntry> ops() const override;
};

// Runs a step every frame with the frame's scaled time: the clocks of the pages' components, added
// with the pages' widgets.
class Frame_Clock : public ff::Component {
 public:
  std::function<void(float)> Step;
  void update(float dt) override {
    if (Step) Step(dt);
  }
};

// The purchase flash of the menu over the button that was pressed.
void MenuFlash(ff::Object* button);
// "+v% -> [99ff00]+v'[-]%" below the top level, "[99ff00]+v[-]%" at it.
std::string GainText(int now, int next, bool atMax);
