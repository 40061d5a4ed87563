/*
 * Counts up to Time_Next while filling the bar, then turns the stored stage into a map and loads
 * that map's scene.
 */
#include "flow/loading_togame.hpp"

#include "flow/scene_change.hpp"
#include "platform/log.hpp"

int MapIndexForStage(int stage) {
  // Zero and negative stages also land on the first map.
  if (stage <= 10) return 0;
  if (stage <= 20) return 1;
  if (stage <= 30) return 2;
  if (stage <= 40) return 3;
  if (stage <= 50) return 4;
  return -1;
}

void loading_togame::start() {
  engine().time().timeScale = 1;
  engine().prefs().setInt("bgm", 0);
  streamtime = 0;
  boolscene = true;
}

void loading_togame::update(float dt) {
  streamtime += dt;
  if (streamtime >= static_cast<float>(Time_Next) && boolscene) SetSceneName();
  if (persent_bar) persent_bar->value = Time_Next > 0 ? streamtime / static_cast<float>(Time_Next) : 1.0f;
}

void loading_togame::SetSceneName() {
  // Cleared before the lookup, so a stage without a map warns once instead of on every frame.
  boolscene = false;
  const int stage = engine().prefs().getInt("STAGE");
  const int map = MapIndexForStage(stage);
  if (map < 0) {
    ff::log::warn("stage ", stage, " has no map scene; staying in \"", engine().sceneName(), "\"");
    return;
  }
  LoadSceneNamed(engine(), NextScene[static_cast<std::size_t>(map)]);
}
