/*
 * Builds the menu that lies around the battle: the bottom tabs with their pages, the round buttons
 * over the field, and the overlays for hero details, pause, quests, help and review.
 * BuildInGameMenu does it in one pass; the helpers above it each build one part, and the larger
 * pages come from Build functions declared elsewhere. What is made here is mostly bare widgets:
 * their pointers are stored in the fields of Game_Script_UI, Game_Script, Shop_Script_InGame and
 * Infor_Ability. A tap travels the other way, as an op name and a number sent to the object the
 * button was given. Those numbers double as indices into the pointer lists, so a button's number
 * and its slot have to change together. Helpers that read stored pointers must run after the ones
 * that fill them.
 */
#include "screens/in_game_menu.hpp"

#include <array>
#include <string>
#include <vector>

#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "battle/uief_w_script.hpp"
#include "flow/menu_builder.hpp"
#include "flow/menu_text.hpp"
#include "flow/relays.hpp"
#include "platform/engine.hpp"
#include "platform/widgets.hpp"
#include "screens/away_panel.hpp"
#include "screens/forecast.hpp"
#include "screens/game_script_ui.hpp"
#include "screens/hotkeys.hpp"
#include "screens/menu_pages.hpp"
#include "screens/pages_options.hpp"
#include "screens/shop_script_ingame.hpp"
#include "screens/small_displays.hpp"
#include "tables/heroes.hpp"
#include "tables/language_labels.hpp"

