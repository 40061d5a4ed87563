#pragma once
// The mine's two upgrades bought with gold: a shorter wait per gem and a higher cap.
#include "platform/engine.hpp"
#include "platform/widgets.hpp"

class Mine_Shop : public ff::Component {
 public:
  FF_PER_ENGINE(Mine_Shop*, instance) = nullptr;

  ff::Label* Label_SpeedLv = nullptr;
  ff::Label* Label_MaxLv = nullptr;
  ff::Label* Label_Price_Speed = nullptr;
  ff::Label* Label_Price_Max = nullptr;
  ff::Label* Label_NowSpeed = nullptr;
  ff::Label* Label_NowMax = nullptr;
  int Price_Speed = 0;
  int Price_Max = 0;
  ff::Object* UI_UPGRADEBTN_SPEED = nullptr;
  ff::Object* UI_UPGRADELABEL_SPEED = nullptr;
  ff::Object* UI_UPGRADEBTN_MAX = nullptr;
  ff::Object* UI_UPGRADELABEL_MAX = nullptr;

  // The last level sold here; above it the button gives way to its caption.
  static constexpr int kLastLevel = 10;
  // Gold for the next level after level `level` of either upgrade (32-bit like every price).
  static int PriceAt(int level);

  void awake() override { instance = this; }
  void update(float dt) override;
  void onDestroy() override {
    if (instance == this) instance = nullptr;
  }

  void upgrade_speed();
  void upgrade_max();

  std::span<const ff::OpEntry> ops() const override {
    static constexpr ff::OpEntry table[] = {ff::op<&Mine_Shop::upgrade_speed>("upgrade_speed"),
                                            ff::op<&Mine_Shop::upgrade_max>("upgrade_max")};
    return table;
  }

 private:
  void buy(int& price, std::size_t level, const char* done);
  float shownInterval_ = -1;  // the speed row is worded again only when the interval changes
};
