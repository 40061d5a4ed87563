/*
 * Counts up to Time_Next while filling the bar, then changes scene.
 */
#include "flow/loading.hpp"

void loading::start() {
  // Undoes a pause or speed change left by the previous scene.
  engine().time().timeScale = 1;
  engine().prefs().setInt("bgm", 0);
  streamtime = 0;
  boolscene = true;
}

void loading::update(float dt) {
  streamtime += dt;
  if (streamtime >= static_cast<float>(Time_Next) && boolscene) ToNextScene();
  if (persent_bar) persent_bar->value = Time_Next > 0 ? streamtime / static_cast<float>(Time_Next) : 1.0f;
}

void loading::ToNextScene() {
  boolscene = false;
  engine().loadScene(NextScene);
}
