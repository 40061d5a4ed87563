#pragma once
// The battle scene with the in-game menu ("MenuTest"), headless, on an in-memory store. The
// help pages a new player meets are marked as seen unless a test asks for a new player.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "flow/sound_bank.hpp"
#include "platform/widgets.hpp"
#include "screens/game_script_ui.hpp"
#include "support/launcher.hpp"

namespace fftest {

class MenuFixture : public ::testing::Test {
 protected:
  GameLauncher game{5};
  ff::MemoryStore& store = game.store;
  ff::NullAudio& audio = game.audio;
  std::unique_ptr<ff::Engine>& engine = game.engine;
  std::string deviceLanguage = "English";  // a first run takes its language from the device
  bool looks = true;                       // false: the engine a launch makes draws nothing, as the sim's
  bool reviewed = true;                    // the review request after the first dungeon clear has been shown

  // Starts the menu scene; `edit` may change the record before the scene starts again.
  void launch(std::function<void(GameData&)> edit = {}, bool newPlayer = false) {
    game.stop();
    if (!newPlayer) store.setInt("HELP", 1);
    if (reviewed) store.setInt("REVIEW", 1);
    game.device.language = deviceLanguage;
    fx::SetLooks(game.start(), looks);
    game.load("MenuTest", edit);
  }
  Game_Script_UI& ui() { return *Game_Script_UI::instance; }
  Game_Script& g() { return *Game_Script::instance; }
  GameData& rec() { return DataManager::Instance().gameData; }
  void frames(int n) { game.frames(n); }
  ff::Object& object(std::string_view path) {
    ff::Object* o = engine->find(path);
    if (!o) throw std::runtime_error("no object " + std::string(path));
    return *o;
  }
  // A tap at the centre of the object's collider, handled within one frame.
  void tap(std::string_view path) {
    auto& o = object(path);
    auto* c = o.get<ff::Collider>();
    ASSERT_NE(c, nullptr) << path;
    const ff::Box b = c->worldBox();
    const ff::Vec2 at = b.center;
    engine->pointerMove(at);
    engine->pointerDown(at);
    engine->pointerUp(at);
    frames(1);
  }
  bool shown(std::string_view path) { return object(path).activeInHierarchy(); }
  std::size_t clicks() const {
    std::size_t n = 0;
    for (const auto& p : audio.played)
      if (p == EffectSoundClip(0)) ++n;
    return n;
  }
};

}  // namespace fftest
