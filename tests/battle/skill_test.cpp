// Skill charge, casting, auto-cast and the cast that meets the end of a wave.
#include <gtest/gtest.h>

#include <memory>

#include "battle/battle_fixture.hpp"
#include "record/data_stream_manager.hpp"
#include "support/flashes.hpp"

namespace fftest {
namespace {

void fill(Game_Script& g, int h) {
  g.Skill_Time_Stream[static_cast<std::size_t>(h)] = g.Skill_Time[static_cast<std::size_t>(h)];
}

// Nobody strikes and no skill ends the wave.
void holdTheWave(Game_Script& g) {
  for (int s = 0; s < 5; ++s) {
    g.Hero(s)->AS = 0;
    g.Enemy(s)->AS = 0;
    g.Enemy(s)->HP = g.Enemy(s)->MaxHP = 1 << 29;
  }
}

// Counts the skill objects of hero h that the battle makes from now on.
std::shared_ptr<int> countStrikes(Game_Script& g, int h) {
  auto n = std::make_shared<int>(0);
  ff::Template& t = g.Skill_Templates[static_cast<std::size_t>(h)];
  t = [n, made = t](ff::Object& o) {
    ++*n;
    made(o);
  };
  return n;
}

TEST_F(BattleFixture, ChargeDoublesWithTheBuffAndTheSpeedFactor) {
  launch();
  g().Skill_Time[0] = 10;
  g().Skill_Spdup_Time_Stream[0] = 1.2f;
  DataStreamManager::instance->BuffBool[2] = true;
  DataStreamManager::instance->TimeBuff[2] = 100;
  for (int h = 0; h < 5; ++h) hero(h).AS = 0;  // nothing ends the wave meanwhile
  seconds(4.1);
  EXPECT_LT(g().Skill_Time_Stream[0], 10);
  seconds(0.1);
  EXPECT_FLOAT_EQ(g().Skill_Time_Stream[0], 10);
  EXPECT_TRUE(g().Skill_Ef[0]->activeSelf());
}

TEST_F(BattleFixture, ADeadHeroCastsNothing) {
  launch();
  fill(g(), 0);
  hero(0).HIT(1 << 30);
  g().toskill(0);
  g().toskill_mini(0);
  EXPECT_FLOAT_EQ(g().Skill_Time_Stream[0], g().Skill_Time[0]);
}

// Half a second passes between the cast and the strike: a wave that ends meanwhile takes the
// priest's heal with it and drops every other skill.
TEST_F(BattleFixture, ACastMeetingTheEndOfAWave) {
  launch();
  fill(g(), 0);
  fill(g(), 3);
  for (int h = 0; h < 5; ++h) hero(h).HP = 1;
  const auto strikes = countStrikes(g(), 0);
  g().toskill(0);
  g().toskill(3);
  killAllMonsters();
  ASSERT_EQ(Game_Script::Game_State, 10);
  seconds(0.6);
  EXPECT_GT(hero(0).HP, 1) << "the heal still lands";
  EXPECT_EQ(*strikes, 0) << "the knight's strike is dropped";
}

TEST_F(BattleFixture, AFullSkillWaitsOutTheClearAndAutoCastsInTheNextWave) {
  engine.reset();
  store.setInt("SKILL_AUTO_0", 1);
  launch();
  for (int h = 0; h < 5; ++h) hero(h).AS = 0;
  const auto strikes = countStrikes(g(), 0);
  killAllMonsters();
  fill(g(), 0);
  seconds(1.0);
  EXPECT_FLOAT_EQ(g().Skill_Time_Stream[0], g().Skill_Time[0]) << "nothing is cast between waves";
  ASSERT_TRUE(runUntil([&] { return Game_Script::Game_State == 0; }, 2));
  frames(1);
  EXPECT_FLOAT_EQ(g().Skill_Time_Stream[0], 0) << "cast on the first frame of the new wave";
  seconds(0.6);
  EXPECT_EQ(*strikes, 1);
}

// The switches are read as the skills charge, so one flipped in the middle of a wave acts at once.
TEST_F(BattleFixture, AnAutoCastSwitchActsInTheFrameItIsFlipped) {
  launch();
  holdTheWave(g());
  struct Step {
    int autoCast;
    bool cast;
  } steps[] = {{0, false}, {1, true}, {0, false}, {1, true}};
  for (const auto& s : steps) {
    engine->prefs().setInt("SKILL_AUTO_2", s.autoCast);
    fill(g(), 2);
    frames(1);
    EXPECT_EQ(g().Skill_Time_Stream[2] < g().Skill_Time[2], s.cast) << s.autoCast;
    seconds(0.6);
  }
}

// A cast from the skill bar flashes its button; a tap on the hero or an automatic cast does not.
TEST_F(BattleFixture, ACastFromTheSkillBarFlashesItsButton) {
  launch();
  holdTheWave(g());
  for (int h = 0; h < 5; ++h) {
    const ff::Object& button = *g().Skill_Button[static_cast<std::size_t>(h)];
    fill(g(), h);
    g().toskill_mini(h);
    EXPECT_EQ(FlashesOver(*engine, button), 0) << h;
    fill(g(), h);
    const int flashes = fx::counts().effects[fx::effect::ButtonFlash];
    g().toskill(h);
    EXPECT_EQ(fx::counts().effects[fx::effect::ButtonFlash], flashes + 1) << h;
    EXPECT_EQ(FlashesOver(*engine, button), 1) << h;
    seconds(1);
  }
}

}  // namespace
}  // namespace fftest
