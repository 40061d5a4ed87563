/*
 * Builds the options page as a column of rows, the popups that go with it and the leaderboard and
 * achievement screen, then drives the scrolling and the filling of that last screen. The builders
 * create engine objects, give buttons a target object plus an operation name, and leave pointers
 * to the changing parts in Game_Script_Option, Services_Screen or the menu. BuildOptionsPage has
 * to run before BuildOptionPopups, which finds the option holder by name. Scroll_Page keeps row
 * positions in content units and turns them into screen positions in Place. Services_Screen
 * numbers its requests, so an answer that arrives after a newer request or after closing is
 * dropped.
 */
#include "screens/pages_options.hpp"

#include <algorithm>
#include <cmath>

#include "battle/battle_states.hpp"
#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "flow/services_choice.hpp"
#include "flow/sound_volume.hpp"
#include "platform/game_services.hpp"
#include "platform/log.hpp"
#include "record/gpc_save_load.hpp"
#include "rules/data_base_script.hpp"
#include "screens/access_rows.hpp"
#include "screens/automation_rows.hpp"
#include "screens/away_panel.hpp"
#include "screens/game_script_option.hpp"
#include "screens/game_script_ui.hpp"
#include "screens/stats_page.hpp"
#include "tables/data_table_manager.hpp"
#include "tables/heroes.hpp"

namespace {

using namespace menu;

// The half width, 290, also bounds the drag area in Scroll_Page::update, so a change here moves
// both the frames and the touch limits.
constexpr float kRowW = 580;
// Base layer for the rows: frames are drawn at this depth, pictures and captions at +1, and text
// on top of a button picture at +2.
constexpr int kRowDepth = kOverlay + 2;
constexpr float kCaptionX = -276;
constexpr float kControlX = 226;
constexpr int kPopupDepth = 3000;

// Falls back in three cases: no language table exists yet, the number is not in it, or its entry
// is empty. The count check comes first so that an unknown number is never asked of
// GetLanguageData.
std::string text(int n, const char* fallback) {
  if (DataTableManager::instance && DataTableManager::instance->refLanguage.count(n)) {
    const std::string& s = DataTableManager::instance->GetLanguageData(n);
    if (!s.empty()) return s;
  }
  return fallback;
}

// Returns the picture and not the button, because the picture is what the option component keeps a
// pointer to. The touch area, 104 by 50, is slightly larger than the 96 by 44 picture.
ff::Sprite& switchButton(Builder& b, ff::Object& row, const char* name, ff::Object* target, const char* op, int num = 0,
                         float x = kControlX) {
  auto& o = b.button(row, name, {x, 0}, {104, 50}, target, op, num, 60);
  return o.add<ff::Sprite>("BTN_ON", ff::Vec2{96, 44}, kRowDepth + 1);
}

// The depth passed in is a base: the picture goes to depth + 1 and the caption to depth + 2. The
// caption gets 16 units less than the button's width, so a 184 wide button leaves 168 for its
// text. num reaches the operation as its argument.
ff::Object& textButton(Builder& b, ff::Object& parent, const char* name, ff::Vec2 at, ff::Vec2 size, ff::Object* target,
                       const char* op, int textNum, const char* pic = "Btn_Blue_On", int depth = kRowDepth,
                       int num = 0) {
  auto& o = b.button(parent, name, at, size, target, op, num, 60);
  o.add<ff::Sprite>(pic, ff::Vec2{size.x, size.y - 4}, depth + 1);
  b.caption(o, "Label", {0, -2}, 22, textNum, size.x - 16, ff::Align::Center, ff::colors::white, depth + 2);
  return o;
}

ff::Label& rowCaption(Builder& b, ff::Object& row, int num, float width = 300) {
  return b.caption(row, "Caption", {kCaptionX, 0}, 23, num, width, ff::Align::Left, ff::colors::white, kRowDepth + 1);
}

}  // namespace

// Scroll_Page --------------------------------------------------------------------------------------

ff::Object& Scroll_Page::Add(ff::Object& row, float height) {
  // A row is stored by its centre, measured from the top of the content. Heights 58 and then 60
  // give centres 29 and 88 and a Length of 118. Nothing moves on screen until Place runs, so a
  // caller adding rows must call it afterwards.
  Rows.push_back({&row, Length + height / 2, height});
  Length += height;
  return row;
}

// Takes rows out of the layout without destroying or hiding their objects; they simply stop being
// positioned by Place. The caller decides what happens to the objects themselves.
void Scroll_Page::Drop(const ff::Object& under) {
  // Walks from the row up through its parents, so a row matches when it is the given object itself
  // or sits at any level beneath it.
  auto below = [&](const ff::Object* o) {
    for (; o; o = o->parent())
      if (o == &under) return true;
    return false;
  };
  std::vector<Row> kept;
  Length = 0;
  // Each row is copied because its centre is computed again from the heights kept so far. Dropping
  // a 58 row above a 60 row moves the latter's centre from 88 to 30.
  for (Row r : Rows) {
    if (below(r.object)) continue;
    r.y = Length + r.height / 2;
    Length += r.height;
    kept.push_back(r);
  }
  Rows = std::move(kept);
  // The shorter Length may leave Offset past the new end; Place clamps it as well as moving the
  // rows.
  Place();
}

// Content shorter than the window gives 0 and not a negative number, which also keeps the bounds
// of the clamp in Place in order. With a window from -300 to 300 and a Length of 1500 the result
// is 900.
float Scroll_Page::MaxOffset() const { return std::max(0.0f, Length - (Bottom - Top)); }

