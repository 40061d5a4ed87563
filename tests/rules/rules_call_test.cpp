// Calling the rules by name: what the tool prints, and how it refuses.
#include <gmock/gmock.h>

#include "rules/rules_fixture.hpp"

namespace fftest {
namespace {

using ::testing::HasSubstr;

// Exercises the rules through their names and text arguments. OperationList gives a line per
// operation with its name and what it takes, CheckCall checks a name and its arguments, and call
// runs the operation and returns the result as JSON text. A refused call throws CallError, whereas
// a missing table row comes out as std::out_of_range. The widest test builds its arguments from
// the operation list itself, so an operation added there is covered without a change here.
class RulesCall : public RulesFixture {};

TEST_F(RulesCall, EveryOperationPlayersAndScriptsRelyOnIsCallable) {
  // A name that is dropped or renamed fails here, while extra operations do not matter: the test
  // asks that these names stay, not that the list holds nothing else.
  static const char* const kNames[] = {"GetHeroData",
                                       "GetHeroData_JustAbility",
                                       "GetArmorAbilty",
                                       "Get_Armor_Data_Persent",
                                       "Get_Plus_Normal_Ability",
                                       "GET_HERO_PLUS_DATA",
                                       "GET_PLUS_DATA_END",
                                       "Check_Plus_Ability_Bool",
                                       "OutData_All_Plus_String_with_Type",
                                       "GetAdded_Data",
                                       "GetDps",
                                       "GetDps_With_Lv",
                                       "GetMonsterData",
                                       "GetMonsterData_Boss",
                                       "Get_Data_Int_Float_Multiple",
                                       "GetSkillAbility",
                                       "GetSkillAbility_Heal",
                                       "GetSkill_Time",
                                       "Get_Heal_Coldtime",
                                       "Get_Total_Coldtime_Persent_by_Skill",
                                       "Get_Total_Coldtime_Plus_Persent",
                                       "Get_Total_Player_Coldtime_float_by_Skill",
                                       "Get_Total_Time_Speed_Up",
                                       "Get_Player_TimeSpeed",
                                       "Get_Sprite_Name_Hero",
                                       "Get_String_Name_Hero",
                                       "GetPriceUpgradeHero",
                                       "Get_Upgrade_Multy_Numb",
                                       "GetPriceHeroArmor",
                                       "Get_Price_Armor",
                                       "Get_Price_POWERUP",
                                       "Get_Price_MAXUP",
                                       "Max_Soulstone",
                                       "Max_Poiton",
                                       "Max_Raid_Ticekt",
                                       "Get_Price_Hero_Plus",
                                       "GetData_Artifact_Csv",
                                       "GetArtipactPrice",
                                       "GetArtipactValue",
                                       "Get_Artipact_Price_Type",
                                       "Get_Artipact_MAXLV",
                                       "GetData_Speacial_Data",
                                       "GetData_Speacial_Name",
                                       "GetData_Speacial_Text",
                                       "GetKey_Rebirth",
                                       "Max_Honor_Get_Rebirth",
                                       "Quest_Data",
                                       "Quest_Bool",
                                       "Quest_Text",
                                       "Get_Persent_CHEST",
                                       "Get_Boss_Map_Data",
                                       "Get_Drop_Armor_Ruby_By_Boss",
                                       "WaveToStage",
                                       "GetGold_OrbitAds",
                                       "GetGold_Dps",
                                       "Get_Potion_Ability",
                                       "Get_String_Number_Gold",
                                       "SecondToTime",
                                       "SecondToTime_3",
                                       "Check_Powerup_Red",
                                       "GetHoner_Rebirth"};
  const auto list = rules::OperationList();
  for (const char* name : kNames) {
    // The colon closes the name. Without it, GetDps would be found in the line of GetDps_With_Lv
    // even if GetDps itself were gone.
    const std::string prefix = std::string(name) + ":";
    EXPECT_TRUE(std::any_of(list.begin(), list.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }))
        << name;
  }
}

TEST_F(RulesCall, RefusalsNameTheOperationAndWhatItTakes) {
  struct Refusal {
    const char* name;
    std::vector<std::string> args;
    const char* message;
  };
  // Messages are compared as parts, so a row may stop before the end of the text. Several values
  // sit just outside what is accepted: 2147483648 is one above the largest int, 1e999 exceeds a
  // double, and an empty string does not count as 0.
  const Refusal cases[] = {
      {"GetHeroDat", {"0", "0"}, "GetHeroDat: no such rules operation"},
      {"GetHeroData", {"0"}, "GetHeroData: 1 argument given; it takes hero (integer), level (integer)"},
      {"GetDps", {"1"}, "GetDps: 1 argument given; it takes no arguments"},
      {"GetHeroData", {"0", "x"}, "GetHeroData: argument 2 \"x\" is not an integer; it takes hero (integer)"},
      {"GetHeroData", {"1.5", "0"}, "argument 1 \"1.5\" is not an integer"},
      {"GetHeroData", {"2147483648", "0"}, "argument 1 \"2147483648\" is not an integer"},
      {"GetHeroData", {"", "0"}, "argument 1 \"\" is not an integer"},
      {"Get_Data_Int_Float_Multiple",
       {"10", "nan"},
       "argument 2 \"nan\" is not a float; it takes value (integer), factor (float)"},
      {"Get_String_Number_Gold", {"1e999"}, "argument 1 \"1e999\" is not a number"},
      {"Get_Total_Player_Coldtime_float_by_Skill", {"0", "2"}, "argument 2 \"2\" is not 0 or 1"},
  };
  for (const Refusal& r : cases) {
    SCOPED_TRACE(r.name);
    // Stays empty if CheckCall does not throw, and then the comparison below fails.
    std::string message;
    try {
      rules::CheckCall(r.name, r.args);
    } catch (const rules::CallError& e) {
      message = e.what();
    }
    EXPECT_THAT(message, HasSubstr(r.message));
    // call must refuse the same input, so a caller that skips CheckCall still gets the error.
    EXPECT_THROW(call(r.name, r.args), rules::CallError);
  }
}

TEST_F(RulesCall, ResultsInTheirJsonForms) {
  // Wave 7 is useful for its fraction, 49 x 0.04 = 1.96, which shows that a double is not rounded
  // on its way to text.
  record().ClearStage = 7;
  EXPECT_EQ(call("GetKey_Rebirth", {"0", "0"}), "1.96");                // double
  EXPECT_EQ(call("GetArmorAbilty", {"4"}), "[0,0,0.25,0]");             // floats, shortest
  EXPECT_EQ(call("Get_Data_Int_Float_Multiple", {"-3", "-2.5"}), "7");  // float argument
  EXPECT_EQ(call("Get_Total_Player_Coldtime_float_by_Skill", {"0", "1"}), "1");
  EXPECT_EQ(call("Check_Plus_Ability_Bool", {"1", "20"}), "true");
  EXPECT_EQ(call("Get_Sprite_Name_Hero", {"0", "-1"}), "\"K_0\"");
  EXPECT_EQ(call("Get_String_Number_Gold", {"-5e3"}), "\"-5,000\"");
}

// Every operation at the ends of every argument's range, in every combination: defined for all
// of them (the sanitizers of CI see any overflow), answering a value or a missing table row.
TEST_F(RulesCall, EveryOperationIsDefinedAtTheEndsOfItsArguments) {
  const std::vector<std::string> ints = {"2147483647", "-2147483648", "-1", "0"};
  // 1e-45 reads as the smallest positive float, and 5e-324 below is the smallest positive double,
  // so the values next to zero are tried as well as the largest ones.
  const std::vector<std::string> floats = {"3.4028235e38", "-3.4028235e38", "-1", "0", "1e-45"};
  const std::vector<std::string> doubles = {"1.7976931348623157e308", "-1.7976931348623157e308", "-1", "0", "5e-324"};
  const std::vector<std::string> flags = {"0", "1"};
  for (const std::string& line : rules::OperationList()) {
    // "name: level (integer), as factor (0 or 1)": the kind is the last bracket of each argument.
    const std::string name = line.substr(0, line.find(':'));
    // The 2 skips the colon and the blank after the name.
    const std::string takes = line.substr(name.size() + 2);
    std::vector<const std::vector<std::string>*> kinds;
    for (std::size_t from = 0; takes != "no arguments" && from < takes.size();) {
      // For the last argument find returns npos, which min turns into the end of the text. from
      // then lands past the end and the loop stops.
      const std::size_t end = std::min(takes.find(", ", from), takes.size());
      const std::string one = takes.substr(from, end - from);
      const std::size_t open = one.rfind('(');
      // The 2 drops both brackets: in "level (integer)" the bracket is at 6 and the length is 15,
      // which leaves 15 - 6 - 2 = 7 characters, "integer".
      const std::string kind = one.substr(open + 1, one.size() - open - 2);
      // A kind not named here is given 0 and 1, so a new kind of argument needs its own list and
      // its own test in this line.
      kinds.push_back(kind == "integer" ? &ints : kind == "float" ? &floats : kind == "number" ? &doubles : &flags);
      from = end + 2;
    }
    // pick works like a counter whose first wheel turns fastest: two integers go through (0,0),
    // (1,0), (2,0), (3,0), (0,1) and so on, 16 calls in all. When the last wheel turns over, more
    // stays false. An operation without arguments has no wheels and is called once.
    std::vector<std::size_t> pick(kinds.size(), 0);
    for (bool more = true; more;) {
      std::vector<std::string> args;
      for (std::size_t i = 0; i < kinds.size(); ++i) args.push_back((*kinds[i])[pick[i]]);
      SCOPED_TRACE(name + " " + ::testing::PrintToString(args));
      try {
        // An empty string result is still two quotes in JSON, so the text returned must never be
        // empty.
        EXPECT_FALSE(call(name, args).empty());
      } catch (const std::out_of_range&) {
        // a row the tables do not hold, as for any caller
      }
      more = false;
      for (std::size_t i = 0; i < kinds.size() && !more; ++i) {
        if (++pick[i] < kinds[i]->size())
          more = true;
        else
          pick[i] = 0;
      }
    }
  }
}

// These arguments are well-formed integers, so the refusal comes from the tables, which lack the
// rows. Artifact 18 is one past 17, which the price cases still read.
TEST_F(RulesCall, ErrorsOfTheRulesPassThrough) {
  EXPECT_THROW(call("GetMonsterData", {"77", "1"}), std::out_of_range);
  EXPECT_THROW(call("GetData_Artifact_Csv", {"18"}), std::out_of_range);
}

}  // namespace
}  // namespace fftest