namespace {

using namespace menu;

// The hero rows sit a little closer than the other pages' rows, to leave the forecast's line room
// under them.
constexpr float kHeroRowTop = kRowTop - 3;
constexpr float kHeroRowStep = kRowStep - 3;

// Makes five rows and files every widget that changes under the hero's index, the same number the
// row's buttons pass with their ops. Apart from the forecast line the labels are created without
// text. The columns are packed tightly: with the row centred on 0, the portrait covers -354 to
// -298, the name starts at -294 and may be 86 wide, and the sword begins at -195, so widening one
// column means moving the next.
void buildHeroRows(Builder& b, Game_Script_UI& m, ff::Object& pageLevels) {
  for (int h = 0; h < 5; ++h) {
    const auto s = static_cast<std::size_t>(h);
    auto& row = b.node(pageLevels, "Row_" + std::to_string(h), {0, kHeroRowTop + kHeroRowStep * static_cast<float>(h)});
    row.add<ff::Sprite>("Row_Frame", ff::Vec2{712, 62}, kPage);
    // The whole portrait is one button: backing, picture and plus label are its children, placed
    // relative to it and stacked in layers kPage + 1 to kPage + 3.
    auto& face = b.button(row, "Portrait", {-326, 0}, {56, 60}, b.ui, "tocharinfor", h);
    auto& faceBack = b.node(face, "Back", {0, 0});
    faceBack.add<ff::Panel>(ff::Vec2{50, 54}, ff::Color::rgb(0x120e14), kPage + 1);
    m.Sprite_Portrait_Player[s] = &face.add<ff::Sprite>(tables::HeroPicture(h, 1), ff::Vec2{42, 52}, kPage + 2);
    m.Sprite_Portrait_Player[s]->offset = {0, 1};
    m.Label_Plus_Player[s] =
        &b.label(face, "Label_Plus_Player", {14, 19}, 17, ff::Align::Center, ff::Color::rgb(0xffcc33), kPage + 3, 40);
    // Narrower than the column, so a name drawn large keeps clear of the sword beside it.
    m.Label_Name_Player[s] = &b.label(row, "Label_Name_Player", {-294, -13}, 21, ff::Align::Left, kGold, kPage + 2, 86);
    m.Label_Lv_Player[s] = &b.label(row, "Label_Lv_Player", {-294, 14}, 19, ff::Align::Left, kBlue, kPage + 2, 96);
    b.sprite(row, "Icon_Damage", "Icon_Sword", {22, 22}, {-184, -13}, kPage + 2);
    b.sprite(row, "Icon_Hp", "Icon_Heart", {22, 22}, {-184, 14}, kPage + 2);
    m.Label_Damage_Player[s] =
        &b.label(row, "Label_Damage_Player", {-168, -13}, 19, ff::Align::Left, ff::colors::white, kPage + 2, 236);
    m.Label_Hp_Player[s] =
        &b.label(row, "Label_Hp_Player", {-168, 14}, 19, ff::Align::Left, ff::colors::white, kPage + 2, 236);
    b.sprite(row, "Icon_As", "Icon_Speed", {22, 22}, {96, -13}, kPage + 2);
    m.Label_As_Player[s] = &b.label(row, "Label_As_Player", {96, 14}, 17, ff::Align::Center, kDim, kPage + 2, 56);

    // The two buy buttons lie side by side, 136 to 256 for one level and 264 to 352 for many. Both
    // pass the hero's index; the op's name tells them apart. wireLevelFlashes and buildMaxPlates
    // later climb from this button's sprite to the row, so the sprite must stay on the button
    // itself and the button directly under the row.
    auto& one = b.button(row, "Btn_Upgrade", {196, 0}, {120, 56}, b.ui, "toupgrade_hero", h);
    m.Sprite_Button_Upgrade_Player[s] = &one.add<ff::Sprite>("Btn_Green_On", ff::Vec2{120, 52}, kPage + 1);
    b.sprite(one, "Coin", "Icon_Gold", {26, 26}, {-40, -1}, kPage + 2);
    m.Label_Price_Upgrade_Player[s] =
        &b.label(one, "Label_Price_Upgrade_Player", {12, -2}, 20, ff::Align::Center, ff::colors::white, kPage + 3, 78);
    auto& many = b.button(row, "Btn_Upgrade_All", {308, 0}, {88, 56}, b.ui, "toupgrade_hero_all", h);
    m.Sprite_Button_Upgrade_Player_All[s] = &many.add<ff::Sprite>("Btn_SS", ff::Vec2{88, 52}, kPage + 1);
    m.Label_Upgrade_Multy[s] =
        &b.label(many, "Label_Multy", {0, -2}, 22, ff::Align::Center, ff::colors::white, kPage + 3, 76);
  }
  // What the cheapest next level does to the next ten minutes, once it is worked out.
  auto& line = b.label(pageLevels, "Label_Level_Forecast", {0, kHeroRowTop + kHeroRowStep * 4 + 39}, 14,
                       ff::Align::Center, kDim, kPage + 2, 690);
  // The component goes on the page and gets a pointer to the line, so hiding the line's object
  // does not touch the object the component lives on.
  line.object().setActive(false);
  pageLevels.add<Level_Forecast>().Label = &line;
}

// The plate that stands in for both buy buttons of a row once its hero's levels are no longer
// for sale.
void buildMaxPlates(Builder& b, Game_Script_UI& m) {
  // The row is reached from the buy button's sprite: its object is the button, and that button's
  // parent is the row. Every slot must therefore be filled by buildHeroRows first, because the
  // sprite pointer is used without a check; only a missing parent is skipped.
  for (std::size_t s = 0; s < m.Sprite_Button_Upgrade_Player.size(); ++s) {
    ff::Object* row = m.Sprite_Button_Upgrade_Player[s]->object().parent();
    if (!row) continue;
    // Centred at 244 and 212 wide, the plate spans 138 to 350, which matches the two buttons' 136
    // to 352. It uses the same layer as their pictures, so it is meant to be shown in their place,
    // not on top of them.
    auto& plate = b.node(*row, "OB_MAX", {244, 0});
    plate.add<ff::Sprite>("Btn_Gray_Off", ff::Vec2{212, 52}, kPage + 1);
    b.label(plate, "Label", {0, -2}, 22, ff::Align::Center, kDim, kPage + 2, 200).text = "MAX";
    plate.setActive(false);
    m.OB_MAX_Player[s] = &plate;
  }
}

// What a level purchase flashes: the hero's level button (the battle's) and the whole row (the
// menu effects'), a warm light that fades in half a second.
void wireLevelFlashes(Builder& b, Game_Script_UI& m, Game_Script* g) {
  // Both receivers are optional: without the effects object the menu's flash and its positions are
  // skipped, and without a battle the level buttons are not handed over.
  ff::Object* effects = b.e.find("UIEF_W_Script");
  auto* ui = effects ? effects->get<UIEF_W_Script>() : nullptr;
  if (ui)
    ui->UIEF_EFFECT[0] = [](ff::Object& o) {
      // The effect turns the object it is given into the flash: a panel the size of a row frame,
      // in a layer above the row's own widgets, fading from full to nothing. It destroys that
      // object when the tween ends, so the caller must pass one made for this flash and not the
      // row or a lasting marker. Capturing the object by reference holds because the tween is a
      // component of that same object.
      o.add<ff::Panel>(ff::Vec2{712, 62}, ff::Color::rgb(0xfff2b0, 150), kPage + 6);
      auto& fade = o.add<ff::Tween>(ff::TweenTarget::Alpha, ff::Vec2{1, 0}, ff::Vec2{0, 0}, 0.5f);
      fade.onFinished = [&o] { o.destroy(); };
    };
  for (std::size_t s = 0; s < m.Sprite_Button_Upgrade_Player.size(); ++s) {
    ff::Object& button = m.Sprite_Button_Upgrade_Player[s]->object();
    if (g) g->Hero_Level_Button[s] = &button;
    // An empty node at the row's centre marks where the flash belongs. The flash is 712 by 62, as
    // is the row frame, so centring it here covers the row exactly.
    if (ui && button.parent()) ui->POS_HERO_LVUP[s] = &b.node(*button.parent(), "POS_HERO_LVUP", {0, 0});
  }
}

// Stores its labels in the battle's script and not in the menu's, which is why it takes a
// Game_Script reference and can run only when there is a battle. The left texts start at -286 and
// the right ones at 150; the ability text may be 420 wide and so ends at 134, short of the right
// column.
void buildSkillRows(Builder& b, Game_Script& g, ff::Object& page) {
  for (int h = 0; h < 5; ++h) {
    const auto s = static_cast<std::size_t>(h);
    auto& row = b.node(page, "Row_" + std::to_string(h), {0, kRowTop + kRowStep * static_cast<float>(h)});
    row.add<ff::Sprite>("Row_Frame", ff::Vec2{712, 62}, kPage);
    b.sprite(row, "Icon", "Skill_" + std::to_string(h), {50, 50}, {-322, 0}, kPage + 1);
    b.sprite(row, "Frame", "Skill_Frame", {54, 54}, {-322, 0}, kPage + 2);
    g.Label_Skill_Name[s] = &b.label(row, "Label_Skill_Name", {-286, -13}, 21, ff::Align::Left, kGold, kPage + 2, 200);
    g.Label_Skill_Ability[s] =
        &b.label(row, "Label_Skill_Ability", {-286, 14}, 18, ff::Align::Left, ff::colors::white, kPage + 2, 420);
    g.Label_Skill_Coldtime[s] =
        &b.label(row, "Label_Skill_Coldtime", {150, -13}, 17, ff::Align::Left, kBlue, kPage + 2, 200);
    g.Label_Skill_Spd_Up[s] = &b.label(row, "Label_Skill_Spd_Up", {150, 14}, 17, ff::Align::Left, kDim, kPage + 2, 200);
  }
}

// The pack number ties four things together: the row's place, the gold label, the gem price and
// the number GetGold receives. Reordering the packs means reordering all of them. The rows are 72
// high and 80 apart, from -140 to 100.
void buildShopPacks(Builder& b, Shop_Script_InGame& shop, ff::Object& page) {
  constexpr const char* kCoins[4] = {"Coin_10", "Coin_100", "Coin_1000", "Coin_1000"};
  for (int i = 0; i < 4; ++i) {
    const auto s = static_cast<std::size_t>(i);
    auto& row = b.node(page, "Pack_" + std::to_string(i), {0, -140 + 80.0f * static_cast<float>(i)});
    row.add<ff::Sprite>("Row_Frame", ff::Vec2{712, 72}, kPage);
    b.sprite(row, "Coin", kCoins[i], {48, 48}, {-310, 0}, kPage + 1);
    shop.Label_Gold_Buy[s] = &b.label(row, "Label_Gold_Buy", {-272, 0}, 24, ff::Align::Left, kGold, kPage + 2, 380);
    auto& buy = b.button(row, "Btn_Buy", {250, 0}, {180, 60}, b.shop, "GetGold", i);
    buy.add<ff::Sprite>("Btn_Blue_On", ff::Vec2{180, 58}, kPage + 1);
    b.sprite(buy, "Gem", "Gem", {30, 30}, {-46, -2}, kPage + 2);
    auto& price = b.label(buy, "Label_Price", {14, -3}, 24, ff::Align::Center, ff::colors::white, kPage + 3, 90);
    // The price is written once, straight from the shop's table, so the button shows that table's
    // value for the pack it passes to GetGold. The gold amount's label is left for the shop to
    // fill.
    price.text = std::to_string(Shop_Script_InGame::GemPrice[s]);
  }
}

// Lays seven equal tabs across 720 units and files each under its bottom_tab index, not its place
// on screen. The second tab from the left, for example, is skills: it goes to slot 6 and sends
// Select_Bot with 6.
void buildBottomBar(Builder& b, Game_Script_UI& m, ff::Object& bar) {
  // Left to right: heroes, skills, power-ups, armor, artifacts, dungeon, shop.
  struct Tab {
    int index;
    int text;
    const char* icon;
  };
  // The order of the indices, 0, 6, 1, 5, 3, 2, 4, is the same as Hotkeys::kTabOrder. The two
  // lists are separate, so moving a tab here without changing that one would make the Tab key jump
  // about instead of going left to right.
  constexpr Tab kTabs[7] = {{0, 900, "Tab_Hero"},  {6, 901, "Tab_Skill"},    {1, 902, "Tab_Power"},
                            {5, 903, "Tab_Armor"}, {3, 904, "Tab_Artifact"}, {2, 905, "Tab_Dungeon"},
                            {4, 906, "Tab_Shop"}};
  constexpr float w = 720.0f / 7.0f;
  bar.add<ff::Panel>(ff::Vec2{720, 90}, ff::Color::rgb(0x0f0b10), kBar - 1).offset = {0, kBarY};
  // Eight slots for seven tabs: slot 7, the rebirth page, has no tab and stays null, so whoever
  // walks this list has to allow for null.
  m.Sprite_Inven_Background.assign(8, nullptr);
  for (int k = 0; k < 7; ++k) {
    const Tab& t = kTabs[k];
    // A tab is 720 / 7, about 102.9 wide, so the centres run from about -308.6 to 308.6. The tap
    // area is 2 narrower than the tab and the picture 6 narrower, which leaves a gap between
    // neighbours.
    auto& o = b.button(bar, "Tab_" + std::to_string(t.index), {-360 + w / 2 + w * static_cast<float>(k), kBarY},
                       {w - 2, 84}, b.ui, "Select_Bot", t.index);
    m.Sprite_Inven_Background[static_cast<std::size_t>(t.index)] =
        &o.add<ff::Sprite>("Tab_Bg", ff::Vec2{w - 6, 80}, kBar);
    b.sprite(o, "Icon", t.icon, {42, 42}, {0, -13}, kBar + 1);
    b.caption(o, "Label", {0, 24}, 18, t.text, w - 12, ff::Align::Center, ff::colors::white, kBar + 2);
    // Puts a cover over the tab and hands back three pointers through its reference parameters:
    // the cover, its label and the tab's own collider (the cover gets none). The cover is left
    // active, so a tab starts out locked until other code opens it. Its layers, kBar + 3 to kBar +
    // 5, lie above the tab's icon and caption.
    auto lock = [&](ff::Object*& cover, ff::Label*& text, ff::Collider*& area) {
      auto& c = b.node(o, "OB_LOCK", {0, 0});
      c.add<ff::Panel>(ff::Vec2{w - 6, 80}, ff::Color::rgb(0x141016), kBar + 3);
      b.sprite(c, "Lock", "Lock", {24, 28}, {0, -22}, kBar + 4);
      // Two lines: the words, then the floor.
      text = &b.label(c, "Label_Lock", {0, 14}, 15, ff::Align::Center, ff::Color::rgb(0xffcc66), kBar + 5);
      text->box(w - 10, 2);
      cover = &c;
      area = o.get<ff::Collider>();
    };
    // A red dot in the tab's upper right corner, hidden at first. It is drawn at kBar + 6, above
    // the lock's cover and text.
    auto dot = [&](const char* name) {
      auto& d = b.node(o, name, {w / 2 - 16, -30});
      d.add<ff::Sprite>("Red_Dot", ff::Vec2{22, 22}, kBar + 6);
      d.setActive(false);
      return &d;
    };
    if (t.index == 3) lock(m.OB_LOCK_ARTIPACT, m.Label_Lock_Artipact, m.Collider_ARTIPACT_Btn);
    if (t.index == 5) lock(m.OB_LOCK_ARMOR, m.Label_Lock_Armor, m.Collider_ARMOR_Btn);
    if (t.index == 2) {
      lock(m.OB_LOCK_DUNGEON, m.Label_Lock_Dungeon, m.Collider_DUNGEON_Btn);
      m.RED_ON_DUNGEON = dot("RED_ON_DUNGEON");
    }
    if (t.index == 0) m.RedPoint_HeroUpgrade = dot("RedPoint_HeroUpgrade");
    // Dark until the power-up and armor pages light them.
    if (t.index == 1) dot("RedPoint_PU");
    // The pointers of this dot and the power-up one are not kept in the menu, unlike those of the
    // hero and dungeon tabs. The node name is what is left to find them by, so treat it as fixed.
    if (t.index == 5) dot("RedPoint_HeroSkin");
  }
}

// Builds the four picture pages in the order they are read, then the arrows, which belong to the
// overlay and so are shared by the pages. Adding a page here takes another picture entry, and its
// text must follow on from number 919, because the text number is 916 plus the page.
void buildHelp(Builder& b, Game_Script_UI& m, ff::Object& o) {
  b.caption(o, "Title", {0, -270}, 34, 915, 560, ff::Align::Center, kGold, kOverlay + 2);
  struct Picture {
    const char* pic;
    ff::Vec2 size;
    const char* extra;
    ff::Vec2 extraSize;
  };
  const Picture kPics[4] = {{"Mon_1", {130, 130}, "Mark_Target", {130, 48}},
                            {"Skill_0", {110, 110}, "Skill_Ready_Glow", {150, 150}},
                            {"Icon_Gold", {96, 96}, "FX_LevelUp", {150, 150}},
                            {"Lock", {84, 98}, nullptr, {}}};
  for (int p = 0; p < 4; ++p) {
    auto& pg = b.node(o, "Help_" + std::to_string(p), {0, 0});
    // The last page has no second picture, hence the null check. On the first page the mark is
    // lowered by 58, to -52, so that it lies at the foot of the monster, whose picture reaches
    // down to -45; y grows downward. On the other pages the extra picture is centred behind the
    // main one.
    if (kPics[p].extra)
      b.sprite(pg, "Under", kPics[p].extra, kPics[p].extraSize, {0, -110 + (p == 0 ? 58.0f : 0.0f)}, kOverlay + 2);
    b.sprite(pg, "Picture", kPics[p].pic, kPics[p].size, {0, -110}, kOverlay + 3);
    auto& text = b.caption(pg, "Text", {0, 70}, 27, 916 + p, 0, ff::Align::Center, ff::colors::white, kOverlay + 3);
    text.box(560, 4);
    m.UI_INVEN_ALL_HELP_INVEN.push_back(&pg);
  }
  m.OB_BTN_HELP_LEFT = &b.button(o, "OB_BTN_HELP_LEFT", {-240, 235}, {80, 80}, b.ui, "toleft_help", 0, 60);
  m.OB_BTN_HELP_LEFT->add<ff::Sprite>("Arrow_Left", ff::Vec2{56, 64}, kOverlay + 3);
  m.OB_BTN_HELP_RIGHT = &b.button(o, "OB_BTN_HELP_RIGHT", {240, 235}, {80, 80}, b.ui, "toright_help", 0, 60);
  m.OB_BTN_HELP_RIGHT->add<ff::Sprite>("Arrow_Right", ff::Vec2{56, 64}, kOverlay + 3);
  // The closing cross shares its spot with the right arrow, so just one of the two should be
  // active on a page.
  m.OB_BTN_HELP_RIGHT_X = &b.button(o, "OB_BTN_HELP_RIGHT_X", {240, 235}, {80, 80}, b.ui, "tox_help", 0, 60);
  m.OB_BTN_HELP_RIGHT_X->add<ff::Sprite>("Btn_Close", ff::Vec2{64, 64}, kOverlay + 3);
  m.Label_Help_Numb = &b.label(o, "Label_Help_Numb", {0, 235}, 30, ff::Align::Center, kGold, kOverlay + 3, 300);
}

// Fills the pause overlay: a fixed title and a fixed row of buttons, with a scrolling page between
// them. Rows are added to the page in reading order, so the order of the calls below is the order
// the player sees.
void buildPause(Pages& pages, ff::Object& o) {
  Builder& b = pages.b;
  // Below the frame's inner line, which lies a thirtieth of the box's height in.
  b.caption(o, "Title", {0, -396}, 36, 921, 560, ff::Align::Center, kGold, kOverlay + 2);
  // One page that scrolls: the bonuses first, then the options (pages_options.cpp).
  Scroll_Page& page = OptionsScroll(b, o, -370, 350);
  ScrollGroup(b, page, "Bonuses", 929);
  auto& info = o.add<Infor_Ability>();
  // Each entry pairs a caption with the Infor_Ability field that will hold its value label,
  // through a pointer to member, so a row can be moved without its number landing under another
  // caption. The data flag is handed on to the caption call; it is true for the five texts from 52
  // to 69 and false for the eight from 930 to 937.
  struct Line {
    int text;
    bool data;
    ff::Label* Infor_Ability::*field;
  };
  const Line kLines[13] = {
      {52, true, &Infor_Ability::Label_Damage_Per},       {53, true, &Infor_Ability::Label_Hp_Per},
      {54, true, &Infor_Ability::Label_Attack_Speed_Per}, {64, true, &Infor_Ability::Label_Skill_Spd_up},
      {69, true, &Infor_Ability::Label_Skill_Damage_Per}, {930, false, &Infor_Ability::Label_Get_Gold},
      {931, false, &Infor_Ability::Label_Get_Key},        {932, false, &Infor_Ability::Label_Get_Reduce},
      {933, false, &Infor_Ability::Label_Cri_Per},        {934, false, &Infor_Ability::Label_Cri_Dam},
      {935, false, &Infor_Ability::Label_MCri_Per},       {936, false, &Infor_Ability::Label_MCri_Dam},
      {937, false, &Infor_Ability::Label_TimeSpeed}};
  // The bound must equal the length of kLines. In a row the caption runs from -276 to at most 124,
  // and the value, aligned right at 276 with a width of 110, reaches back to 166, so the two
  // cannot meet.
  for (int i = 0; i < 13; ++i) {
    auto& row = ScrollRow(b, page, "Bonus_" + std::to_string(i), 36);
    b.caption(row, "Caption_" + std::to_string(i), {-276, 0}, 23, kLines[i].text, 400, ff::Align::Left,
              ff::colors::white, kOverlay + 2, kLines[i].data);
    info.*(kLines[i].field) = &b.label(row, "Value_" + std::to_string(i), {276, 0}, 23, ff::Align::Right,
                                       ff::Color::rgb(0x99ff00), kOverlay + 2, 110);
  }
  AddHotkeyRow(b, page);
  BuildOptionsPage(pages, page);
  // The scroll buttons send their op to the page's object, not to the menu, with -1 for up and 1
  // for down. Both arrows get the same quarter turn; as the two pictures point opposite ways, they
  // still do afterwards.
  auto& up = b.button(o, "Scroll_Up", {-230, 405}, {80, 70}, &page.object(), "Scroll", -1, 60);
  up.add<ff::Sprite>("Arrow_Left", ff::Vec2{40, 48}, kOverlay + 3);
  up.rotation = -90;
  auto& down = b.button(o, "Scroll_Down", {230, 405}, {80, 70}, &page.object(), "Scroll", 1, 60);
  down.add<ff::Sprite>("Arrow_Right", ff::Vec2{40, 48}, kOverlay + 3);
  down.rotation = -90;
  // It sends tox_charinfor, the same op as the close buttons of the hero, quest and review
  // overlays, so a change to that op affects all four.
  auto& resume = b.button(o, "Btn_Resume", {0, 405}, {260, 76}, b.ui, "tox_charinfor", 0, 60);
  resume.add<ff::Sprite>("Btn_Green_On", ff::Vec2{260, 74}, kOverlay + 2);
  // The menu page pauses nothing (Space does), so its button closes it rather than resuming.
  b.caption(resume, "Label", {0, -3}, 30, 920, 220, ff::Align::Center, ff::colors::white, kOverlay + 3);
}

}  // namespace

