/*
 * Builds the accessibility rows of the options page and answers their taps. AddAccessRows puts one
 * Access_Options on a holder node, points every button at it by operation name, and gives it
 * pointers to the sprites and panels it has to repaint. A tap changes the setting first and then
 * runs SetUI, which reads all the settings back, so the rows show what is stored and not what was
 * tapped. The names in ops() must match the strings the buttons are built with.
 */
#include "screens/access_rows.hpp"

#include <string>

#include "battle/fx_calls.hpp"
#include "flow/menu_builder.hpp"
#include "record/access_options.hpp"
#include "screens/game_script_armor.hpp"
#include "screens/pages_options.hpp"

namespace {

constexpr float kRowW = 580;
constexpr int kRowDepth = menu::kOverlay + 2;
constexpr float kCaptionX = -276;
constexpr float kControlX = 226;

void tint(ff::Sprite* s, bool chosen) {
  if (s) s->tint = chosen ? ff::Color::rgb(0x3ad13a) : ff::colors::white;
}
void onOff(ff::Sprite* s, bool on) {
  if (s) s->picture = on ? "BTN_ON" : "BTN_OFF";
}

}  // namespace

// The step is the number its button was built with, 0 to ff::kTextSizeSteps - 1, and is also the
// index into Sprite_TextSize that SetUI compares against.
void Access_Options::BTN_TEXT_SIZE(int step) {
  fx::Sound(fx::sound::Click);
  ff::setTextSizeStep(engine(), step);
  SetUI();
}

void Access_Options::BTN_REDUCE_MOTION(int) {
  fx::Sound(fx::sound::Click);
  accessibility::SetReduceMotion(engine().prefs(), !accessibility::ReduceMotion(engine().prefs()));
  SetUI();
}

void Access_Options::BTN_CLEAR_RANKS(int) {
  fx::Sound(fx::sound::Click);
  // The new value has to be stored before the glow call below, so that the frames are redrawn with
  // the setting already changed.
  accessibility::SetClearRanks(engine().prefs(), !accessibility::ClearRanks(engine().prefs()));
  // The armor page's frames take the new colours now, not at the next purchase.
  if (Game_Script_Armor::instance) Game_Script_Armor::instance->ChangeHero_UI_Glow();
  SetUI();
}

// Repaints the whole group on any change. Pointers not yet filled in are skipped, so it can run
// before AddAccessRows has finished.
void Access_Options::SetUI() {
  const int step = ff::textSizeStep(engine());
  for (std::size_t i = 0; i < Sprite_TextSize.size(); ++i) tint(Sprite_TextSize[i], static_cast<int>(i) == step);
  onOff(Sprite_ReduceMotion, accessibility::ReduceMotion(engine().prefs()));
  const bool clear = accessibility::ClearRanks(engine().prefs());
  onOff(Sprite_ClearRanks, clear);
  for (std::size_t r = 0; r < Panel_Rank.size(); ++r)
    if (Panel_Rank[r]) Panel_Rank[r]->color = Game_Script_Armor::RankColour(static_cast<int>(r), clear);
}

std::span<const ff::OpEntry> Access_Options::ops() const {
  static constexpr ff::OpEntry table[] = {ff::op<&Access_Options::BTN_TEXT_SIZE>("BTN_TEXT_SIZE"),
                                          ff::op<&Access_Options::BTN_REDUCE_MOTION>("BTN_REDUCE_MOTION"),
                                          ff::op<&Access_Options::BTN_CLEAR_RANKS>("BTN_CLEAR_RANKS")};
  return table;
}

namespace menu {

void AddAccessRows(Builder& b, Scroll_Page& page) {
  auto& holder = b.node(page.object(), "Access_Options", {0, 0});
  auto& o = holder.add<Access_Options>();
  ff::Object* t = &holder;
  // The frame is 6 shorter than its row, which leaves a gap between neighbours: a row of 60 gets a
  // frame of 54.
  auto framed = [&](const std::string& name, float height = 60) -> ff::Object& {
    auto& row = ScrollRow(b, page, name, height);
    row.add<ff::Sprite>("Row_Frame", ff::Vec2{kRowW, height - 6}, kRowDepth);
    return row;
  };
  auto caption = [&](ff::Object& row, int num, float width, float y = 0) -> ff::Label& {
    return b.caption(row, "Caption", {kCaptionX, y}, 23, num, width, ff::Align::Left, ff::colors::white, kRowDepth + 1);
  };
  // The one string serves as the button's node name and as its operation. The sprite starts as
  // off, and SetUI puts the real state on it.
  auto onOffButton = [&](ff::Object& row, const char* op) -> ff::Sprite& {
    auto& btn = b.button(row, op, {kControlX, 0}, {104, 50}, t, op, 0, 60);
    return btn.add<ff::Sprite>("BTN_OFF", ff::Vec2{96, 44}, kRowDepth + 1);
  };

  ScrollGroup(b, page, "Group_Access", 1610);
  auto& size = framed("Row_TextSize");
  caption(size, 1611, 240);
  // Keep one text per step: if kTextSizeSteps grew without a new text, the extra entries would be
  // null and l.text would be assigned from a null pointer.
  constexpr const char* kSizes[ff::kTextSizeSteps] = {"100 %", "125 %", "150 %"};
  for (int n = 0; n < ff::kTextSizeSteps; ++n) {
    // Centres fall at 62, 144 and 226, so the last button lines up with kControlX; 82 apart and 76
    // wide leaves 6 between them.
    auto& btn = b.button(size, "BTN_TEXT_SIZE_" + std::to_string(n), {62 + 82.0f * static_cast<float>(n), 0}, {76, 48},
                         t, "BTN_TEXT_SIZE", n, 60);
    o.Sprite_TextSize[static_cast<std::size_t>(n)] = &btn.add<ff::Sprite>("Tab_Bg", ff::Vec2{72, 42}, kRowDepth + 1);
    auto& l = b.label(btn, "Label", {0, -1}, 19, ff::Align::Center, ff::colors::white, kRowDepth + 2, 66);
    l.text = kSizes[n];
    l.font = 0;
  }
  auto& motion = framed("Row_ReduceMotion");
  caption(motion, 1612, 420);
  o.Sprite_ReduceMotion = &onOffButton(motion, "BTN_REDUCE_MOTION");
  // The rank colours, with a strip of the six as the armor frames show them.
  auto& ranks = framed("Row_ClearRanks", 84);
  // The caption is raised by 14 to make room for the colour strip at 22 in the same row.
  caption(ranks, 1613, 420, -14);
  for (std::size_t r = 0; r < o.Panel_Rank.size(); ++r) {
    auto& swatch = b.node(ranks, "Rank_" + std::to_string(r), {kCaptionX + 14 + 34.0f * static_cast<float>(r), 22});
    swatch.add<ff::Panel>(ff::Vec2{30, 14}, ff::Color::rgb(0x000000), kRowDepth + 2);
    // Only the inner panel is kept for recolouring. At 26 by 10 on a black 30 by 14 it leaves a
    // border of 2 on each side.
    o.Panel_Rank[r] =
        &b.node(swatch, "Colour", {0, 0}).add<ff::Panel>(ff::Vec2{26, 10}, ff::colors::white, kRowDepth + 3);
  }
  o.Sprite_ClearRanks = &onOffButton(ranks, "BTN_CLEAR_RANKS");
}

}  // namespace menu
