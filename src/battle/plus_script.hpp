#pragma once
// The hero-information overlay's two pages and the flat table of the heroes' special abilities
// the battle reads: entry 4 h + k is ability k of hero h, with its strength and whether it is
// opened. Page 0 breaks the shown hero's damage, health and attack speed into their sources and
// sells plus levels for keys; page 1 sells special draws for honor. The table is built as the
// component wakes and rebuilt after every special purchase.
//
// Scene setup: one per battle scene; the menu fills the widget references (any may be null, and
// a run without widgets, the sim, still buys through the plain functions below).
#include <array>
#include <string_view>
#include <vector>

#include "battle/feedback_ids.hpp"
#include "platform/engine.hpp"
#include "platform/widgets.hpp"

class Plus_Script : public ff::Component {
 public:
  FF_PER_ENGINE(Plus_Script*, instance) = nullptr;
  static constexpr int kMilestones = 10;
  static constexpr int kMaxDraws = 100;  // a special purchase draws until one succeeds, at most this often

  std::array<int, 20> SP_VALUE{};
  std::array<bool, 20> SP_BOOL{};

  int HeroNumb_private = 0;  // the hero shown
  int Price_Upgrade = 0;     // keys for the shown hero's next plus level
  // The last special draw: which ability, its outcome (Unlocked, LevelledUp, Failed) and its level after it.
  enum DrawOutcome : int { Unlocked = 0, LevelledUp = 1, Failed = 2 };
  int SP_GETNUMB_ = 0;
  int SP_buy_sp_type = Unlocked;
  int SP_LV_ = 0;

  // The plus page.
  ff::Label* Label_Name = nullptr;
  ff::Label* Label_Lv = nullptr;
  ff::Label* Label_Plus = nullptr;
  ff::Sprite* Sprite_Hero = nullptr;
  ff::Sprite* Sprite_Flame_Hero = nullptr;
  ff::Sprite* Sprite_Flame_Hero_bg = nullptr;
  ff::Object* Star_Script = nullptr;  // a star row answering "SetStar"
  ff::Label* Label_Damage = nullptr;
  ff::Label* Label_Health = nullptr;
  ff::Label* Label_At_speed = nullptr;
  ff::Label* Label_Price_Upgrade = nullptr;
  ff::Sprite* Sprite_Upgradebtn_Alpha = nullptr;
  std::array<ff::Label*, kMilestones> Label_PlusData{};
  std::array<ff::Sprite*, kMilestones> Sprite_Flame_Plus{};
  ff::Label* Label_Plus_Next = nullptr;    // what the next plus level adds, now and after
  ff::Label* Label_Honer_Infor = nullptr;  // the honor held, beside the keys

  // The special page.
  std::vector<ff::Object*> INVEN_Speacial;  // one sub-page per hero
  ff::Object* Btn_Sp_Up = nullptr;
  ff::Object* Btn_Sp_Up_Locked = nullptr;
  ff::Template UI_SP_BUY;                  // the result popup; answers "SetUI_SP"
  ff::Object* UI_SP_BUY_Parent = nullptr;  // where it appears

  void awake() override {
    instance = this;
    HeroNumb_private = 0;
    Set_SP_Value();
  }
  void start() override { Set_UI_Speacial(); }
  void onDestroy() override {
    if (instance == this) instance = nullptr;
  }
  void Set_SP_Value();

  void SetUI_IN_Plus(int heronumb);
  void Set_UI_Speacial();
  void toright();
  void toleft();
  void upgrade_plus();
  void Buy_Openability();
  bool GET_SPEACIAL_PASSIVE();
  bool Check_Can_Ability_Sp_Skill(int hero) const;

  // The purchases without the pages, for the pages themselves and the sim. A plus level costs
  // keys (no upper level), a special draw honor; each returns whether it bought.
  static int PlusPrice(int hero);
  static bool BuyPlus(int hero);
  static bool BuySpecial(int hero);
  // The cheapest affordable purchase of its kind (ties: the lowest hero), or false.
  static bool Buy_Cheapest_Plus();
  static bool Buy_Cheapest_Special();
  // Whether hero h has a plus level or a special draw the player can pay for now.
  static bool CanBuyFor(int hero);
  // The picture of ability i (4 * hero + ability): one of its own each, named after the ability;
  // empty outside 0..19.
  static std::string_view Icon(int i);

  // Whether ability i is opened, and a roll for it: r in 0..99 fires when r <= its value.
  static bool Has(int i);
  static int Value(int i);
  static bool Roll(int i);
  static bool Has(fx::Special s) { return Has(s.index); }
  static int Value(fx::Special s) { return Value(s.index); }
  static bool Roll(fx::Special s) { return Roll(s.index); }

  std::span<const ff::OpEntry> ops() const override;

 private:
  // One draw for hero h, the outcome noted in the SP_ fields; true on success.
  bool drawFor(int hero);
};
