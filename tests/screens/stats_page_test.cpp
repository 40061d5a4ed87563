// The statistics page against the real battle scene: its counters after known play, the samples
// bounded, written only with a save and kept across restarts; and the samples' stored form.
#include "screens/stats_page.hpp"

#include <gtest/gtest.h>

#include <string>

#include "battle/monster_script.hpp"
#include "record/play_stats.hpp"
#include "screens/away_panel.hpp"
#include "screens/menu_fixture.hpp"
#include "screens/pages_options.hpp"

namespace fftest {
namespace {

// The clock only adds up 7.5, which a double holds exactly, so the 3750 s of a run carry no
// rounding drift. The play lasts 40 x 3750 = 150000 s, or 2500 minutes, and 41 runs are started,
// so each list is pushed against its limit and must come out at exactly that size.
TEST(PlayStats, StaysBoundedThroughLongPlayAndReadsBackTheSame) {
  stats::PlayStats s;
  double t = 0;
  stats::NoteRunStart(s, t, 0);
  for (int rebirth = 1; rebirth <= 40; ++rebirth) {
    for (int wave = 1; wave <= 500; ++wave) {
      t += 7.5;
      stats::NoteWave(s, t, wave);
      stats::NoteGold(s, t, 1000.0 * wave);
    }
    // Starting a run also closes the one before it and records its length, so the loop leaves a
    // fresh, empty run at the end of the list.
    stats::NoteRunStart(s, t, rebirth);
  }
  EXPECT_EQ(s.runs.size(), stats::kRuns);
  for (const auto& run : s.runs) EXPECT_LE(run.size(), stats::kRunPoints);
  EXPECT_EQ(s.rebirthSeconds.size(), stats::kRebirths);
  EXPECT_FLOAT_EQ(s.rebirthSeconds.back(), 3750) << "500 waves of 7.5 s each";
  EXPECT_EQ(s.gold.size(), stats::kMinutes);
  // The run at the very end has just been opened and holds no waves, so the last finished one is
  // the second from the end.
  const auto& last = s.runs[s.runs.size() - 2];
  EXPECT_EQ(last.front().wave, 1) << "thinning keeps a run's first point";
  EXPECT_EQ(last.back().wave, 500) << "and its latest";
  const std::string text = stats::Encode(s);
  EXPECT_LT(text.size(), stats::kMaxText);
  EXPECT_EQ(stats::Decode(text), s);
}

TEST(PlayStats, GoldFillsTheMinutesOfTheLastHour) {
  stats::PlayStats s;
  stats::NoteGold(s, 30, 5);    // minute 0
  stats::NoteGold(s, 50, 7);    // minute 0
  stats::NoteGold(s, 185, 11);  // minute 3; 1 and 2 earned nothing
  // Second 200 lies in minute 3, which takes the last place, 59. Minute 0 therefore stands at 56
  // and holds 5 + 7 = 12.
  const auto hour = stats::GoldLastHour(s, 200);
  ASSERT_EQ(hour.size(), 60u);
  EXPECT_EQ(hour[59], 11);
  EXPECT_EQ(hour[58], 0);
  EXPECT_EQ(hour[57], 0);
  EXPECT_EQ(hour[56], 12);
  // 185 + 3480 = 3665 s is minute 61, so the hour covers minutes 2 to 61: minute 3 has moved to
  // place 1 and the empty minute 2 to place 0.
  const auto later = stats::GoldLastHour(s, 185 + 58 * 60);  // the 0th minute has gone out of the hour
  EXPECT_EQ(later[1], 11);
  EXPECT_EQ(later[0], 0);
  // 7385 s is minute 123 and the hour then starts at minute 64, so the 11 earned in minute 3 must
  // not show up in any place.
  stats::NoteGold(s, 185 + 2 * 3600, 3);  // two hours on: only the new minute is left
  EXPECT_EQ(stats::GoldLastHour(s, 185 + 2 * 3600)[59], 3);
  double sum = 0;
  for (double v : stats::GoldLastHour(s, 185 + 2 * 3600)) sum += v;
  EXPECT_EQ(sum, 3);
}

TEST(PlayStats, ADamagedTextReadsAsNoStatistics) {
  const std::string good = "1|3|0|10|0|5|120|0/1,4/2";
  // The sound text has to decode first, otherwise the rejections below would prove nothing about
  // the damage.
  ASSERT_EQ(stats::Decode(good).waves, 3);
  const char* bad[] = {"",
                       "2|3|0|10|0|5|120|0/1",
                       "1|3|0|10|0|5|120",
                       "1|x|0|10|0|5|120|0/1",
                       "1|3|0|10|0|5|120|0/1,4",
                       "1|3|0|10|0|nan|120|0/1",
                       "1|3|0|10|0|5|120|0/1|"};
  // Apart from the first, each text has one thing wrong: another leading number, the last field
  // missing, a letter for a number, a pair without its second half, a value that is not a number,
  // or a separator too many. One fault discards the whole text, so no half-read statistics come
  // back.
  for (const char* text : bad) EXPECT_EQ(stats::Decode(text), stats::PlayStats{}) << text;
  EXPECT_EQ(stats::Decode(std::string(stats::kMaxText + 1, '1')), stats::PlayStats{});
}

class StatsPageFixture : public MenuFixture {
 protected:
  static constexpr const char* kPage = "UI Root/UI_ALL_ACTIVE/UI_INVEN_ALL_2_Pause/Stats_Page";
  // The row is scrolled into view before its button is tapped. A failed ASSERT here returns from
  // this helper alone, and the calling test goes on.
  void open() {
    tap("Btn_Pause");
    auto& row = object("UI Root/UI_ALL_ACTIVE/UI_INVEN_ALL_2_Pause/Scroll/Row_Stats");
    object("UI Root/UI_ALL_ACTIVE/UI_INVEN_ALL_2_Pause/Scroll").get<Scroll_Page>()->ShowRow(row);
    tap("UI Root/UI_ALL_ACTIVE/UI_INVEN_ALL_2_Pause/Scroll/Row_Stats/tostats");
    ASSERT_TRUE(shown(kPage));
  }
  std::string value(int i) {
    return object(std::string(kPage) + "/Counter_" + std::to_string(i) + "/Value").get<ff::Label>()->text;
  }
  Stats_Plot& plot(const char* name) { return *object(std::string(kPage) + "/" + name + "/Plot").get<Stats_Plot>(); }
  // Clears that many waves, each by striking its monsters down, and waits for the next to begin.
  void climb(int waves) {
    for (int w = 0; w < waves; ++w) {
      // The target is taken before the strikes, since killing the last monster is what moves
      // NowWave on.
      const int next = g().NowWave + 1;
      for (int j = 0; j < 5; ++j)
        if (!g().Enemy(j)->Death_Bool) g().Enemy(j)->HIT_SKILL(1 << 30);
      // The wait ends when the number has advanced and the state is back at 0, or after 600
      // frames, so a stuck wave fails the ASSERT instead of hanging the test.
      for (int i = 0; i < 600 && !(g().NowWave == next && Game_Script::Game_State == 0); ++i) frames(1);
      ASSERT_EQ(g().NowWave, next);
      frames(120);
    }
  }
  stats::PlayStats stored() { return stats::Decode(store.getString(stats::kKey, "")); }
};

TEST_F(StatsPageFixture, CountsThePlayAndKeepsItsSamplesOnlyWithASaveAndAcrossRestarts) {
  // The counters get different values, so a page that mixed two of them up would be caught. 3661 s
  // is an hour, a minute and a second.
  launch([](GameData& d) {
    d.MAX_KILLMONSTER = 1234;
    d.MAX_REBIRTH = 2;
    d.MAX_VIEWVIDEO = 7;
    d.MAX_TIME = 3661;
    d.MAX_DUNGEON = 88;
  });
  // The edit itself was saved with the samples of the scene before it: start from none.
  store.deleteKey(stats::kKey);
  launch();
  const int wave0 = g().NowWave;
  const int kills0 = g().Q_KILLMONSTER;
  climb(3);
  ASSERT_EQ(g().NowWave, wave0 + 3);
  open();
  stats::PlayStats& s = stats::Of(*engine);
  const std::string expected[6] = {std::to_string(g().Q_KILLMONSTER),   "3", "2", "7",
                                   menu::AwayDuration(g().TIME_STREAM), "88"};
  // Counter 4 is the play time, which keeps running while the page is open, so it is compared
  // separately and only by its first six characters.
  for (int i = 0; i < 6; ++i) {
    if (i == 4) continue;
    std::string text = value(i);
    std::erase(text, ',');  // amounts are grouped
    EXPECT_EQ(text, expected[i]) << "counter " << i;
  }
  EXPECT_EQ(value(4).substr(0, 6), expected[4].substr(0, 6)) << "an hour and a minute played, and the seconds since";
  EXPECT_GE(g().Q_KILLMONSTER, kills0 + 3) << "a wave has a monster at least";
  EXPECT_EQ(s.waves, 3);
  ASSERT_EQ(plot("Plot_Wave").lines.size(), 1u);
  EXPECT_EQ(plot("Plot_Wave").lines[0].points.back().second, g().NowWave);
  EXPECT_NEAR(plot("Plot_Wave").lines[0].until, g().TIME_STREAM - 3661, 0.1)
      << "the run began at the record's play time";
  double gold = 0;
  for (const auto& [x, y] : plot("Plot_Gold").lines[0].points) gold += y;
  EXPECT_GT(gold, 0);
  EXPECT_TRUE(shown(std::string(kPage) + "/Plot_Rebirth/Label_None"));

  // The key is removed first, so finding it again shows that this save wrote it.
  store.deleteKey(stats::kKey);
  g().PLAYDATASAVE();
  ASSERT_TRUE(store.hasKey(stats::kKey)) << "written with the save";
  stats::PlayStats saved = stored();
  // The decoded copy does not carry the live object's recording flag, so it is set by hand before
  // the two are compared whole.
  saved.recording = true;
  EXPECT_EQ(saved, s);

  // The next start reads them and goes on; a rebirth in between closes the run.
  const long long waves = s.waves;
  const double played = g().TIME_STREAM;
  // The count goes from 2 to 3 between two starts. The samples read back belong to the earlier
  // count, so their run is closed and a second one begins.
  launch([](GameData& d) { d.MAX_REBIRTH = 3; });
  climb(1);
  stats::PlayStats& again = stats::Of(*engine);
  EXPECT_EQ(again.waves, waves + 1);
  ASSERT_EQ(again.runs.size(), 2u);
  ASSERT_EQ(again.rebirthSeconds.size(), 1u);
  // The closed run began at play time 3661 and ended near the time noted before the restart, so
  // its length is the difference, give or take a second.
  EXPECT_NEAR(again.rebirthSeconds[0], played - 3661, 1.0);
  open();
  EXPECT_EQ(plot("Plot_Wave").lines.size(), 2u);
  EXPECT_EQ(plot("Plot_Rebirth").lines[0].points.size(), 1u);
  EXPECT_FALSE(shown(std::string(kPage) + "/Plot_Rebirth/Label_None"));
  tap(std::string(kPage) + "/Btn_Close");
  EXPECT_FALSE(shown(kPage));
}

TEST_F(StatsPageFixture, ARunThatDrawsNothingWritesNoSamples) {
  looks = false;
  launch();
  // 3600 frames and a save give the samples every chance to be written, so a missing key means
  // that none were recorded.
  frames(60 * 60);
  g().PLAYDATASAVE();
  EXPECT_FALSE(store.hasKey(stats::kKey));
}

}  // namespace
}  // namespace fftest