// The one step that turns Offset into row positions. Other methods may leave Offset out of range,
// since it is clamped here first, but they must call this for a change to show.
void Scroll_Page::Place() {
  Offset = std::clamp(Offset, 0.0f, MaxOffset());
  for (const Row& r : Rows) {
    const float y = Top + r.y - Offset;
    r.object->position.y = y;
    // A row that is even partly outside is hidden whole, so nothing is drawn across the window's
    // edge. The half unit absorbs float rounding for rows that touch the edge exactly. With Top at
    // -300, a first row 58 high has its upper edge at -300 and shows; at Offset 10 the edge is at
    // -310 and it hides.
    const bool inside = y - r.height / 2 >= Top - 0.5f && y + r.height / 2 <= Bottom + 0.5f;
    // Compared first so that a row whose state stays the same is not switched again on each frame
    // of a drag.
    if (r.object->activeSelf() != inside) r.object->setActive(inside);
  }
}

void Scroll_Page::Scroll(int direction) {
  fx::Sound(fx::sound::Click);
  // Four fifths of the window, so a fifth of the previous view stays visible as a landmark: a 600
  // high window moves by 480. Overshoot at either end is cut off in Place.
  Offset += static_cast<float>(direction) * 0.8f * (Bottom - Top);
  Place();
}

// Moves the page by the least amount that brings the row in: a row above the window lands at its
// top, one below lands at its bottom, and one already inside leaves Offset alone. For a centre of
// 900, height 60, window 600 and Offset 0, the lower edge 930 gives an Offset of 330. An object
// that is not a row changes nothing.
void Scroll_Page::ShowRow(const ff::Object& row) {
  for (const Row& r : Rows)
    if (r.object == &row) {
      if (r.y - r.height / 2 < Offset)
        Offset = r.y - r.height / 2;
      else if (r.y + r.height / 2 > Offset + (Bottom - Top))
        Offset = r.y + r.height / 2 - (Bottom - Top);
    }
  Place();
}

void Scroll_Page::update(float) {
  const ff::Input& in = engine().input();
  // Top and Bottom are relative to this object while the pointer is in world units, so the
  // object's world position is added before comparing.
  const ff::Vec2 at = object().worldPosition();
  const bool inWindow =
      in.position.y >= at.y + Top && in.position.y <= at.y + Bottom && std::fabs(in.position.x - at.x) <= kRowW / 2;
  // A drag has to start inside the window but may then leave it. The starting Offset is remembered
  // so later movement is measured from the press and not added up frame by frame.
  if (in.pressed && inWindow) {
    dragging_ = true;
    dragFrom_ = in.position.y;
    offsetFrom_ = Offset;
  }
  // Cleared before the movement test, so the frame in which the pointer is let go no longer moves
  // the page.
  if (!in.held) dragging_ = false;
  // Movement of up to 12 units counts as a tap, which lets buttons inside the rows be pressed
  // without the page slipping.
  if (dragging_ && std::fabs(in.position.y - dragFrom_) > 12) {
    // Content follows the pointer: pressing at y 200 with Offset 100 and moving up to 150 gives
    // 100 - (-50) = 150, which lifts the rows by 50.
    Offset = offsetFrom_ - (in.position.y - dragFrom_);
    Place();
  }
}

std::span<const ff::OpEntry> Scroll_Page::ops() const {
  // The string must equal the operation name given to the buttons that scroll the page. The table
  // is static because the returned span only points at it.
  static constexpr ff::OpEntry table[] = {ff::op<&Scroll_Page::Scroll>("Scroll")};
  return table;
}

