// Hero and party stats, the bonus block, monsters, skills and game speed.
#include "rules/rules_fixture.hpp"

namespace fftest {
namespace {

// Every artifact at level 1 and every power-up at level 2: the bonus block becomes
// [2, 13, 14, 15, 6, 7, 18, 10, 5, 38, 82, 42, 86], every entry a different number.
void bonuses(GameData& g, ff::PrefStore&) {
  // The levels are the only thing set here, so armor, ranks and plus levels keep a new player's
  // values and a case may add its own before or after this call. An artifact's share grows with
  // its level: artifact 0, worth 1, gives a speed-up of 50 at level 50.
  for (int n = 0; n < 18; ++n) g.ArtipactLv[n] = 1;
  // The last four entries of the block are totals, not gains: a new player already has 10, 50, 10
  // and 50 there, so 38, 82, 42 and 86 mean that 28, 32, 32 and 36 were added.
  for (int k = 0; k < 8; ++k) g.UpgradeLv_PowerUp[k] = 2;
}

// Cases may stand in any order, since runCases resets record and settings before each. Answers are
// compared as JSON text, so a number must match to the last digit. Monster hit points are base +
// base x factor x level: Colossus at level 1 has 2e9 + 2e9 x 0.06 = 2120000000, which fits an int;
// at level 2 the sum would be 2.24e9, so the answer is 1000000000. That cap differs from
// Get_Data_Int_Float_Multiple, which stops at 2147483647.
const RuleCase kStatCases[] = {
    // Heroes
    {"hero 0 at level 0 with nothing", newPlayer, "GetHeroData", {"0", "0"}, "[50,500,1000,0]"},
    {"hero 2 at rank 3: 60 + float(0.15 x 60 x 3)",
     [](GameData& g, ff::PrefStore&) { g.HeroRank[2] = 3; },
     "GetHeroData",
     {"2", "0"},
     "[87,400,750,0]"},
    {"hero 0 at rank 2 gains hit points",
     [](GameData& g, ff::PrefStore&) { g.HeroRank[0] = 2; },
     "GetHeroData",
     {"0", "0"},
     "[50,500,1400,0]"},
    {"hero 1 at rank 4 gains attack speed",
     [](GameData& g, ff::PrefStore&) { g.HeroRank[1] = 4; },
     "GetHeroData",
     {"1", "0"},
     "[50,1200,800,0]"},
    {"hero 0 with bonuses, plus 10 and armor: every term truncated on its own",
     [](GameData& g, ff::PrefStore& p) {
       bonuses(g, p);
       // Plus 10 is the lowest level that reaches a milestone: GET_PLUS_DATA_END gives nothing at
       // 9 and 30 for type 0 at 10, so this case covers the milestone as well as the plain plus
       // bonus.
       g.HeroPlus[0] = 10;
       // Slots 0 to 2 of an armor array count four times their stored number, so 1, 2 and 3 stand
       // for 4, 8 and 12 percent.
       g.Hero_A_1[0] = 1;
       g.Hero_A_1[1] = 2;
       g.Hero_A_1[2] = 3;
     },
     "GetHeroData",
     {"0", "10"},
     "[147,595,2272,0]"},
    {"base values of hero 4", newPlayer, "GetHeroData_JustAbility", {"4", "7"}, "[54,400,2130,0]"},
    {"base values of hero 3", newPlayer, "GetHeroData_JustAbility", {"3", "7"}, "[44,350,1320,0]"},
    {"no hero 5: base values", newPlayer, "GetHeroData_JustAbility", {"5", "3"}, "[0,0,0,0]"},
    {"rank factors of hero 3", newPlayer, "GetArmorAbilty", {"3"}, "[0,0,0,0.1]"},
    {"no hero 5: rank factors", newPlayer, "GetArmorAbilty", {"5"}, "[0,0,0,0]"},
    {"armor of hero 2",
     [](GameData& g, ff::PrefStore&) {
       // Hero h keeps its armor in Hero_A_(h + 1), so hero 2 reads this array. Five different
       // numbers show which slot is scaled: the first three come back times 4 (4, 8, 12), the last
       // two unchanged (4, 5).
       g.Hero_A_3 = {1, 2, 3, 4, 5};
     },
     "Get_Armor_Data_Persent",
     {"2"},
     "[4,8,12,4,5]"},
    {"no hero 5: armor", newPlayer, "Get_Armor_Data_Persent", {"5"}, "[0,0,0,0,0]"},
    {"a short stored armor array reads as 0 past its end",
     [](GameData& g, ff::PrefStore&) { g.Hero_A_1 = {2}; },
     "Get_Armor_Data_Persent",
     {"0"},
     "[8,0,0,0,0]"},

    // Plus levels
    {"plus 7", newPlayer, "Get_Plus_Normal_Ability", {"7"}, "[21,14]"},
    {"milestone 7", newPlayer, "GET_HERO_PLUS_DATA", {"7"}, "[80,2,30]"},
    {"no milestone 10", newPlayer, "GET_HERO_PLUS_DATA", {"10"}, "[0,0,0]"},
    {"plus 9 reaches no milestone", newPlayer, "GET_PLUS_DATA_END", {"9"}, "[0,0,0,0,0]"},
    {"plus 10 reaches type 0", newPlayer, "GET_PLUS_DATA_END", {"10"}, "[30,0,0,0,0]"},
    {"plus 55 reaches the first five", newPlayer, "GET_PLUS_DATA_END", {"55"}, "[30,30,15,30,30]"},
    {"plus 100 reaches all", newPlayer, "GET_PLUS_DATA_END", {"100"}, "[90,90,45,90,90]"},
    {"plus 9 misses milestone 0", newPlayer, "Check_Plus_Ability_Bool", {"0", "9"}, "false"},
    {"plus 10 reaches milestone 0", newPlayer, "Check_Plus_Ability_Bool", {"0", "10"}, "true"},
    {"no milestone 10 to reach", newPlayer, "Check_Plus_Ability_Bool", {"10", "1000"}, "false"},

    // Bonus block and party damage
    {"nothing owned: the critical bases", newPlayer, "GetAdded_Data", {}, "[0,0,0,0,0,0,0,0,0,10,50,10,50]"},
    {"each artifact and power-up in its entry", bonuses, "GetAdded_Data", {}, "[2,13,14,15,6,7,18,10,5,38,82,42,86]"},
    {"party damage at level 0", newPlayer, "GetDps", {}, "230"},
    {"party damage at the heroes' levels", [](GameData& g, ff::PrefStore&) { g.HeroLv[0] = 10; }, "GetDps", {}, "260"},
    {"party damage all at level 10", newPlayer, "GetDps_With_Lv", {"10"}, "370"},

    // Monsters: brackets, float products in their order, the hit-point cap
    {"level 25: float(float(10 x 0.04) x 25) is 9", newPlayer, "GetMonsterData", {"1", "25"}, "[19,300,250,2,30,9,1]"},
    {"level 100, first bracket", newPlayer, "GetMonsterData", {"1", "100"}, "[49,300,700,2,105,24,1]"},
    {"level 800 keeps factor 4; 10 x 0.04 x 800 falls below 320",
     newPlayer,
     "GetMonsterData",
     {"1", "800"},
     "[329,300,320100,2,885,164,1]"},
    {"level 850: hit-point factor 100, damage 0.025, gold 0.3",
     newPlayer,
     "GetMonsterData",
     {"1", "850"},
     "[222,300,8500100,2,1280,174,1]"},
    {"level 901: factor 5", newPlayer, "GetMonsterData", {"1", "901"}, "[370,300,450600,2,996,184,1]"},
    {"gold is M x (fg x gold), not (M x fg) x gold",
     newPlayer,
     "GetMonsterData",
     {"4", "150"},
     "[84,450,1880,0,441,0,0]"},
    {"large hit points stay exact", newPlayer, "GetMonsterData", {"3", "100"}, "[299,200,210000000,5,2100,12,1]"},
    {"hit points just inside the range stay exact",
     newPlayer,
     "GetMonsterData",
     {"2", "1"},
     "[104,250,2120000000,9,1200,21,3]"},
    {"hit points whose sum leaves the range",
     newPlayer,
     "GetMonsterData",
     {"2", "2"},
     "[108,250,1000000000,9,1400,22,3]"},
    {"hit points whose product leaves the range",
     newPlayer,
     "GetMonsterData",
     {"3", "850"},
     "[1335,200,1000000000,5,25600,87,1]"},
    {"monster 0 is an empty place", newPlayer, "GetMonsterData", {"0", "500"}, "[0,0,0,0,0,0,0]"},
    {"boss mode", newPlayer, "GetMonsterData_Boss", {"1", "850"}, "[52,300,17100,2,0,0,0]"},
    {"boss mode: the sum leaves the range",
     newPlayer,
     "GetMonsterData_Boss",
     {"2", "1"},
     "[100,250,1000000000,9,0,0,0]"},
    {"boss mode: monster 0", newPlayer, "GetMonsterData_Boss", {"0", "5"}, "[0,0,0,0,0,0,0]"},
    {"modifier", newPlayer, "Get_Data_Int_Float_Multiple", {"100", "1.5"}, "150"},
    {"modifier truncates", newPlayer, "Get_Data_Int_Float_Multiple", {"10", "0.29"}, "2"},
    {"negative modifier gives 0", newPlayer, "Get_Data_Int_Float_Multiple", {"100", "-0.5"}, "0"},
    {"modifier past the range stops at its end",
     newPlayer,
     "Get_Data_Int_Float_Multiple",
     {"2000000000", "4"},
     "2147483647"},

    // Skills
    {"skill 0 base", newPlayer, "GetSkillAbility", {"0"}, "500"},
    {"skill 4 base", newPlayer, "GetSkillAbility", {"4"}, "20"},
    {"no skill 5", newPlayer, "GetSkillAbility", {"5"}, "0"},
    {"skill 0 with skill strength 7 % and armor 3 %",
     [](GameData& g, ff::PrefStore& p) {
       bonuses(g, p);
       // Slot 4 is the skill percentage and is not scaled. The two percentages are added, not
       // compounded: 500 + 35 + 15 = 550, while 500 x 1.07 x 1.03 would give 551.
       g.Hero_A_1[4] = 3;
     },
     "GetSkillAbility",
     {"0"},
     "550"},
    {"skill 3 takes its armor but not the skill strength bonus",
     [](GameData& g, ff::PrefStore& p) {
       // The bonus block is filled so that its 7 % skill strength is there to be ignored: 30 plus
       // 10 % is 33, and with the 7 % as well it would be 35.
       bonuses(g, p);
       g.Hero_A_4[4] = 10;
     },
     "GetSkillAbility",
     {"3"},
     "33"},
    {"heal of skill 2", newPlayer, "GetSkillAbility_Heal", {"2"}, "20"},
    {"no heal for skill 5", newPlayer, "GetSkillAbility_Heal", {"5"}, "0"},
    {"charge time of skill 1", newPlayer, "GetSkill_Time", {"1"}, "24"},
    {"charge time of skill 4", newPlayer, "GetSkill_Time", {"4"}, "50"},
    {"heal charge at rank 3", newPlayer, "Get_Heal_Coldtime", {"3"}, "0.3"},
    {"heal charge at rank 6: g x 4 + (g x 0.2) x 2", newPlayer, "Get_Heal_Coldtime", {"6"}, "0.44"},
    {"skill 3 charge adds the rank's heal charge",
     [](GameData& g, ff::PrefStore&) {
       // Rank 2 of hero 3 gives a heal charge of 2 x 0.1 = 0.2, counted as 20 percent; the 5 from
       // armor slot 3, which is not scaled, makes 25.
       g.HeroRank[3] = 2;
       g.Hero_A_4[3] = 5;
     },
     "Get_Total_Coldtime_Persent_by_Skill",
     {"3"},
     "25"},
    {"skill 0 charge is its armor only",
     [](GameData& g, ff::PrefStore&) {
       // Hero 3's rank is set only to show that it stays out of skill 0's charge; if it leaked in,
       // the answer would be 27 instead of 7.
       g.HeroRank[3] = 2;
       g.Hero_A_1[3] = 7;
     },
     "Get_Total_Coldtime_Persent_by_Skill",
     {"0"},
     "7"},
    {"charge bonus", bonuses, "Get_Total_Coldtime_Plus_Persent", {}, "6"},
    {"charge total", newPlayer, "Get_Total_Player_Coldtime_float_by_Skill", {"0", "0"}, "100"},
    {"charge factor",
     [](GameData& g, ff::PrefStore& p) {
       // The block's charge entry is 6, so the total is 100 + 6 + 50 = 156, given as the factor
       // 1.56 when the second argument is 1. With 0 the total itself comes back, and it may be
       // negative: 100 - 500 = -400.
       bonuses(g, p);
       g.Hero_A_1[3] = 50;
     },
     "Get_Total_Player_Coldtime_float_by_Skill",
     {"0", "1"},
     "1.56"},
    {"negative charge total",
     [](GameData& g, ff::PrefStore&) { g.Hero_A_1[3] = -500; },
     "Get_Total_Player_Coldtime_float_by_Skill",
     {"0", "0"},
     "-400"},
    {"negative charge factor is at least 1",
     [](GameData& g, ff::PrefStore&) { g.Hero_A_1[3] = -500; },
     "Get_Total_Player_Coldtime_float_by_Skill",
     {"0", "1"},
     "1"},

    // Game speed
    {"speed-up of artifact 0",
     [](GameData& g, ff::PrefStore&) { g.ArtipactLv[0] = 50; },
     "Get_Total_Time_Speed_Up",
     {},
     "50"},
    {"speed-up switched off",
     [](GameData& g, ff::PrefStore& p) {
       // The level stays at 50, as in the case before, so the 0 can only come from the switch.
       g.ArtipactLv[0] = 50;
       // The setting works the other way round from its name: 1 turns the speed-up off, and a
       // missing key leaves it on.
       p.setInt("Player_TimeSpeed", 1);
     },
     "Get_Total_Time_Speed_Up",
     {},
     "0"},
    {"game speed", [](GameData& g, ff::PrefStore&) { g.ArtipactLv[0] = 50; }, "Get_Player_TimeSpeed", {}, "1.5"},
    {"game speed switched off is exactly 1",
     [](GameData& g, ff::PrefStore& p) {
       // Without the switch this record would play at 1.5, that is 1 + 50 / 100.
       g.ArtipactLv[0] = 50;
       p.setInt("Player_TimeSpeed", 1);
     },
     "Get_Player_TimeSpeed",
     {},
     "1"},
    {"a negative speed-up still plays at 1",
     [](GameData& g, ff::PrefStore&) { g.ArtipactLv[0] = -60; },
     "Get_Player_TimeSpeed",
     {},
     "1"},

    // Identity
    {"picture of hero 2 at rank 0", newPlayer, "Get_Sprite_Name_Hero", {"2", "0"}, "\"M_1\""},
    {"picture of hero 4 at rank 4", newPlayer, "Get_Sprite_Name_Hero", {"4", "4"}, "\"T_5\""},
    {"no picture for hero 5", newPlayer, "Get_Sprite_Name_Hero", {"5", "0"}, "\"\""},
    {"no name for hero 5", newPlayer, "Get_String_Name_Hero", {"5", "0"}, "\"\""},
};

// The plus texts take a milestone number, not a plus level. Their amounts agree with
// GET_PLUS_DATA_END: milestone 2 adds 15 and milestone 7 adds 30 to the same type, which makes the
// 45 at plus 100. Hero names start at text 180, so hero 1 reads 181, here at rank 3.
const TextCase kStatTexts[] = {
    {"OutData_All_Plus_String_with_Type",
     {"3"},
     [](const DataTableManager& t) { return "[99ff00]+30[-]% " + t.GetLanguageData_Data(9); }},
    {"OutData_All_Plus_String_with_Type",
     {"2"},
     [](const DataTableManager& t) { return "[99ff00]+15[-]% " + t.GetLanguageData_Data(54); }},
    {"OutData_All_Plus_String_with_Type",
     {"9"},
     [](const DataTableManager& t) { return "[99ff00]+60[-]% " + t.GetLanguageData_Data(11); }},
    {"Get_String_Name_Hero", {"1", "3"}, [](const DataTableManager& t) { return t.GetLanguageData(181); }},
};

class StatRules : public RulesFixture {};

// An exception inside a case is reported as that case's failure and the rest still run, so rules
// that are meant to throw need a test of their own.
TEST_F(StatRules, Cases) { runCases(kStatCases); }

// The table runs before the language changes. Both sides of each case read the same tables, so
// only the direct check below pins down which column is used.
TEST_F(StatRules, Texts) {
  runTextCases(kStatTexts);
  // Written after the rules component was created, so the check passes only if the name follows
  // the setting at the time of the call.
  store.setInt("Language", 1);
  EXPECT_EQ(rules->Get_String_Name_Hero(4, 0), tables->refLanguage.at(184).KO);
}

// The block is also kept in public members, and a call that fills the returned array but not these
// would pass the case table unnoticed.
TEST_F(StatRules, BonusBlockIsCopiedIntoTheMembers) {
  bonuses(record(), store);
  // The result is dropped on purpose: the members are read below and hold this record's bonuses
  // only once the call has run.
  rules->GetAdded_Data();
  // Listed in the order of the block's entries. As the bonuses give every entry a different
  // number, two members swapped in the copy would show.
  const int members[] = {rules->Addkey,
                         rules->AddDam,
                         rules->AddHp,
                         rules->AddAS,
                         rules->AddCT,
                         rules->AddSDAM,
                         rules->GetGoldPlus,
                         rules->GetBonePlus,
                         rules->ReduceUP,
                         rules->Persent_Critical,
                         rules->Damage_Critical,
                         rules->Persent_Critical_magic,
                         rules->Damage_Critical_magic};
  EXPECT_EQ(std::vector<int>(std::begin(members), std::end(members)),
            (std::vector<int>{2, 13, 14, 15, 6, 7, 18, 10, 5, 38, 82, 42, 86}));
}

TEST_F(StatRules, KeyNamesByHero) {
  // Adding the component in SetUp is enough to make it the current instance; nothing here sets it
  // by hand.
  EXPECT_EQ(DataBaseScript::instance, rules);
  // Each key is a fixed prefix followed by the hero's index from 0 to 4. Settings are stored under
  // these names, so a changed prefix would lose what a player has saved.
  EXPECT_EQ(rules->String_Auto_Potion[0], "POTION_AUTO_0");
  EXPECT_EQ(rules->String_Auto_Potion_Value[4], "POTION_USE_FLOAT_4");
  EXPECT_EQ(rules->String_Auto_Skill[3], "SKILL_AUTO_3");
}

TEST_F(StatRules, AMissingArtifactRowIsAnErrorAtTheCaller) {
  // The record is a new player's, with no artifact owned, so the throw shows that the row is
  // looked up even when its level is 0.
  tables->refArtifact.erase(8);
  EXPECT_THROW(rules->GetAdded_Data(), std::out_of_range);
  // An id without a row throws, unlike monster 0, which is an empty place and answers with seven
  // zeros at any level tested.
  EXPECT_THROW(rules->GetMonsterData(99, 1), std::out_of_range);
}

}  // namespace
}  // namespace fftest
