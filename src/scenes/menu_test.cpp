// "MenuTest": the battle scene with the in-game menu under the field.
#include "platform/engine.hpp"
#include "record/data_manager.hpp"
#include "scenes/scenes.hpp"
#include "screens/in_game_menu.hpp"

namespace scenes {

void setupMenuTest(ff::Engine& e) {
  setupGamePlay(e);
  // A first run started here makes the new player here, as it would in the battle scene.
  if (ff::Object* o = e.find("DataManager"))
    if (auto* m = o->get<DataManager>()) m->ThisScene = "MenuTest";
  if (ff::Object* root = e.find("UI Root")) BuildInGameMenu(e, *root);
}

}  // namespace scenes