namespace menu {

// The component sits on a node at the overlay's origin, so top and bottom are in the overlay's own
// units. The node stays where it is; scrolling moves the rows beneath it.
Scroll_Page& OptionsScroll(Builder& b, ff::Object& overlay, float top, float bottom) {
  auto& content = b.node(overlay, "Scroll", {0, 0});
  auto& page = content.add<Scroll_Page>();
  page.Top = top;
  page.Bottom = bottom;
  return page;
}

// The title takes part in the layout as an ordinary row 58 high. Its line, 24 below the centre,
// stays within the half height of 29.
ff::Object& ScrollGroup(Builder& b, Scroll_Page& page, const std::string& name, int num) {
  auto& row = b.node(page.object(), name, {0, 0});
  b.caption(row, "Title", {-kRowW / 2, 4}, 27, num, kRowW - 20, ff::Align::Left, kGold, kRowDepth + 1);
  auto& line = b.node(row, "Line", {0, 24});
  line.add<ff::Panel>(ff::Vec2{kRowW, 2}, ff::Color::rgb(0xc9a24a, 160), kRowDepth);
  return page.Add(row, 58);
}

// The node starts at the origin and gets its real y from Place. Rows stand on the page in the
// order of these calls.
ff::Object& ScrollRow(Builder& b, Scroll_Page& page, const std::string& name, float height) {
  auto& row = b.node(page.object(), name, {0, 0});
  return page.Add(row, height);
}

// Operations sent to t are handled by the option component on the holder, and those sent to
// b.battle by the battle object. Renaming an operation means changing the table of whichever
// target the button names.
void BuildOptionsPage(Pages& p, Scroll_Page& page) {
  Builder& b = p.b;
  // BuildOptionPopups looks this object up by exactly this name and builds nothing if it is not
  // found.
  auto& holder = b.e.create("Game_Script_Option");
  auto& o = holder.add<Game_Script_Option>();
  ff::Object* t = &holder;
  // The frame is 6 units shorter than the row, which leaves a gap between neighbouring frames
  // although the rows themselves touch.
  auto framed = [&](const std::string& name, float height = 60) -> ff::Object& {
    auto& row = ScrollRow(b, page, name, height);
    row.add<ff::Sprite>("Row_Frame", ff::Vec2{kRowW, height - 6}, kRowDepth);
    return row;
  };

  // Sound.
  ScrollGroup(b, page, "Group_Sound", 1350);
  {
    auto& music = framed("Row_Music");
    rowCaption(b, music, 1351);
    o.Sprite_Sound_Icon = &b.button(music, "BTN_BGM", {kControlX, 0}, {104, 50}, t, "BTN_BGM", 0, 60)
                               .add<ff::Sprite>("volume-on", ff::Vec2{44, 44}, kRowDepth + 1);
    auto& effects = framed("Row_Effects");
    rowCaption(b, effects, 1352);
    o.Sprite_Effect_Icon = &b.button(effects, "BTN_EFFECT", {kControlX, 0}, {104, 50}, t, "BTN_EFFECT", 0, 60)
                                .add<ff::Sprite>("on", ff::Vec2{44, 44}, kRowDepth + 1);
    // The two volumes, under the switches.
    const VolumeRowLayout volume{kCaptionX, kRowW / 2 - 14, 290, 170, 23, kRowDepth};
    AddVolumeRow(b, framed("Row_Music_Volume"), "Volume", {0, 0}, kMusicVolumeKey, kMusicVolumeText, volume);
    AddVolumeRow(b, framed("Row_Effects_Volume"), "Volume", {0, 0}, kEffectVolumeKey, kEffectVolumeText, volume);
  }

  // Display.
  ScrollGroup(b, page, "Group_Display", 1353);
  {
    auto& zoom = framed("Row_Zoom");
    rowCaption(b, zoom, 1354, 260);
    // This row carries two controls: the 80 wide button at 120 covers 80 to 160, and the switch at
    // 226 covers 174 to 278. The caption is narrowed to 260 to end before them.
    auto& cam = b.button(zoom, "tocam", {120, 0}, {80, 50}, t, "tocam", 0, 60);
    o.Sprite_Btn_Cam = &cam.add<ff::Sprite>("Btn_Green_On", ff::Vec2{76, 44}, kRowDepth + 1);
    o.Label_Cam = &b.label(cam, "Label_Cam", {0, -2}, 26, ff::Align::Center, ff::colors::white, kRowDepth + 2, 60);
    o.Sprite_ONOFF_Wide = &switchButton(b, zoom, "Btn_wide", t, "Btn_wide");
    auto& fps = framed("Row_Fps");
    rowCaption(b, fps, 1355, 240);
    constexpr const char* kFps[3] = {"60", "45", "30"};
    for (int n = 0; n < 3; ++n) {
      // The centres come out at 62, 144 and 226, so the last button lines up with the switches of
      // the other rows. The index n goes to BTN_toFPS and is also the position in Sprite_Fps, so
      // the label order and both of those must stay in step.
      auto& btn = b.button(fps, std::string("BTN_toFPS_") + std::to_string(n), {62 + 82.0f * static_cast<float>(n), 0},
                           {76, 48}, t, "BTN_toFPS", n, 60);
      o.Sprite_Fps.push_back(&btn.add<ff::Sprite>("Tab_Bg", ff::Vec2{72, 42}, kRowDepth + 1));
      auto& l = b.label(btn, "Label", {0, -1}, 22, ff::Align::Center, ff::colors::white, kRowDepth + 2, 66);
      l.text = kFps[n];
      l.font = 0;
    }
    // Pointing at a member lets one loop fill four different fields of the option component. The
    // operation name serves as the button's object name too.
    struct Switch {
      const char* row;
      int caption;
      const char* op;
      ff::Sprite* Game_Script_Option::*field;
    };
    const Switch kSwitches[4] = {{"Row_DamageText", 1356, "BTN_DAMAGE_TEXT", &Game_Script_Option::Sprite_DamageText},
                                 {"Row_GoldObject", 1357, "BTN_GOLD_OBJECT", &Game_Script_Option::Sprite_GoldObject},
                                 {"Row_GlowObject", 1358, "BTN_GLOW_OBJECT", &Game_Script_Option::Sprite_GlowObject},
                                 {"Row_BgSaveCpu", 2050, "BTN_BG_SAVE_CPU", &Game_Script_Option::Sprite_BgSaveCpu}};
    for (const Switch& s : kSwitches) {
      auto& row = framed(s.row);
      rowCaption(b, row, s.caption);
      o.*(s.field) = &switchButton(b, row, s.op, t, s.op);
    }
  }

  AddAccessRows(b, page);

  // Battle automation: per hero, the skill and potion switches and the potion threshold.
  ScrollGroup(b, page, "Group_Auto", 1359);
  {
    // Two lines each: "Otomatik beceri" and the like do not fit one line above a switch; the
    // row holds both lines at the largest text size.
    auto& head = ScrollRow(b, page, "Row_Auto_Head", 58);
    // The heads stand at -46 and 58, the same x as the two switches in the hero rows below; move
    // them together.
    b.caption(head, "Skill", {-46, 0}, 18, 1360, 100, ff::Align::Center, kDim, kRowDepth + 1).lines = 2;
    b.caption(head, "Potion", {58, 0}, 18, 1361, 100, ff::Align::Center, kDim, kRowDepth + 1).lines = 2;
    b.caption(head, "Below", {196, 0}, 18, 1362, 170, ff::Align::Center, kDim, kRowDepth + 1).lines = 2;
    // The hero number is used as the picture index, the name's text offset (180 to 184), the
    // operation argument and the position in the four vectors, so the rows must be built in hero
    // order.
    for (int h = 0; h < 5; ++h) {
      auto& row = framed("Row_Auto_" + std::to_string(h), 64);
      b.sprite(row, "Portrait", tables::HeroPicture(h, 1), {40, 50}, {-262, 0}, kRowDepth + 1);
      b.caption(row, "Name", {-234, 0}, 21, 180 + h, 150, ff::Align::Left, kGold, kRowDepth + 1);
      o.Sprite_SkillAuto.push_back(&switchButton(b, row, "autoskill", t, "autoskill", h, -46));
      o.Sprite_Potion_Auto.push_back(&switchButton(b, row, "autopotion", t, "autopotion", h, 58));
      auto& bar = b.node(row, "Slider_Potion_Auto", {176, 0});
      // The touch area is 130 by 50 around a bar of 120 by 16, so the thin bar can be grabbed
      // without hitting it exactly.
      bar.add<ff::Collider>(ff::Vec2{130, 50}, 60);
      auto& pb = bar.add<ff::ProgressBar>();
      pb.size = {120, 16};
      pb.backPicture = "Bar_Back";
      pb.frontPicture = "Bar_Hp";
      pb.depth = kRowDepth + 1;
      auto& slider = bar.add<Option_Slider>();
      // The slider takes the bar's width of 120, not the 130 of the touch area, and carries the
      // hero number so one operation can serve all five bars.
      slider.width = 120;
      slider.Bar = &pb;
      slider.Target = t;
      slider.Op = "Change_Auto_Portion";
      slider.Index = h;
      o.Slider_Potion_Auto.push_back(&slider);
      o.Label_Potion_Value.push_back(
          &b.label(row, "Label_Value", {270, 0}, 19, ff::Align::Right, ff::colors::white, kRowDepth + 2, 46));
    }
    // The switches earned by play.
    AddAutomationRows(b, page, kRowW, kRowDepth);
  }

  // Game speed.
  ScrollGroup(b, page, "Group_Speed", 1363);
  {
    auto& speed = framed("Row_TimeSpeed");
    rowCaption(b, speed, 1364);
    o.Sprite_OnOff_Player_TimeSpeed = &switchButton(b, speed, "Btn_Player_TimeSpeed", t, "Btn_Player_TimeSpeed");
    auto& away = framed("Row_Away");
    AddAwaySwitch(b, away, {0, 0}, kRowDepth + 1);
    // This row is 100 high because it stacks two lines: the caption at -22 and the buttons at 20.
    auto& multy = framed("Row_Multy", 100);
    b.caption(multy, "Caption", {kCaptionX, -22}, 23, 1365, 400, ff::Align::Left, ff::colors::white, kRowDepth + 1);
    for (int n = 0; n < 5; ++n) {
      // Five buttons centred on the row: x runs -220, -110, 0, 110, 220. Their labels get no text
      // here; the pointers are stored in the same order as the operation argument.
      auto& btn = b.button(multy, "BTN_upgrade_multy_" + std::to_string(n), {-220 + 110.0f * static_cast<float>(n), 20},
                           {100, 44}, t, "BTN_upgrade_multy", n, 60);
      o.Sprite_Option_Upgrade_Multy.push_back(&btn.add<ff::Sprite>("Tab_Bg", ff::Vec2{96, 40}, kRowDepth + 1));
      auto& l = b.label(btn, "Label", {0, -1}, 21, ff::Align::Center, ff::colors::white, kRowDepth + 2, 88);
      l.font = 0;
      o.Label_Option_Upgrade_Multy.push_back(&l);
    }
  }

  // Language: the row names the language in its own words and opens the choice.
  ScrollGroup(b, page, "Group_Language", 1366);
  {
    auto& lang = framed("Row_Language");
    o.Label_Language =
        &b.label(lang, "Label_Language", {kCaptionX, 0}, 24, ff::Align::Left, ff::colors::white, kRowDepth + 1, 360);
    auto& open = b.button(lang, "tolang", {kControlX, 0}, {104, 50}, b.battle, "tolang", 0, 60);
    open.add<ff::Sprite>("Btn_Blue_On", ff::Vec2{96, 44}, kRowDepth + 1);
    b.sprite(open, "Arrow", "Arrow_Right", {22, 26}, {0, 0}, kRowDepth + 2);
  }

  // Account and cloud.
  ScrollGroup(b, page, "Group_Account", 1368);
  {
    auto& id = framed("Row_PlayerName", 50);
    o.PlayerName = &b.label(id, "PlayerName", {kCaptionX, 0}, 20, ff::Align::Left, kDim, kRowDepth + 1, 552);
    o.PlayerName->font = 0;
    auto& name = framed("Row_GPCNAME", 50);
    o.GPCNAME = &b.label(name, "GPCNAME", {kCaptionX, 0}, 22, ff::Align::Left, kBlue, kRowDepth + 1, 552);
    auto& folder = framed("Row_Folder", 50);
    o.Label_Folder = &b.label(folder, "Label_Folder", {kCaptionX, 0}, 18, ff::Align::Left, kDim, kRowDepth + 1, 552);
    // The folder to sign in to: the game's own, or one typed and looked at when it is used.
    auto& own = ScrollRow(b, page, "Row_Folder_Own", 64);
    textButton(b, own, "to_own_folder", {0, 0}, {560, 56}, t, "to_own_folder", 1851);
    auto& typed = ScrollRow(b, page, "Row_Folder_Field", 60);
    // The callback is used after this function has returned. It refers to the component on the
    // holder and not to a local, so that component has to live as long as the field does.
    o.Field_Folder = &services_choice::FolderField(b.e, typed, {{0, 0}, {560, 50}, kRowDepth + 1, 60, 19, -268, 536},
                                                   [&o] { o.to_typed_folder(); });
    auto& use = ScrollRow(b, page, "Row_Folder_Use", 64);
    textButton(b, use, "to_typed_folder", {0, 0}, {360, 56}, t, "to_typed_folder", 1850, "Btn_Green_On");
    auto& found = ScrollRow(b, page, "Row_Folder_Found", 56);
    o.Label_Found = &b.label(found, "Label_Found", {0, 0}, 19, ff::Align::Center, kGold, kRowDepth + 1, 560);
    o.Label_Found->box(560, 2);
    auto& sign = ScrollRow(b, page, "Row_Sign", 64);
    // Login and logout occupy the same place at x -192, so just one of them should be visible at a
    // time. Neither is hidden here; the option component receives both pointers.
    o.OB_BTN_LOGIN = &textButton(b, sign, "tologin", {-192, 0}, {184, 56}, t, "tologin", 1369, "Btn_Green_On");
    o.OB_BTN_LOGOUT = &textButton(b, sign, "tologout", {-192, 0}, {184, 56}, t, "tologout", 1370, "Btn_Gray_Off");
    textButton(b, sign, "toleader", {0, 0}, {184, 56}, t, "toleader", 1371);
    textButton(b, sign, "toachieve", {192, 0}, {184, 56}, t, "toachieve", 1372);
    auto& cloud = ScrollRow(b, page, "Row_Cloud", 64);
    textButton(b, cloud, "tosave_popup", {-146, 0}, {276, 56}, t, "tosave_popup", 1373);
    // Loading opens through the battle object, whereas the save button beside it goes to the
    // option component.
    textButton(b, cloud, "toload_popup", {146, 0}, {276, 56}, b.battle, "toload_popup", 1374);
    auto& data = ScrollRow(b, page, "Row_Data", 64);
    textButton(b, data, "toinfor_data", {-146, 0}, {276, 56}, b.battle, "toinfor_data", 1387, "Btn_Gray_Off");
    textButton(b, data, "toreset_inven", {146, 0}, {276, 56}, b.battle, "toreset_inven", 1386, "Btn_Gray_Off");
    // The save as text: copy it out, write it to a file, take one back in.
    auto& saveText = ScrollRow(b, page, "Row_SaveText", 64);
    textButton(b, saveText, "toexport_save", {-192, 0}, {184, 56}, t, "toexport_save", 2000);
    textButton(b, saveText, "toexport_file", {0, 0}, {184, 56}, t, "toexport_file", 2002, "Btn_Gray_Off");
    textButton(b, saveText, "toimport_save", {192, 0}, {184, 56}, t, "toimport_save", 2001);
  }

  // Links: only those the scene sets, and the group only with one.
  {
    // The box is not a row itself. Having both link rows beneath it lets Drop remove them in one
    // call when given OB_LINKS.
    auto& links = b.node(page.object(), "Group_Links_Box", {0, 0});
    o.OB_LINKS = &links;
    auto& title = ScrollGroup(b, page, "Group_Links", 1376);
    auto& row = ScrollRow(b, page, "Row_Links", 64);
    o.OB_BTN_FACEBOOK = &textButton(b, row, "tofacebook", {-216, 0}, {136, 56}, t, "tofacebook", 1367);
    o.OB_BTN_COMMU = &textButton(b, row, "tocommu", {-72, 0}, {136, 56}, t, "tocommu", 1377);
    o.OB_BTN_REVIEW = &textButton(b, row, "toreview", {72, 0}, {136, 56}, t, "toreview", 1378);
    o.OB_BTN_NAVER = &textButton(b, row, "tonaver", {216, 0}, {136, 56}, t, "tonaver", 1377);
    // Moved only after both rows are registered with the page, since ScrollGroup and ScrollRow
    // create them directly under it. The box lies at the page's origin, so the y that Place writes
    // means the same under the new parent.
    title.setParent(&links);
    row.setParent(&links);
  }

  AddStatsRow(b, page);

  // Quit.
  auto& quit = ScrollRow(b, page, "Row_Quit", 74);
  textButton(b, quit, "toexit", {0, 0}, {300, 60}, t, "toexit", 1379, "Btn_Gray_Off");
  // Rows added since the page was created still sit at the origin; this gives them their first
  // positions and hides those outside the window.
  page.Place();
}

void BuildOptionPopups(Pages& p, ff::Object& uiRoot) {
  Builder& b = p.b;
  Game_Script* g = p.g;
  ff::Object* option = b.e.find("Game_Script_Option");
  // Without the game script or the option holder nothing is built, and that includes the services'
  // screen at the end of this function.
  if (!g || !option) return;
  auto* o = option->get<Game_Script_Option>();
  constexpr int d = kPopupDepth;
  // The index is both the slot in UI_POPUP and part of the object's name. The node sits at the
  // centre of a 720 by 1280 area, so positions inside are measured from the middle and the dark
  // panel covers the whole area. The popup starts hidden, and the inner box is returned for the
  // contents.
  auto popup = [&](int index, ff::Vec2 size, int title) -> ff::Object& {
    auto& pop = b.node(uiRoot, "UI_POPUP_" + std::to_string(index), {360, 640});
    pop.add<ff::Panel>(ff::Vec2{720, 1280}, ff::Color::rgb(0x000000, 170), d);
    pop.add<ff::Collider>(ff::Vec2{720, 1280}, 55);
    auto& box = b.node(pop, "Box", {0, 0});
    box.add<ff::Sprite>("Popup_Body", size, d + 1);
    b.caption(box, "Title", {0, -size.y / 2 + 46}, 32, title, size.x - 60, ff::Align::Center, kGold, d + 2);
    pop.setActive(false);
    g->UI_POPUP[static_cast<std::size_t>(index)] = &pop;
    return box;
  };
  // Yes and no may have different targets: an answer that acts can go to the option component
  // while the refusal closes through the battle's tox.
  auto pair = [&](ff::Object& box, float y, ff::Object* yesTarget, const char* yesOp, int yesText, ff::Object* noTarget,
                  const char* noOp, int noText) {
    textButton(b, box, "Btn_Yes", {-120, y}, {210, 64}, yesTarget, yesOp, yesText, "Btn_Green_On", d);
    textButton(b, box, "Btn_No", {120, y}, {210, 64}, noTarget, noOp, noText, "Btn_Gray_Off", d);
  };

  // 4: the language, each in its own words.
  {
    auto& box = popup(battle_popup::Language, {600, 620}, 1366);
    for (int i = 0; i < 11; ++i) {
      // Two columns filled left to right; i / 2 is a whole-number division that picks the line.
      // Entry 3 lands at (138, -122) and entry 10 at (-138, 110).
      const float x = i % 2 == 0 ? -138.0f : 138.0f;
      const float y = -180 + 58.0f * static_cast<float>(i / 2);
      auto& btn = b.button(box, "BTN_LANGUAGE_" + std::to_string(i), {x, y}, {264, 52}, option, "BTN_LANGUAGE", i, 60);
      o->Sprite_Language_Color.push_back(&btn.add<ff::Sprite>("Tab_Bg", ff::Vec2{260, 48}, d + 2));
      auto& l = b.label(btn, "Label", {0, -1}, 23, ff::Align::Center, ff::colors::white, d + 3, 240);
      l.text = LanguageName(i);
      // The font follows the language number and not the language in play, because each name is
      // written in its own language's script.
      l.font = i;
      // The menu marks the language in play too.
      auto& mark = b.node(btn, "SelectedLanguage", {110, 0});
      mark.add<ff::Sprite>("Check_Mark", ff::Vec2{26, 26}, d + 4);
      mark.setActive(false);
      // Marks are added in language order, so the position in the menu's list equals the language
      // number.
      p.m.SelectedLanguage.push_back(&mark);
    }
    // Takes the free right-hand place next to nothing else: one line below the last language, at
    // 110 + 58 = 168.
    textButton(b, box, "Btn_Close", {138, 168}, {264, 52}, b.battle, "tox", 920, "Btn_Gray_Off", d);
  }

  // 6: waiting for the cloud.
  {
    // This popup has no button, so the player cannot dismiss it; code has to close it when the
    // wait ends.
    auto& box = popup(battle_popup::CloudWait, {520, 300}, 1385);
    auto& spin = b.node(box, "Spinner", {0, 30});
    spin.add<ff::Sprite>("Skill_Ready_Glow", ff::Vec2{90, 90}, d + 2);
    // The spinner fades and does not turn: its alpha swings between 0.3 and 1 and back. Only the x
    // of each pair differs.
    auto& pulse = spin.add<ff::Tween>(ff::TweenTarget::Alpha, ff::Vec2{0.3f, 0}, ff::Vec2{1, 0}, 0.6f);
    pulse.loop = ff::TweenLoop::PingPong;
  }

  // 7: back to floor 1.
  {
    auto& box = popup(battle_popup::ResetConfirm, {540, 320}, 1386);
    pair(box, 70, b.battle, "toreset", 1396, b.battle, "tox", 1397);
  }

  // 9: the data information.
  {
    auto& box = popup(battle_popup::DataInfo, {620, 420}, 1387);
    for (int i = 0; i < 4; ++i) {
      auto& l = b.label(box, "Label_Data_Infor_" + std::to_string(i), {-270, -90 + 50.0f * static_cast<float>(i)}, 21,
                        ff::Align::Left, i == 0 ? kDim : ff::colors::white, d + 2, 540);
      // The first line uses font 0 and the dim colour, the other three the builder's current font.
      l.font = i == 0 ? 0 : b.font;
      o->Label_Data_Infor.push_back(&l);
    }
    textButton(b, box, "Btn_Close", {0, 150}, {220, 60}, b.battle, "tox", 920, "Btn_Gray_Off", d);
  }

  // 10: save to the cloud?
  {
    auto& box = popup(battle_popup::SaveConfirm, {540, 320}, 1388);
    pair(box, 70, option, "tosave", 1396, b.battle, "tox", 1397);
  }

  // 11: load from the cloud? Then the two records side by side.
  {
    // One popup holds two stages in the same box: the question, visible from the start, and the
    // comparison, hidden at the end of this block. The option component gets both objects and the
    // title label so it can go from one to the other.
    auto& box = popup(battle_popup::LoadConfirm, {640, 860}, 1389);
    if (ff::Object* title = box.find("Title")) o->Label_Load_Title = title->get<ff::Label>();
    auto& ask = b.node(box, "Ask", {0, 0});
    pair(ask, 0, option, "toload", 1396, b.battle, "tox", 1397);
    o->OB_LOAD_ASK = &ask;
    auto& compare = b.node(box, "Compare", {0, 0});
    o->OB_LOAD_COMPARE = &compare;
    CloudCompareRows(b, compare, d, o->Label_Compare);
    auto& note = b.caption(compare, "Note", {0, 236}, 20, 1395, 560, ff::Align::Center, kDim, d + 2);
    note.lines = 2;
    auto& apply = textButton(b, compare, "to_cloud_apply", {-140, 330}, {260, 64}, option, "to_cloud_apply", 1392,
                             "Btn_Green_On", d);
    o->Label_Compare_Apply = apply.getInChildren<ff::Label>();
    // Found by the name CloudCompareRows gives the second heading. If that name changed, the
    // pointer would silently not be set.
    if (ff::Object* other = compare.find("Cloud")) o->Label_Compare_Other = other->get<ff::Label>();
    textButton(b, compare, "Btn_Keep", {140, 330}, {260, 64}, b.battle, "tox", 1393, "Btn_Gray_Off", d);
    compare.setActive(false);
  }

  BuildServicesScreen(b, uiRoot);
}

// The two records side by side: a caption for each line, this game's column and the cloud's.
void CloudCompareRows(Builder& b, ff::Object& compare, int d, std::array<std::vector<ff::Label*>, 2>& columns) {
  // The columns keep clear of the box's frame: the dates are their widest values.
  b.caption(compare, "Here", {20, -300}, 24, 1390, 156, ff::Align::Center, kBlue, d + 2);
  b.caption(compare, "Cloud", {188, -300}, 24, 1391, 156, ff::Align::Center, kBlue, d + 2);
  struct Line {
    int text;
    bool data;
  };
  // The order here fixes the position of each value in both columns, so code that fills them must
  // follow it. The loop bound of 10 is written separately and has to change with the table.
  const Line kLines[10] = {{941, false}, {1, true},   {2, true},     {3, true},    {4, true},
                           {5, true},    {79, false}, {1053, false}, {940, false}, {1394, false}};
  for (int i = 0; i < 10; ++i) {
    const float y = -250 + 46.0f * static_cast<float>(i);
    auto& back = b.node(compare, "Line_" + std::to_string(i), {0, y});
    // Shading alternate lines helps the eye follow a value across the two columns.
    if (i % 2 == 0) back.add<ff::Panel>(ff::Vec2{580, 42}, ff::Color::rgb(0xffffff, 18), d + 1);
    b.caption(back, "Caption", {-286, 0}, 21, kLines[i].text, 190, ff::Align::Left, ff::colors::white, d + 2,
              kLines[i].data);
    for (int c = 0; c < 2; ++c) {
      // The columns are centred at 20 and 188, under their headings; a width of 156 in steps of
      // 168 leaves 12 units between them.
      auto& v = b.label(back, "Value_" + std::to_string(c), {20 + 168.0f * static_cast<float>(c), 0}, 21,
                        ff::Align::Center, ff::colors::white, d + 2, 156);
      v.font = 0;
      // Labels are appended, so the caller should pass empty columns. Index 0 is this game and
      // index 1 the cloud.
      columns[static_cast<std::size_t>(c)].push_back(&v);
    }
  }
}

// The services' own screens, over everything but the messages.
void BuildServicesScreen(Builder& b, ff::Object& uiRoot) {
  // Above the popups' base of 3000, so this screen is drawn over any popup that is open.
  constexpr int s = 3100;
  auto& pop = b.node(uiRoot, "UI_SERVICES", {360, 640});
  pop.add<ff::Panel>(ff::Vec2{720, 1280}, ff::Color::rgb(0x000000, 190), s);
  pop.add<ff::Collider>(ff::Vec2{720, 1280}, 70);
  auto& screen = pop.add<Services_Screen>();
  b.sprite(pop, "Box", "Popup_Body", {640, 900}, {0, 0}, s + 1);
  screen.Label_Title = &b.label(pop, "Label_Title", {0, -400}, 30, ff::Align::Center, kGold, s + 2, 460);
  screen.Label_Own = &b.label(pop, "Label_Own", {0, -348}, 22, ff::Align::Center, kBlue, s + 2, 560);
  // Sits in the middle of the list, one layer above the line frames, so it stays readable where it
  // crosses them.
  screen.Label_Status = &b.label(pop, "Label_Status", {0, 0}, 22, ff::Align::Center, kDim, s + 3, 540);
  screen.Label_Status->lines = 2;
  // The lines are built once and reused for boards and achievements. Icon, name and value are
  // appended together, so one index addresses the same line in all three vectors, which fetch
  // relies on.
  for (int i = 0; i < ff::ServicesFolder::kBestShown; ++i) {
    const float y = -290 + 60.0f * static_cast<float>(i);
    auto& line = b.node(pop, "Line_" + std::to_string(i), {0, y});
    line.add<ff::Sprite>("Row_Frame", ff::Vec2{580, 54}, s + 2);
    screen.Sprite_States.push_back(&b.sprite(line, "State", "Lock", {28, 32}, {-258, 0}, s + 3));
    auto& n = b.label(line, "Name", {-230, 0}, 21, ff::Align::Left, ff::colors::white, s + 3, 300);
    n.font = 0;
    screen.Label_Names.push_back(&n);
    auto& v = b.label(line, "Value", {272, 0}, 20, ff::Align::Right, kGold, s + 3, 200);
    v.font = 0;
    screen.Label_Values.push_back(&v);
  }
  // A node of their own lets fetch hide both arrows at once, since the achievements have no pages
  // to turn.
  auto& arrows = b.node(pop, "Arrows", {0, 0});
  screen.OB_ARROWS = &arrows;
  // The -1 here and the 1 below reach toboard as its step.
  b.button(arrows, "Btn_Left", {-260, -400}, {70, 70}, &pop, "toboard", -1, 80)
      .add<ff::Sprite>("Arrow_Left", ff::Vec2{44, 52}, s + 3);
  b.button(arrows, "Btn_Right", {260, -400}, {70, 70}, &pop, "toboard", 1, 80)
      .add<ff::Sprite>("Arrow_Right", ff::Vec2{44, 52}, s + 3);
  textButton(b, pop, "Btn_Close", {0, 395}, {240, 64}, &pop, "tox_services", 920, "Btn_Gray_Off", s + 1);
  // Built shown: its awake registers it with the client, then hides it until asked for.
}

}  // namespace menu

