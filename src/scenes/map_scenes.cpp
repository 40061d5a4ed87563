// The five map scenes: the map's picture comes up from black, and the battle begins.
#include "flow/next_scene_alpha.hpp"
#include "flow/scene_buttons.hpp"
#include "platform/widgets.hpp"
#include "scenes/flow_parts.hpp"
#include "scenes/scene_parts.hpp"
#include "scenes/scenes.hpp"

namespace scenes {

std::string MapSceneName(int map) { return "Map_" + std::to_string(map + 1); }

namespace {
template <int Map>
void setupMap(ff::Engine& e) {
  addStartUpManagers(e, MapSceneName(Map));
  auto& root = addPlainUiRoot(e, kNight);
  menu::Builder b = FlowBuilder(e);
  b.sprite(root, "Picture", "BG_" + std::to_string(2 * Map + 1), {720, 560}, {360, 520}, 5);
  b.caption(root, "Label_MapName", {360, 880}, 48, 1283 + Map, 640, ff::Align::Center, menu::kGold, 10, false,
            std::to_string(Map + 1) + ". ");
  auto& cover = b.node(root, "Cover", {360, 640});
  cover.add<ff::Panel>(ff::Vec2{720, 1280}, ff::colors::black, 100);
  auto& fade = cover.add<NextScene_Alpha>();
  fade.ThisType = TYPE::FadeIn;  // the cover darkens over the map, then the battle loads
  fade.TransTime = 1.2f;
  fade.NextScne = "GamePlay";
  // The back key returns to the stage selection before the battle begins.
  e.create("ToBackBtn").add<ToBackBtn>().BackScene = "7_Select";
}
}  // namespace

void registerMapScenes(ff::Engine& e) {
  e.registerScene(MapSceneName(0), &setupMap<0>);
  e.registerScene(MapSceneName(1), &setupMap<1>);
  e.registerScene(MapSceneName(2), &setupMap<2>);
  e.registerScene(MapSceneName(3), &setupMap<3>);
  e.registerScene(MapSceneName(4), &setupMap<4>);
}

}  // namespace scenes
