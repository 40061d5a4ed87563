#pragma once
// Button-message relays: a tap (or another pointer trigger) becomes a named call with an integer.
#include <string>

#include "platform/engine.hpp"
#include "platform/widgets.hpp"

enum class Trigger { OnClick = 0, OnMouseOver = 1, OnMouseOut = 2, OnPress = 3, OnRelease = 4, OnDoubleClick = 5 };

class UIButtonMessageInt : public ff::Component {
 public:
  ff::ObjectRef target;      // the relay's own object when empty
  std::string functionName;  // nothing is sent when empty
  Trigger trigger = Trigger::OnClick;
  bool includeChildren = false;
  int num = 0;
  bool mStarted = false;

  UIButtonMessageInt() = default;
  UIButtonMessageInt(ff::Object* to, std::string function, int number = 0)
      : target(to), functionName(std::move(function)), num(number) {}

  void start() override;
  void onEnable() override;
  void onPointer(ff::PointerEvent e) override;
  void Send();

 protected:
  virtual int Value() const { return num; }
  // False stops a trigger before anything is sent.
  virtual bool MaySend() { return true; }

 private:
  bool highlighted_ = false;
};

class BtnMsg : public UIButtonMessageInt {
 public:
  using UIButtonMessageInt::UIButtonMessageInt;
  void GetNumb_(int getnumber) { num = getnumber; }
  std::span<const ff::OpEntry> ops() const override {
    static constexpr ff::OpEntry table[] = {ff::op<&BtnMsg::GetNumb_>("GetNumb_")};
    return table;
  }
};

class UIButtonMessageStage : public UIButtonMessageInt {
 public:
  int Stage_Num = 0;
  ff::Sprite* Sprite_Btn = nullptr;
  ff::Label* Label_Stage = nullptr;
  bool ActiveStage = false;
  ff::Object* Sprite_Star = nullptr;

  void onEnable() override;

 protected:
  int Value() const override { return Stage_Num; }
  bool MaySend() override;
};
