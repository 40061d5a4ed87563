#pragma once
// Small display components the scenes place on their labels and panels.
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/widgets.hpp"

// Plays its clip at its speed whenever shown, stopping any other clip of the object's animator.
class UI_MOVE : public ff::Component {
 public:
  std::string Animation_Move;  // the clip
  std::string Animation_Name;
  float Animation_Speed = 1;
  void onEnable() override;
};

// The gold and gem header: the record's gold and gems as plain numbers, every frame.
class UI_TOPFORM : public ff::Component {
 public:
  ff::Label* LABEL_GOLD = nullptr;
  ff::Label* LABEL_GEM = nullptr;
  void update(float dt) override;

 private:
  double shownGold_ = -1, shownGem_ = -1;
};

// One of the loading tips (language texts 110..114), chosen when its scene starts.
class TipText : public ff::Component {
 public:
  ff::Label* Label_TipText = nullptr;
  int TipTextNumber = 0;  // the tip shown
  void start() override;
};

// Shows the text it is sent ("SetLabelMessage").
class Label_Message : public ff::Component {
 public:
  ff::Label* Label_This = nullptr;
  void SetLabelMessage(const std::string& text);
  std::span<const ff::OpEntry> ops() const override {
    static constexpr ff::OpEntry table[] = {ff::op<&Label_Message::SetLabelMessage>("SetLabelMessage")};
    return table;
  }
};

// "v " and the stored version, when its scene starts.
class Label_Ver : public ff::Component {
 public:
  ff::Label* Label_This = nullptr;
  void start() override;
};

// Show-all and hide-all switches over a list of objects.
class Ios_Active : public ff::Component {
 public:
  std::vector<ff::Object*> Deactive_Ob;
  void Active_All();
  std::span<const ff::OpEntry> ops() const override {
    static constexpr ff::OpEntry table[] = {ff::op<&Ios_Active::Active_All>("Active_All")};
    return table;
  }
};

class Ios_DeActive : public ff::Component {
 public:
  std::vector<ff::Object*> Deactive_Ob;
  void Active_All();
  std::span<const ff::OpEntry> ops() const override {
    static constexpr ff::OpEntry table[] = {ff::op<&Ios_DeActive::Active_All>("Active_All")};
    return table;
  }
};

// A plain number: the amount without decimals or grouping ("1234567").
std::string PlainNumber(double amount);
