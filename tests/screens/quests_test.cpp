// Quests and the fast-quest chain against the real battle scene: the claims and the marker, the
// quest rows, the chain box fed by the battle's kills, its rewards, folding and its end.
#include <gtest/gtest.h>

#include <string>

#include "activities/fast_quest.hpp"
#include "activities/quest_script.hpp"
#include "battle/game_script.hpp"
#include "battle/monster_script.hpp"
#include "battle/tracking_manager.hpp"
#include "rules/data_base_script.hpp"
#include "screens/menu_fixture.hpp"
#include "screens/quest_rows.hpp"

namespace fftest {
namespace {

// Checks the quest page and the fast-quest chain by launching the battle scene on a prepared
// record, then claiming, killing monsters or folding the box. Quest rows compare progress in the
// record with the goal of their level, while the chain works on one row at a time and advances
// when its reward is taken. A launch without clearing the store continues from the saved record,
// which the restart tests depend on; cases that need a clean record delete it first. Gem checks
// are mostly relative to the purse read just before a claim.
class QuestTest : public MenuFixture {
 protected:
  Quest_Script& quests() { return *Quest_Script::instance; }
  FastQuest& fast() { return *FastQuest::instance; }
  Btn_Quest& row(int q) {
    return *object("UI_INVEN_ALL_3_Quest/Page_0/Btn_Quest_" + std::to_string(q)).get<Btn_Quest>();
  }
  void openQuests() {
    ui().toquest();
    frames(1);
  }
  // Rows 1 .. last - 1 of the chain finished: row `last` is the goal.
  static GameLauncher::Edit atRow(int last, GameLauncher::Edit more = {}) {
    // Both values are captured by copy because the edit runs after atRow has returned.
    return [last, more](GameData& g) {
      for (int i = 1; i < last; ++i) g.Fast_Quest[static_cast<std::size_t>(i)] = true;
      // Runs after the chain flags are set, so the extra edit has the last word. atRow(7) marks
      // rows 1 to 6 and then applies it.
      if (more) more(g);
    };
  }
  // Hits the first living monster of the five slots and runs a frame so the kill is processed. A
  // wave must be under way: with no one alive FAIL ends only this helper, and the calling test
  // carries on with a recorded failure.
  void killOneMonster() {
    for (int j = 0; j < 5; ++j)
      if (!g().Enemy(j)->Death_Bool) {
        g().Enemy(j)->HIT_SKILL(1 << 30);
        frames(1);
        return;
      }
    FAIL() << "no monster left to kill";
  }
};

TEST_F(QuestTest, AClaimRaisesTheLevelByOneEvenWhenTheProgressCoversSeveral) {
  // Far more kills than the first levels ask for, so a claim that used up all covered levels at
  // once would show in QuestLv.
  launch([](GameData& g) { g.MAX_KILLMONSTER = 100000; });
  openQuests();
  const double gems = Purse::Current().Amount(Coin::Gem);
  EXPECT_TRUE(row(2).Claimable);
  tap("UI_INVEN_ALL_3_Quest/Page_0/Btn_Quest_2/BTN_REWARD");
  EXPECT_EQ(rec().QuestLv[2], 1);
  EXPECT_EQ(Purse::Current().Amount(Coin::Gem), gems + 5);
  EXPECT_EQ(rec().gem, gems + 5) << "saved at once";
  EXPECT_TRUE(row(2).Claimable) << "still covered at level 1";
  // The row names the level being worked on, one above the stored one: QuestLv 1 reads as " 2".
  EXPECT_EQ(row(2).Label_Name->text, DataBaseScript::instance->Quest_Text(2) + " 2");
  EXPECT_TRUE(quests().Red_Icon->activeSelf());
  // The doubled claim: 10 gems, one level, whoever grants the offer calls it.
  quests().Quest_End_VideoView(2);
  EXPECT_EQ(rec().QuestLv[2], 2);
  // The running total is 5 from the plain claim and 10 from the doubled one. The button below adds
  // another 10 and makes it 25.
  EXPECT_EQ(Purse::Current().Amount(Coin::Gem), gems + 15);
  // The same by its button: the offer of type 10 is asked, granted at once and counted.
  const int offers = Game_Script::instance->Q_VIEWVIDEO;
  tap("UI_INVEN_ALL_3_Quest/Page_0/Btn_Quest_2/BTN_VIDEO");
  EXPECT_EQ(rec().QuestLv[2], 3);
  EXPECT_EQ(Purse::Current().Amount(Coin::Gem), gems + 25);
  EXPECT_EQ(Game_Script::instance->Q_VIEWVIDEO, offers + 1);
  EXPECT_EQ(DataManager::Instance().gameData.Fast_Quest_Now_Value[4], 1) << "the fast quests count the offer";
}

TEST_F(QuestTest, AnUnreachedQuestRefusesBothClaimsAndItsButtonsDim) {
  launch();
  openQuests();
  // AnyClaimable answers at once, whereas the marker follows on its own clock, hence the wait
  // before it is checked.
  EXPECT_FALSE(quests().AnyClaimable());
  frames(70);  // the marker's one-second clock
  EXPECT_FALSE(quests().Red_Icon->activeSelf());
  EXPECT_FLOAT_EQ(row(1).Sprite_Reward->alpha, 0.5f);
  EXPECT_FLOAT_EQ(row(1).Sprite_Video->alpha, 0.5f);
  // Called directly, past the dimmed buttons, to show that the claim methods themselves refuse an
  // unreached goal.
  quests().QuestEnd(1);
  quests().QuestEnd_Video(1);
  EXPECT_EQ(rec().QuestLv[1], 0);
  EXPECT_EQ(Purse::Current().Amount(Coin::Gem), 0);
}

TEST_F(QuestTest, QuestZeroCountsTheHighestWaveMinusOne) {
  const struct {
    int best;
    bool claimable;
    const char* value;
  } kCases[] = {{50, false, "49 / 50"}, {51, true, "50 / 50"}};
  for (const auto& c : kCases) {
    // The second launch reuses the first one's store. That is harmless because nothing is claimed,
    // so the quest stays at its first level and only MAX_DUNGEON differs.
    launch([&](GameData& g) { g.MAX_DUNGEON = c.best; });
    openQuests();
    SCOPED_TRACE("best wave " + std::to_string(c.best));
    EXPECT_EQ(row(0).Label_Value->text, c.value);
    EXPECT_EQ(row(0).Claimable, c.claimable);
    EXPECT_EQ(row(0).Label_Value->color, c.claimable ? ff::Color::rgb(0x99ff00) : ff::colors::white);
    // A best wave of 50 counts as 49 and fills 0.98 of the bar; 51 counts as 50 and fills it.
    EXPECT_FLOAT_EQ(row(0).Bar->value, c.claimable ? 1.0f : 49.0f / 50.0f);
  }
}

TEST_F(QuestTest, ADungeonQuestAtItsLastLevelShowsTheMaximumMark) {
  const struct {
    int level;
    bool finished;
  } kCases[] = {{29, false}, {30, true}};
  for (const auto& c : kCases) {
    launch([&](GameData& g) {
      // Clears stay at 30 in both cases. Level 29 asks for 30 and can be claimed, while level 30
      // has no further goal, so the same progress reads "Max" and offers nothing.
      g.QuestLv[6] = c.level;
      g.Dungeon_Clear[0] = 30;
    });
    openQuests();
    SCOPED_TRACE("level " + std::to_string(c.level));
    const std::string path = "UI_INVEN_ALL_3_Quest/Page_0/Btn_Quest_6";
    EXPECT_EQ(shown(path + "/OB_MAXLV"), c.finished);
    EXPECT_EQ(shown(path + "/BTN_REWARD"), !c.finished);
    EXPECT_EQ(row(6).Label_Value->text, c.finished ? "Max" : "30 / 30");
    EXPECT_EQ(quests().AnyClaimable(), !c.finished);
  }
}

TEST_F(QuestTest, PlayTimeIsShownAsTimes) {
  launch([](GameData& g) { g.MAX_TIME = 125; });
  openQuests();
  const DataBaseScript& r = *DataBaseScript::instance;
  EXPECT_EQ(row(3).Label_Value->text, r.SecondToTime_3(125) + " / " + r.SecondToTime_3(600));
}

TEST_F(QuestTest, AFreshRecordStartsAtRowOneAndAKillGoalTurnsGreenOnItsLastKill) {
  launch();
  EXPECT_EQ(fast().now_quest, 1);
  EXPECT_EQ(rec().Fast_Quest_Now_index, 1);
  // The kind and size of the first goal are asserted because the loop below has 5 and counter 1
  // written into it.
  ASSERT_EQ(fast().QUEST_TYPE_INS, 1);
  ASSERT_EQ(fast().fq_need_value, 5);
  EXPECT_TRUE(shown("FastQuestBox/UI_INVENS_OPEN"));
  int kills = 0;
  // Runs two kills past the goal of 5 to show that the reached state holds.
  while (kills < 7) {
    killOneMonster();
    // Killing the last monster of a wave leaves no target, so the loop waits for the battle to run
    // again, for 900 frames at most so that a stall cannot hang the test.
    for (int i = 0; i < 900 && Game_Script::Game_State != game_state::Running; ++i) frames(1);  // the next wave
    // Read back from the record instead of counted here, so the checks follow what the game has
    // stored.
    kills = rec().Fast_Quest_Now_Value[1];
    SCOPED_TRACE("kills " + std::to_string(kills));
    const bool reached = kills >= 5;
    EXPECT_EQ(fast().Bool_Clear_This_Quest, reached);
    EXPECT_EQ(fast().OB_RED_ICON->activeSelf(), reached);
    EXPECT_EQ(shown("FastQuestBox/UI_INVENS_OPEN/BTN_REWARD_ON"), reached);
    // Kills past the goal leave the text as the goal was reached, until the next save.
    const std::string count = std::to_string(reached ? 5 : kills) + "[-] / 5)";
    // At 3 kills the text must hold "([FF0000]3[-] / 5)" and at 5 "([99FF66]5[-] / 5)". Beyond
    // that a save may refresh the number, so only the green tag is checked.
    if (kills <= 5)
      EXPECT_NE(fast().Label_Quest_Name->text.find((reached ? "([99FF66]" : "([FF0000]") + count), std::string::npos)
          << fast().Label_Quest_Name->text;
    else
      EXPECT_NE(fast().Label_Quest_Name->text.find("([99FF66]"), std::string::npos) << fast().Label_Quest_Name->text;
  }
  EXPECT_EQ(g().KillsNormal, kills);
  // The reward: ten gems, every counter back to 0, the next row.
  const double gems = Purse::Current().Amount(Coin::Gem);
  tap("FastQuestBox/UI_INVENS_OPEN/BTN_REWARD_ON");
  EXPECT_EQ(Purse::Current().Amount(Coin::Gem), gems + 10);
  EXPECT_TRUE(rec().Fast_Quest[1]);
  // Surplus kills are not carried over: 7 against a goal of 5 leaves 0, not 2.
  EXPECT_EQ(rec().Fast_Quest_Now_Value[1], 0);
  EXPECT_EQ(fast().now_quest, 2);
}

TEST_F(QuestTest, AKindFiveGoalIsReachedAtOnceWhenTheDungeonWasClearedBefore) {
  // Row 7: a clear of dungeon 1 of type 0.
  launch(atRow(7, [](GameData& g) { g.Dungeon_Clear[0] = 1; }));
  ASSERT_EQ(fast().fq_quest_type_1, 5);
  ASSERT_EQ(fast().fq_quest_type_2, 0);
  // No dungeon is played here; the clear already in the record is enough for this kind of goal.
  EXPECT_TRUE(fast().Bool_Clear_This_Quest);
  EXPECT_TRUE(fast().OB_RED_ICON->activeSelf());
  EXPECT_EQ(fast().fq_quest_text, DataBaseScript::instance->GetData_Dungeon_Name(0));
  // Without the clear it waits.
  store.deleteAll();
  // The store had to be emptied first, or the clear saved by the launch above would still satisfy
  // the goal.
  launch(atRow(7));
  EXPECT_FALSE(fast().Bool_Clear_This_Quest);
  fast().toget_reward();
  EXPECT_EQ(fast().now_quest, 7) << "an unreached goal gives nothing";
}

TEST_F(QuestTest, TheBoxHidesForGoodAfterRowNinetyNine) {
  // Rows 1 to 98 are marked done, and the 30 clears make the last goal reached from the start.
  launch(atRow(99, [](GameData& g) { g.Dungeon_Clear[4] = 30; }));
  ASSERT_TRUE(fast().Bool_Clear_This_Quest);
  const double gems = Purse::Current().Amount(Coin::Gem);
  tap("FastQuestBox/UI_INVENS_OPEN/BTN_REWARD_ON");
  EXPECT_EQ(Purse::Current().Amount(Coin::Gem), gems + 400);
  EXPECT_TRUE(fast().Bool_All_Clear);
  EXPECT_EQ(fast().State_Open_FQ, FastQuest::Hidden);
  EXPECT_FALSE(shown("FastQuestBox/UI_INVENS_OPEN"));
  EXPECT_FALSE(shown("FastQuestBox/UI_INVENS_CLOSE"));
  EXPECT_FALSE(fast().OB_RED_ICON->activeSelf());
  // And after a restart, even with the box chosen open.
  store.setInt("LOBBY_FASTQUEST_POPUP", FastQuest::Open);
  launch();
  // 100 is one past the last row and stands for a finished chain. It outweighs the stored choice
  // to keep the box open.
  EXPECT_EQ(fast().now_quest, 100);
  EXPECT_EQ(rec().Fast_Quest_Now_index, 100);
  EXPECT_FALSE(shown("FastQuestBox/UI_INVENS_OPEN"));
  EXPECT_FALSE(shown("FastQuestBox/UI_INVENS_CLOSE"));
}

TEST_F(QuestTest, FoldingTheBoxIsKeptOverARestart) {
  launch();
  tap("FastQuestBox/UI_INVENS_OPEN/Btn_Fold");
  EXPECT_EQ(store.getInt("LOBBY_FASTQUEST_POPUP"), FastQuest::Folded);
  EXPECT_FALSE(shown("FastQuestBox/UI_INVENS_OPEN"));
  EXPECT_TRUE(shown("FastQuestBox/UI_INVENS_CLOSE"));
  // The store is left alone, so this launch finds the folded state written by the tap.
  launch();
  EXPECT_FALSE(shown("FastQuestBox/UI_INVENS_OPEN"));
  EXPECT_TRUE(shown("FastQuestBox/UI_INVENS_CLOSE"));
  tap("FastQuestBox/UI_INVENS_CLOSE");
  EXPECT_TRUE(shown("FastQuestBox/UI_INVENS_OPEN"));
  EXPECT_EQ(store.getInt("LOBBY_FASTQUEST_POPUP"), FastQuest::Open);
}

TEST_F(QuestTest, TheCountersAreKeptInTheRecordAndRunWithoutWidgets) {
  // The sim's run: no widgets, the same counting.
  looks = false;
  // looks has to be off before the launch, which builds the scene without widgets.
  launch();
  ASSERT_NE(FastQuest::instance, nullptr);
  ASSERT_NE(Quest_Script::instance, nullptr);
  killOneMonster();
  EXPECT_EQ(rec().Fast_Quest_Now_Value[1], 1);
  // The argument is the amount: slot 3 grows by 2, while one viewed offer adds 1 to slot 4.
  TrackingManager::TRK_DRAW_EQUIPMENT(2);
  TrackingManager::TRK_ADS_VIEW();
  g().PLAYDATASAVE();
  EXPECT_EQ(rec().Fast_Quest_Now_Value[3], 2);
  EXPECT_EQ(rec().Fast_Quest_Now_Value[4], 1);
  // Saved with the record: a restart keeps them.
  launch();
  EXPECT_EQ(rec().Fast_Quest_Now_Value[1], 1);
  EXPECT_EQ(rec().Fast_Quest_Now_Value[4], 1);
}

}  // namespace
}  // namespace fftest
