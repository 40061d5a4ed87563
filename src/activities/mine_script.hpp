#pragma once
// The mine screen: start, taps on the rock, the collection and the way back to the lobby.
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/widgets.hpp"

class Mine_Script : public ff::Component {
 public:
  FF_PER_ENGINE(Mine_Script*, instance) = nullptr;

  ff::Object* BTN_START = nullptr;
  ff::Object* BTN_GETGEM = nullptr;
  ff::Label* LABEL_GETGEM = nullptr;
  ff::Label* LABEL_REGENGEM = nullptr;
  ff::Label* LABEL_MAXGEM = nullptr;
  ff::Animator* MinerAni = nullptr;
  std::vector<ff::Object*> POS_EF;  // where on the rock a tap shows its effect
  ff::Template EF_HIT;
  ff::Object* EffectParent = nullptr;    // where the tap effects are copied to
  ff::ProgressBar* Bar_Regen = nullptr;  // the wait toward the next gem (optional)

  void awake() override { instance = this; }
  void start() override;
  void update(float dt) override;
  void onDestroy() override {
    if (instance == this) instance = nullptr;
  }

  void tostart();
  void touch_mine();
  void GetGem();
  void tolobby();

  std::span<const ff::OpEntry> ops() const override {
    static constexpr ff::OpEntry table[] = {
        ff::op<&Mine_Script::tostart>("tostart"), ff::op<&Mine_Script::touch_mine>("touch_mine"),
        ff::op<&Mine_Script::GetGem>("GetGem"), ff::op<&Mine_Script::tolobby>("tolobby")};
    return table;
  }

 private:
  void redraw();
};

// The developer overlay of the generator: its count and its wait, two lines.
class Mine_TestOverlay : public ff::Component {
 public:
  ff::Label* Label_Text = nullptr;
  void update(float dt) override;
};

// The mine's board under the header: both levels with what they give now, and how long until
// the mine is full at this speed ("Full!" once it is), every frame.
class Mine_Board : public ff::Component {
 public:
  ff::Label* Label_SpeedLv = nullptr;
  ff::Label* Label_Interval = nullptr;
  ff::Label* Label_MaxLv = nullptr;
  ff::Label* Label_Cap = nullptr;
  ff::Label* Label_FullIn = nullptr;
  int FullText = 1451;  // language text shown at the cap

  void start() override;
  void update(float dt) override;
  // Whole seconds until the cap: the wait left for the next gem and one interval per gem after it.
  static int SecondsUntilFull(int gems, int cap, float interval, float stream);

 private:
  std::string fullText_;
};
