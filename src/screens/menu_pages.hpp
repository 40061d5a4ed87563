#pragma once
// The pages of the in-game menu, each built in a file of its own. `BuildInGameMenu` first adds
// the components whose rules every run needs, the sim included (it draws nothing and builds no
// widgets), then, when there is something to draw, each page's widgets into the page object made
// for it.
#include "flow/menu_builder.hpp"

class Game_Script;
class Game_Script_UI;

namespace menu {

struct Pages {
  Builder& b;
  Game_Script_UI& m;
  Game_Script* g;  // the battle controller, when the scene has one
};

// Components the rules need in every run; no widgets.
void AddBuffRules(Pages& p);       // pages_buffs.cpp: buffs, potions, reward offers
void AddRebirthRules(Pages& p);    // pages_rebirth.cpp
void AddUpgradeRules(Pages& p);    // pages_upgrades.cpp: power-ups, max-ups, artifacts, armor, equipment
void AddHeroInforRules(Pages& p);  // pages_hero_infor.cpp: plus levels and special abilities
void AddQuestRules(Pages& p);      // pages_quests.cpp: quests and fast quests

// Widgets.
void BuildEquipmentPage(Pages& p, ff::Object& page);  // hero sub-tab 1
void BuildBuffPage(Pages& p, ff::Object& page);       // hero sub-tab 2
void BuildPotionPage(Pages& p, ff::Object& page);     // hero sub-tab 3
void BuildPowerUpPage(Pages& p, ff::Object& page);    // power sub-tab 0
void BuildMaxUpPage(Pages& p, ff::Object& page);      // power sub-tab 1
void BuildDungeonPage(Pages& p, ff::Object& page);    // bottom page 2
void BuildArtifactPage(Pages& p, ff::Object& page);   // bottom page 3
void BuildShopItems(Pages& p, ff::Object& page);      // shop sub-tab 4
void BuildArmorPage(Pages& p, ff::Object& page);      // bottom page 5
void BuildRebirthPage(Pages& p, ff::Object& page);    // bottom page 7
void BuildPlusPage(Pages& p, ff::Object& page);       // hero information, tab 0
void BuildSpecialPage(Pages& p, ff::Object& page);    // hero information, tab 1
void BuildQuestPage(Pages& p, ff::Object& page);      // quest overlay
// The battle screen's own boxes over the field (the fast-quest chain box).
void BuildFieldBoxes(Pages& p, ff::Object& menuRoot);

}  // namespace menu
