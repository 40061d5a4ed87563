// Rebirth rewards, quests, chests, dungeon stages, waves and fixed amounts.
#include <algorithm>

#include "rules/rules_fixture.hpp"

namespace fftest {
namespace {

// Checks the rules that pay out or look up fixed data: rebirth keys and honor, quests, chests,
// dungeon stages, wave numbers and gold. The functions here supply setups that change the new
// player's record before a table row calls its rule; clearStage sets just the cleared wave. Honor
// is random, so it is drawn many times and checked by its range and by replaying a seed. The
// dungeon quest limit is tested by changing a setting between two calls.
auto clearStage(int wave) {
  return [wave](GameData& g, ff::PrefStore&) { g.ClearStage = wave; };
}
// Level 5 turns the 400 keys of wave 100 into 440, and doubling then gives 880. Level -5 would
// take 10 % away, but the row expects the plain 400.
auto clearStageWithKeyBonus(int wave, int artifactLevel) {
  return [wave, artifactLevel](GameData& g, ff::PrefStore&) {
    g.ClearStage = wave;
    g.ArtipactLv[1] = artifactLevel;  // 2 % per level
  };
}
auto questLevel(int q, int level, int dungeonClear) {
  return [q, level, dungeonClear](GameData& g, ff::PrefStore&) {
    g.QuestLv[q] = level;
    // Quests 6 to 10 count the cleared stages of dungeon modes 0 to 4, hence the shift by 6. For
    // lower quests the index would be negative, so dungeonClear is ignored.
    if (q >= 6) g.Dungeon_Clear[q - 6] = dungeonClear;
  };
}
// The level counts only once the special is opened: closed at level 20 the chance stays 35, opened
// it is 38 at level 0 and 52 at level 20.
auto chestSpecial(bool opened, int level) {
  return [opened, level](GameData& g, ff::PrefStore&) {
    g.Sp_2_bool[3] = opened;
    g.Sp_2[3] = level;
  };
}
// The MAX_ counters differ from one another, as do the five dungeon values, so a quest that reads
// the wrong one within its group shows a wrong second number.
void counters(GameData& g, ff::PrefStore&) {
  g.MAX_DUNGEON = 51;
  g.MAX_CLEARNUMB = 7;
  g.MAX_KILLMONSTER = 300;
  g.MAX_TIME = 4300;
  g.MAX_REBIRTH = 2;
  g.MAX_VIEWVIDEO = 9;
  g.Dungeon_Clear = {3, 4, 5, 6, 7};
}

// Keys are 0.04 times the wave squared, at least 1: wave 7 gives 1.96. Quest_Data lists the need
// first, the progress second and the text number last. A dungeon quest needs a stage one above its
// level, so level 29 wants stage 30. Stages repeat every 100 waves: wave 200 is stage 100, wave
// 201 is stage 1. Gold is party damage times gems over 10, so 2300 for 100 gems means a damage of
// 230.
const RuleCase kRewardCases[] = {
    // Rebirth keys and honor
    {"wave 0: at least 1 key", clearStage(0), "GetKey_Rebirth", {"0", "0"}, "1"},
    {"wave 5: 1 key", clearStage(5), "GetKey_Rebirth", {"0", "0"}, "1"},
    {"wave 5 paid with gems: doubled", clearStage(5), "GetKey_Rebirth", {"0", "1"}, "2"},
    {"wave 5 as a reward offer: doubled", clearStage(5), "GetKey_Rebirth", {"0", "2"}, "2"},
    {"wave 7 is not rounded", clearStage(7), "GetKey_Rebirth", {"0", "0"}, "1.96"},
    {"wave 100", clearStage(100), "GetKey_Rebirth", {"0", "0"}, "400"},
    {"wave 100 doubled", clearStage(100), "GetKey_Rebirth", {"0", "1"}, "800"},
    {"the stage argument is not read", clearStage(100), "GetKey_Rebirth", {"5000", "0"}, "400"},
    {"wave 100 with a 10 % key bonus", clearStageWithKeyBonus(100, 5), "GetKey_Rebirth", {"0", "0"}, "440"},
    {"wave 100 with a 10 % key bonus, doubled", clearStageWithKeyBonus(100, 5), "GetKey_Rebirth", {"0", "2"}, "880"},
    {"a negative key bonus takes nothing", clearStageWithKeyBonus(100, -5), "GetKey_Rebirth", {"0", "0"}, "400"},
    {"highest honor below stage 50", newPlayer, "Max_Honor_Get_Rebirth", {"49"}, "1"},
    {"highest honor at stage 50", newPlayer, "Max_Honor_Get_Rebirth", {"50"}, "1"},
    {"highest honor at stage 149", newPlayer, "Max_Honor_Get_Rebirth", {"149"}, "2"},
    {"highest honor at stage 1049", newPlayer, "Max_Honor_Get_Rebirth", {"1049"}, "20"},
    {"highest honor at stage 5000", newPlayer, "Max_Honor_Get_Rebirth", {"5000"}, "20"},

    // Quests
    {"quest 0 at level 0 reads the highest wave - 1", counters, "Quest_Data", {"0", "0"}, "[50,50,30,0,110]"},
    {"quest 0 of a new player", newPlayer, "Quest_Data", {"0", "0"}, "[50,-1,30,1,110]"},
    {"quest 1 at level 2", counters, "Quest_Data", {"1", "2"}, "[300,7,50,1,111]"},
    {"quest 2 at level 2", counters, "Quest_Data", {"2", "2"}, "[250,300,50,0,112]"},
    {"quest 3 at level 2, in seconds", counters, "Quest_Data", {"3", "2"}, "[4200,4300,50,0,113]"},
    {"quest 4 at level 2", counters, "Quest_Data", {"4", "2"}, "[13,2,50,1,114]"},
    {"quest 5 at level 8", counters, "Quest_Data", {"5", "8"}, "[980,9,110,1,115]"},
    {"quest 6 at level 3", counters, "Quest_Data", {"6", "3"}, "[4,3,60,1,116]"},
    {"quest 9 is data text 120", counters, "Quest_Data", {"9", "3"}, "[4,6,60,0,120]"},
    {"quest 10 is data text 119", counters, "Quest_Data", {"10", "9"}, "[10,7,120,1,119]"},
    {"no quest 11", counters, "Quest_Data", {"11", "0"}, "[0,0,0,0,15]"},
    {"quest 6 at level 29 with stage 30 cleared", questLevel(6, 29, 30), "Quest_Bool", {"6"}, "true"},
    {"quest 6 at level 29 with stage 29 cleared", questLevel(6, 29, 29), "Quest_Bool", {"6"}, "false"},
    {"quest 6 at level 30 is at its limit", questLevel(6, 30, 99), "Quest_Bool", {"6"}, "false"},
    {"quest 10 at level 0 with stage 1 cleared", questLevel(10, 0, 1), "Quest_Bool", {"10"}, "true"},
    {"quest 2 below its need", newPlayer, "Quest_Bool", {"2"}, "false"},
    {"quest 2 at its need", [](GameData& g, ff::PrefStore&) { g.MAX_KILLMONSTER = 50; }, "Quest_Bool", {"2"}, "true"},
    {"quest 4 at level 99998 can still be claimed",
     [](GameData& g, ff::PrefStore&) {
       g.QuestLv[4] = 99998;
       // The largest int meets any need, so the level limit alone decides between this row and the
       // next.
       g.MAX_REBIRTH = 2147483647;
     },
     "Quest_Bool",
     {"4"},
     "true"},
    {"quest 4 at level 99999 is at its limit",
     [](GameData& g, ff::PrefStore&) {
       g.QuestLv[4] = 99999;
       g.MAX_REBIRTH = 2147483647;
     },
     "Quest_Bool",
     {"4"},
     "false"},
    {"no quest 11 to claim", newPlayer, "Quest_Bool", {"11"}, "false"},
    {"every quest pays 5 gems", newPlayer, "Quest_Get_Gem", {"3"}, "5"},

    // Chests, dungeons, waves, amounts
    {"chest chance without the special", chestSpecial(false, 20), "Get_Persent_CHEST", {}, "35"},
    {"chest chance with the special at level 0", chestSpecial(true, 0), "Get_Persent_CHEST", {}, "38"},
    {"chest chance with the special at level 20", chestSpecial(true, 20), "Get_Persent_CHEST", {}, "52"},
    {"dungeon mode 0 stage 1", newPlayer, "Get_Boss_Map_Data", {"0", "1"}, "[10,1,1,2,3,4,0,0,5,0]"},
    {"dungeon mode 4 stage 2", newPlayer, "Get_Boss_Map_Data", {"4", "2"}, "[55,5,4,3,2,1,1,4,27,0]"},
    {"dungeon mode 7 falls back", newPlayer, "Get_Boss_Map_Data", {"7", "1"}, "[0,1,1,1,1,1,1,0,1,0]"},
    {"clear reward of mode 1 stage 2", newPlayer, "Get_Drop_Armor_Ruby_By_Boss", {"1", "2"}, "[1,12]"},
    {"clear reward of mode 7", newPlayer, "Get_Drop_Armor_Ruby_By_Boss", {"7", "3"}, "[0,1]"},
    {"mode 0 is red", newPlayer, "Get_Color_Dungeon_Mode", {"0"}, "\"#ff0000\""},
    {"mode 1 is cyan", newPlayer, "Get_Color_Dungeon_Mode", {"1"}, "\"#00ffff\""},
    {"mode 4 is magenta", newPlayer, "Get_Color_Dungeon_Mode", {"4"}, "\"#ff00ff\""},
    {"mode 6 is white", newPlayer, "Get_Color_Dungeon_Mode", {"6"}, "\"#ffffff\""},
    {"wave 1", newPlayer, "WaveToStage", {"1"}, "1"},
    {"wave 100", newPlayer, "WaveToStage", {"100"}, "100"},
    {"wave 150", newPlayer, "WaveToStage", {"150"}, "50"},
    {"wave 200", newPlayer, "WaveToStage", {"200"}, "100"},
    {"wave 201", newPlayer, "WaveToStage", {"201"}, "1"},
    {"gold reward offer: party damage x 50 / 10", newPlayer, "GetGold_OrbitAds", {}, "1150"},
    {"gold for 100 gems", newPlayer, "GetGold_Dps", {"100"}, "2300"},
    {"gold for 5000 gems from a party past the 32-bit product",
     [](GameData& g, ff::PrefStore&) {
       // Party damage comes to 1400230 at these levels. Times 5000 that is 7001150000, past the
       // 32-bit range, so the product needs a wider type before the division by 10 gives
       // 700115000.
       g.HeroLv = {100000, 100000, 100000, 100000, 100000};
     },
     "GetGold_Dps",
     {"5000"},
     "700115000"},
    {"gold divides toward zero", [](GameData& g, ff::PrefStore&) { g.HeroLv[0] = 1; }, "GetGold_Dps", {"-1"}, "-23"},
    {"a potion heals 10 %", newPlayer, "Get_Potion_Ability", {}, "10"},
};

// Quests 9 and 10 take entries 120 and 119, and dungeon modes 3 and 4 take 94 and 93. Both pairs
// run backwards, so a plain offset from the index would fail here.
const TextCase kRewardTexts[] = {
    {"Quest_Text", {"0"}, [](const DataTableManager& t) { return t.GetLanguageData_Data(110); }},
    {"Quest_Text", {"9"}, [](const DataTableManager& t) { return t.GetLanguageData_Data(120); }},
    {"Quest_Text", {"10"}, [](const DataTableManager& t) { return t.GetLanguageData_Data(119); }},
    {"Quest_Text", {"42"}, [](const DataTableManager& t) { return t.GetLanguageData_Data(15); }},
    {"GetData_Dungeon_Name", {"0"}, [](const DataTableManager& t) { return t.GetLanguageData_Data(90); }},
    {"GetData_Dungeon_Name", {"3"}, [](const DataTableManager& t) { return t.GetLanguageData_Data(94); }},
    {"GetData_Dungeon_Name", {"4"}, [](const DataTableManager& t) { return t.GetLanguageData_Data(93); }},
    {"GetData_Dungeon_Name", {"9"}, [](const DataTableManager& t) { return t.GetLanguageData_Data(111); }},
    {"GetData_Dungeon_Name", {"5"}, [](const DataTableManager&) { return std::string(); }},
};

class RewardRules : public RulesFixture {};

TEST_F(RewardRules, Cases) { runCases(kRewardCases); }

TEST_F(RewardRules, Texts) { runTextCases(kRewardTexts); }

TEST_F(RewardRules, HonorIsDrawnFromOneToTheHighest) {
  struct Range {
    int stage, low, high;
  };
  for (const Range r : {Range{49, 1, 1}, Range{149, 1, 2}, Range{1049, 1, 20}, Range{5000, 1, 20}}) {
    SCOPED_TRACE(r.stage);
    // The starting values lie outside the range, so the first draw replaces both. With 20 even
    // chances, 2000 draws practically cannot miss an end, which is why both ends are compared
    // exactly.
    double low = 1e9, high = -1e9;
    for (int i = 0; i < 2000; ++i) {
      const double h = rules->GetHoner_Rebirth(r.stage);
      EXPECT_EQ(h, static_cast<int>(h));
      low = std::min(low, h);
      high = std::max(high, h);
    }
    EXPECT_EQ(low, r.low);
    EXPECT_EQ(high, r.high);
  }
}

TEST_F(RewardRules, HonorReplaysWithTheSeed) {
  std::vector<double> first;
  for (int i = 0; i < 20; ++i) first.push_back(rules->GetHoner_Rebirth(1049));
  // The first series was drawn without a reseed, so the two match only if the engine also starts
  // from seed 42 and nothing draws before the test does.
  engine.random().reseed(42);
  std::vector<double> again;
  for (int i = 0; i < 20; ++i) again.push_back(rules->GetHoner_Rebirth(1049));
  EXPECT_EQ(first, again);
}

TEST_F(RewardRules, DungeonQuestLimitFollowsTheSetting) {
  // Level 30 needs stage 31, which is cleared, so the first refusal comes from the limit alone.
  // Raising Max_Stage_Boss to 40 lets the same record be claimed.
  record().QuestLv[7] = 30;
  record().Dungeon_Clear[1] = 31;
  EXPECT_FALSE(rules->Quest_Bool(7));
  rules->Max_Stage_Boss = 40;
  EXPECT_TRUE(rules->Quest_Bool(7));
}

// An unknown mode falls back to a default row, but a missing stage of a known mode throws, and the
// exception must reach the caller.
TEST_F(RewardRules, AMissingDungeonStageIsAnErrorAtTheCaller) {
  EXPECT_THROW(rules->Get_Boss_Map_Data(2, 99), std::out_of_range);
}

}  // namespace
}  // namespace fftest
