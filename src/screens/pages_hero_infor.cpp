// The hero information overlay's pages: plus levels and special abilities, the hero arrows,
// the draw's result popup and the flashes of both purchases.
#include <string>

#include "battle/plus_script.hpp"
#include "battle/uief_w_script.hpp"
#include "flow/relays.hpp"
#include "platform/log.hpp"
#include "screens/game_script_ui.hpp"
#include "screens/menu_pages.hpp"
#include "screens/row_looks.hpp"
#include "screens/small_displays.hpp"
#include "screens/special_rows.hpp"
#include "tables/heroes.hpp"

namespace menu {

namespace {

constexpr int kD = kOverlay;  // depths on the overlay
const ff::Color kOrange = ff::Color::rgb(0xffa400);
constexpr ff::Color kMagenta{255, 0, 255, 255};

// Null when the scene has no such object; both page builders then show the notYet placeholder and
// stop.
Plus_Script* plusScript(Builder& b) {
  ff::Object* o = b.e.find("Plus_Script");
  return o ? o->get<Plus_Script>() : nullptr;
}

// Optional: without it the heading is still built, just with no flashes.
UIEF_W_Script* effects(Builder& b) {
  ff::Object* o = b.e.find("UIEF_W_Script");
  return o ? o->get<UIEF_W_Script>() : nullptr;
}

// A flash over the portrait that fades in half a second.
void portraitFlash(ff::Object& o, ff::Color c) {
  // Slightly smaller than the portrait's frame and two depths above it, so the colour covers the
  // picture and leaves the rim clear.
  o.add<ff::Panel>(ff::Vec2{130, 150}, c, kD + 6);
  auto& fade = o.add<ff::Tween>(ff::TweenTarget::Alpha, ff::Vec2{1, 0}, ff::Vec2{0, 0}, 0.5f);
  // The object removes itself when the fade ends, so repeated purchases don't pile up panels.
  // Capturing it by reference holds because the tween that calls this sits on that same object.
  fade.onFinished = [&o] { o.destroy(); };
}

// The heading both pages share: frame colour, stars, level and plus, the honor beside the keys,
// the arrows between heroes.
void buildHeading(Pages& p, Plus_Script& s, ff::Object& info) {
  Builder& b = p.b;
  auto& frameBg = b.node(info, "Sprite_Flame_Hero_bg", {-215, -380});
  s.Sprite_Flame_Hero_bg = &frameBg.add<ff::Sprite>("Panel_Dark", ff::Vec2{138, 158}, kD + 1);
  auto& frame = b.node(info, "Sprite_Flame_Hero", {-215, -380});
  s.Sprite_Flame_Hero = &frame.add<ff::Sprite>("Skill_Frame", ff::Vec2{140, 160}, kD + 4);
  // The portrait and the name are not built here but borrowed from Game_Script_UI. The pointers
  // are copied once, so those widgets must exist before this page is built.
  s.Sprite_Hero = p.m.Sprite_Infor_Portrait;
  s.Label_Name = p.m.Label_Infor_Name;
  s.Label_Lv = &b.label(info, "Label_Lv", {-135, -378}, 24, ff::Align::Left, kBlue, kD + 3, 130);
  s.Label_Plus = &b.label(info, "Label_Plus", {5, -378}, 24, ff::Align::Left, kOrange, kD + 3, 110);
  b.sprite(info, "Icon_Honor", "Honor", {34, 34}, {60, -336}, kD + 3);
  s.Label_Honer_Infor = &b.label(info, "Label_Honer_Infor", {82, -336}, 26, ff::Align::Left, kGold, kD + 3, 150);
  auto& stars = b.node(info, "Star_Script", {-215, -287});
  auto& grade = stars.add<SetGradeStar>();
  // Five stars, 24 apart and centred on the node, from -48 to 48. All start as the empty picture,
  // and SetGradeStar holds them for later changes.
  for (int k = 0; k < 5; ++k)
    grade.Sprite_Star[static_cast<std::size_t>(k)] = &b.sprite(
        stars, "Star_" + std::to_string(k), "star_empty", {22, 22}, {-48 + 24.0f * static_cast<float>(k), 0}, kD + 3);
  s.Star_Script = &stars;
  ff::Object& plus = s.object();
  auto& left = b.button(info, "Btn_Left", {-306, -380}, {44, 90}, &plus, "toleft", 0, 60);
  left.add<ff::Sprite>("Arrow_Left", ff::Vec2{34, 56}, kD + 4);
  auto& right = b.button(info, "Btn_Right", {306, -380}, {44, 90}, &plus, "toright", 0, 60);
  right.add<ff::Sprite>("Arrow_Right", ff::Vec2{34, 56}, kD + 4);

  if (UIEF_W_Script* u = effects(b)) {
    // An empty node at the centre of the portrait, the same point as the two frame sprites; moving
    // the portrait means moving all three.
    u->POS_HERO_INFOR_UP = &b.node(info, "POS_HERO_INFOR_UP", {-215, -380});
    u->UIEF_EFFECT[1] = [](ff::Object& o) { portraitFlash(o, ff::Color::rgb(0xffb347, 170)); };
    u->UIEF_EFFECT[2] = [](ff::Object& o) { portraitFlash(o, ff::Color::rgb(0xff66ff, 170)); };
  }
}

// The result popup of a special draw, over the whole overlay; a tap anywhere closes it.
void spPopup(ff::Object& o, int font) {
  // Runs at the time of a draw, not while the menu is built, so it has no Builder: it makes its
  // nodes through the object's engine and takes the font as a number.
  ff::Engine& e = o.engine();
  o.add<ff::Collider>(ff::Vec2{660, 1020}, 90);
  o.add<ff::Button>();
  // The tap is sent back to this same object, which gets its Sp_Popup_ob on the next line.
  o.add<UIButtonMessageInt>(&o, "toclose");
  auto& pop = o.add<Sp_Popup_ob>();
  // Depths from 20 up lie above everything the two pages draw, which reaches 6 over kD at most.
  o.add<ff::Panel>(ff::Vec2{660, 1020}, ff::Color::rgb(0x000000, 120), kD + 20);
  auto& body = e.createUI("Body", &o);
  body.position = {0, 60};
  auto& box = e.createUI("Box", &body);
  box.add<ff::Sprite>("Popup_Body", ff::Vec2{480, 300}, kD + 21);
  auto text = [&](const char* name, float y, float size, ff::Color c, int lines) -> ff::Label* {
    auto& n = e.createUI(name, &body);
    n.position = {0, y};
    auto& l = n.add<ff::Label>("", size, ff::Align::Center);
    l.color = c;
    l.depth = kD + 22;
    l.font = font;
    // 420 inside a box 480 wide leaves 30 on each side.
    l.box(420, lines);
    return &l;
  };
  pop.Label_Top = text("Label_Top", -80, 40, kGold, 1);
  pop.Label_Name = text("Label_Name", -10, 28, kMagenta, 1);
  pop.Label_Text = text("Label_Text", 60, 21, ff::colors::white, 2);
}

void buildSpecialRow(Builder& b, ff::Object& parent, int h, int k) {
  // Four rows at -150, -58, 34 and 126, each 84 high, so 8 stays free between them.
  auto& row = b.node(parent, "Btn_Speacial_" + std::to_string(k), {0, -150 + 92.0f * static_cast<float>(k)});
  auto& r = row.add<Btn_Speacial>();
  r.Type_ = h;
  r.Numb = k;
  r.Sprite_Frame = &row.add<ff::Sprite>("Row_Frame", ff::Vec2{620, 84}, kD + 2);
  auto& icon = b.node(row, "Icon", {-268, -8});
  icon.add<ff::Panel>(ff::Vec2{60, 60}, ff::Color::rgb(0x120e14), kD + 3);
  // Pictures are numbered through all heroes, four to each: hero 2, ability 3 asks for picture 11.
  // Changing the number of abilities means changing this factor and the loop in BuildSpecialPage
  // together.
  b.sprite(icon, "Picture", std::string(Plus_Script::Icon(4 * h + k)), {52, 52}, {0, 0}, kD + 4);
  auto& shade = b.node(icon, "OB_LOCK_0", {0, 0});
  shade.add<ff::Panel>(ff::Vec2{60, 60}, ff::Color::rgb(0x000000, 170), kD + 5);
  auto& lock = b.node(icon, "OB_LOCK_1", {0, 0});
  lock.add<ff::Sprite>("Lock", ff::Vec2{28, 32}, kD + 6);
  // The shade darkens the picture and the padlock lies over the shade. Both go to the row as one
  // set, and neither is hidden here.
  r.OB_LOCK = {&shade, &lock};
  r.Label_Lv = &b.label(row, "Label_Lv", {-268, 30}, 17, ff::Align::Center, kBlue, kD + 4, 80);
  r.Label_Name = &b.label(row, "Label_Name", {-222, -18}, 22, ff::Align::Left, kMagenta, kD + 4, 400);
  r.Label_Text = &b.label(row, "Label_Text", {-222, 17}, 18, ff::Align::Left, ff::colors::white, kD + 4, 510);
  auto& max = b.node(row, "OB_MAXLV", {250, -18});
  max.add<ff::Sprite>("Btn_Gray_Off", ff::Vec2{92, 34}, kD + 3);
  b.label(max, "Label", {0, -1}, 19, ff::Align::Center, kGold, kD + 4, 84).text = "MAX";
  r.OB_MAXLV = &max;
}

}  // namespace

// Plus_Script lives in the battle scene itself (the battle reads its table); nothing to add.
void AddHeroInforRules(Pages&) {}

void BuildPlusPage(Pages& p, ff::Object& page) {
  Builder& b = p.b;
  Plus_Script* s = plusScript(b);
  if (!s) {
    b.notYet(page, 60, kD + 3);
    return;
  }
  // The heading goes on the overlay, the parent of this page, so it serves both tabs.
  // BuildSpecialPage doesn't build it and relies on this call.
  if (ff::Object* info = page.parent()) buildHeading(p, *s, *info);
  for (int h = 0; h < tables::kHeroes; ++h)
    if (ff::Object* face = b.e.find("UI_ALL_ACTIVE/UI_INVEN_0_Hero/Levels/Row_" + std::to_string(h) + "/Portrait")) {
      // A mark on the hero's portrait in the hero page's list, found by path. That page must be
      // built first; a row that isn't found is skipped and gets no mark.
      auto& dot = b.node(*face, "RedPoint_HeroPlus", {22, -24});
      dot.add<ff::Sprite>("Red_Dot", ff::Vec2{18, 18}, kPage + 4);
      dot.setActive(false);
      p.m.RedPoint_HeroPlus[static_cast<std::size_t>(h)] = &dot;
    }

  auto& stats = b.node(page, "Stats", {0, -120});
  stats.add<ff::Panel>(ff::Vec2{620, 150}, ff::Color::rgb(0x120e14, 200), kD + 2);
  struct Line {
    const char* icon;
    const char* name;
    // A pointer to the Plus_Script field that receives the label, which lets one loop build the
    // three lines and store each in its own place.
    ff::Label* Plus_Script::*field;
  };
  constexpr Line kLines[3] = {{"Icon_Sword", "Label_Damage", &Plus_Script::Label_Damage},
                              {"Icon_Heart", "Label_Health", &Plus_Script::Label_Health},
                              {"Icon_Speed", "Label_At_speed", &Plus_Script::Label_At_speed}};
  for (int i = 0; i < 3; ++i) {
    const float y = -48 + 48.0f * static_cast<float>(i);
    b.sprite(stats, std::string("Icon_") + kLines[i].name, kLines[i].icon, {28, 28}, {-284, y}, kD + 3);
    s->*(kLines[i].field) =
        &b.label(stats, kLines[i].name, {-262, y}, 22, ff::Align::Left, ff::colors::white, kD + 3, 570);
  }

  b.caption(page, "Caption_Milestones", {0, -22}, 22, 1152, 600, ff::Align::Center, kGold, kD + 3);
  for (int i = 0; i < Plus_Script::kMilestones; ++i) {
    const auto k = static_cast<std::size_t>(i);
    auto& m =
        b.node(page, "Plus_" + std::to_string(i), {i < 5 ? -157.0f : 157.0f, 25 + 52.0f * static_cast<float>(i % 5)});
    s->Sprite_Flame_Plus[k] = &m.add<ff::Sprite>("Row_Frame", ff::Vec2{306, 46}, kD + 2);
    b.label(m, "Label_Need", {-140, 0}, 19, ff::Align::Left, kOrange, kD + 3, 60).text = ff::cat("+", 10 * (i + 1));
    s->Label_PlusData[k] = &b.label(m, "Label_PlusData", {-76, 0}, 19, ff::Align::Left, ff::colors::white, kD + 3, 220);
    s->Label_PlusData[k]->lines = 2;  // the longest names take a second line
  }

  s->Label_Plus_Next =
      &b.label(page, "Label_Plus_Next", {0, 298}, 20, ff::Align::Center, ff::colors::white, kD + 3, 610);
  auto& buy = b.button(page, "Btn_Upgrade_Plus", {0, 378}, {320, 84}, &s->object(), "upgrade_plus", 0, 60);
  s->Sprite_Upgradebtn_Alpha = &buy.add<ff::Sprite>("Btn_Green_On", ff::Vec2{320, 82}, kD + 2);
  b.caption(buy, "Label", {0, -18}, 21, 1150, 290, ff::Align::Center, ff::colors::white, kD + 3);
  b.sprite(buy, "Icon_Key", "Key", {30, 30}, {-52, 16}, kD + 3);
  s->Label_Price_Upgrade = &b.label(buy, "Label_Price_Upgrade", {-30, 16}, 26, ff::Align::Left, kGold, kD + 3, 160);
  DimWithFace(buy, *s->Sprite_Upgradebtn_Alpha);
}

void BuildSpecialPage(Pages& p, ff::Object& page) {
  Builder& b = p.b;
  Plus_Script* s = plusScript(b);
  if (!s) {
    b.notYet(page, 60, kD + 3);
    return;
  }
  // The list is indexed by hero, in the order of the loop below. Emptying it first keeps that true
  // if the page is built again.
  s->INVEN_Speacial.clear();
  for (int h = 0; h < tables::kHeroes; ++h) {
    // Every hero's set lies at the same place and none is hidden here; the script gets them all in
    // the list to choose from.
    auto& sub = b.node(page, "INVEN_Speacial_" + std::to_string(h), {0, 0});
    for (int k = 0; k < 4; ++k) buildSpecialRow(b, sub, h, k);
    s->INVEN_Speacial.push_back(&sub);
  }
  auto& about = b.caption(page, "Label_About", {0, 218}, 20, 1151, 600, ff::Align::Center, kDim, kD + 3);
  about.box(600, 2);

  auto& up = b.button(page, "Btn_Sp_Up", {0, 340}, {320, 84}, &s->object(), "Buy_Openability", 0, 60);
  auto& open = up.add<Btn_Open_Ability>();
  open.Sprite_Btn = &up.add<ff::Sprite>("Btn_Blue_On", ff::Vec2{320, 82}, kD + 2);
  b.caption(up, "Label", {0, -18}, 21, 1153, 290, ff::Align::Center, ff::colors::white, kD + 3);
  b.sprite(up, "Icon_Honor", "Honor", {30, 30}, {-30, 16}, kD + 3);
  open.Label_Price = &b.label(up, "Label_Price", {-8, 16}, 26, ff::Align::Left, kGold, kD + 3, 100);
  DimWithFace(up, *open.Sprite_Btn);
  s->Btn_Sp_Up = &up;
  // Stands at the button's place as its sibling, not its child, so it can show while the button is
  // hidden.
  auto& locked = b.node(page, "Btn_Sp_Up_Locked", {0, 340});
  locked.add<ff::Sprite>("Btn_Gray_Off", ff::Vec2{320, 82}, kD + 2);
  b.label(locked, "Label", {0, -2}, 28, ff::Align::Center, kDim, kD + 3, 290).text = "MAX";
  locked.setActive(false);
  s->Btn_Sp_Up_Locked = &locked;

  const int font = b.font;
  // The function is kept and called later, so it copies the font number and doesn't hold on to the
  // Builder, which may be gone by then.
  s->UI_SP_BUY = [font](ff::Object& o) { spPopup(o, font); };
  // The overlay is the parent, so the popup covers the heading as well as the page. A page without
  // a parent takes the popup itself.
  s->UI_SP_BUY_Parent = page.parent() ? page.parent() : &page;
}

}  // namespace menu
