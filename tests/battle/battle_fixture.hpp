#pragma once
// The real "GamePlay" scene, headless, on an in-memory store: a new player's record unless a
// test writes its own first.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "battle/monster_script.hpp"
#include "battle/plus_script.hpp"
#include "support/launcher.hpp"

namespace fftest {

class BattleFixture : public ::testing::Test {
 protected:
  GameLauncher game{11};
  ff::MemoryStore& store = game.store;
  ff::NullAudio& audio = game.audio;
  std::unique_ptr<ff::Engine>& engine = game.engine;
  bool looks = true;  // false: the engine a launch makes draws nothing, as the sim's

  // Starts the game in the battle; `edit` may change the record before the battle starts
  // (it runs after the record is loaded or made, before the controller reads it).
  void launch(std::function<void(GameData&)> edit = {}, std::uint64_t seed = 11) {
    game.stop();
    // A player who has seen the help pages: the first-run help would freeze the fight.
    store.setInt("HELP", 1);
    game.seed = seed;
    fx::SetLooks(game.start(), looks);
    game.load("GamePlay", edit);
  }
  Game_Script& g() { return *Game_Script::instance; }
  MonsterScript& hero(int h) { return *g().Hero(h); }
  MonsterScript& monster(int j) { return *g().Enemy(j); }
  void frames(int n) { game.frames(n); }
  void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
  // Runs until the condition holds or the game time is up; true when it held.
  bool runUntil(const std::function<bool()>& cond, double maxSeconds) {
    for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
      if (cond()) return true;
      engine->tick(1.0f / 60.0f);
    }
    return cond();
  }
  void killAllMonsters() {
    for (int j = 0; j < 5; ++j)
      if (!monster(j).Death_Bool) monster(j).HIT_SKILL(1 << 30);
  }
  void wipeParty() {
    for (int h = 0; h < 5; ++h)
      if (!hero(h).Death_Bool) hero(h).HIT(1 << 30);
  }
};

}  // namespace fftest
