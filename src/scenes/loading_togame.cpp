// "8_Loading_togame": the loading screen between the stage selection and the chosen map: the
// map's picture, a bar and a tip, then the map scene of the stored stage.
#include "flow/loading_togame.hpp"

#include "flow/scene_buttons.hpp"
#include "platform/widgets.hpp"
#include "scenes/flow_parts.hpp"
#include "scenes/scene_parts.hpp"
#include "scenes/scenes.hpp"

namespace scenes {

void setupLoadingToGame(ff::Engine& e) {
  addStartUpManagers(e, "8_Loading_togame");
  auto& root = addPlainUiRoot(e, kNight);
  menu::Builder b = FlowBuilder(e);
  const int map = MapIndexForStage(e.prefs().getInt("STAGE"));
  const int shown = map < 0 ? 0 : map;
  b.sprite(root, "Picture", "BG_" + std::to_string(2 * shown + 1), {720, 560}, {360, 440}, 5);
  b.caption(root, "Label_MapName", {360, 780}, 40, 1283 + shown, 640, ff::Align::Center, menu::kGold, 10, false,
            std::to_string(shown + 1) + ". ");
  b.caption(root, "Title", {360, 850}, 30, 1299, 640, ff::Align::Center, ff::Color::rgb(0xfff2c0), 10);

  auto& bar = addLoadingBar(e, root, 920);

  addLoadingTip(e, root, 1020);

  auto& l = e.create("loading_togame").add<loading_togame>();
  l.Time_Next = 2;
  for (int m = 0; m < 5; ++m) l.NextScene[static_cast<std::size_t>(m)] = MapSceneName(m);
  l.persent_bar = &bar;
  // The back key returns to the stage selection, where the stage was chosen.
  e.create("ToBackBtn").add<ToBackBtn>().BackScene = "7_Select";
}

}  // namespace scenes
