#pragma once
// The in-game menu of the battle scene: the bottom tabs and their sub-tabs, the overlays laid
// over the battle (hero information, pause, quests, help, review), the hero rows, the currency
// labels, the affordability dimming, the red dots and the tab locks.
//
// Scene setup: one Game_Script_UI on its own object, created after the battle controller; the
// widget references below are filled by the scene (screens/in_game_menu.cpp). Any reference
// may be null and is then skipped. Every group is an array of panels with a parallel array of
// tab backgrounds; exactly one panel of a group is shown.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/battle_menu.hpp"
#include "battle/battle_states.hpp"
#include "platform/engine.hpp"
#include "platform/widgets.hpp"

// It is the battle's menu (the Battle_Menu seam) and registers its after-save refreshes (the red
// dots, the dimming) when it comes alive.
class Game_Script_UI : public ff::Component, public Battle_Menu {
 public:
  FF_PER_ENGINE(Game_Script_UI*, instance) = nullptr;
  static constexpr int kItemShop = 4;  // the shop's sub-tab of potions, soul stones and raid tickets

  // Tab and overlay state.
  int UI_State = 0;
  int UI_State_Hero = 0;
  int UI_State_Power = 0;
  int UI_State_Shop = 3;
  int UI_State_Skill = 0;
  int UI_State_Artipact = 0;
  int UI_State_Armor = 0;
  int UI_State_All = menu_overlay::None;  // the overlay over the battle (battle/battle_states.hpp)
  int UI_State_All_Hero = 0;
  int UI_State_All_Inven = 0;
  int UI_State_Quest = 0;
  int UI_Inven_all_help_state = 0;
  float Stream_Time = 0;
  float Time_Repeat = 0.5f;
  std::vector<int> now_herodata = std::vector<int>(4);
  std::vector<int> next_herodata = std::vector<int>(4);
  bool update_bool_redon_upgrade = false;
  bool artipact_btn_on = false, armor_btn_on = false, dungeon_btn_on = false;
  int Max_Cleared_Stage_ = 0;
  bool Bool_RedOn_Dungeon = false;
  std::string string_floor;
  bool HelpOnFirstRun = true;  // a new player ("HELP" 0) meets the help pages at scene start

  // Widget groups: panels and their tab backgrounds.
  std::vector<ff::Object*> UI_INVEN;
  std::vector<ff::Sprite*> Sprite_Inven_Background;
  std::vector<ff::Object*> UI_INVEN_SHOP;
  std::vector<ff::Sprite*> Sprite_Inven_Shop_Background;
  std::vector<ff::Object*> UI_INVEN_SKILL;
  std::vector<ff::Sprite*> Sprite_Inven_Skill_Background;
  std::vector<ff::Object*> UI_INVEN_HERO;
  std::vector<ff::Sprite*> Sprite_Inven_Hero_Background;
  std::vector<ff::Object*> UI_INVEN_POWER;
  std::vector<ff::Sprite*> Sprite_Inven_Power_Background;
  std::vector<ff::Object*> UI_INVEN_ARTIPACT;
  std::vector<ff::Sprite*> Sprite_Inven_Artipact_Background;
  std::vector<ff::Object*> UI_INVEN_ARMOR;
  std::vector<ff::Sprite*> Sprite_Inven_Armor_Background;
  std::vector<ff::Object*> UI_INVEN_ALL;  // element 0 is the empty overlay
  std::vector<ff::Object*> UI_INVEN_ALL_HELP_INVEN;
  std::vector<ff::Object*> UI_INVEN_ALL_HERO;
  std::vector<ff::Sprite*> Sprite_Inven_HeroPlus_Background;
  std::vector<ff::Object*> UI_INVEN_ALL_QUEST;
  std::vector<ff::Sprite*> Sprite_Inven_Quest_Background;

  // Currency labels.
  ff::Label* Label_Gold = nullptr;
  ff::Label* Label_Gem = nullptr;
  ff::Label* Label_Key = nullptr;
  ff::Label* Label_Bone = nullptr;
  ff::Label* Label_Potion = nullptr;
  ff::Label* Label_SoulStone = nullptr;
  ff::Label* Label_Honer = nullptr;
  ff::Label* Label_Gem_Quest = nullptr;
  ff::Label* Label_Key_Infor = nullptr;
  ff::Label* Label_Gem_Artifact = nullptr;  // the artifact page's own, beside its keys: some artifacts cost gems
  std::vector<ff::Label*> Label_Material_Armor = std::vector<ff::Label*>(5);
  ff::Label* Label_Dps = nullptr;
  ff::Label* Label_DungeonNum = nullptr;