// Services_Screen ----------------------------------------------------------------------------------

namespace {
// The board's name in the player's language: the game's numbers 1..9.
std::string boardName(int n) {
  // Boards 3 to 7 are dungeons, counted from 0 in the data: board 3 asks for dungeon 0, or reads
  // "Dungeon 1" when the rules are not loaded. Board 9 reuses board 2's name with a suffix, and a
  // number outside 1 to 9 gives an empty title.
  if (n == 1) return text(941, "Best floor");
  if (n == 2) return text(186, "Party Damage");
  if (n >= 3 && n <= 7)
    return DataBaseScript::instance ? DataBaseScript::instance->GetData_Dungeon_Name(n - 3)
                                    : text(1500, "Dungeon") + " " + std::to_string(n - 2);
  if (n == 8) return text(940, "Rebirths");
  if (n == 9) return text(186, "Party Damage") + " " + text(375, "Lv.100");
  return {};
}
// A score as the game writes amounts; plain digits where the rules are not loaded (the lobby).
std::string score(std::int64_t v) {
  // The conversion to double is exact up to 2^53; larger scores may be rounded before they are
  // shortened. The plain branch prints the integer itself.
  return DataBaseScript::instance ? DataBaseScript::instance->Get_String_Number_Gold(static_cast<double>(v))
                                  : std::to_string(v);
}
// Entry i belongs to achievement number i + 1, in the order in which fetch sends the ids.
constexpr int kAchievementFloors[SocialManager::kAchievements] = {50, 100, 150, 200, 250, 500, 1000};
}  // namespace

