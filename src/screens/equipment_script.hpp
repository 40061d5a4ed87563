#pragma once
// Equipment levels (hero sub-tab 1): each hero's five pieces, each paid with that hero's own
// armor material. After a purchase the list is hidden and shown again, so every row redraws.
#include <span>
#include <vector>

#include "platform/engine.hpp"

class Btn_Equipment;

class Equipment_Script : public ff::Component {
 public:
  FF_PER_ENGINE(Equipment_Script*, instance) = nullptr;
  ff::Object* BTN_ALL_ARMOR = nullptr;  // the container of every equipment row
  std::vector<Btn_Equipment*> Rows;     // its rows, where a purchase flashes

  void awake() override { instance = this; }
  void onDestroy() override {
    if (instance == this) instance = nullptr;
  }
  // One level of slot `numb` for hero 0 .. 4.
  void upgrade_armor_1_hero(int numb) { Upgrade(0, numb); }
  void upgrade_armor_2_hero(int numb) { Upgrade(1, numb); }
  void upgrade_armor_3_hero(int numb) { Upgrade(2, numb); }
  void upgrade_armor_4_hero(int numb) { Upgrade(3, numb); }
  void upgrade_armor_5_hero(int numb) { Upgrade(4, numb); }
  void SetUI_Inven_On_Off();
  std::span<const ff::OpEntry> ops() const override;

 private:
  void Upgrade(int hero, int slot);
};
