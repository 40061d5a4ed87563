// The upgrade pages: equipment, power-ups, max-ups, dungeons, artifacts and armor. Each list
// shows five rows at a time under a strip with the page arrows; every row is one of the upgrade
// rows (screens/upgrade_rows.hpp), which draw themselves as they are shown.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "battle/game_script.hpp"
#include "platform/log.hpp"
#include "rules/data_base_script.hpp"
#include "screens/equipment_script.hpp"
#include "screens/game_script_armor.hpp"
#include "screens/game_script_artipact.hpp"
#include "screens/game_script_ui.hpp"
#include "screens/max_up_script.hpp"
#include "screens/menu_pages.hpp"
#include "screens/row_looks.hpp"
#include "screens/small_displays.hpp"
#include "screens/upgrade_purchases.hpp"
#include "screens/upgrade_rows.hpp"
#include "tables/data_table_manager.hpp"
#include "tables/heroes.hpp"

namespace menu {

namespace {

// The strip under the sub-tabs and the five rows below it.
constexpr float kStripY = -160;
constexpr float kListTop = -110;
// Five rows run from -110 to 114 in steps of 56; at 52 high, they leave a gap of 4 between them.
constexpr float kListStep = 56;
constexpr int kPerPage = 5;
constexpr ff::Vec2 kRowSize{712, 52};
const ff::Color kGreen = ff::Color::rgb(0x99ff00);

// Takes the index in the whole list and wraps it to a place on its page: row 7 is third on the
// second page, at -110 + 56 * 2 = 2.
float rowY(int i) { return kListTop + kListStep * static_cast<float>(i % kPerPage); }

// Gives null both when no object has that name and when the object lacks the component, so callers
// need only one test.
template <class T>
T* component(Builder& b, const char* object) {
  ff::Object* o = b.e.find(object);
  return o ? o->get<T>() : nullptr;
}

// The page arrows and "page / pages" at the right of the strip, over pages already made.
Row_Pages& pager(Builder& b, ff::Object& list, std::vector<ff::Object*> pages, bool arrows = true) {
  // The holder sits beside the pages, not inside one, so the arrows stay in view when the page
  // turns. It also receives the arrows' ops.
  auto& holder = b.node(list, "Row_Pages", {0, 0});
  auto& p = holder.add<Row_Pages>();
  p.Pages = std::move(pages);
  // Without arrows the component still switches pages, but its button and label pointers are not
  // set here. The dungeon modes use this form and turn pages through their own tabs.
  if (!arrows) return p;
  constexpr float y = kStripY;
  p.OB_LEFT = &b.button(holder, "OB_LEFT", {196, y}, {52, 40}, &holder, "toleft_page");
  p.OB_LEFT->add<ff::Sprite>("Arrow_Left", ff::Vec2{26, 30}, kPage + 2);
  p.OB_RIGHT = &b.button(holder, "OB_RIGHT", {330, y}, {52, 40}, &holder, "toright_page");
  p.OB_RIGHT->add<ff::Sprite>("Arrow_Right", ff::Vec2{26, 30}, kPage + 2);
  p.Label_Page = &b.label(holder, "Label_Page", {263, y}, 20, ff::Align::Center, ff::colors::white, kPage + 2, 76);
  return p;
}

// Pages of five under `list`, named Page_0, Page_1 ...
std::vector<ff::Object*> pagesFor(Builder& b, ff::Object& list, int rows) {
  std::vector<ff::Object*> pages;
  // Rounds up so that a part-filled page still counts: 30 rows give 34 / 5 = 6 pages, 8 rows give
  // 12 / 5 = 2, and 0 rows give none.
  for (int i = 0; i < (rows + kPerPage - 1) / kPerPage; ++i)
    pages.push_back(&b.page(list, "Page_" + std::to_string(i)));
  return pages;
}

// Callers fill this by position in braces, so the order of the fields matters. The five values
// they pass end at `num` and leave `description` true.
struct RowLook {
  const char* icon = nullptr;    // the item's picture
  const char* coin = nullptr;    // the currency's picture on the buy button
  ff::Object* target = nullptr;  // who the buy button calls
  const char* op = nullptr;
  int num = 0;
  bool description = true;
};

// One row: picture, name and description, level and effect, the buy button with its price and,
// in its place at the top level, the maximum plate.
void buildRow(Builder& b, UpgradeRow& row, float y, const RowLook& look, ff::Sprite** coinPic = nullptr,
              ff::Sprite** iconPic = nullptr) {
  // The callers make the row's node at the origin; it is moved to its place here.
  ff::Object& o = row.object();
  o.position = {0, y};
  o.add<ff::Sprite>("Row_Frame", kRowSize, kPage);
  if (look.icon) {
    auto& icon = b.sprite(o, "Icon", look.icon, {44, 44}, {-326, 0}, kPage + 1);
    // The picture is handed back only when the caller asks for it, for rows that change it later,
    // as the artifacts do.
    if (iconPic) *iconPic = &icon;
  }
  // With a description the name moves up by 12 to make room for the text at +12; without one it is
  // centred on the row.
  row.Label_Name =
      &b.label(o, "Label_Name", {-294, look.description ? -12.0f : 0.0f}, 20, ff::Align::Left, kGold, kPage + 2, 292);
  if (look.description) {
    // A long description takes a second, smaller line.
    row.Label_Text = &b.label(o, "Label_Text", {-294, 12}, 15, ff::Align::Left, kDim, kPage + 2);
    row.Label_Text->box(292, 2);
    auto& stack = o.add<Name_Over_Text>();
    stack.Name = row.Label_Name;
    stack.Text = row.Label_Text;
  }
  row.Label_Lv = &b.label(o, "Label_Lv", {6, -12}, 18, ff::Align::Left, kBlue, kPage + 2, 160);
  row.Label_Effect = &b.label(o, "Label_Effect", {6, 13}, 18, ff::Align::Left, ff::colors::white, kPage + 2, 160);
  auto& buy = b.button(o, "OB_UPGRADE", {262, 0}, {176, 50}, look.target, look.op, look.num);
  row.Sprite_Button = &buy.add<ff::Sprite>("Btn_Green_On", ff::Vec2{176, 46}, kPage + 1);
  // Unlike the icon, the coin is used without a test, so each caller has to name a currency
  // picture.
  auto& coin = b.sprite(buy, "Coin", look.coin, {28, 28}, {-60, -1}, kPage + 2);
  if (coinPic) *coinPic = &coin;
  row.Label_Price = &b.label(buy, "Label_Price", {14, -2}, 20, ff::Align::Center, ff::colors::white, kPage + 3, 112);
  DimWithFace(buy, *row.Sprite_Button);
  row.OB_UPGRADE = &buy;
  // OB_UPGRADE and Button point to the same object. The artifact page clears the first afterwards,
  // and Button keeps its value.
  row.Button = &buy;
  auto& plate = b.node(o, "OB_MAXLV", {262, 0});
  plate.add<ff::Sprite>("Btn_Gray_Off", ff::Vec2{176, 46}, kPage + 1);
  b.label(plate, "Label", {0, -2}, 22, ff::Align::Center, kDim, kPage + 2, 160).text = "MAX";
  // The plate has the button's place and size, so only one of them should show at a time; a new
  // row starts with the button.
  plate.setActive(false);
  row.OB_MAXLV = &plate;
}

// The power-ups' pictures.
constexpr const char* kPowerUpIcons[upgrades::kPowerUps] = {"Icon_Sword",       "Icon_Heart", "Mark_Target", "Num_Cri",
                                                            "Skill_Ready_Glow", "Skill_0",    "Icon_Gold",   "Bone"};

}  // namespace

// The object names are the keys the page builders search by. This has to run before them, because
// a builder that misses its script returns early and leaves its page without rows.
void AddUpgradeRules(Pages& p) {
  ff::Engine& e = p.b.e;
  e.create("Game_Script_Artipact").add<Game_Script_Artipact>();
  e.create("Max_up_script").add<Max_up_script>();
  e.create("Equipment_Script").add<Equipment_Script>();
  e.create("Game_Script_Armor").add<Game_Script_Armor>();
}

void BuildPowerUpPage(Pages& p, ff::Object& page) {
  Builder& b = p.b;
  auto* script = component<Game_Script_Artipact>(b, "Game_Script_Artipact");
  ff::Object* target = b.e.find("Game_Script_Artipact");
  if (!script) return;
  script->UI_POWERUP_ALL = &page;
  // The dot is looked up once, in the first sub-tab beside this page, so the tabs have to exist
  // before the page is built. A page without a parent leaves the pointer null.
  script->RedPoint_PU_inbtn = page.parent() ? page.parent()->find("SubTab_0/RedPoint_PU_inbtn") : nullptr;
  auto pages = pagesFor(b, page, upgrades::kPowerUps);
  for (int k = 0; k < upgrades::kPowerUps; ++k) {
    // The same index picks the page by division and the place on it by remainder: power-up 6 goes
    // to Page_1 at -110 + 56 = -54.
    auto& o = b.node(*pages[static_cast<std::size_t>(k / kPerPage)], "Btn_Powerup_" + std::to_string(k), {0, 0});
    auto& row = o.add<Btn_Powerup>();
    row.Numb = k;
    buildRow(b, row, rowY(k), {kPowerUpIcons[k], "Bone", target, "upgrade_powerup", k});
    // Rows are added in order of `k`, so in a list that starts empty the position equals Numb.
    // Building the page twice would append a second set.
    script->BTN_POWERUP_SCRIPT.push_back(&row);
  }
  pager(b, page, pages);
  // The dots sit outside the page too, so the clock runs while any tab is shown.
  if (p.m.UI_ALL_ACTIVE) p.m.UI_ALL_ACTIVE->add<Frame_Clock>().Step = [script](float dt) { script->Stream(dt); };
}

// All max-ups share one page without a pager. kMaxUps must therefore stay within kPerPage, since
// rowY would wrap a sixth row onto the first.
void BuildMaxUpPage(Pages& p, ff::Object& page) {
  Builder& b = p.b;
  auto* script = component<Max_up_script>(b, "Max_up_script");
  ff::Object* target = b.e.find("Max_up_script");
  if (!script) return;
  auto& list = b.page(page, "MAXUP_ALL");
  script->MAXUP_ALL = &list;
  b.caption(page, "Title", {-340, kStripY}, 20, 1105, 520, ff::Align::Left, kDim, kPage + 2);
  const char* icons[upgrades::kMaxUps] = {"SoulStone", "Potion", "RaidTicket"};
  // These are the addresses of the menu's own label pointers, filled in the loop once each row
  // exists. Entry `k` here, in `icons` and in the captions from 1100 on must mean the same cap, so
  // all three change together.
  ff::Label** caps[upgrades::kMaxUps] = {&p.m.Label_Max_Soulstone, &p.m.Label_Max_Potion, &p.m.Label_Max_Dstone};
  for (int k = 0; k < upgrades::kMaxUps; ++k) {
    auto& o = b.node(list, "Btn_Maxup_" + std::to_string(k), {0, 0});
    auto& row = o.add<Btn_Maxup>();
    row.Numb = k;
    buildRow(b, row, rowY(k), {icons[k], "Gem", target, "upgrade_maxup", k});
    // The row draws no name of its own: the cap's name is the page's caption.
    row.Label_Name->object().add<MenuCaption>().CSVNUM = 1100 + k;
    *caps[k] = row.Label_Text;
    // The row is registered only after buildRow has filled its labels, which the two lines above
    // also rely on.
    script->Rows.push_back(&row);
  }
}

void BuildEquipmentPage(Pages& p, ff::Object& page) {
  Builder& b = p.b;
  auto* script = component<Equipment_Script>(b, "Equipment_Script");
  ff::Object* target = b.e.find("Equipment_Script");
  if (!script) return;
  auto& list = b.page(page, "BTN_ALL_ARMOR");
  script->BTN_ALL_ARMOR = &list;
  std::vector<ff::Object*> heroes;
  // The hero travels in the op's name and the slot in its number: hero 2, slot 1 sends
  // upgrade_armor_3_hero with 1. The order of this table must therefore follow the hero index.
  static constexpr const char* kOps[5] = {"upgrade_armor_1_hero", "upgrade_armor_2_hero", "upgrade_armor_3_hero",
                                          "upgrade_armor_4_hero", "upgrade_armor_5_hero"};
  for (int h = 0; h < 5; ++h) {
    auto& hero = b.page(list, "Hero_" + std::to_string(h));
    // Each hero is a page in its own right, so the pager's arrows turn from hero to hero.
    heroes.push_back(&hero);
    // The strip names the hero and its material, which pays for these pieces.
    auto& face = b.node(hero, "Portrait", {-330, kStripY});
    face.add<ff::Panel>(ff::Vec2{34, 38}, ff::Color::rgb(0x120e14), kPage + 1);
    b.sprite(face, "Picture", tables::HeroPicture(h, 1), {28, 34}, {0, 0}, kPage + 2);
    b.caption(hero, "Label_Hero", {-304, kStripY}, 20, tables::kHeroTable[h].nameDataText, 200, ff::Align::Left, kGold,
              kPage + 2, true);
    b.sprite(hero, "Icon_Material", "Icon_Material", {28, 28}, {-70, kStripY}, kPage + 2);
    // The menu refreshes the count every frame.
    p.m.Label_Material_Armor[static_cast<std::size_t>(h)] =
        &b.label(hero, "Label_Material_Armor", {-50, kStripY}, 20, ff::Align::Left, ff::colors::white, kPage + 2, 180);
    for (int s = 0; s < upgrades::kEquipmentSlots; ++s) {
      auto& o = b.node(hero, "Btn_Equipment_" + std::to_string(s), {0, 0});
      auto& row = o.add<Btn_Equipment>();
      row.HeroNum = h;
      row.Numb = s;
      // The slot alone sets the height, as each hero has one page; more than five slots would
      // overlap.
      buildRow(b, row, rowY(s), {"Icon_Material", "Icon_Material", target, kOps[h], s});
      // All heroes share one flat list: if it starts empty, hero `h`, slot `s` is at h *
      // kEquipmentSlots + s.
      script->Rows.push_back(&row);
    }
  }
  pager(b, list, heroes);
}

// Artifact rows handle their own purchase: the buy button calls the row's object, not the script,
// and always sends 0, so This_Index is what tells the rows apart.
void BuildArtifactPage(Pages& p, ff::Object& page) {
  Builder& b = p.b;
  auto* script = component<Game_Script_Artipact>(b, "Game_Script_Artipact");
  if (!script) return;
  auto pages = pagesFor(b, page, upgrades::kArtifacts);
  for (int a = 0; a < upgrades::kArtifacts; ++a) {
    auto& o = b.node(*pages[static_cast<std::size_t>(a / kPerPage)], "Btn_Artifact_" + std::to_string(a), {0, 0});
    auto& row = o.add<Btn_Artifact>();
    row.This_Index = a;
    // ARTI_0 and Key are only the starting pictures; the two pointers passed last let the row
    // reach both sprites later.
    buildRow(b, row, rowY(a), {"ARTI_0", "Key", &o, "Buy_Artipact", 0}, &row.Sprite_Price_Icon, &row.Sprite_Icon);
    // Artifacts switch their own buy button and plate.
    row.BTN_UPGRADE = row.OB_UPGRADE;
    row.BTN_MAXLV = row.OB_MAXLV;
    // This must follow the two copies above, or they would be null too. With the base pointers
    // empty, only the artifact's own pair still names the button and plate as such.
    row.OB_UPGRADE = row.OB_MAXLV = nullptr;
    script->Invens_Artifacts.push_back(&row);
  }
  pager(b, page, pages);
}

// Builds two levels of paging: an outer pager over the five modes, turned by the coloured tabs,
// and within each mode an inner pager with arrows over its stages.
void BuildDungeonPage(Pages& p, ff::Object& page) {
  Builder& b = p.b;
  // The rules have not woken yet; their colours of the modes are fixed.
  const DataBaseScript* r = b.e.findComponent<DataBaseScript>();
  // Without the rules there are no tab colours to read, so the page is left empty before anything
  // is made.
  if (!r) return;
  constexpr int kStages = 30;
  std::vector<ff::Object*> modes;
  auto& all = b.page(page, "Modes");
  for (int mode = 0; mode < 5; ++mode) {
    auto& list = b.page(all, "Mode_" + std::to_string(mode));
    modes.push_back(&list);
    auto pages = pagesFor(b, list, kStages);
    for (int stage = 1; stage <= kStages; ++stage) {
      // Stages count from 1 but pages and places from 0, hence the minus one: stage 12 is index
      // 11, on Page_2 at -110 + 56 * 1 = -54.
      auto& o = b.node(*pages[static_cast<std::size_t>((stage - 1) / kPerPage)], "Btn_Dungeon_" + std::to_string(stage),
                       {0, rowY(stage - 1)});
      auto& row = o.add<Btn_Dungeon>();
      row.Mode = mode;
      row.Stage = stage;
      o.add<ff::Sprite>("Row_Frame", kRowSize, kPage);
      row.Sprite_Color.push_back(&b.sprite(o, "Strip", "Tab_Bg", {8, 46}, {-348, 0}, kPage + 1));
      row.Label_Numb = &b.label(o, "Label_Numb", {-312, 0}, 24, ff::Align::Center, ff::colors::white, kPage + 2, 52);
      row.Label_Name = &b.label(o, "Label_Name", {-276, 0}, 20, ff::Align::Left, ff::colors::white, kPage + 2, 290);
      auto& frame = b.sprite(o, "Reward_Frame", "Skill_Frame", {44, 44}, {52, 0}, kPage + 2);
      row.Sprite_Reward_Frame.push_back(&frame);
      row.Sprite_Reward = &b.sprite(o, "Reward", "icon_j_0", {34, 34}, {52, 0}, kPage + 1);
      row.Label_Reward = &b.label(o, "Label_Reward", {80, 0}, 18, ff::Align::Left, kGold, kPage + 2, 70);
      // Both entry buttons call the row's own object and send no stage number, so Mode and Stage
      // have to be set on the row.
      auto& enter = b.button(o, "BTN_ENTER", {206, 0}, {124, 50}, &o, "enter_dungeon");
      row.Sprite_Enter = &enter.add<ff::Sprite>("Btn_Green_On", ff::Vec2{124, 46}, kPage + 1);
      b.caption(enter, "Label", {0, -2}, 20, 1103, 112, ff::Align::Center, ff::colors::white, kPage + 2);
      DimWithFace(enter, *row.Sprite_Enter);
      row.BTN_ENTER = &enter;
      auto& pass = b.button(o, "BTN_PASS", {310, 0}, {84, 50}, &o, "enter_dungeon_pass");
      row.Sprite_Pass = &pass.add<ff::Sprite>("Btn_Blue_On", ff::Vec2{84, 46}, kPage + 1);
      b.caption(pass, "Label", {0, -2}, 18, 1104, 76, ff::Align::Center, ff::colors::white, kPage + 2);
      DimWithFace(pass, *row.Sprite_Pass);
      row.BTN_PASS = &pass;
      auto& lock = b.node(o, "OB_LOCK", {258, 0});
      lock.add<ff::Sprite>("Btn_Gray_Off", ff::Vec2{188, 46}, kPage + 1);
      b.sprite(lock, "Lock", "Lock", {22, 26}, {0, -1}, kPage + 2);
      // The lock starts hidden, and the row receives pointers to it and to both buttons so it can
      // switch them.
      lock.setActive(false);
      row.OB_LOCK = &lock;
    }
    auto& stages = pager(b, list, pages);
    // A mode opens at the page of its next stage to clear.
    stages.Page = std::min(upgrades::DungeonCleared(mode), kStages - 1) / kPerPage;
  }
  // The five modes, each a button in its colour.
  auto& modePages = pager(b, all, modes, false);
  std::vector<ff::Sprite*> tabs;
  for (int mode = 0; mode < 5; ++mode) {
    // The tabs hang on the page itself, so they stay put while modes change. They share the names
    // Mode_0 to Mode_4 with the lists under Modes, so a search by name needs the right parent.
    auto& t = b.button(page, "Mode_" + std::to_string(mode), {-318 + 62.0f * static_cast<float>(mode), kStripY},
                       {58, 40}, &modePages.object(), "topage", mode);
    auto& back = t.add<ff::Sprite>("Tab_Bg", ff::Vec2{56, 38}, kPage + 1);
    back.tint = r->Get_Color_Dungeon_Mode(mode);
    tabs.push_back(&back);
    b.sprite(t, "Icon", "icon_j_" + std::to_string(mode), {30, 30}, {0, 0}, kPage + 2);
  }
  // The mode shown keeps its tab bright.
  modePages.OnPage = [tabs](int shown) {
    // The vector is captured by value because the local one is gone when the builder returns. The
    // sprites it points to have to last as long as the callback.
    for (std::size_t i = 0; i < tabs.size(); ++i) tabs[i]->alpha = static_cast<int>(i) == shown ? 1.0f : 0.4f;
  };
}

// Shows all five heroes side by side, with no pager. Each column stores its parts in the script's
// arrays at the hero's index, which is also the number its buy button sends.
void BuildArmorPage(Pages& p, ff::Object& page) {
  Builder& b = p.b;
  auto* armor = component<Game_Script_Armor>(b, "Game_Script_Armor");
  ff::Object* target = b.e.find("Game_Script_Armor");
  if (!armor) return;
  armor->RedPoint_HeroSkin_inbtn = page.parent() ? page.parent()->find("SubTab_0/RedPoint_HeroSkin_inbtn") : nullptr;
  if (p.m.UI_ALL_ACTIVE) p.m.UI_ALL_ACTIVE->add<Frame_Clock>().Step = [armor](float dt) { armor->Stream(dt); };
  for (int h = 0; h < 5; ++h) {
    const auto s = static_cast<std::size_t>(h);
    // Columns are centred at -288, -144, 0, 144 and 288; panels 138 wide leave 6 between
    // neighbours.
    const float x = -288 + 144.0f * static_cast<float>(h);
    auto& col = b.node(page, "Hero_" + std::to_string(h), {x, -20});
    col.add<ff::Panel>(ff::Vec2{138, 318}, ff::Color::rgb(0x2a1f24), kPage);
    armor->Label_Hero_Armor_Name[s] =
        &b.label(col, "Label_Hero_Armor_Name", {0, -152}, 19, ff::Align::Center, kGold, kPage + 2, 128);
    // The rank now, framed in its colour, and the next one beside it.
    armor->Sprite_Flame_H_H_bg[s] = &b.sprite(col, "Frame_bg", "Tab_Bg", {70, 84}, {-28, -100}, kPage + 1);
    // The dark panel is 8 smaller than the coloured sprite each way, which leaves a rim of 4 in
    // the rank's colour. Its depth is raised to lie between that sprite and the portrait.
    b.node(col, "Frame_Back", {-28, -100}).add<ff::Panel>(ff::Vec2{62, 76}, ff::Color::rgb(0x120e14), kPage + 1).depth =
        kPage + 2;
    armor->Sprite_Hero_Armor_[s] =
        &b.sprite(col, "Sprite_Hero_Armor_", tables::HeroPicture(h, 1), {54, 68}, {-28, -100}, kPage + 3);
    armor->Sprite_Flame_H_C_2_bg[s] = &b.sprite(col, "Next_bg", "Tab_Bg", {48, 58}, {38, -110}, kPage + 1);
    // The same layering in small: 42 by 52 inside 48 by 58 leaves a rim of 3.
    b.node(col, "Next_Back", {38, -110}).add<ff::Panel>(ff::Vec2{42, 52}, ff::Color::rgb(0x120e14), kPage + 1).depth =
        kPage + 2;
    armor->Sprite_Hero_Armor_next[s] =
        &b.sprite(col, "Sprite_Hero_Armor_next", tables::HeroPicture(h, 2), {36, 46}, {38, -110}, kPage + 3);
    // Makes five stars centred on their node: at size 15 the step is 16, so they sit at -32, -16,
    // 0, 16 and 32. They all start empty, and SetGradeStar gets the pointers to fill them. The
    // captures by reference hold because both calls happen within this pass of the loop.
    auto stars = [&](const char* name, ff::Vec2 at, float size) -> ff::Object& {
      auto& row = b.node(col, name, at);
      auto& grade = row.add<SetGradeStar>();
      grade.HeroNum = h;
      for (int k = 0; k < 5; ++k)
        grade.Sprite_Star[static_cast<std::size_t>(k)] =
            &b.sprite(row, "Star_" + std::to_string(k), "star_empty", {size, size},
                      {(static_cast<float>(k) - 2) * (size + 1), 0}, kPage + 2);
      return row;
    };
    armor->Ob_HeroArmor_Star[s] = &stars("Ob_HeroArmor_Star", {-28, -44}, 15);
    armor->Ob_HeroArmor_Star_next[s] = &stars("Ob_HeroArmor_Star_next", {38, -72}, 9);
    armor->Label_Hero_Armor_Text[s] =
        &b.label(col, "Label_Hero_Armor_Text", {0, 16}, 15, ff::Align::Center, ff::colors::white, kPage + 2);
    armor->Label_Hero_Armor_Text[s]->box(130, 3);
    auto& buy = b.button(col, "Button_HeroArmor", {0, 100}, {128, 48}, target, "Buy_Hero", h);
    armor->Sprite_Button_HeroArmor[s] = &buy.add<ff::Sprite>("Btn_Green_On", ff::Vec2{128, 46}, kPage + 1);
    b.sprite(buy, "Coin", "Bone", {24, 24}, {-44, -1}, kPage + 2);
    armor->Label_Hero_Armor_Price[s] =
        &b.label(buy, "Label_Price", {12, -2}, 19, ff::Align::Center, ff::colors::white, kPage + 3, 84);
    DimWithFace(buy, *armor->Sprite_Button_HeroArmor[s]);
    armor->Button_HeroArmor[s] = &buy;
    auto& plate = b.node(col, "Button_MAXLV_HeroArmor", {0, 100});
    plate.add<ff::Sprite>("Btn_Gray_Off", ff::Vec2{128, 46}, kPage + 1);
    b.label(plate, "Label", {0, -2}, 22, ff::Align::Center, kDim, kPage + 2, 112).text = "MAX";
    // The plate shares the buy button's place and starts hidden; the script holds both pointers to
    // swap them.
    plate.setActive(false);
    armor->Button_MAXLV_HeroArmor[s] = &plate;
    // The menu and the armor script share this one portrait sprite, so a change through either
    // pointer shows in both.
    p.m.Sprite_Portrait_Armor[s] = armor->Sprite_Hero_Armor_[s];
    // This copies the pointer as it stands now, so the menu's player portraits have to be built
    // before this page; a later assignment there would not reach the script.
    armor->Sprite_Hero_[s] = p.m.Sprite_Portrait_Player[s];
  }
}

}  // namespace menu