// Creates the menu and shop objects, adds the rules, and then, if the run draws, builds the
// widgets. The uiRoot is the parent of the widgets and popups; the two script objects are created
// on the engine itself.
void BuildInGameMenu(ff::Engine& e, ff::Object& uiRoot) {
  // One menu per scene, whichever setup asks first.
  if (e.find("Game_Script_UI")) return;
  Builder b{e};
  const int lang = CurrentLanguageIndex();
  // The font field takes the language index, not the slot. A language with no slot of its own (a
  // negative result) falls back to index 0.
  b.font = LanguageSetFontSlot(lang) >= 0 ? lang : 0;
  b.battle = e.find("Game_Script");
  // Stays null when the scene has no battle object or that object has no Game_Script. The menu is
  // still built then, and the parts below that need the battle check for it.
  Game_Script* g = b.battle ? b.battle->get<Game_Script>() : nullptr;
  auto& uiObject = e.create("Game_Script_UI");
  auto& m = uiObject.add<Game_Script_UI>();
  // The menu object, and the shop object below, are the targets of most buttons, so both are set
  // before the first button is built.
  b.ui = &uiObject;
  auto& shopObject = e.create("Shop_Script_InGame");
  auto& shop = shopObject.add<Shop_Script_InGame>();
  b.shop = &shopObject;
  Pages pages{b, m, g};
  // The rules come before the check for drawing on purpose: moved below it, they would be missing
  // from a run without widgets.
  AddBuffRules(pages);
  AddRebirthRules(pages);
  AddUpgradeRules(pages);
  AddHeroInforRules(pages);
  AddQuestRules(pages);

  // A run that draws nothing (the sim) keeps the menu's rules without its hundreds of widgets,
  // which would cost every frame for nothing.
  if (!fx::Looks()) {
    m.HelpOnFirstRun = false;  // nobody is there to read it, and it would freeze the run
    // From here on nothing is built in such a run, the hotkeys included, so the widget pointers
    // this function would have set are not filled in. Code that also runs there has to cope
    // without them.
    return;
  }

  // The pages, bar and overlays hang under this node, which stands at kRootAt. Positions are
  // therefore relative to it, and those given in screen units, such as the round buttons', have
  // kRootAt subtracted first.
  auto& menu = b.node(uiRoot, "UI_ALL_ACTIVE", kRootAt);
  m.UI_ALL_ACTIVE = &menu;
  // The slots are made up front because the pages below are stored by index, which an empty vector
  // does not allow. The index is the bottom tab's number; all eight are filled by the end.
  m.UI_INVEN.assign(8, nullptr);

  // Heroes: levels, equipment, buffs, potions.
  auto& hero = b.page(menu, "UI_INVEN_0_Hero");
  m.UI_INVEN[0] = &hero;
  std::vector<ff::Object*> heroTabs;
  b.subTabs(hero, {907, 908, 909, 910}, {0, 1, 2, 3}, "Select_Top_Hero", m.Sprite_Inven_Hero_Background, 4, &heroTabs);
  m.RedPoint_HeroUpgrade_inbtn = &b.innerDot(*heroTabs[0], "RedPoint_HeroUpgrade_inbtn");
  b.innerDot(*heroTabs[2], "RedPoint_inbtn");  // the buffs page lights it
  // Soul stones, and the offers that refill them.
  b.sprite(hero, "Icon_SoulStone", "SoulStone", {30, 30}, {118, kSubRowY}, kPage + 1);
  // Squeezed between the tabs and the offers: a long count takes a second line.
  m.Label_SoulStone =
      &b.label(hero, "Label_SoulStone", {136, kSubRowY}, 21, ff::Align::Left, ff::colors::white, kPage + 2, 66);
  // The count starts at 136 and may be 66 wide, so it ends at 202, just before the offer's button
  // at 204.
  m.Label_SoulStone->lines = 2;
  // The soul-stone offer, which waits on buff slot 7 (pages_buffs.cpp lays its plate over it).
  auto& video =
      b.button(hero, "BTN_VIDEO_SOULSTONE", {254, kSubRowY}, {100, 44}, e.find("OrbitAds_Corvalune"), "view_soulstone");
  video.add<ff::Sprite>("Btn_Green_On", ff::Vec2{100, 40}, kPage + 1);
  // A long word for "free" takes a second line rather than being cut.
  b.caption(video, "Label", {0, -1}, 17, 927, 92, ff::Align::Center, ff::colors::white, kPage + 2, false, "+3 ")
      .box(92, 2);
  m.BTN_VIDEO_SOULSTONE = &video;
  auto& inShop = b.button(hero, "BTN_SOULSTONE_INSHIP", {332, kSubRowY}, {48, 44}, b.ui, "toplus_ticket");
  inShop.add<ff::Sprite>("Btn_Blue_On", ff::Vec2{46, 40}, kPage + 1);
  b.label(inShop, "Label", {0, -3}, 28, ff::Align::Center, ff::colors::white, kPage + 2, 40).text = "+";
  m.BTN_SOULSTONE_INSHIP = &inShop;
  // The plate spans 228 to 356, across the places of both offers (204 to 304 and 308 to 356), so
  // it replaces them when shown.
  auto& full = b.node(hero, "BTN_SOULSTONE_LOCK_INSHIP", {292, kSubRowY});
  full.add<ff::Sprite>("Btn_Gray_Off", ff::Vec2{128, 40}, kPage + 1);
  b.label(full, "Label", {0, -2}, 20, ff::Align::Center, kDim, kPage + 2, 118).text = "MAX";
  m.BTN_SOULSTONE_LOCK_INSHIP = &full;
  m.UI_INVEN_HERO.assign(4, nullptr);
  auto& levels = b.page(hero, "Levels");
  m.UI_INVEN_HERO[0] = &levels;
  // The rows must come first: the flashes and the plates both use the button sprites that this
  // call stores.
  buildHeroRows(b, m, levels);
  wireLevelFlashes(b, m, g);
  buildMaxPlates(b, m);
  auto& equipment = b.page(hero, "Hero_Page_1");
  BuildEquipmentPage(pages, equipment);
  m.UI_INVEN_HERO[1] = &equipment;
  auto& buffs = b.page(hero, "Hero_Page_2");
  BuildBuffPage(pages, buffs);
  m.UI_INVEN_HERO[2] = &buffs;
  auto& potions = b.page(hero, "Potions");
  BuildPotionPage(pages, potions);
  m.UI_INVEN_HERO[3] = &potions;

  // Power-ups and max-ups.
  auto& power = b.page(menu, "UI_INVEN_1_Power");
  m.UI_INVEN[1] = &power;
  std::vector<ff::Object*> powerTabs;
  b.subTabs(power, {902, 911}, {0, 1}, "Select_Top_POWER", m.Sprite_Inven_Power_Background, 2, &powerTabs);
  b.innerDot(*powerTabs[0], "RedPoint_PU_inbtn");
  m.Label_Bone = &b.chip(power, "Label_Bone", "Bone", 220);
  m.UI_INVEN_POWER.assign(2, nullptr);
  auto& ups = b.page(power, "PowerUps");
  BuildPowerUpPage(pages, ups);
  m.UI_INVEN_POWER[0] = &ups;
  auto& maxups = b.page(power, "MaxUps");
  BuildMaxUpPage(pages, maxups);
  m.UI_INVEN_POWER[1] = &maxups;

  // Dungeon.
  auto& dungeon = b.page(menu, "UI_INVEN_2_Dungeon");
  m.UI_INVEN[2] = &dungeon;
  b.sprite(dungeon, "Icon", "Tab_Dungeon", {40, 40}, {-330, kSubRowY}, kPage + 1);
  m.Label_DungeonNum =
      &b.label(dungeon, "Label_DungeonNum", {-302, kSubRowY}, 24, ff::Align::Left, kGold, kPage + 2, 196);
  BuildDungeonPage(pages, dungeon);

  // Artifacts.
  auto& artifact = b.page(menu, "UI_INVEN_3_Artifact");
  m.UI_INVEN[3] = &artifact;
  b.subTabs(artifact, {904}, {0}, "Select_Top_Artifact", m.Sprite_Inven_Artipact_Background, 1);
  m.Label_Key = &b.chip(artifact, "Label_Key", "Key", -100);
  m.Label_Gem_Artifact = &b.chip(artifact, "Label_Gem_Artifact", "Gem", 60);
  m.Label_Honer = &b.chip(artifact, "Label_Honer", "Honor", 220);
  auto& artifactPage = b.page(artifact, "Artifacts");
  BuildArtifactPage(pages, artifactPage);
  m.UI_INVEN_ARTIPACT = {&artifactPage};

  // Shop: gold packs (sub-tab 3) and items (sub-tab 4).
  auto& shopPanel = b.page(menu, "UI_INVEN_4_Shop");
  m.UI_INVEN[4] = &shopPanel;
  b.subTabs(shopPanel, {78, 912}, {3, 4}, "Select_Top_Shop", m.Sprite_Inven_Shop_Background, 5);
  m.Label_Gem = &b.chip(shopPanel, "Label_Gem", "Gem", 220);
  m.Label_Gold = &b.chip(shopPanel, "Label_Gold", "Icon_Gold", 20);
  // Five slots for two pages: the sub-tabs are numbered 3 and 4, so slots 0 to 2 stay null. The
  // same numbering is why the subTabs call above asks for 5.
  m.UI_INVEN_SHOP.assign(5, nullptr);
  auto& packs = b.page(shopPanel, "GoldPacks");
  buildShopPacks(b, shop, packs);
  m.UI_INVEN_SHOP[3] = &packs;
  auto& items = b.page(shopPanel, "Items");
  BuildShopItems(pages, items);
  m.UI_INVEN_SHOP[4] = &items;

  // Armor: each hero's rank, its look and its bonus.
  auto& armor = b.page(menu, "UI_INVEN_5_Armor");
  m.UI_INVEN[5] = &armor;
  std::vector<ff::Object*> armorTabs;
  b.subTabs(armor, {903}, {0}, "Select_Top_Armor", m.Sprite_Inven_Armor_Background, 1, &armorTabs);
  b.innerDot(*armorTabs[0], "RedPoint_HeroSkin_inbtn");
  auto& ranks = b.page(armor, "Ranks");
  BuildArmorPage(pages, ranks);
  m.UI_INVEN_ARMOR = {&ranks};

  // Skills: the battle fills these rows with each skill's strength and charge.
  auto& skill = b.page(menu, "UI_INVEN_6_Skill");
  m.UI_INVEN[6] = &skill;
  b.subTabs(skill, {901}, {0}, "Select_Top_Skill", m.Sprite_Inven_Skill_Background, 1);
  auto& skillPage = b.page(skill, "Skills");
  // Without a battle there is no script to hold the labels, so the page exists but stays empty.
  if (g) buildSkillRows(b, *g, skillPage);
  m.UI_INVEN_SKILL = {&skillPage};

  // Rebirth.
  auto& rebirth = b.page(menu, "UI_INVEN_7_Rebirth");
  m.UI_INVEN[7] = &rebirth;
  b.sprite(rebirth, "Icon", "Icon_Rebirth", {40, 40}, {-330, kSubRowY}, kPage + 1);
  b.caption(rebirth, "Title", {-302, kSubRowY}, 26, 913, 400, ff::Align::Left, kGold, kPage + 2);
  BuildRebirthPage(pages, rebirth);

  // The bottom bar.
  auto& bar = b.node(menu, "UI_BOT_POS", {0, 0});
  m.UI_BOT_POS = &bar;
  buildBottomBar(b, m, bar);

  // Over the field: the party's damage and the round buttons.
  // A dark band keeps the figure legible over a bright sky.
  auto& dpsBand = b.node(menu, "DpsBand", {186 - kRootAt.x, 172 - kRootAt.y});
  dpsBand.add<ff::Panel>(ff::Vec2{350, 32}, ff::Color::rgb(0x000000, 110), kFieldButtons - 1);
  m.Label_Dps =
      &b.label(menu, "Label_Dps", {20 - kRootAt.x, 172 - kRootAt.y}, 21, ff::Align::Left, kGold, kFieldButtons, 326);
  struct Round {
    const char* name;
    const char* pic;
    const char* op;
    int num;
  };
  // The rebirth button fills the rebirth panel through the battle, which then opens it.
  const bool battle = b.battle != nullptr;
  const Round kRound[4] = {{"Btn_Quest", "Icon_Quest", "toquest", 0},
                           {"Btn_Rebirth", "Icon_Rebirth", battle ? "torebirth" : "Select_Bot", 7},
                           {"Btn_Help", "Icon_Help", "tohelp", 0},
                           {"Btn_Pause", "Icon_Menu", "topause_new", 0}};
  for (int i = 0; i < 4; ++i) {
    // This condition must match the one in the table: torebirth goes to the battle, while the
    // fallback Select_Bot goes to the menu, where 7 opens the rebirth page directly.
    ff::Object* target = i == 1 && battle ? b.battle : b.ui;
    // With a step of 54 the centres are 530, 584, 638 and 692, so the last button ends at 718,
    // just inside the 720 width.
    auto& r = b.button(menu, kRound[i].name, {530 + 54.0f * static_cast<float>(i) - kRootAt.x, 128 - kRootAt.y},
                       {52, 52}, target, kRound[i].op, kRound[i].num, 5);
    r.add<ff::Sprite>(kRound[i].pic, ff::Vec2{46, 46}, kFieldButtons);
  }

  // Overlays.
  m.UI_INVEN_ALL.assign(6, nullptr);
  // Slot 0 is an empty node that stands for no overlay being open, so an index of 0 needs no
  // special case.
  m.UI_INVEN_ALL[0] = &b.node(menu, "UI_INVEN_ALL_0_None", {0, 0});

  // Tall enough for the plus page's breakdown and milestones (pages_hero_infor.cpp).
  auto& info = overlay(b, menu, "UI_INVEN_ALL_1_HeroInfor", {660, 1020});
  auto& faceBack = b.node(info, "PortraitBack", {-215, -380});
  faceBack.add<ff::Panel>(ff::Vec2{130, 150}, ff::Color::rgb(0x120e14), kOverlay + 2);
  m.Sprite_Infor_Portrait =
      &b.sprite(info, "Portrait", tables::HeroPicture(0, 1), {104, 130}, {-215, -380}, kOverlay + 3);
  m.Label_Infor_Name =
      &b.label(info, "Label_Infor_Name", {-135, -420}, 32, ff::Align::Left, ff::colors::white, kOverlay + 3, 330);
  b.sprite(info, "Icon_Key", "Key", {34, 34}, {-118, -336}, kOverlay + 3);
  m.Label_Key_Infor = &b.label(info, "Label_Key_Infor", {-96, -336}, 26, ff::Align::Left, kGold, kOverlay + 3, 140);
  m.Sprite_Inven_HeroPlus_Background.assign(2, nullptr);
  m.UI_INVEN_ALL_HERO.assign(2, nullptr);
  // Page 0 is the plus page and page 1 the special page. The same number picks the tab's slot, the
  // page's slot, the caption (923 or 924) and the value sent with Select_Top_plus.
  for (int p = 0; p < 2; ++p) {
    auto& t = b.button(info, "Tab_" + std::to_string(p), {-130 + 260.0f * static_cast<float>(p), -232}, {240, 56}, b.ui,
                       "Select_Top_plus", p, 60);
    m.Sprite_Inven_HeroPlus_Background[static_cast<std::size_t>(p)] =
        &t.add<ff::Sprite>("Tab_Bg", ff::Vec2{240, 52}, kOverlay + 2);
    b.caption(t, "Label", {0, 0}, 24, 923 + p, 220, ff::Align::Center, ff::colors::white, kOverlay + 3);
    auto& pg = b.page(info, "Page_" + std::to_string(p));
    if (p == 0)
      BuildPlusPage(pages, pg);
    else
      BuildSpecialPage(pages, pg);
    m.UI_INVEN_ALL_HERO[static_cast<std::size_t>(p)] = &pg;
  }
  b.button(info, "Btn_Close", {300, -480}, {70, 70}, b.ui, "tox_charinfor", 0, 60)
      .add<ff::Sprite>("Btn_Close", ff::Vec2{60, 60}, kOverlay + 4);
  m.UI_INVEN_ALL[1] = &info;

  auto& pause = overlay(b, menu, "UI_INVEN_ALL_2_Pause", {640, 920});
  buildPause(pages, pause);
  m.UI_INVEN_ALL[2] = &pause;

  // Tall enough for the eleven quests (pages_quests.cpp).
  auto& quest = overlay(b, menu, "UI_INVEN_ALL_3_Quest", {660, 1000});
  b.caption(quest, "Title", {0, -440}, 34, 922, 360, ff::Align::Center, kGold, kOverlay + 2);
  b.sprite(quest, "Icon_Gem", "Gem", {32, 32}, {-290, -440}, kOverlay + 3);
  m.Label_Gem_Quest =
      &b.label(quest, "Label_Gem_Quest", {-268, -440}, 24, ff::Align::Left, ff::colors::white, kOverlay + 3, 130);
  m.Sprite_Inven_Quest_Background.assign(1, nullptr);
  auto& questTab = b.button(quest, "Tab_0", {-180, -375}, {240, 52}, b.ui, "to_quest", 0, 60);
  m.Sprite_Inven_Quest_Background[0] = &questTab.add<ff::Sprite>("Tab_Bg", ff::Vec2{240, 50}, kOverlay + 2);
  b.caption(questTab, "Label", {0, 0}, 24, 922, 220, ff::Align::Center, ff::colors::white, kOverlay + 3);
  auto& questPage = b.page(quest, "Page_0");
  BuildQuestPage(pages, questPage);
  m.UI_INVEN_ALL_QUEST = {&questPage};
  b.button(quest, "Btn_Close", {300, -470}, {70, 70}, b.ui, "tox_charinfor", 0, 60)
      .add<ff::Sprite>("Btn_Close", ff::Vec2{60, 60}, kOverlay + 4);
  m.UI_INVEN_ALL[3] = &quest;

  auto& help = overlay(b, menu, "UI_INVEN_ALL_4_Help", {640, 660});
  // Must run before BuildHotkeyHelp, which appends the keys' page: the list's order is the reading
  // order, and that page belongs last.
  buildHelp(b, m, help);
  BuildHotkeyHelp(b, m, help);
  m.UI_INVEN_ALL[4] = &help;

  auto& review = overlay(b, menu, "UI_INVEN_ALL_5_Review", {560, 320});
  b.caption(review, "Text", {0, -40}, 30, 925, 500, ff::Align::Center, ff::colors::white, kOverlay + 2);
  // Review (the configured page) or close.
  auto& go = b.button(review, "Btn_Review", {-125, 80}, {220, 72}, b.e.find("Game_Script_Option"), "toreview", 0, 60);
  go.add<ff::Sprite>("Btn_Green_On", ff::Vec2{220, 70}, kOverlay + 2);
  b.caption(go, "Label", {0, -3}, 28, 1378, 190, ff::Align::Center, ff::colors::white, kOverlay + 3);
  auto& ok = b.button(review, "Btn_Close", {125, 80}, {220, 72}, b.ui, "tox_charinfor", 0, 60);
  ok.add<ff::Sprite>("Btn_Gray_Off", ff::Vec2{220, 70}, kOverlay + 2);
  b.caption(ok, "Label", {0, -3}, 28, 920, 190, ff::Align::Center, ff::colors::white, kOverlay + 3);
  m.UI_INVEN_ALL[5] = &review;

  // Hides the overlays once their contents are complete. It starts at 1 to leave the empty node
  // active, and it does not check for null, so a slot added to the list must be filled before this
  // point.
  for (std::size_t i = 1; i < m.UI_INVEN_ALL.size(); ++i) m.UI_INVEN_ALL[i]->setActive(false);
  BuildFieldBoxes(pages, menu);
  // The option popups get uiRoot and not the menu node, so they neither shift by kRootAt nor
  // vanish when UI_ALL_ACTIVE is switched off.
  BuildOptionPopups(pages, uiRoot);
  // Comes last because Hotkeys keeps plain pointers to buttons, which have to exist by then.
  WireHotkeys(b, m, g);
}