void Services_Screen::awake() {
  instance = this;
  // The callback captures nothing and goes through instance, so a request to open a screen does
  // nothing while no screen is registered.
  GPC_SaveLoad::Instance().OpenScreen = [](int screen) {
    if (instance) instance->Open(screen);
  };
  object().setActive(false);
}

void Services_Screen::onDestroy() {
  // Cleared only if it still points here, so a screen that has since taken over as instance keeps
  // its place.
  if (instance == this) instance = nullptr;
  if (GPC_SaveLoad::HasInstance()) GPC_SaveLoad::Instance().OpenScreen = nullptr;
}

void Services_Screen::clear() {
  for (std::size_t i = 0; i < Label_Names.size(); ++i) {
    // Hides the label's parent, the whole line, so the frame, icon and value disappear with the
    // name.
    Label_Names[i]->object().parent()->setActive(false);
  }
}

// Any value other than Leaderboards shows the achievements. Board is left as it was, so the
// leaderboards reopen on the one last viewed.
void Services_Screen::Open(int screen) {
  Screen = screen;
  object().setActive(true);
  fetch();
}

void Services_Screen::toboard(int step) {
  fx::Sound(fx::sound::Click);
  // Board counts from 1, so it is shifted to 0 for the wrap and back again. Stepping -1 from board
  // 1 gives the last board, and 1 from the last gives board 1. Adding kLeaderboards keeps the left
  // side of % from going negative, where C++ would give a negative remainder.
  Board = (Board - 1 + step + SocialManager::kLeaderboards) % SocialManager::kLeaderboards + 1;
  fetch();
}

