#pragma once
// The displays of a rebirth's gains: the preview on the rebirth panel (`Enable_RebirthUI`) and
// the rebirth loading screen (`Rebirth_Loading`), which shows what the last rebirth granted, read
// from the hand-over keys the rebirth wrote ("KEY_INS", "KEY_STRING_INS", "HONER_INS").
#include <string>

#include "platform/engine.hpp"
#include "platform/widgets.hpp"

// The play time (whole seconds of the record's MAX_TIME) at which the current run began: written
// by the rebirth screen, 0 before the first rebirth.
inline constexpr const char* kRunStartKey = "REBIRTH_RUN_START";

// On the rebirth panel: what the plain rebirth would give (keys, the honor range), the keys per
// minute of this run that makes (those keys over the run's play time), and what it takes (gold,
// the floor, the hero levels). Refreshed each time the panel is shown, and every
// 0.5 s while it is, with the battle's own part of the panel (`Game_Script::SetUI_Rebirth`).
class Enable_RebirthUI : public ff::Component {
 public:
  ff::Label* Label_Get_Key = nullptr;
  ff::Label* Label_Get_Honor = nullptr;
  ff::Label* Label_Key_Rate = nullptr;
  int nowstage_ = 0;
  double double_key_ = 0;
  // What is lost.
  ff::Label* Label_Lose_Gold = nullptr;
  ff::Label* Label_Lose_Wave = nullptr;
  ff::Label* Label_Lose_Levels = nullptr;
  ff::Label* Label_Price_Gem = nullptr;  // the gem rebirth's price
  float Stream_Time = 0;
  float Time_Repeat = 0.5f;

  void onEnable() override;
  void update(float dt) override;
  void SetUI_Enable();
  // Keys over the run's play time, per minute (a run shorter than a minute counts as one).
  static double KeysPerMinute(double keys, double playedSeconds, double runStartSeconds);
};

// The rebirth loading screen: the keys and honor just granted count up from 0 and land on the
// exact amounts ("+" and the stored text), with the rebirth sound as the screen opens.
class Rebirth_Loading : public ff::Component {
 public:
  ff::Label* Label_Number = nullptr;
  ff::Label* Label_Honer_Num = nullptr;
  ff::Label* Label_Stage = nullptr;  // the floor the rebirth left, when shown
  float CountTime = 1.2f;            // seconds of the count-up; 0 shows the amounts at once

  void start() override;
  void update(float dt) override;
  // Whether the count has reached the granted amounts.
  bool Counted() const { return stream_ >= CountTime; }

 private:
  void show(float share);
  float stream_ = 0;
  double keys_ = 0;
  int honor_ = 0;
  std::string keyText_;
};
