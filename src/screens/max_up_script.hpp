#pragma once
// The max-up purchase (power sub-tab 1): gems for a higher cap of soul stones, potions or raid
// tickets. After a purchase the whole list is hidden and shown again, so every row redraws.
#include <span>
#include <vector>

#include "platform/engine.hpp"

class Btn_Maxup;

class Max_up_script : public ff::Component {
 public:
  FF_PER_ENGINE(Max_up_script*, instance) = nullptr;
  ff::Object* MAXUP_ALL = nullptr;  // the list of max-up rows
  std::vector<Btn_Maxup*> Rows;     // its rows, where a purchase flashes

  void awake() override { instance = this; }
  void onDestroy() override {
    if (instance == this) instance = nullptr;
  }
  void start() override { Redraw(); }
  void upgrade_maxup(int k);
  std::span<const ff::OpEntry> ops() const override;

 private:
  void Redraw();
};
