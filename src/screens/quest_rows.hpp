#pragma once
// One entry of the quest list: the quest's name and level, its progress against the need on a
// bar, the reward and the two claim buttons, or the maximum mark once the quest is finished.
// Drawn when its scene starts, whenever it is shown again and every second.
#include "platform/engine.hpp"
#include "platform/widgets.hpp"

class Btn_Quest : public ff::Component {
 public:
  int Numb = 0;  // quest 0-10
  bool StartBool = false;
  float Stream_Time = 0;
  float Time_Repeat = 1;
  ff::Label* Label_Name = nullptr;
  ff::Label* Label_Value = nullptr;
  ff::Label* Label_Reward = nullptr;
  ff::ProgressBar* Bar = nullptr;
  ff::Object* BTN_REWARD = nullptr;  // claim: sends its quest number ("GetNumb_")
  ff::Object* BTN_VIDEO = nullptr;   // doubled claim
  ff::Sprite* Sprite_Reward = nullptr;
  ff::Sprite* Sprite_Video = nullptr;
  ff::Object* OB_MAXLV = nullptr;
  bool Claimable = false;  // as the last SetUI found it

  void start() override;
  void onEnable() override;
  void update(float dt) override;
  void SetUI();
  void CheckBtn(bool reached);
  std::span<const ff::OpEntry> ops() const override;
};
