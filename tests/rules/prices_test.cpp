// Prices, highest levels and caps.
#include "rules/rules_fixture.hpp"
#include "support/test_purse.hpp"

namespace fftest {
namespace {

// Checks what things cost, how far they can be raised and which texts go with them. One table
// compares results in JSON form after a setup has changed the new player's record; the other
// compares texts with entries of the language tables. powerUps builds such a setup and puts the
// eight power-ups on one level, so a row can ask for any of them. The later tests call the rules
// directly, for instance where several calls must see one record change step by step.
auto powerUps(int level) {
  return [level](GameData& g, ff::PrefStore&) {
    for (int k = 0; k < 8; ++k) g.UpgradeLv_PowerUp[k] = level;
  };
}
// Raises one max-up and leaves the others alone. Index 0 feeds the soul stone cap, 1 the potion
// cap and 2 the raid ticket cap, as the cap rows show.
auto maxUp(int k, int level) {
  return [k, level](GameData& g, ff::PrefStore&) { g.UpgradeLv[k] = level; };
}

// Many prices are a base plus a factor times the level squared, and the factor jumps at certain
// levels, so rows sit on both sides of a jump: power-up level 4 costs 100 + 100 x 16 = 1700, level
// 5 costs 100 + 200 x 25 = 5100. Results wrap at 32 bits: hero level 30000 gives 4500000010, less
// 4294967296 is 205032714. An artifact's base price is halved toward zero before it is multiplied:
// 7 + 3 x 4 = 19.
const RuleCase kPriceCases[] = {
    // Hero levels
    {"hero level 0", newPlayer, "GetPriceUpgradeHero", {"0"}, "10"},
    {"hero level 10", newPlayer, "GetPriceUpgradeHero", {"10"}, "510"},
    {"hero level 10 with a 10 % reduction",
     [](GameData& g, ff::PrefStore&) { g.ArtipactLv[8] = 2; },
     "GetPriceUpgradeHero",
     {"10"},
     "459"},
    {"hero level 30000: 5 L^2 wraps around", newPlayer, "GetPriceUpgradeHero", {"30000"}, "205032714"},
    {"hero level 100000 wraps negative", newPlayer, "GetPriceUpgradeHero", {"100000"}, "-1539607542"},
    {"100 levels per press", newPlayer, "Get_Upgrade_Multy_Numb", {"0"}, "100"},
    {"500 levels per press", newPlayer, "Get_Upgrade_Multy_Numb", {"4"}, "500"},
    {"an unknown setting buys 10", newPlayer, "Get_Upgrade_Multy_Numb", {"9"}, "10"},

    // Ranks and armor
    {"rank 0", newPlayer, "GetPriceHeroArmor", {"0", "0"}, "400"},
    {"rank 3", newPlayer, "GetPriceHeroArmor", {"1", "3"}, "14800"},
    {"rank 4", newPlayer, "GetPriceHeroArmor", {"2", "4"}, "48400"},
    {"rank 6", newPlayer, "GetPriceHeroArmor", {"3", "6"}, "108400"},
    {"rank 7", newPlayer, "GetPriceHeroArmor", {"4", "7"}, "294400"},
    {"rank 8", newPlayer, "GetPriceHeroArmor", {"0", "8"}, "384400"},
    {"rank 9", newPlayer, "GetPriceHeroArmor", {"0", "9"}, "810400"},
    {"no hero 5", newPlayer, "GetPriceHeroArmor", {"5", "1"}, "0"},
    {"armor level 0", newPlayer, "Get_Price_Armor", {"0"}, "10"},
    {"armor level 4", newPlayer, "Get_Price_Armor", {"4"}, "170"},
    {"armor level 5", newPlayer, "Get_Price_Armor", {"5"}, "510"},
    {"armor level 9", newPlayer, "Get_Price_Armor", {"9"}, "1630"},
    {"armor level 10", newPlayer, "Get_Price_Armor", {"10"}, "4010"},
    {"armor level 15", newPlayer, "Get_Price_Armor", {"15"}, "18010"},
    {"armor level 20", newPlayer, "Get_Price_Armor", {"20"}, "64010"},

    // Power-ups
    {"power-up level 4", powerUps(4), "Get_Price_POWERUP", {"0"}, "1700"},
    {"power-up level 5", powerUps(5), "Get_Price_POWERUP", {"3"}, "5100"},
    {"power-up level 19", powerUps(19), "Get_Price_POWERUP", {"1"}, "180600"},
    {"power-up level 20", powerUps(20), "Get_Price_POWERUP", {"1"}, "400100"},
    {"power-up level 79", powerUps(79), "Get_Price_POWERUP", {"5"}, "37446100"},
    {"power-up level 80", powerUps(80), "Get_Price_POWERUP", {"5"}, "51200100"},
    {"power-up level 90", powerUps(90), "Get_Price_POWERUP", {"7"}, "81000100"},
    {"power-up level 100000: the price wraps around", powerUps(100000), "Get_Price_POWERUP", {"6"}, "276447332"},
    {"power-up 2 stops at 20", newPlayer, "Get_PowerUp_MAXLV", {"2"}, "20"},
    {"power-up 4 stops at 20", newPlayer, "Get_PowerUp_MAXLV", {"4"}, "20"},
    {"power-up 5 stops at 100", newPlayer, "Get_PowerUp_MAXLV", {"5"}, "100"},
    {"power-up 6 gives 5 per level", newPlayer, "Get_PowerUp_Value", {"6", "7"}, "35"},
    {"power-up 2 gives 1 per level", newPlayer, "Get_PowerUp_Value", {"2", "7"}, "7"},
    {"power-up 3 gives 2 per level", newPlayer, "Get_PowerUp_Value", {"3", "7"}, "14"},

    // Max-ups and caps
    {"max-up level 0", newPlayer, "Get_Price_MAXUP", {"0"}, "500"},
    {"max-up level 4", maxUp(2, 4), "Get_Price_MAXUP", {"2"}, "16500"},
    {"max-up level 100000 wraps around", maxUp(1, 100000), "Get_Price_MAXUP", {"1"}, "1316135412"},
    {"soul stones of a new player", newPlayer, "Max_Soulstone", {}, "5"},
    {"potions of a new player", newPlayer, "Max_Poiton", {}, "20"},
    {"raid tickets of a new player", newPlayer, "Max_Raid_Ticekt", {}, "2"},
    {"soul stones at max-up 3", maxUp(0, 3), "Max_Soulstone", {}, "8"},
    {"potions at max-up 2", maxUp(1, 2), "Max_Poiton", {}, "26"},
    {"raid tickets at max-up 10", maxUp(2, 10), "Max_Raid_Ticekt", {}, "12"},
    {"max-up 2 stops at 10", newPlayer, "Get_MAXUP_MAXLV", {"2"}, "10"},
    {"max-up 0 stops at 5", newPlayer, "Get_MAXUP_MAXLV", {"0"}, "5"},

    // Hero plus
    {"plus 0", newPlayer, "Get_Price_Hero_Plus", {"0"}, "5"},
    {"plus 19: float(0.5 x 19 x 19) truncated", newPlayer, "Get_Price_Hero_Plus", {"19"}, "242"},
    {"plus 20", newPlayer, "Get_Price_Hero_Plus", {"20"}, "865"},
    {"plus 80", newPlayer, "Get_Price_Hero_Plus", {"80"}, "960245"},
    {"plus 90 costs less than plus 80", newPlayer, "Get_Price_Hero_Plus", {"90"}, "810275"},
    {"plus 100", newPlayer, "Get_Price_Hero_Plus", {"100"}, "1500305"},
    {"plus 10000: the float product stops at the range's end, the sum wraps",
     newPlayer,
     "Get_Price_Hero_Plus",
     {"10000"},
     "-2147453644"},

    // Artifacts
    {"artifact row", newPlayer, "GetData_Artifact_Csv", {"2"}, "[202,222,0,3,22,102,7,0,0,0,0,0,0,0,0,0,0,0,0,0]"},
    {"artifact price 5 at level 0", newPlayer, "GetArtipactPrice", {"1", "0"}, "5"},
    {"artifact price 5 at level 3: 5 + 9 x 2", newPlayer, "GetArtipactPrice", {"1", "3"}, "23"},
    {"artifact price 7 halves to 3", newPlayer, "GetArtipactPrice", {"2", "2"}, "19"},
    {"artifact price -7 halves toward zero", newPlayer, "GetArtipactPrice", {"17", "2"}, "-19"},
    {"artifact value", newPlayer, "GetArtipactValue", {"3", "4"}, "16"},
    {"artifact paid in gems", newPlayer, "Get_Artipact_Price_Type", {"1"}, "1"},
    {"artifact paid in keys", newPlayer, "Get_Artipact_Price_Type", {"2"}, "0"},
    {"artifact highest level", newPlayer, "Get_Artipact_MAXLV", {"5"}, "25"},
    {"artifact picture", newPlayer, "Get_Sprite_Name_Artifact", {"3"}, "\"ARTI_3\""},

    // Special abilities
    {"hero 0 special 2", newPlayer, "GetData_Speacial_Data", {"0", "2", "3"}, "8"},
    {"hero 1 special 0", newPlayer, "GetData_Speacial_Data", {"1", "0", "2"}, "14"},
    {"hero 1 special 1", newPlayer, "GetData_Speacial_Data", {"1", "1", "2"}, "7"},
    {"hero 2 special 0", newPlayer, "GetData_Speacial_Data", {"2", "0", "2"}, "7"},
    {"hero 2 special 3", newPlayer, "GetData_Speacial_Data", {"2", "3", "2"}, "14"},
    {"hero 3 special 1: float(3 x 0.5) + 5", newPlayer, "GetData_Speacial_Data", {"3", "1", "3"}, "6"},
    {"hero 4 special 3", newPlayer, "GetData_Speacial_Data", {"4", "3", "2"}, "28"},
    {"no hero 5", newPlayer, "GetData_Speacial_Data", {"5", "0", "1"}, "0"},
    {"no special 4", newPlayer, "GetData_Speacial_Data", {"0", "4", "1"}, "0"},
    {"no name for hero 5", newPlayer, "GetData_Speacial_Name", {"5", "0"}, "\"NONE\""},
    {"no text for special 4", newPlayer, "GetData_Speacial_Text", {"0", "4"}, "\"NONE\""},
};

// A row names its expected text by number, so these cases check which entry a rule picks, whatever
// its wording. The numbers follow no single step: armor text 0 is entry 54, armor text 3 is entry
// 64. An index out of range gives an empty string for power-ups and armor, while the specials
// answer NONE. The joined text of hero 2 special 3 ends in a space that belongs to the result.
const TextCase kPriceTexts[] = {
    {"Get_PowerUp_NAME", {"0"}, [](const DataTableManager& t) { return t.GetLanguageData_Data(6); }},
    {"Get_PowerUp_TEXT", {"7"}, [](const DataTableManager& t) { return t.GetLanguageData_Data(23); }},
    {"Get_PowerUp_NAME", {"8"}, [](const DataTableManager&) { return std::string(); }},
    {"Get_Armor_NAME", {"4"}, [](const DataTableManager& t) { return t.GetLanguageData_Data(104); }},
    {"Get_Armor_NAME", {"5"}, [](const DataTableManager&) { return std::string(); }},
    {"Get_Armor_TEXT", {"0"}, [](const DataTableManager& t) { return t.GetLanguageData_Data(54); }},
    {"Get_Armor_TEXT", {"3"}, [](const DataTableManager& t) { return t.GetLanguageData_Data(64); }},
    {"Get_Armor_TEXT", {"-1"}, [](const DataTableManager&) { return std::string(); }},
    {"GetData_Speacial_Name", {"2", "1"}, [](const DataTableManager& t) { return t.GetLanguageData_Data(159); }},
    {"GetData_Speacial_Text", {"0", "2"}, [](const DataTableManager& t) { return t.GetLanguageData_Data(172); }},
    {"GetData_Speacial_Text", {"1", "3"}, [](const DataTableManager& t) { return t.GetLanguageData_Data(177); }},
    {"GetData_Speacial_Text", {"2", "0"}, [](const DataTableManager& t) { return t.GetLanguageData_Data(178); }},
    {"GetData_Speacial_Text",
     {"2", "3"},
     [](const DataTableManager& t) { return t.GetLanguageData_Data(181) + " 2" + t.GetLanguageData(247) + " "; }},
    {"GetData_Speacial_Text", {"3", "1"}, [](const DataTableManager& t) { return t.GetLanguageData_Data(183); }},
    {"GetData_Speacial_Text", {"4", "3"}, [](const DataTableManager& t) { return t.GetLanguageData_Data(189); }},
};

class PriceRules : public RulesFixture {};

// The hero plus rows add 5, three times the level and a factor times the level squared. Level 19
// gives 5 + 57 + 180, the last cut from 180.5; level 80 gives 5 + 240 + 150 x 6400 = 960245. At 90
// the factor is 100, hence the lower 810275. At 10000 the product is held at 2147483647 before
// 30005 is added, and the sum wraps to -2147453644.
TEST_F(PriceRules, Cases) { runCases(kPriceCases); }

TEST_F(PriceRules, Texts) { runTextCases(kPriceTexts); }

TEST_F(PriceRules, ArtifactNameAndDescription) {
  // One call returns both texts, the name first and the description second, so swapping them would
  // fail here.
  const auto texts = rules->Get_String_Name_Artifact(4);
  EXPECT_EQ(texts[0], tables->GetLanguageData_Data(204));
  EXPECT_EQ(texts[1], tables->GetLanguageData_Data(224));
}

TEST_F(PriceRules, PowerUpNoticeWhenTheBonesCoverAnyPrice) {
  GameData& g = record();
  for (int k = 0; k < 8; ++k) g.UpgradeLv_PowerUp[k] = 4;  // 1700 each
  // A single cheap power-up late in the list shows that the check looks past the first entry. Its
  // price is tried from both sides: 99 bones are too few, exactly 100 are enough.
  g.UpgradeLv_PowerUp[6] = 0;                              // 100
  g.bone = 99;
  EXPECT_FALSE(rules->Check_Powerup_Red());
  g.bone = 100;
  EXPECT_TRUE(rules->Check_Powerup_Red());
  // With this one back at 1700, the same 100 bones cover nothing, so the check has to follow the
  // current levels.
  g.UpgradeLv_PowerUp[6] = 4;
  EXPECT_FALSE(rules->Check_Powerup_Red());
  g.bone = 1700;
  EXPECT_TRUE(rules->Check_Powerup_Red());

  // While a battle runs, its live bones count, not the record's.
  TestPurse battle;
  // live is declared after battle and so is destroyed before the purse it was given. The record
  // still holds 1700 bones, so the false at 1699 shows that it is not consulted.
  LivePurse live(battle);
  battle.Amount(Coin::Bone) = 1699;
  EXPECT_FALSE(rules->Check_Powerup_Red());
  battle.Amount(Coin::Bone) = 1700;
  // With the record at 0, the true below can only come from the 1700 live bones.
  g.bone = 0;
  EXPECT_TRUE(rules->Check_Powerup_Red());
}

TEST_F(PriceRules, TuningConstantsHaveTheirDefaults) {
  const DataBaseScript& r = *rules;
  // The order has to match the expected list below, since the comparison is by position: RAID_TIME
  // is fifth, as is its 300. A constant added to one list alone makes the lengths differ and the
  // test fail.
  const int values[] = {r.Max_Stage_Boss,   r.MIN_REBIRTH_STAGE, r.MAX_HERO_RANK,      r.MAX_ARMOR_LV,
                        r.RAID_TIME,        r.RAID_DEFAULT_LV,   r.NEED_ARTIPACT_BTN,  r.NEED_ARMOR_BTN,
                        r.NEED_DUNGEON_BTN, r.PRICE_POTION,      r.PRICE_SOULSTONE,    r.PRICE_DSTONE,
                        r.PRICE_REBIRTH2X,  r.MAX_SPEACIAL_LV,   r.PRICE_SPEACIAL_OPEN};
  EXPECT_EQ(std::vector<int>(std::begin(values), std::end(values)),
            (std::vector<int>{30, 50, 5, 25, 300, 100, 10, 10, 10, 30, 30, 30, 500, 20, 10}));
}

}  // namespace
}  // namespace fftest
