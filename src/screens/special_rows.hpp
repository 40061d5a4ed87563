#pragma once
// The special page's rows: one special ability of a hero (display only), the draw's buy button,
// the draw's result popup and a caption label. Each row draws itself when its scene starts and
// whenever it is shown again.
#include <array>
#include <vector>

#include "platform/engine.hpp"
#include "platform/widgets.hpp"

class Btn_Speacial : public ff::Component {
 public:
  int Type_ = 0;  // hero 0-4
  int Numb = 0;   // ability 0-3
  bool StartBool = false;
  int Max_Lv = 20;
  ff::Label* Label_Lv = nullptr;
  ff::Label* Label_Name = nullptr;
  ff::Label* Label_Text = nullptr;
  ff::Sprite* Sprite_Frame = nullptr;
  std::vector<ff::Object*> OB_LOCK;  // the lock marks
  ff::Object* OB_MAXLV = nullptr;

  void start() override;
  void onEnable() override;
  void SetUI();
};

class Btn_Open_Ability : public ff::Component {
 public:
  bool StartBool = false;
  int Price_This = 0;
  ff::Label* Label_Price = nullptr;
  ff::Sprite* Sprite_Btn = nullptr;

  void start() override;
  void onEnable() override;
  void SetUI();
  std::span<const ff::OpEntry> ops() const override;
};

// Receives [hero, ability, outcome, level] by "SetUI_SP": outcome 2 "FAIL", 1 "LEVEL UP" (the
// level after the name), 0 "UNLOCK". A tap or three seconds close it.
class Sp_Popup_ob : public ff::Component {
 public:
  static constexpr float kShownFor = 3;
  ff::Label* Label_Top = nullptr;
  ff::Label* Label_Name = nullptr;
  ff::Label* Label_Text = nullptr;

  void start() override { startRoutine(WaitClose()); }
  // Hidden with the hero's page (the back key, its close button), it goes: it would otherwise wait
  // there, its timer ended, for the page to open again. Only within a frame, where a destroyed
  // object waits for the frame's end; outside one it would go at once, under the hiding.
  void onDisable() override {
    if (engine().inFrame()) toclose();
  }
  void SetUI_SP(const std::vector<int>& data);
  void toclose();
  ff::Routine WaitClose();
  std::span<const ff::OpEntry> ops() const override;
};

class Label_Passive_Speacial : public ff::Component {
 public:
  ff::Label* Label_This = nullptr;
  void SetText(const std::string& text);
  std::span<const ff::OpEntry> ops() const override;
};
