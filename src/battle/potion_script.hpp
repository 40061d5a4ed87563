#pragma once
// The potion panel: the heroes' health (bars with their trailing bars, labels, graves, drink
// buttons), drinking by hand and automatically below each hero's threshold, and the gem purchases
// of potions, soul stones and raid tickets with their buy buttons.
//
// Automatic drinking runs only while the health panel is shown (`Panel` active on screen): the
// panel is where the player keeps an eye on it. In a run that draws nothing there is no panel and
// nobody drinks by themselves. The shop's pack buttons are refreshed every 0.5 s while `Shop` is
// shown. One per battle scene, made in every run; every widget reference may be null.
#include <array>

#include "platform/engine.hpp"
#include "platform/widgets.hpp"

class MonsterScript;

class Potion_Script : public ff::Component {
 public:
  FF_PER_ENGINE(Potion_Script*, instance) = nullptr;
  static constexpr int kHeroes = 5;

  std::array<ff::ProgressBar*, kHeroes> BAR_HP{};
  std::array<ff::ProgressBar*, kHeroes> BAR_HP_after{};
  std::array<ff::Label*, kHeroes> Label_Hp{};
  std::array<MonsterScript*, kHeroes> PlayerSc{};  // taken from the battle when left empty
  std::array<ff::Object*, kHeroes> UI_OB_GRAVE{};
  std::array<ff::Sprite*, kHeroes> Sprite_P_Btn{};
  std::array<float, kHeroes> AfterHp{};
  std::array<float, kHeroes> Stream_Time_Auto_Potion{};

  // Element 0 on the potion panel, 1 in the shop.
  std::array<ff::Object*, 2> BTN_BUY{};
  std::array<ff::Object*, 2> BTN_LOCK{};
  ff::Object* BTN_RAIDTICKET_BUY = nullptr;
  ff::Object* BTN_RAIDTICKET_LOCK = nullptr;
  ff::Object* BTN_SHOP_NORMAL_SSTONE_BUY = nullptr;
  ff::Object* BTN_SHOP_NORMAL_SSTONE_LOCK = nullptr;
  ff::Object* BTN_SHOP_NORMAL_DSTONE_BUY = nullptr;
  ff::Object* BTN_SHOP_NORMAL_DSTONE_LOCK = nullptr;
  ff::Label* Label_Price_Potion = nullptr;
  ff::Label* Label_Price_Soulstone = nullptr;
  ff::Label* Label_Price_Dstone = nullptr;
  ff::Label* Label_Price_Potion_Panel = nullptr;  // the potion panel's own price
  // What each pack will really add now ("+100" but for the room left under the cap).
  std::array<ff::Label*, 2> Label_Amount_Potion{};
  ff::Label* Label_Amount_Soulstone = nullptr;
  static constexpr int kPack = 100;  // potions and soul stones a pack holds
  ff::Sprite* Btn_Sprite_Potion_pack = nullptr;
  ff::Sprite* Btn_Sprite_Soulstone_pack = nullptr;
  ff::Sprite* Btn_Sprite_Dstone_pack = nullptr;

  // The per-hero switches and thresholds of automatic drinking, as the panel shows them.
  std::array<ff::Sprite*, kHeroes> Sprite_Auto_Check{};
  std::array<ff::Label*, kHeroes> Label_Auto_Value{};

  float Speed_Afterbar = 0;  // health units a second; 0: a tenth of the most health a second
  float Float_Hp_Value = 0;
  float Float_Hp_Potion_Use = 0.5f;
  int Potion_Heal_Value = 10;
  float Stream_Time = 0;
  float Time_Repeat = 0.5f;

  ff::Object* Panel = nullptr;  // the health panel (hero sub-tab 3)
  ff::Object* Shop = nullptr;   // the shop tab

  static constexpr float kDefaultThreshold = 0.3f;

  void awake() override;
  void start() override;
  void update(float dt) override;
  void onDestroy() override;

  void eat_potion(int hero);
  void GetPotion(int n);
  void CheckBuyBtn();
  void sethp_after();
  void buypotion_gem();
  void buysoulstone_gem();
  void buydstone_gem();
  void buypotion_orbitads();
  // The panel's switch and threshold steps for hero h (the keys "POTION_AUTO_" and
  // "POTION_USE_FLOAT_" with the hero's number).
  void autopotion(int hero);
  void potion_threshold_up(int hero);
  void potion_threshold_down(int hero);

  // What hero h drinks below: the stored threshold, or 0.3 when that is 0 or less.
  static float Threshold(int hero);
  static bool AutoOn(int hero);

  std::span<const ff::OpEntry> ops() const override;

 private:
  MonsterScript* hero(int h);
  void healthPanel(float dt);
  void Check_Auto_Potion(int h, float ratio, float dt);
  void shopRefresh();
  void drawAuto(int h);
  void stepThreshold(int h, int tenths);
  void purchased(ff::Object* at);
  static bool refusedAtCap(int have, int cap);
  void SetPackAmounts();
  bool panelShown_ = false;
};