  // The hero rows.
  std::array<ff::Label*, 5> Label_Name_Player{};
  std::array<ff::Label*, 5> Label_Lv_Player{};
  std::array<ff::Label*, 5> Label_Plus_Player{};
  std::array<ff::Label*, 5> Label_Damage_Player{};
  std::array<ff::Label*, 5> Label_Hp_Player{};
  std::array<ff::Label*, 5> Label_As_Player{};
  std::array<ff::Label*, 5> Label_Price_Upgrade_Player{};
  std::array<ff::Sprite*, 5> Sprite_Button_Upgrade_Player{};
  std::array<ff::Sprite*, 5> Sprite_Button_Upgrade_Player_All{};
  std::array<ff::Label*, 5> Label_Upgrade_Multy{};  // "x100" on the many-levels buttons
  std::array<ff::Object*, 5> OB_MAX_Player{};       // shown in place of both buy buttons when no level is for sale
  std::array<ff::Sprite*, 5> Sprite_Portrait_Player{};
  std::array<ff::Sprite*, 5> Sprite_Portrait_Armor{};  // the armor page's portraits

  // Red dots, soul-stone offers, locks.
  ff::Object* RedPoint_HeroUpgrade = nullptr;
  ff::Object* RedPoint_HeroUpgrade_inbtn = nullptr;
  ff::Object* RED_ON_DUNGEON = nullptr;
  std::array<ff::Object*, 5> RedPoint_HeroPlus{};  // on each hero row's portrait: plus or special for sale
  ff::Object* BTN_VIDEO_SOULSTONE = nullptr;
  ff::Object* BTN_SOULSTONE_INSHIP = nullptr;
  ff::Object* BTN_SOULSTONE_LOCK_INSHIP = nullptr;
  ff::Object* OB_LOCK_ARTIPACT = nullptr;
  ff::Object* OB_LOCK_ARMOR = nullptr;
  ff::Object* OB_LOCK_DUNGEON = nullptr;
  ff::Collider* Collider_ARTIPACT_Btn = nullptr;
  ff::Collider* Collider_ARMOR_Btn = nullptr;
  ff::Collider* Collider_DUNGEON_Btn = nullptr;
  ff::Label* Label_Lock_Artipact = nullptr;
  ff::Label* Label_Lock_Armor = nullptr;
  ff::Label* Label_Lock_Dungeon = nullptr;
  ff::Label* Label_Max_Soulstone = nullptr;
  ff::Label* Label_Max_Potion = nullptr;
  ff::Label* Label_Max_Dstone = nullptr;

  // Help navigation and language markers.
  ff::Object* OB_BTN_HELP_LEFT = nullptr;
  ff::Object* OB_BTN_HELP_RIGHT = nullptr;
  ff::Object* OB_BTN_HELP_RIGHT_X = nullptr;
  ff::Label* Label_Help_Numb = nullptr;
  std::vector<ff::Object*> SelectedLanguage;

  ff::Object* UI_BOT_POS = nullptr;
  ff::Object* UI_ALL_ACTIVE = nullptr;

  // The hero-information overlay's heading (portrait, name, level) for hero UI_State_All_Hero.
  ff::Sprite* Sprite_Infor_Portrait = nullptr;
  ff::Label* Label_Infor_Name = nullptr;

  void awake() override;
  void start() override;
  void update(float dt) override;
  void onDestroy() override;

  // Buttons.
  void Select_Bot(int tab);
  void Select_Top_Hero(int tab);
  void Select_Top_POWER(int tab);
  void Select_Top_Skill(int tab);
  void Select_Top_Artifact(int tab);
  void Select_Top_Armor(int tab);
  void Select_Top_Shop(int tab);
  void toplus_ticket();
  void tocharinfor(int hero);
  void Select_Top_plus(int page);
  void toquest();
  void to_quest(int tab);
  void topause_new();
  void tohelp();
  void toright_help();
  void toleft_help();
  void tox_help();
  void tox_charinfor();
  // The hero rows' buttons: one level or many through the battle, and the rows redrawn at once.
  void toupgrade_hero(int hero);
  void toupgrade_hero_all(int hero);

  // Called by other parts of the scene.
  void SETUI();
  void SETUI_Update();
  void CheckHeroData();
  void Check_Upgrade_Alpha();
  void SetUI_Check_RedOn();
  // The tab locks, at scene start and when the battle has cleared a wave: reaching the tenth
  // floor's boss wave does not open them, clearing it does.
  void Check_Lock_Setting();
  void SetUI_MAX_potion_soulstone();
  void GET_SoulStone(int n);
  void ViewEnd_soulstone();
  void SetUI_RecoveryVideo();
  void SetBanner_Pos_Setting();
  void SetLanguage_Selected();

  std::span<const ff::OpEntry> ops() const override;

  // The battle's view of the menu.
  int OverlayState() const override { return UI_State_All; }
  void CloseOverlay() override { tox_charinfor(); }
  void HideMenu() override;
  void RefreshLocks() override { Check_Lock_Setting(); }
  void RefreshRecoveryOffer() override { SetUI_RecoveryVideo(); }
  void RefreshHeroRows() override { CheckHeroData(); }
  void GainSoulStones(int n) override { GET_SoulStone(n); }
  bool MenuStarted() const override { return started(); }
  void SelectBottomPage(int tab) override { Select_Bot(tab); }

 private:
  // Hero row `hero`'s buy buttons and price, or its maximum plate.
  void ShowForSale(int hero);
  // Per-frame label cache: a label is formatted again only when its amount changed.
  std::array<double, 17> shown_{};
  bool shownValid_ = false;
  int capPotion_ = 0, capStone_ = 0;
  bool refreshSoon_ = false;
};
