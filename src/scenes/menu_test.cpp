// "MenuTest": the battle scene with the in-game menu under the field.
#include "platform/engine.hpp"
#include "scenes/scenes.hpp"
#include "screens/in_game_menu.hpp"

namespace scenes {

void setupMenuTest(ff::Engine& e) {
  setupGamePlay(e);
  if (ff::Object* root = e.find("UI Root")) BuildInGameMenu(e, *root);
}

}  // namespace scenes
