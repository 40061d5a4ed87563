#pragma once
// The real "BossPlay" scene, headless, on an in-memory store kept across launches: the dungeon
// chosen by the two keys as the dungeon tab writes them.
#include <gtest/gtest.h>

#include <functional>

#include "battle/fx_calls.hpp"
#include "boss/boss_skills.hpp"
#include "boss/gamescript_boss.hpp"
#include "boss/monster_script_bossmode.hpp"
#include "record/data_manager.hpp"
#include "support/launcher.hpp"

namespace fftest {

class BossFixture : public ::testing::Test {
 protected:
  GameLauncher game{17};
  ff::MemoryStore& store = game.store;
  std::unique_ptr<ff::Engine>& engine = game.engine;

  // Starts the game in the boss fight of dungeon `number` of `type`; `edit` changes the record first.
  void launch(int type, int number, std::function<void(GameData&)> edit = {}, bool autoSkill = false) {
    game.stop();
    store.setInt("HELP", 1);
    store.setInt(boss_pref::Type, type);
    store.setInt(boss_pref::Number, number);
    store.setInt(boss_pref::AutoSkill, autoSkill ? 1 : 0);
    game.start();
    game.load("BossPlay", edit);
  }
  // Past the intro banner: the fight runs.
  void fight() {
    ASSERT_TRUE(runUntil([&] { return g().Game_State == boss_state::Fighting; }, 4));
  }
  Gamescript_Boss& g() { return *Gamescript_Boss::instance; }
  MonsterScript_bossmode& hero(int h) { return *g().Hero(h); }
  MonsterScript_bossmode& monster(int j) { return *g().Enemy(j); }
  GameData& rec() { return DataManager::Instance().gameData; }
  void frames(int n) { game.frames(n); }
  void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
  bool runUntil(const std::function<bool()>& cond, double maxSeconds) {
    for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
      if (cond()) return true;
      engine->tick(GameLauncher::kFrame);
    }
    return cond();
  }
  // Freezes every gauge so that only what a test does happens.
  void stillGauges() {
    for (int i = 0; i < 5; ++i) {
      hero(i).AS = 0;
      monster(i).AS = 0;
    }
  }
  void wipeParty() {
    for (int h = 0; h < 5; ++h)
      if (!hero(h).Death_Bool) hero(h).HIT(1 << 30);
  }
  void killMonsters() {
    for (int j = 0; j < 5; ++j)
      if (!monster(j).Death_Bool) monster(j).HIT_SKILL_NEW(1 << 30, 0);
  }
  int material(int kind) {
    const auto& v = rec().Material_Armor;
    return kind >= 0 && static_cast<std::size_t>(kind) < v.size() ? v[static_cast<std::size_t>(kind)] : 0;
  }
};

}  // namespace fftest
