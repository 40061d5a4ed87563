// Daily restore points: the first save of each day keeps the record it replaces, the last seven
// days are kept, and they live beside the rebirth points without touching them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "record/record_fixture.hpp"
#include "record/restore_points.hpp"

namespace fftest {
namespace {

constexpr std::int64_t kDay = 24 * 3600;
// Noon of some day, so that hours added or taken stay on that day in any time zone.
constexpr std::int64_t kNoon = 1'700'000'000 - 1'700'000'000 % kDay + 12 * 3600;

class DailyPoints : public RecordFixture {
 protected:
  std::int64_t now = kNoon;

  void start() {
    game.start();
    DataManager::SetClock([this] { return now; });
    game.load("RecordStart");
  }
  void save(double gold) {
    record().gold = gold;
    ASSERT_TRUE(dm().SaveData());
  }
  std::vector<record::RestorePoint> days() const { return record::dailyPoints(store, slot); }
  static double gold(const record::RestorePoint& p) {
    return PrefVaultPro2::GetClass_String<GameData>("gameData", p.copy.value).gold;
  }
};

TEST_F(DailyPoints, TheFirstSaveOfEachDayKeepsTheRecordAsTheDayBegan) {
  start();  // a new player, stored at once: nothing to keep yet
  EXPECT_TRUE(days().empty());
  save(10);
  now += 3 * 3600;
  save(11);
  EXPECT_TRUE(days().empty()) << "later saves of the player's first day keep nothing";

  struct Step {
    std::int64_t at;   // hours after the first noon
    double gold;       // saved then
    std::size_t kept;  // daily points afterwards
    double newest;     // the gold of the newest point
  };
  const Step kSteps[] = {
      {24, 20, 1, 11},                           // the next day: the record as the day before ended
      {27, 21, 1, 11},                           // later that day: nothing more
      {48 + 1, 30, 2, 21},                       // a day later still
      {48 + 2, 31, 2, 21}, {24 * 5, 50, 3, 31},  // days away count as one: the day the game is played again
  };
  std::int64_t madeAt = 0;
  for (const Step& s : kSteps) {
    SCOPED_TRACE(s.at);
    if (s.kept > days().size()) madeAt = kNoon + s.at * 3600;
    now = kNoon + s.at * 3600;
    save(s.gold);
    const auto kept = days();
    ASSERT_EQ(kept.size(), s.kept);
    EXPECT_EQ(gold(kept[0]), s.newest);
    EXPECT_EQ(kept[0].time, madeAt);
    EXPECT_TRUE(kept[0].copy.verifies());
  }
  // A restart on the same day keeps nothing more.
  start();
  save(51);
  EXPECT_EQ(days().size(), 3u);
}

TEST_F(DailyPoints, TheLastSevenDaysAreKeptAndRebirthPointsAreLeftAlone) {
  start();
  save(0);
  dm().KeepRestorePointWithNextSave();
  now += kDay;
  save(1);  // the day's first save and a rebirth's: both points, of the same record
  ASSERT_EQ(days().size(), 1u);
  ASSERT_EQ(record::restorePoints(store, slot).size(), 1u);
  EXPECT_EQ(gold(record::restorePoints(store, slot)[0]), 0);

  for (int d = 2; d <= 10; ++d) {
    now = kNoon + d * kDay;
    save(d);
  }
  const auto kept = days();
  ASSERT_EQ(kept.size(), static_cast<std::size_t>(record::kDailyPoints));
  for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(gold(kept[i]), 9.0 - static_cast<double>(i));
  EXPECT_EQ(kept[0].day, record::localDay(now));
  EXPECT_EQ(record::restorePoints(store, slot).size(), 1u) << "the rebirth's point is not a day's";
  for (const char* n : {"1", "2", "3"})
    for (const char* part : {"", ".sha256", ".time", ".day"})
      EXPECT_FALSE(store.hasKey(std::string("gameData.daily.") + n + part)) << "left behind: " << n << part;
}

}  // namespace
}  // namespace fftest
