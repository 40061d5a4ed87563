// What the game can use of a record: refusals name the member, clamps at read keep it playable.
#include "record/record_limits.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "record/game_data.hpp"
#include "support/store_files.hpp"

namespace {

// Checks that two functions keep one set of bounds on a GameData: OutOfRange returns a message
// that starts with the offending member, or nothing, and IntoRange clamps the record in place and
// reports whether it changed anything. The first test runs both over a table of single edits, and
// the second pins the values that clamping leaves. The last two hold the artifact bound against
// the shipped table and exercise the small helpers that clamp or count one value at a time.
TEST(RecordLimits, ARecordTheGameWouldHaveToClampIsRefusedByName) {
  struct Case {
    const char* what;
    std::function<void(GameData&)> edit;
    std::string member;  // empty: accepted
  } cases[] = {
      {"a new player", [](GameData&) {}, ""},
      {"a played run",
       [](GameData& g) {
         g.ClearStage = 1234;
         // Large but accepted. With 1e308 refused further down, the limit on gold lies somewhere
         // from 1e300 up to just under 1e308.
         g.gold = 1e300;
         g.MAX_KILLMONSTER = INT_MAX;
       },
       ""},
      {"shorter arrays", [](GameData& g) { g.HeroLv.resize(2); }, ""},
      {"wave -1", [](GameData& g) { g.ClearStage = -1; }, "ClearStage"},
      {"wave -2^31", [](GameData& g) { g.ClearStage = INT_MIN; }, "ClearStage"},
      {"wave past the last", [](GameData& g) { g.ClearStage = record::kMaxWave + 1; }, "ClearStage"},
      {"best wave below 0", [](GameData& g) { g.MAX_DUNGEON = -5; }, "MAX_DUNGEON"},
      {"gold null", [](GameData& g) { g.gold = std::nan(""); }, "gold"},
      {"honor infinite", [](GameData& g) { g.Honer = std::numeric_limits<double>::infinity(); }, "Honer"},
      {"ticket clock NaN", [](GameData& g) { g.RaidTime = std::nanf(""); }, "RaidTime"},
      {"a buff clock NaN", [](GameData& g) { g.BuffTime[3] = std::nanf(""); }, "BuffTime"},
      {"a million levels", [](GameData& g) { g.HeroLv.resize(1'000'000); }, "HeroLv"},
      {"a long name", [](GameData& g) { g.UserName = std::string(10'000, 'x'); }, "UserName"},
      {"potions below 0", [](GameData& g) { g.PotionHave = -1; }, "PotionHave"},
      {"soul stones below 0", [](GameData& g) { g.SoulStone = INT_MIN; }, "SoulStone"},
      {"tickets below 0", [](GameData& g) { g.RaidTicket = -2; }, "RaidTicket"},
      {"keys below 0", [](GameData& g) { g.key = -3; }, "key"},
      {"gold 1e308", [](GameData& g) { g.gold = 1e308; }, "gold"},
      {"gold -1e308", [](GameData& g) { g.gold = -1e308; }, "gold"},
      {"gems -1,000,000", [](GameData& g) { g.gem = -1e6; }, "gem"},
      {"rebirths -1", [](GameData& g) { g.MAX_REBIRTH = -1; }, "MAX_REBIRTH"},
      {"tickets 2^31-1", [](GameData& g) { g.RaidTicket = INT_MAX; }, "RaidTicket"},
      {"tickets at their cap",
       [](GameData& g) {
         // The ticket cap follows UpgradeLv[2] of the same record: at level 3 a count of 5 passes
         // and 6 is refused, and the next test gets 6 at level 4. A change to that upgrade
         // therefore moves this bound too.
         g.UpgradeLv[2] = 3;
         g.RaidTicket = 5;
       },
       ""},
      {"tickets past their cap",
       [](GameData& g) {
         g.UpgradeLv[2] = 3;
         g.RaidTicket = 6;
       },
       "RaidTicket"},
      {"potions past their cap", [](GameData& g) { g.PotionHave = 21; }, "PotionHave"},
      {"soul stones past their cap", [](GameData& g) { g.SoulStone = INT_MAX; }, "SoulStone"},
      {"soul stones at a mine-raised cap",
       [](GameData& g) {
         g.UpgradeLv[0] = 10;
         g.SoulStone = 15;
       },
       ""},
      {"hero level -2^31", [](GameData& g) { g.HeroLv[1] = INT_MIN; }, "HeroLv[1]"},
      {"hero level 2^31-1", [](GameData& g) { g.HeroLv[4] = INT_MAX; }, "HeroLv[4]"},
      {"hero level the last one sold", [](GameData& g) { g.HeroLv[4] = record::kMaxHeroLevel; }, ""},
      {"no hero levels", [](GameData& g) { g.HeroLv.clear(); }, ""},
      {"rank 5", [](GameData& g) { g.HeroRank[0] = 5; }, "HeroRank[0]"},
      {"armor 26", [](GameData& g) { g.Hero_A_3[2] = 26; }, "Hero_A_3[2]"},
      {"a reserved armor entry", [](GameData& g) { g.Hero_A_3[20] = 999; }, ""},
      {"power-up 2 at 21", [](GameData& g) { g.UpgradeLv_PowerUp[2] = 21; }, "UpgradeLv_PowerUp[2]"},
      {"power-up 0 at 100", [](GameData& g) { g.UpgradeLv_PowerUp[0] = 100; }, ""},
      {"max-up 11", [](GameData& g) { g.UpgradeLv[1] = 11; }, "UpgradeLv[1]"},
      {"a special at 21", [](GameData& g) { g.Sp_5[3] = 21; }, "Sp_5[3]"},
      {"dungeon stage 31", [](GameData& g) { g.Dungeon_Clear[4] = 31; }, "Dungeon_Clear[4]"},
      {"dungeon quest 31", [](GameData& g) { g.QuestLv[7] = 31; }, "QuestLv[7]"},
      {"artifact 101", [](GameData& g) { g.ArtipactLv[17] = 101; }, "ArtipactLv[17]"},
      {"fast quest 101", [](GameData& g) { g.Fast_Quest_Now_index = 101; }, "Fast_Quest_Now_index"},
      {"ticket clock past its period", [](GameData& g) { g.RaidTime = 1e30f; }, "RaidTime"},
      {"ticket clock a frame below 0", [](GameData& g) { g.RaidTime = -0.01f; }, ""},
  };
  // Each case edits a fresh default record, so one edit can't hide or cause the refusal of
  // another.
  for (const auto& c : cases) {
    GameData g;
    c.edit(g);
    const auto problem = record::OutOfRange(g);
    if (c.member.empty()) {
      EXPECT_FALSE(problem) << c.what << ": " << problem.value_or("");
    } else {
      // Fatal, because the next line dereferences the optional. A failure here also ends the test
      // before the remaining cases run.
      ASSERT_TRUE(problem) << c.what;
      // The colon is compared as well, so the whole member name has to match. "HeroLv:" is
      // expected when the array is too long, while "HeroLv[1]:" names a single bad entry, and
      // neither passes for the other.
      EXPECT_EQ(problem->substr(0, c.member.size() + 1), c.member + ":") << c.what << ": " << *problem;
    }
    // The stored record's read follows the same rule: it changes exactly the records refused,
    // and what it reads passes.
    GameData read = g;
    // key is the one exception in the table: a negative count is refused by OutOfRange, yet
    // IntoRange must report no change for it. The check after this one skips key for the same
    // reason.
    EXPECT_EQ(record::IntoRange(read), !c.member.empty() && c.member != "key") << c.what;
    if (c.member != "key") {
      EXPECT_FALSE(record::OutOfRange(read)) << c.what << ": " << record::OutOfRange(read).value_or("");
    }
  }
}

// Breaks several members at once and clamps them in a single call. Low values rise to 0 and high
// ones drop to their maximum, while a value already in range, such as the 7 in HeroLv, has to
// survive untouched.
TEST(RecordLimits, TheStoredRecordIsReadToTheNearestValueTheGameCanUse) {
  GameData g;
  g.gold = -1e308;
  g.gem = 1e308;
  g.HeroLv = {INT_MIN, INT_MAX, 7};
  g.RaidTicket = INT_MAX;
  g.UpgradeLv[2] = 4;
  g.PotionHave = -5;
  g.HeroLv.resize(3);
  // Too long rather than out of range: the entries hold a modest 3, and the array has to come back
  // to the length a default record gives it.
  g.ArtipactLv.resize(1000, 3);
  g.UserName = std::string(300, 'a') + "\xC3\xA9";
  // The inserted character takes offsets 255 and 256, so a plain cut at 256 bytes would keep its
  // first half and leave invalid UTF-8. Dropping the whole character gives the 255 bytes expected
  // below.
  g.UserName->insert(255, "\xC3\xA9");  // a two-byte character across the limit
  ASSERT_TRUE(record::IntoRange(g));
  EXPECT_EQ(g.gold, 0);
  EXPECT_EQ(g.gem, record::kMaxAmount);
  EXPECT_EQ(g.HeroLv, (std::vector<std::int32_t>{0, record::kMaxHeroLevel, 7})) << "a short array keeps its length";
  EXPECT_EQ(g.RaidTicket, 6) << "the cap at max-up level 4";
  EXPECT_EQ(g.PotionHave, 0);
  EXPECT_EQ(g.ArtipactLv.size(), GameData().ArtipactLv.size());
  EXPECT_EQ(g.UserName->size(), 255u) << "cut before the character that does not fit";
  // A second pass must find nothing to change; otherwise a record already clamped would be
  // reported as altered on every later read.
  EXPECT_FALSE(record::IntoRange(g)) << "read once, read for good";
}

TEST(RecordLimits, EveryArtifactOfTheTableStaysWithinTheBound) {
  // The record's bound for artifact levels holds the shipped table's maximum levels.
  const std::string table =
      fftest::readBytes(std::filesystem::path(FIVEFOLD_TEST_DIR) / ".." / "data" / "tables" / "Artifact.csv");
  std::istringstream lines(table);
  std::string line;
  std::getline(lines, line);
  ASSERT_NE(line.find("ITEM_MAX_LV"), std::string::npos);
  int rows = 0;
  while (std::getline(lines, line)) {
    std::vector<std::string> cells;
    std::istringstream row(line);
    for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
    // Blank or short lines are skipped before they are counted, which also guarantees that
    // cells[5] exists.
    if (cells.size() < 6) continue;
    ++rows;
    EXPECT_LE(std::stoi(cells[5]), record::kMaxArtifactLevel) << line;
  }
  // Without this count, a table with no usable rows would pass, since the loop would have compared
  // nothing.
  EXPECT_EQ(rows, 18);
}

// StartWave holds its result between 1 and kMaxWave, so 0 and negative waves all start at 1.
// Finite replaces NaN and infinities with 0, and Held raises negative counts to 0.
TEST(RecordLimits, ReadingClampsAndCountersStopAtTheirMaximum) {
  EXPECT_EQ(record::StartWave(0), 1);
  EXPECT_EQ(record::StartWave(-1), 1);
  EXPECT_EQ(record::StartWave(INT_MIN), 1);
  EXPECT_EQ(record::StartWave(57), 57);
  EXPECT_EQ(record::StartWave(INT_MAX), record::kMaxWave);
  EXPECT_EQ(record::Finite(std::nan("")), 0.0);
  EXPECT_EQ(record::Finite(-std::numeric_limits<float>::infinity()), 0.0f);
  EXPECT_EQ(record::Finite(12.5), 12.5);
  EXPECT_EQ(record::Held(-7), 0);
  EXPECT_EQ(record::Held(7), 7);
  // Starts one below the top: the first call reaches INT_MAX and the second has to stay there,
  // where a plain increment would overflow a signed int.
  int n = INT_MAX - 1;
  record::CountUp(n);
  EXPECT_EQ(n, INT_MAX);
  record::CountUp(n);
  EXPECT_EQ(n, INT_MAX);
  int m = 5;
  record::CountUp(m, 3);
  EXPECT_EQ(m, 8);
}

}  // namespace
