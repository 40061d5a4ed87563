// The boss fight headless against the real scene: its start, gauges and skills, taps, revival,
// the end sequences and their bookkeeping, the options, and the combatants' rules.
#include <gtest/gtest.h>

#include "battle/combat_math.hpp"
#include "battle/combat_rules.hpp"
#include "boss/boss_fixture.hpp"
#include "record/data_stream_manager.hpp"
#include "rules/data_base_script.hpp"

namespace fftest {
namespace {

// Taps are given in world coordinates, and this point lies 0.9 units above the combatant's own
// position. Heroes and monsters share the type, so one helper aims at both sides.
ff::Vec2 tapPoint(const MonsterScript_bossmode& m) { return m.object().worldPosition() + ff::Vec2{0, 0.9f}; }

// The record's heroes are at level 50, yet the fight must build them at level 1, so both the level
// and the maximum health are checked against the level 1 row.
TEST_F(BossFixture, TheFightStartsFromTheChosenStageWithEmptySlotsDeadAndHeroesAtLevelOne) {
  launch(0, 1, [](GameData& r) {
    r.PotionHave = 7;
    r.SoulStone = 2;
    r.HeroLv = {50, 50, 50, 50, 50};
  });
  EXPECT_EQ(g().Game_State, boss_state::Intro);
  EXPECT_EQ(store.getInt(boss_pref::Mode), 1);
  EXPECT_EQ(g().POTION, 7);
  EXPECT_EQ(g().SoulStone, 2);
  const auto map = DataBaseScript::instance->Get_Boss_Map_Data(0, 1);
  EXPECT_EQ(g().MAPLV, map[0]);
  EXPECT_EQ(g().Item_Number, map[8]);
  for (int j = 0; j < 5; ++j) {
    // Entries 2 to 6 of the map row are the five monster slots, and 0 marks an empty one. Such a
    // slot must be dead from the start as well as hidden.
    const bool empty = map[static_cast<std::size_t>(2 + j)] == 0;
    EXPECT_EQ(monster(j).Death_Bool, empty) << j;
    EXPECT_EQ(monster(j).PLAYEROB->activeSelf(), !empty) << j;
  }
  for (int h = 0; h < 5; ++h) {
    EXPECT_EQ(g().Player_Data[static_cast<std::size_t>(h)].M_Lv, 1);
    EXPECT_EQ(hero(h).MaxHP, DataBaseScript::instance->GetHeroData(h, 1)[2]) << h;
  }
  // Nothing moves during the intro; the fight begins 3.2 s in.
  seconds(3.0);
  EXPECT_EQ(g().Game_State, boss_state::Intro);
  for (int h = 0; h < 5; ++h) EXPECT_EQ(hero(h).StreamAS, 0);
  fight();
  EXPECT_TRUE(g().UI_GAME->activeSelf());
  EXPECT_FALSE(g().UI_WAIT->activeSelf());
}

TEST_F(BossFixture, AutoSkillFiresOnTheFirstFullFrameAndOtherwiseWaitsForATap) {
  for (bool autoSkill : {true, false}) {
    launch(0, 1, {}, autoSkill);
    fight();
    stillGauges();
    // The gauge starts 0.001 short of full, so a single frame fills it. With auto-cast off it must
    // stop exactly at the full value and stay there until the tap empties it.
    g().Skill_Time_Stream[0] = g().Skill_Time[0] - 0.001f;
    frames(1);
    if (autoSkill) {
      EXPECT_LT(g().Skill_Time_Stream[0], 0.1f);
    } else {
      EXPECT_EQ(g().Skill_Time_Stream[0], g().Skill_Time[0]);
      EXPECT_TRUE(g().Skill_Ef[0]->activeSelf());
      g().TapAt(tapPoint(hero(0)));
      EXPECT_EQ(g().Skill_Time_Stream[0], 0);
    }
    // The cast empties the gauge at once but the skill applies later, so the count is taken
    // between the two and must be exactly one higher 0.6 s on.
    const int fired = g().Skills().Applied;
    seconds(0.6);
    EXPECT_EQ(g().Skills().Applied, fired + 1) << autoSkill;
  }
}

TEST_F(BossFixture, ADeadHeroTappedOpensTheRevivalWhichNeedsASoulStone) {
  launch(0, 1, [](GameData& r) { r.SoulStone = 0; });
  fight();
  stillGauges();
  hero(1).HIT(1 << 30);
  // A full gauge makes the tap ambiguous: on a living hero it would cast. Here it must open the
  // revival and leave the gauge untouched.
  g().Skill_Time_Stream[1] = g().Skill_Time[1];
  g().TapAt(tapPoint(hero(1)));
  EXPECT_EQ(g().Game_State, boss_state::Recovery);
  EXPECT_EQ(g().RecHeroNum, 1);
  EXPECT_EQ(g().Skill_Time_Stream[1], g().Skill_Time[1]) << "a dead hero does not cast";
  EXPECT_TRUE(g().UI_RECOVERY->activeSelf());
  // Without a soul stone the confirmation changes nothing: the revival stays open and the hero
  // stays dead. With one stone in the fight's own counter, the same call spends it, restores full
  // health and resumes the fight.
  g().recoveryend();
  EXPECT_EQ(g().Game_State, boss_state::Recovery);
  EXPECT_TRUE(hero(1).Death_Bool);
  g().SoulStone = 1;
  g().recoveryend();
  EXPECT_EQ(g().Game_State, boss_state::Fighting);
  EXPECT_FALSE(hero(1).Death_Bool);
  EXPECT_EQ(hero(1).HP, hero(1).MaxHP);
  EXPECT_EQ(g().SoulStone, 0);
}

TEST_F(BossFixture, TappingTheTargetAgainClearsItAndADeadMonsterCannotBeTargeted) {
  launch(0, 1);
  fight();
  stillGauges();
  g().TapAt(tapPoint(monster(1)));
  EXPECT_TRUE(g().Targetting);
  EXPECT_EQ(g().TargettingNum, 1);
  // The selection is set by the tap itself, but its marker is checked only after a frame has run.
  frames(1);
  EXPECT_TRUE(g().Sprite_Select[1]->activeSelf());
  g().TapAt(tapPoint(monster(1)));
  EXPECT_FALSE(g().Targetting);
  g().TapAt(tapPoint(monster(0)));
  monster(0).HIT_SKILL_NEW(1 << 30, 0);
  EXPECT_FALSE(g().Targetting) << "killing the target clears it";
  g().TapAt(tapPoint(monster(0)));
  EXPECT_FALSE(g().Targetting);
}

TEST_F(BossFixture, AllHeroesDeadEndsInTheFailScreenEvenWithSoulStonesAndSavesTheCounters) {
  launch(0, 1, [](GameData& r) {
    r.SoulStone = 3;
    r.PotionHave = 4;
  });
  fight();
  // The fight's counter now differs from the 4 in the record, so finding 2 there later proves that
  // the failing end wrote the counter back.
  g().POTION = 2;
  wipeParty();
  EXPECT_EQ(g().Game_State, boss_state::Failing);
  // The two waits bracket the delay: still failing after 2.9 s, on the fail screen by 3.1 s.
  seconds(2.9);
  EXPECT_EQ(g().Game_State, boss_state::Failing);
  seconds(0.2);
  EXPECT_EQ(g().Game_State, boss_state::FailScreen);
  EXPECT_TRUE(g().UI_OVER->activeSelf());
  EXPECT_EQ(g().SoulStone, 3);
  EXPECT_EQ(rec().PotionHave, 2);
  EXPECT_EQ(rec().SoulStone, 3);
  EXPECT_EQ(store.getInt(boss_pref::Pending), 0);
}

// A clear pays the stage's material twice and raises the dungeon's progress only upward.
TEST_F(BossFixture, AClearPaysTwiceAndRaisesTheProgressOnlyUpward) {
  // Clearing stage 3 with 5 stored keeps 5, while clearing stage 6 raises it to 6.
  struct Case {
    int number, stored, expected;
  } cases[] = {{3, 5, 5}, {6, 5, 6}};
  for (const auto& c : cases) {
    launch(0, c.number, [&](GameData& r) { r.Dungeon_Clear = {c.stored, 0, 0, 0, 0}; });
    fight();
    // The stock must be read before the kill, because the first payment has already been made when
    // the clear screen appears.
    const int kind = g().Item_Type, amount = g().Item_Number, before = material(kind);
    killMonsters();
    ASSERT_TRUE(runUntil([&] { return g().Game_State == boss_state::ClearScreen; }, 3));
    EXPECT_EQ(rec().Dungeon_Clear[0], c.expected) << c.number;
    EXPECT_EQ(material(kind), before + amount);
    EXPECT_EQ(g().Label_C_Item_1->text, "+" + DataBaseScript::instance->Get_String_Number_Gold(amount));
    // The button first; the automatic call a second later then grants nothing more.
    g().to2x();
    EXPECT_EQ(material(kind), before + 2 * amount);
    EXPECT_TRUE(g().Ob_UI_2x->activeSelf());
    EXPECT_FALSE(g().Ob_UI_2x_btn->activeSelf());
    // This wait runs past the automatic doubling, and the direct call after it tries once more.
    // The total must remain two payments.
    seconds(1.5);
    g().to2x_end();
    EXPECT_EQ(material(kind), before + 2 * amount) << c.number;
  }
}

TEST_F(BossFixture, TheAutomaticDoublingComesOnceASecondAfterTheClearScreen) {
  launch(0, 1);
  fight();
  const int kind = g().Item_Type, before = material(kind);
  killMonsters();
  ASSERT_TRUE(runUntil([&] { return g().Game_State == boss_state::ClearScreen; }, 3));
  EXPECT_FALSE(g().Bool_Reward2x_Getted);
  seconds(1.1);
  EXPECT_TRUE(g().Bool_Reward2x_Getted);
  EXPECT_EQ(material(kind), before + 2 * g().Item_Number);
}

TEST_F(BossFixture, LeavingWritesThePotionsOnlyThroughTheSavingExit) {
  for (bool saving : {false, true}) {
    launch(0, 1, [](GameData& r) { r.PotionHave = 5; });
    fight();
    stillGauges();
    // A hero at full health would not use up a potion, so the health is lowered first. Drinking
    // changes only the fight's counter, 5 to 4, and the record keeps 5 unless the saving exit
    // copies it.
    hero(0).HP = 1;
    Potion_Boss_Script::instance->eat_potion(0);
    EXPECT_EQ(g().POTION, 4);
    if (saving)
      g().toexit_save();
    else
      g().toexit();
    EXPECT_EQ(rec().PotionHave, saving ? 4 : 5) << saving;
    frames(1);
    EXPECT_EQ(engine->sceneName(), "Loading");
  }
}

TEST_F(BossFixture, PlaySpeedTwoDoublesTheFrameTimeAndTheEndSetsItBack) {
  launch(0, 1);
  fight();
  EXPECT_EQ(engine->time().timeScale, 1.0f);
  g().tospd();
  EXPECT_EQ(g().Label_Spd->text, "1.5x");
  g().tospd();
  EXPECT_EQ(g().Label_Spd->text, "2.0x");
  EXPECT_EQ(engine->time().timeScale, 2.0f);
  for (int i = 0; i < 5; ++i) monster(i).AS = 0;
  // From an empty gauge, one frame at double speed adds twice the frame time multiplied by AS; an
  // AS of 60 at 60 frames a second would give 2.
  hero(0).StreamAS = 0;
  frames(1);
  EXPECT_NEAR(hero(0).StreamAS, 2 * GameLauncher::kFrame * static_cast<float>(hero(0).AS), 1e-2);
  killMonsters();
  EXPECT_EQ(engine->time().timeScale, 1.0f);
  // The clear has reset the time scale, yet this press shows 1x, the step after 2.0x, and not the
  // 1.5x that followed the opening speed.
  g().tospd();
  EXPECT_EQ(g().Label_Spd->text, "1x");
}

TEST_F(BossFixture, TheCameraCyclesThroughFourZooms) {
  launch(0, 1);
  store.setInt(boss_pref::Camera, 0);
  float last = 0;
  // The stored setting runs from 0 to 3 and the label shows it plus one. Each zoom must be wider
  // than the last, and the fourth press wraps 3 back to 0.
  for (int i = 0; i < 4; ++i) {
    g().SetOptionButtons();
    EXPECT_GT(engine->camera().halfHeight, last) << i;
    last = engine->camera().halfHeight;
    EXPECT_EQ(g().Label_Cam->text, std::to_string(i + 1));
    g().tocam();
  }
  EXPECT_EQ(store.getInt(boss_pref::Camera), 0);
}

// The combatants (the rules both fights play are in fight_rules_test.cpp) ------------------------

TEST_F(BossFixture, APotionHealsATenthAndIsNotSpentOnAHeroAtFullHealth) {
  launch(0, 1, [](GameData& r) { r.PotionHave = 3; });
  fight();
  stillGauges();
  auto& p = *Potion_Boss_Script::instance;
  p.eat_potion(0);
  EXPECT_EQ(g().POTION, 3);
  hero(0).HP = 1;
  p.eat_potion(0);
  EXPECT_EQ(g().POTION, 2);
  // The tenth is rounded down in whole numbers: with a maximum of 255, health goes from 1 to 26.
  EXPECT_EQ(hero(0).HP, 1 + hero(0).MaxHP * 10 / 100);
  g().POTION = 0;
  // The hero is still hurt here, so a heal without a potion would show.
  const int hp = hero(0).HP;
  p.eat_potion(0);
  EXPECT_EQ(hero(0).HP, hp);
}

TEST_F(BossFixture, TheTrailingBarStartsEmptyAndRisesAtItsSpeed) {
  launch(0, 1);
  auto& p = *Potion_Boss_Script::instance;
  EXPECT_EQ(p.AfterHp[4], 0);
  fight();
  stillGauges();
  const float start = p.AfterHp[4];
  frames(30);
  // Thirty frames are half a second, so the bar gains half its speed, or just the remaining gap if
  // that is smaller. At a speed of 600 that is 300, or 200 with only 200 left. The tolerance is
  // one frame's rise plus 1.
  EXPECT_NEAR(p.AfterHp[4] - start, std::min(p.Speed_Afterbar * 0.5f, static_cast<float>(hero(4).HP) - start),
              p.Speed_Afterbar / 60 + 1);
  seconds(10);
  EXPECT_NEAR(p.AfterHp[4], static_cast<float>(hero(4).HP), p.Speed_Afterbar / 60 + 1);
  EXPECT_NEAR(p.BAR_HP_after[4]->value, 1.0f, 0.02f);
}

}  // namespace
}  // namespace fftest
