// "7_Select": the stage and difficulty selection. One panel per map holds its picture, its name
// and its ten stage buttons; the arrows page through the maps; the difficulty row sits below.
#include "flow/scene_buttons.hpp"
#include "flow/select_script.hpp"
#include "platform/widgets.hpp"
#include "scenes/flow_parts.hpp"
#include "scenes/scene_parts.hpp"
#include "scenes/scenes.hpp"

namespace scenes {

// Builds the panels for all five maps at once, in the same place, and hands them to Select_Script,
// which holds everything that changes: panels, stage buttons, arrows, difficulty sprites and two
// labels. Taps on stages, arrows and difficulties reach that one object by operation name. Its
// lists are filled by position, so the order of the loops is part of the contract.
void setupStageSelect(ff::Engine& e) {
  addStartUpManagers(e, "7_Select");
  auto& root = addPlainUiRoot(e, kNight);
  auto& selectObject = e.create("Select_Script");
  auto& s = selectObject.add<Select_Script>();
  selectObject.add<ToBackBtn>().BackScene = "3_Lobby";
  menu::Builder b = FlowBuilder(e);

  auto& head = b.node(root, "Header", {360, 60});
  head.add<ff::Panel>(ff::Vec2{720, 120}, ff::Color::rgb(0x1c1620, 235), 40);
  b.caption(head, "Label_Title", {40, 0}, 44, 1282, 480, ff::Align::Center, menu::kGold, 42);
  // This button has no target or operation; the Button_ToScene added to it does the leaving, to
  // the same scene as the back key.
  auto& back = addBigButton(b, head, "Btn_Back", {-270, 0}, {150, 70}, "Btn_Gray_Off", 1291, 26, nullptr, "", 0, 60);
  back.add<Button_ToScene>().NEXTSCENE = "3_Lobby";

  for (int m = 0; m < 5; ++m) {
    // The panel's origin is at the top of the screen, so the heights of its children are plain
    // screen heights.
    auto& map = b.node(root, "UIOB_MAP_" + std::to_string(m), {360, 0});
    s.UIOB_MAP.push_back(&map);
    b.sprite(map, "Picture", "BG_" + std::to_string(2 * m + 1), {600, 467}, {0, 400}, 10);
    auto& plate = b.node(map, "Plate", {0, 190});
    plate.add<ff::Panel>(ff::Vec2{600, 64}, ff::Color::rgb(0x000000, 150), 12);
    b.caption(plate, "Label_MapName", {0, 0}, 34, 1283 + m, 560, ff::Align::Center, ff::colors::white, 13, false,
              std::to_string(m + 1) + ". ");
    b.caption(map, "Label_Stages", {0, 676}, 26, 1289, 560, ff::Align::Center, menu::kBlue, 13);
    for (int k = 0; k < 10; ++k) {
      // Five columns, 124 apart, in two rows. For k = 7 the column is 2 and the row 1, giving x 0
      // and y 834; the division k / 5 must stay in integers for this.
      const float x = -248.0f + 124.0f * static_cast<float>(k % 5);
      const float y = 750.0f + 84.0f * static_cast<float>(k / 5);
      auto& o = b.node(map, "Stage_" + std::to_string(k + 1), {x, y});
      o.add<ff::Collider>(ff::Vec2{116, 76}, 60);
      o.add<ff::Button>();
      auto& sprite = o.add<ff::Sprite>("Btn_SS", ff::Vec2{116, 70}, 20);
      auto& label = o.add<ff::Label>("", 32);
      label.box(100);
      label.depth = 21;
      auto& btn = o.add<Select_StageButton>();
      btn.target = &selectObject;
      btn.functionName = "tostart";
      // Stages are numbered from 1 across all maps, so m = 2 and k = 4 give stage 25. The same
      // button is at index 24 in Stage_Buttons.
      btn.Stage_Num = 10 * m + k + 1;
      btn.Sprite_Btn = &sprite;
      btn.Label_Stage = &label;
      btn.Sprite_Lock = &b.sprite(o, "Lock", "Lock", {30, 30}, {40, -22}, 22).object();
      s.Stage_Buttons.push_back(&btn);
    }
  }
  auto& left = b.button(root, "BTN_LEFT", {40, 400}, {72, 120}, &selectObject, "toleft", 0, 70);
  left.add<ff::Sprite>("Arrow_Left", ff::Vec2{56, 64}, 30);
  s.BTN_LEFT = &left;
  auto& right = b.button(root, "BTN_RIGHT", {680, 400}, {72, 120}, &selectObject, "toright", 0, 70);
  right.add<ff::Sprite>("Arrow_Right", ff::Vec2{56, 64}, 30);
  s.BTN_RIGHT = &right;

  // What a tap on a locked stage says, between the stages and the difficulties.
  auto& locked = b.node(root, "Label_Locked", {360, 910});
  s.Label_Locked = &locked.add<ff::Label>("", 28);
  s.Label_Locked->box(640);
  s.Label_Locked->depth = 40;
  s.Label_Locked->color = menu::kGold;
  // Hidden from the start; the script keeps the label to write the message.
  locked.setActive(false);

  auto& dif = b.node(root, "Difficulty", {360, 1050});
  dif.add<ff::Panel>(ff::Vec2{680, 200}, ff::Color::rgb(0x000000, 90), 8);
  b.caption(dif, "Label_Difficult", {0, -70}, 26, 1288, 560, ff::Align::Center, menu::kBlue, 13);
  for (int d = 0; d < 5; ++d) {
    // The operation gets the difficulty counted from 0, while the label shows it from 1: the
    // button marked 3 sends 2.
    auto& o = b.button(dif, "Btn_Dif_" + std::to_string(d), {-240.0f + 120.0f * static_cast<float>(d), 0}, {108, 70},
                       &selectObject, "SetDifficult", d, 60);
    // All five start with the same grey picture, so none looks chosen until the script changes
    // one.
    s.Sprite_Dif.push_back(&o.add<ff::Sprite>("Btn_Gray_Off", ff::Vec2{108, 64}, 20));
    auto& n = o.add<ff::Label>(std::to_string(d + 1), 32);
    n.box(90);
    n.depth = 21;
  }
  auto& name = b.node(dif, "Label_Dif", {0, 66});
  s.Label_Dif = &name.add<ff::Label>("", 36);
  s.Label_Dif->box(560);
  s.Label_Dif->depth = 21;
}

}  // namespace scenes
