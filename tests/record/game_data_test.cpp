// The player record's shape: member names, order, kinds and constructor lengths are the save format.
#include "record/game_data.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string_view>

namespace {

// One row of the expected table. Rows are compared by position, so moving a member in the record
// means moving its row too.
struct Shape {
  std::string_view name;
  int length;  // -1: a scalar or text
};

// The whole stored form of a new record, in order.
constexpr Shape kShape[] = {{"UserName", -1},
                            {"playerName", -1},
                            {"playerLevel", -1},
                            {"playerExp", -1},
                            {"gold", -1},
                            {"gem", -1},
                            {"key", -1},
                            {"bone", -1},
                            {"Material_Armor", 30},
                            {"HeroLv", 5},
                            {"HeroRank", 5},
                            {"HeroPlus", 5},
                            {"Hero_A_1", 30},
                            {"Hero_A_2", 30},
                            {"Hero_A_3", 30},
                            {"Hero_A_4", 30},
                            {"Hero_A_5", 30},
                            {"ClearStage", -1},
                            {"Dungeon_Clear", 100},
                            {"ArtipactLv", 100},
                            {"ArtipactHave", 100},
                            {"MAX_REBIRTH", -1},
                            {"MAX_DUNGEON", -1},
                            {"MAX_GOLD", -1},
                            {"MAX_GEM", -1},
                            {"MAX_KEY", -1},
                            {"MAX_TIME", -1},
                            {"MAX_KILLMONSTER", -1},
                            {"MAX_CLEARNUMB", -1},
                            {"MAX_VIEWVIDEO", -1},
                            {"scroll", 6},
                            {"material", 100},
                            {"PotionHave", -1},
                            {"UpgradeLv", 100},
                            {"UpgradeLv_PowerUp", 100},
                            {"WeaponHave", 100},
                            {"WeaponLv", 100},
                            {"RelicsHave", 100},
                            {"RelicsLv", 100},
                            {"PetHave", 100},
                            {"PetLv", 100},
                            {"SkillEquip", 3},
                            {"RelicsEquip", 3},
                            {"QuestLv", 100},
                            {"SoulStone", -1},
                            {"BuffTime", 20},
                            {"RaidTime", -1},
                            {"RaidTicket", -1},
                            {"Honer", -1},
                            {"Sp_1", 4},
                            {"Sp_2", 4},
                            {"Sp_3", 4},
                            {"Sp_4", 4},
                            {"Sp_5", 4},
                            {"Sp_1_bool", 4},
                            {"Sp_2_bool", 4},
                            {"Sp_3_bool", 4},
                            {"Sp_4_bool", 4},
                            {"Sp_5_bool", 4},
                            {"Fast_Quest", 100},
                            {"Fast_Quest_Now_index", -1},
                            {"Fast_Quest_Now_Value", 100}};

// Writes a default record and walks its parsed members beside kShape: row i must match member i in
// name, then in kind and length. A renamed, moved, added or resized member fails here, since each
// of these changes the stored text.
TEST(GameData, NewRecordIsWrittenMemberByMemberInDeclarationOrder) {
  // ordered_json keeps the members in the order of the text; plain nlohmann::json would sort them
  // by name and hide a change of order.
  const auto j = nlohmann::ordered_json::parse(record::toJson(GameData{}));
  // A mismatch has to end the test here, because the loop indexes kShape with a counter that
  // follows the parsed members and would run past the table if there were more of them.
  ASSERT_EQ(j.size(), std::size(kShape));
  std::size_t i = 0;
  for (const auto& [name, value] : j.items()) {
    const Shape& s = kShape[i++];
    SCOPED_TRACE(s.name);
    EXPECT_EQ(name, s.name);
    if (s.length < 0) {
      // Unset texts are stored as null and numbers as 0. Either passes here; the two texts are
      // pinned to null after the loop.
      EXPECT_TRUE(value.is_null() || value == 0) << value;
    } else {
      ASSERT_TRUE(value.is_array());
      EXPECT_EQ(value.size(), static_cast<std::size_t>(s.length));
      // A JSON false does not equal 0 in this library, so both comparisons are needed to take
      // number and bool arrays alike.
      for (const auto& e : value) EXPECT_TRUE(e == 0 || e == false) << e;
    }
  }
  EXPECT_TRUE(j["UserName"].is_null());
  EXPECT_TRUE(j["playerName"].is_null());
  EXPECT_TRUE(j["ArtipactHave"][0].is_boolean());
  EXPECT_TRUE(j["Fast_Quest"][99].is_boolean());
}

// Looks for exact fragments of the text instead of parsing it, because the spelling of the numbers
// is what is under test.
TEST(GameData, KindsOfNumbersInTheStoredForm) {
  GameData g;
  g.gold = 1234567.5;  // 64-bit float
  g.RaidTime = 0.7f;   // 32-bit float, shortest digits of the float
  g.BuffTime[3] = 12.3f;
  g.HeroLv[0] = -5;
  g.Sp_2_bool[1] = true;
  g.UserName = "Hero \"one\"";
  const std::string json = record::toJson(g);
  // The comma in the pattern ends the number, so extra digits after the .5 would not match.
  EXPECT_NE(json.find("\"gold\":1234567.5,"), std::string::npos);
  EXPECT_NE(json.find("\"RaidTime\":0.7,"), std::string::npos);
  // Index 3 comes after three zeros, and a float zero is written as 0, not 0.0.
  EXPECT_NE(json.find("\"BuffTime\":[0,0,0,12.3,0,"), std::string::npos);
  EXPECT_NE(json.find("\"HeroLv\":[-5,0,0,0,0]"), std::string::npos);
  EXPECT_NE(json.find("\"Sp_2_bool\":[false,true,false,false]"), std::string::npos);
  // rfind with position 0 can match only at the start, so this is a prefix test: UserName opens
  // the text with its quotes escaped, and the unset playerName follows as null.
  EXPECT_EQ(json.rfind("{\"UserName\":\"Hero \\\"one\\\"\",\"playerName\":null,", 0), 0u);
  // The search for a space starts at playerName because the value of UserName contains one of its
  // own.
  EXPECT_EQ(json.find(' ', json.find("\"playerName\"")), std::string::npos) << "no whitespace between tokens";
}

}  // namespace
