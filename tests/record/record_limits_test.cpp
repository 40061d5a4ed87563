// What the game can use of a record: refusals name the member, clamps at read keep it playable.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "record/game_data.hpp"
#include "record/record_limits.hpp"

namespace {

// Pins both guards on a record's numbers. Each case edits a new GameData and expects
// record::OutOfRange to name the broken member, or to return nothing when the record is playable.
// The second test covers the helpers that bring a bad value into range when it is read, and
// CountUp, which adds without passing INT_MAX.
TEST(RecordLimits, ARecordTheGameWouldHaveToClampIsRefusedByName) {
  struct Case {
    const char* what;
    std::function<void(GameData&)> edit;
    std::string member;  // empty: accepted
  } cases[] = {
      {"a new player", [](GameData&) {}, ""},
      {"a played run", [](GameData& g) { g.ClearStage = 1234; g.gold = 1e300; g.MAX_KILLMONSTER = INT_MAX; }, ""},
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
  };
  for (const auto& c : cases) {
    GameData g;
    c.edit(g);
    // Holds a message only when a member is refused; an empty optional means the record is
    // accepted as it stands.
    const auto problem = record::OutOfRange(g);
    if (c.member.empty()) {
      EXPECT_FALSE(problem) << c.what << ": " << problem.value_or("");
    } else {
      // Stops the test here on an empty optional, because the next line dereferences it.
      ASSERT_TRUE(problem) << c.what;
      // The colon is compared too, so "key" matches only a message starting with "key:" and not
      // one about a longer member name.
      EXPECT_EQ(problem->substr(0, c.member.size() + 1), c.member + ":") << c.what << ": " << *problem;
    }
  }
}

TEST(RecordLimits, ReadingClampsAndCountersStopAtTheirMaximum) {
  EXPECT_EQ(record::StartWave(0), 1);
  EXPECT_EQ(record::StartWave(-1), 1);
  EXPECT_EQ(record::StartWave(INT_MIN), 1);
  EXPECT_EQ(record::StartWave(57), 57);
  EXPECT_EQ(record::StartWave(INT_MAX), record::kMaxWave);
  // NaN equals nothing, not even itself, so this passes only if a real zero comes back.
  EXPECT_EQ(record::Finite(std::nan("")), 0.0);
  EXPECT_EQ(record::Finite(-std::numeric_limits<float>::infinity()), 0.0f);
  EXPECT_EQ(record::Finite(12.5), 12.5);
  EXPECT_EQ(record::Held(-7), 0);
  EXPECT_EQ(record::Held(7), 7);
  // One below the top: the first CountUp reaches INT_MAX and the second must stay there, since
  // plain signed addition would overflow.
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