void Services_Screen::tox_services() {
  fx::Sound(fx::sound::Click);
  // Makes an answer still on its way out of date, so it does not fill a screen that has been
  // closed.
  ++asked_;
  object().setActive(false);
}

// Empties the lines and shows the waiting text before asking, so the previous list is never left
// standing under a new title. The rest happens in the callbacks.
void Services_Screen::fetch() {
  clear();
  const std::uint64_t ask = ++asked_;
  const bool boards = Screen == services_screen::Leaderboards;
  if (OB_ARROWS) OB_ARROWS->setActive(boards);
  SetFitted(Label_Title, boards ? boardName(Board) : text(1372, "Achievements"));
  SetFitted(Label_Own, {});
  SetFitted(Label_Status, text(1385, "Waiting for the cloud..."));
  SocialManager& social = SocialManager::Instance();
  ff::GameServices& client = ff::gameServices();
  const std::string me = client.Get_User_Name();
  if (boards) {
    // The identifiers are indexed by the board number directly, so entry 0 is not used here; the
    // achievements below skip their entry 0 as well.
    client.FetchBoards({social.A_LEADERBOARD[static_cast<std::size_t>(Board)]},
                       [this, ask, me](bool ok, std::vector<ff::Board> list, std::string error) {
                         // Turning the page twice quickly leaves two requests open, say 5 and 6.
                         // When the answer to 5 arrives asked_ is already 6, so it is ignored and
                         // cannot overwrite the newer board.
                         if (ask != asked_ || instance != this) return;
                         // On success this removes the waiting text. On failure the error takes
                         // its place and the lines stay hidden as clear left them.
                         SetFitted(Label_Status, ok ? std::string() : error);
                         if (!ok || list.empty()) return;
                         const ff::Board& bd = list.front();
                         SetFitted(Label_Own,
                                   text(219, "Player") + " " + me + ": " +
                                       (bd.rank > 0 ? ff::cat("#", bd.rank, "  ") + score(bd.own) : std::string("-")));
                         if (bd.best.empty()) SetFitted(Label_Status, "-");
                         // Bounded by both the list and the lines that were built: extra scores
                         // are not shown, and unused lines stay hidden.
                         for (std::size_t i = 0; i < bd.best.size() && i < Label_Names.size(); ++i) {
                           Label_Names[i]->object().parent()->setActive(true);
                           // The line may last have shown an achievement, so its lock or check
                           // mark has to be hidden for a score.
                           Sprite_States[i]->object().setActive(false);
                           const std::string who = std::to_string(i + 1) + ". " + bd.best[i].player;
                           // The player's own line is recognised by comparing names, and the
                           // colour tag is wrapped around the whole "rank. name" text.
                           SetFitted(Label_Names[i], bd.best[i].player == me ? "[99ff00]" + who + "[-]" : who);
                           SetFitted(Label_Values[i], score(bd.best[i].score));
                         }
                       });
  } else {
    // Copies the ids from entry 1 on, so result i stands for achievement i + 1 and matches
    // kAchievementFloors[i].
    std::vector<std::string> ids(social.A_ACHIEVEMENT.begin() + 1, social.A_ACHIEVEMENT.end());
    client.FetchAchievements(
        std::move(ids), [this, ask](bool ok, std::vector<ff::AchievementState> list, std::string error) {
          if (ask != asked_ || instance != this) return;
          SetFitted(Label_Status, ok ? std::string() : error);
          if (!ok) return;
          int unlocked = 0;
          for (std::size_t i = 0; i < list.size() && i < Label_Names.size(); ++i) {
            Label_Names[i]->object().parent()->setActive(true);
            // A leaderboard shown earlier hid this icon, so it is switched on again before its
            // picture is chosen.
            Sprite_States[i]->object().setActive(true);
            Sprite_States[i]->picture = list[i].unlocked ? "Check_Mark" : "Lock";
            SetFitted(Label_Names[i], text(1057, "Floor") + " " + std::to_string(kAchievementFloors[i]));
            Label_Names[i]->color = list[i].unlocked ? ff::colors::white : kDim;
            SetFitted(Label_Values[i], list[i].unlocked ? ff::LocalTimeText(list[i].at) : text(1399, "Locked"));
            unlocked += list[i].unlocked ? 1 : 0;
          }
          SetFitted(Label_Own, std::to_string(unlocked) + " / " + std::to_string(list.size()));
        });
  }
}

std::span<const ff::OpEntry> Services_Screen::ops() const {
  // These names must match the strings given to the arrows and the close button in
  // BuildServicesScreen.
  static constexpr ff::OpEntry table[] = {ff::op<&Services_Screen::tox_services>("tox_services"),
                                          ff::op<&Services_Screen::toboard>("toboard")};
  return table;
}
