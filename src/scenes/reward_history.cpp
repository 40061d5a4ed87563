// "RewardHistory": the last ten reward lines, newest first. Reached from the rebirth page; its
// back button and the device's back key return to the battle.
#include "activities/reward_history.hpp"

#include "flow/menu_builder.hpp"
#include "platform/widgets.hpp"
#include "scenes/scene_parts.hpp"
#include "scenes/scenes.hpp"
#include "tables/language_labels.hpp"

namespace scenes {

// Lays out the reward list as a fixed set of rows and gives RewardScene the pointers it needs to
// fill them. RewardManager is created before the screen, and its kLines sets the number of rows.
// Leaving goes through RewardScene, whose BackScene names the battle.
void setupRewardHistory(ff::Engine& e) {
  // The battle's name is passed, so this scene is not named as the one where a first run creates
  // its player.
  addStartUpManagers(e, "GamePlay");
  auto& root = addPlainUiRoot(e, ff::Color::rgb(0x15121c));
  e.create("RewardManager").add<RewardManager>();
  auto& sceneObject = e.create("RewardScene");
  auto& screen = sceneObject.add<RewardScene>();
  screen.BackScene = "GamePlay";
  menu::Builder b{e};
  const int lang = CurrentLanguageIndex();
  b.font = LanguageSetFontSlot(lang) >= 0 ? lang : 0;

  auto& header = b.node(root, "Header", {360, 80});
  header.add<ff::Panel>(ff::Vec2{720, 160}, ff::Color::rgb(0x1c1620), 1);
  b.sprite(header, "Icon", "Icon_Rebirth", {56, 56}, {-290, 0}, 2);
  b.caption(header, "Title", {0, 0}, 40, 1059, 480, ff::Align::Center, menu::kGold, 3);
  auto& line = b.node(header, "Line", {0, 79});
  line.add<ff::Panel>(ff::Vec2{720, 3}, ff::Color::rgb(0xc9a24a), 2);

  for (int i = 0; i < RewardManager::kLines; ++i) {
    // Rows are 80 high and 88 apart: row 0 sits at y 222 and row 9 at 1014, clear of the back
    // button at 1190.
    auto& row = b.node(root, "Row_" + std::to_string(i), {360, 222 + 88.0f * static_cast<float>(i)});
    row.add<ff::Panel>(ff::Vec2{680, 80}, ff::Color::rgb(i % 2 ? 0x231b27 : 0x2a1f2e), 1);
    auto& number = b.label(row, "Number", {-314, 0}, 22, ff::Align::Center, menu::kDim, 2, 36);
    number.text = std::to_string(i + 1);
    auto& text = b.label(row, "Label_Reard", {-286, 0}, 22, ff::Align::Left, ff::colors::white, 2, 610);
    text.box(610, 2);
    screen.Label_Reard[static_cast<std::size_t>(i)] = &text;
    // The whole row is kept beside its text, so its panel and number can be hidden along with it.
    screen.OB_LINE[static_cast<std::size_t>(i)] = &row;
  }
  // The empty notice lies over the rows' area at a greater depth. It is left active here, and the
  // screen gets the pointer to switch it.
  auto& empty = b.node(root, "OB_EMPTY", {360, 560});
  b.sprite(empty, "Icon", "Icon_Rebirth", {120, 120}, {0, -90}, 5).alpha = 0.5f;
  b.caption(empty, "Label", {0, 40}, 30, 1061, 560, ff::Align::Center, menu::kDim, 6).box(560, 2);
  screen.OB_EMPTY = &empty;

  auto& back = b.button(root, "Btn_Back", {360, 1190}, {280, 84}, &sceneObject, "toback_scene");
  back.add<ff::Sprite>("Btn_Green_On", ff::Vec2{280, 82}, 2);
  b.caption(back, "Label", {0, -3}, 30, 1060, 240, ff::Align::Center, ff::colors::white, 3);
}

}  // namespace scenes
