// Two games at once on two threads, each with its own engine, store, record and battle: every
// manager, the singletons and the battle's state are the engine's own, so each game plays
// exactly what it plays alone with its seed, and two seeds play two games.
#include <gtest/gtest.h>

#include <barrier>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "record/data_manager.hpp"
#include "rules/data_base_script.hpp"
#include "support/launcher.hpp"
#include "tables/data_table_manager.hpp"

namespace fftest {
namespace {

constexpr int kChunks = 30;
constexpr int kChunkFrames = 120;  // a minute of the battle in all

struct Outcome {
  std::map<std::string, std::string> store;  // every key the game wrote, with its value
  std::vector<int> waves;                    // the wave after each chunk
  std::vector<std::uint64_t> draws;          // the random source after the game
  int kills = 0;
  int foreign = 0;  // frames in which a manager was another engine's
};

// Plays the battle from a new player; with `meet`, the chunks are played in step with another
// thread's, so the two engines run at the same time throughout.
Outcome Play(std::uint64_t seed, std::barrier<>* meet = nullptr) {
  Outcome out;
  GameLauncher game{seed};
  game.store.setInt("HELP", 1);
  ff::Engine& e = game.launch("GamePlay");
  fx::SetLooks(false);
  for (int c = 0; c < kChunks; ++c) {
    if (meet) meet->arrive_and_wait();
    for (int f = 0; f < kChunkFrames; ++f) {
      game.frames(1);
      const bool own = Game_Script::instance && &Game_Script::instance->engine() == &e && DataBaseScript::instance &&
                       &DataBaseScript::instance->engine() == &e && &DataManager::Instance().engine() == &e &&
                       DataTableManager::instance && &DataTableManager::instance->engine() == &e;
      if (!own) ++out.foreign;
    }
    out.waves.push_back(Game_Script::instance ? Game_Script::instance->NowWave : -1);
  }
  if (Game_Script::instance) Game_Script::instance->PLAYDATASAVE();
  out.kills = DataManager::Instance().gameData.MAX_KILLMONSTER;
  for (int i = 0; i < 8; ++i) out.draws.push_back(e.random().next());
  for (const auto& en : game.store.entries())
    out.store[en.key] = std::to_string(static_cast<int>(en.kind)) + ":" + std::to_string(en.i) + ":" +
                        std::to_string(en.f) + ":" + en.s;
  return out;
}

TEST(TwoEngines, EachThreadPlaysWhatItPlaysAloneAndTwoSeedsTwoGames) {
  const Outcome alone1 = Play(11);
  const Outcome alone2 = Play(12);
  ASSERT_GT(alone1.kills, 10);
  ASSERT_NE(alone1.store, alone2.store);
  ASSERT_NE(alone1.draws, alone2.draws);

  struct Case {
    const char* what;
    std::uint64_t seedA, seedB;
    const Outcome& wantA;
    const Outcome& wantB;
  } cases[] = {{"two seeds", 11, 12, alone1, alone2}, {"one seed twice", 11, 11, alone1, alone1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::barrier<> meet(2);
    Outcome a, b;
    std::thread ta([&] { a = Play(c.seedA, &meet); });
    std::thread tb([&] { b = Play(c.seedB, &meet); });
    ta.join();
    tb.join();
    EXPECT_EQ(a.foreign, 0);
    EXPECT_EQ(b.foreign, 0);
    EXPECT_EQ(a.waves, c.wantA.waves);
    EXPECT_EQ(b.waves, c.wantB.waves);
    EXPECT_EQ(a.kills, c.wantA.kills);
    EXPECT_EQ(b.kills, c.wantB.kills);
    EXPECT_EQ(a.draws, c.wantA.draws);
    EXPECT_EQ(b.draws, c.wantB.draws);
    EXPECT_TRUE(a.store == c.wantA.store) << "the first game's store differs from its game alone";
    EXPECT_TRUE(b.store == c.wantB.store) << "the second game's store differs from its game alone";
  }
  // Nothing of theirs is left on this thread.
  EXPECT_FALSE(ff::Engine::exists());
  EXPECT_EQ(Game_Script::instance, nullptr);
  EXPECT_FALSE(DataManager::HasInstance());
}

// One engine made current inside another on the same thread: the inner one sees only its own
// managers, and the outer one finds its own again after, with no hand restoring.
TEST(TwoEngines, AnEngineInsideAnotherKeepsEachOnesOwn) {
  GameLauncher outer{21};
  outer.store.setInt("HELP", 1);
  ff::Engine& e = outer.launch("GamePlay");
  outer.frames(30);
  Game_Script* battle = Game_Script::instance;
  GameData* record = &DataManager::Instance().gameData;
  ASSERT_NE(battle, nullptr);
  Game_Script::Game_State = 10;
  {
    ff::Engine::CurrentScope keep(e);
    GameLauncher inner{22};
    ff::Engine& i = inner.launch("GamePlay");
    EXPECT_EQ(&ff::Engine::current(), &i);
    ASSERT_NE(Game_Script::instance, nullptr);
    EXPECT_NE(Game_Script::instance, battle);
    EXPECT_NE(&DataManager::Instance().gameData, record);
    EXPECT_EQ(Game_Script::Game_State, 0);
    inner.frames(30);
    {
      // Back in the outer engine for a while, the inner one's own stay with it.
      ff::Engine::CurrentScope back(e);
      EXPECT_EQ(Game_Script::instance, battle);
      EXPECT_EQ(Game_Script::Game_State, 10);
    }
    EXPECT_NE(Game_Script::instance, battle);
  }
  EXPECT_EQ(&ff::Engine::current(), &e);
  EXPECT_EQ(Game_Script::instance, battle);
  EXPECT_EQ(&DataManager::Instance().gameData, record);
  EXPECT_EQ(Game_Script::Game_State, 10);
  Game_Script::Game_State = 0;
}

}  // namespace
}  // namespace fftest
