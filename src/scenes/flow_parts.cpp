#include "scenes/flow_parts.hpp"

#include "platform/widgets.hpp"
#include "tables/heroes.hpp"

namespace scenes {

int PlayerFont(ff::Engine& e) {
  const int lang = e.prefs().getInt("Language");
  // Slots run from 0 to 10; a stored -1 or 11 falls back to 0.
  return lang >= 0 && lang <= 10 ? lang : 0;
}

menu::Builder FlowBuilder(ff::Engine& e) {
  menu::Builder b{e};
  b.font = PlayerFont(e);
  return b;
}

void addTitleArt(ff::Engine& e, ff::Object& parent, float nameY, float feetY, bool subtitle) {
  auto& art = e.createUI("Title_Art", &parent);
  art.position = {360, feetY - 300};
  art.add<ff::Sprite>("BG_1", ff::Vec2{720, 560}, 1);
  // The party in a row, the guardian in front and the mage at the back as in the battle.
  constexpr float kX[5] = {300, 176, 58, 420, 540};
  constexpr int kOrder[5] = {5, 4, 3, 4, 5};
  for (int h = 0; h < 5; ++h) {
    auto& hero = e.createUI("Hero_" + std::to_string(h), &parent);
    hero.position = {kX[h] + 60, feetY - 85};
    hero.add<ff::Sprite>(tables::HeroPicture(h, 3), ff::Vec2{136, 170}, 10 + kOrder[h]);
    auto& bob = hero.add<ff::Tween>(ff::TweenTarget::Position, ff::Vec2{kX[h] + 60, feetY - 85},
                                    ff::Vec2{kX[h] + 60, feetY - 93}, 0.8f + 0.13f * static_cast<float>(h));
    bob.loop = ff::TweenLoop::PingPong;
  }
  // A band behind the name only where it lies over the sky.
  if (nameY + 100 > feetY - 580) {
    auto& shade = e.createUI("Name_Shade", &parent);
    shade.position = {360, nameY + 10};
    shade.add<ff::Panel>(ff::Vec2{720, subtitle ? 190.0f : 140.0f}, ff::Color::rgb(0x000000, 120), 20);
  }
  auto& shadow = e.createUI("Name_Shadow", &parent);
  shadow.position = {364, nameY + 5};
  shadow.add<ff::Label>("FIVEFOLD", 104).box(580).color = ff::Color::rgb(0x2b1d16);
  shadow.get<ff::Label>()->depth = 21;
  auto& name = e.createUI("Game_Name", &parent);
  name.position = {360, nameY};
  // A margin either side at every text size: the name is set smaller rather than run to the edges.
  auto& nl = name.add<ff::Label>("[FFE9A8]FIVE[-][FF9933]FOLD[-]", 104).box(580);
  nl.depth = 22;
  if (!subtitle) return;
  menu::Builder b = FlowBuilder(e);
  b.caption(parent, "Subtitle", {360, nameY + 72}, 30, 1292, 600, ff::Align::Center, ff::Color::rgb(0xfff2c0), 22);
}

ff::Object& addBigButton(menu::Builder& b, ff::Object& parent, const std::string& name, ff::Vec2 at, ff::Vec2 size,
                         const char* picture, int text, float textSize, ff::Object* target, const char* op, int num,
                         int depth) {
  auto& o = b.button(parent, name, at, size, target, op, num, depth);
  o.add<ff::Sprite>(picture, size, depth);
  b.caption(o, "Label", {0, -4}, textSize, text, size.x - 24, ff::Align::Center, ff::colors::white, depth + 1);
  return o;
}

ff::Object& addPanelBox(menu::Builder& b, ff::Object& parent, const std::string& name, ff::Vec2 box, int title,
                        int depth) {
  auto& o = b.node(parent, name, {360, 640});
  o.add<ff::Panel>(ff::Vec2{720, 1280}, ff::Color::rgb(0x000000, 170), depth);
  // Buttons inside the panel need a greater depth than this; addBigButton's default of 60 lies
  // beneath the default 500.
  o.add<ff::Collider>(ff::Vec2{720, 1280}, depth);  // swallows taps meant for what lies below
  b.sprite(o, "Box", "Popup_Body", box, {0, 0}, depth + 1);
  // A title of 0 or less leaves the box without one. Offsets are from the box's centre: a height
  // of 400 puts the title at -144.
  if (title > 0)
    b.caption(o, "Title", {0, -box.y / 2 + 56}, 40, title, box.x - 60, ff::Align::Center, menu::kGold, depth + 2);
  return o;
}

}  // namespace scenes
