// The running clocks: buffs, the raid-ticket countdown, repairs at scene start, TIME_SAVE.
#include "record/passphrase.hpp"
#include "record/record_fixture.hpp"
#include "support/test_purse.hpp"

namespace {

using fftest::LivePurse;
using fftest::RecordFixture;
using fftest::SceneSetup;
using fftest::TestPurse;

class Streams : public RecordFixture {
 protected:
  void SetUp() override {
    RecordFixture::SetUp();
    SceneSetup::streams = true;
  }
  // A stored player to start from.
  void storePlayer(const GameData& g) {
    PrefVaultPro2::Scope vault(&store);
    PrefVaultPro2::Init(record::configuredPassphrase());
    PrefVaultPro2::SetClass("gameData", g);
  }
  // Starts the scene without running a frame of clocks.
  void start(const std::string& scene) {
    launch(scene);  // runs one frame of 1/60 s
  }
  DataStreamManager& streams() { return *DataStreamManager::instance; }
};

TEST_F(Streams, ABuffEndsOnTheFrameAfterItsTimeRunsOut) {
  GameData g;
  g.BuffTime[4] = 0.5f + 1.0f / 60.0f;  // the launch frame takes 1/60 s
  g.RaidTicket = 2;                     // at the cap: no ticket saves meddle
  storePlayer(g);
  start("RecordOther");
  ASSERT_TRUE(streams().BuffBool[4]);
  EXPECT_NEAR(streams().TimeBuff[4], 0.5f, 1e-5f);
  frames(1, 1.0f);
  EXPECT_NEAR(streams().TimeBuff[4], -0.5f, 1e-5f);
  EXPECT_TRUE(streams().BuffBool[4]);
  frames(1, 1.0f);
  EXPECT_EQ(streams().TimeBuff[4], 0.0f);
  EXPECT_FALSE(streams().BuffBool[4]);
  EXPECT_FALSE(streams().BuffBool[3]);
}

TEST_F(Streams, EveryBuffThatRunsOutTellsItsListenersUntilTheyLeave) {
  GameData g;
  g.BuffTime[0] = 0.01f;
  g.BuffTime[1] = 0.01f;
  g.BuffTime[2] = 0.5f;
  g.RaidTicket = 2;
  storePlayer(g);
  start("RecordOther");
  int refreshed = 0;
  streams().OnBuffEnded(this, [&] { ++refreshed; });
  frames(3);
  EXPECT_EQ(refreshed, 2);
  streams().RemoveBuffEnded(this);
  frames(60);
  EXPECT_FALSE(streams().BuffBool[2]);
  EXPECT_EQ(refreshed, 2);
}

TEST_F(Streams, NoTicketCountdownAtTheCap) {
  GameData g;
  g.UpgradeLv[2] = 3;  // cap 5
  g.RaidTicket = 5;
  g.RaidTime = 100;
  storePlayer(g);
  start("RecordOther");
  frames(600, 1.0f);
  EXPECT_EQ(streams().Time_raid_T, 100);
  EXPECT_EQ(record().RaidTicket, 5);

  record().UpgradeLv[2] = 4;  // cap 6
  frames(1, 1.0f);
  EXPECT_EQ(streams().Time_raid_T, 99);
}

TEST_F(Streams, ATicketEveryThreeHundredScaledSeconds) {
  GameData g;
  g.RaidTime = 1.0f / 60.0f;  // runs out on the launch frame
  storePlayer(g);
  start("RecordOther");
  frames(1);
  EXPECT_EQ(record().RaidTicket, 1);
  EXPECT_EQ(PrefVaultPro2::GetClass<GameData>("gameData").RaidTicket, 1) << "stored at once";
  EXPECT_EQ(streams().Time_raid_T, DataStreamManager::RAID_TIME);

  // At twice the game speed the next one comes after 150 real seconds.
  engine->time().timeScale = 2;
  frames(149 * 60);
  EXPECT_EQ(record().RaidTicket, 1);
  frames(61);
  EXPECT_EQ(record().RaidTicket, 2);
}

TEST_F(Streams, WithALiveBlockTheTicketAndItsCapGoThroughIt) {
  GameData g;
  g.RaidTicket = 2;  // the stored count is at the cap, the live one is not
  g.RaidTime = 100;
  storePlayer(g);
  start("RecordOther");
  TestPurse battle;
  LivePurse live(battle);
  battle.Amount(Count::RaidTicket) = 1;
  frames(1, 100.0f);
  EXPECT_EQ(streams().Time_raid_T, 0);
  frames(1, 1.0f);
  EXPECT_EQ(battle.Amount(Count::RaidTicket), 2);
  EXPECT_EQ(battle.saves, 1);
  EXPECT_EQ(record().RaidTicket, 2) << "the record waits for the battle's save";
  frames(600, 1.0f);
  EXPECT_EQ(battle.Amount(Count::RaidTicket), 2) << "and the live count is capped";
}

TEST_F(Streams, ANegativeKeyCountIsRepairedAndStoredAtSceneStart) {
  GameData g;
  g.key = -3;
  g.RaidTicket = 2;
  storePlayer(g);
  start("RecordOther");
  EXPECT_EQ(record().key, 0);
  EXPECT_EQ(PrefVaultPro2::GetClass<GameData>("gameData").key, 0);
}

TEST_F(Streams, ClosedTimeCountsForNothingAndPausingWritesTheClock) {
  GameData g;
  g.BuffTime[7] = 30;
  g.RaidTime = 200;
  g.RaidTicket = 0;
  storePlayer(g);
  start("RecordOther");
  engine->pause(true);
  EXPECT_FALSE(store.getString("TIME_SAVE").empty());
  engine.reset();  // an hour passes with the game closed
  start("RecordOther");
  EXPECT_NEAR(streams().TimeBuff[7], 30 - 1.0f / 60.0f, 1e-4f);
  EXPECT_NEAR(streams().Time_raid_T, 200 - 1.0f / 60.0f, 1e-4f);
  EXPECT_EQ(record().RaidTicket, 0);
}

TEST_F(Streams, AShortStoredBuffArrayLeavesTheRestStopped) {
  GameData g;
  g.BuffTime = {5, 0, 2};
  g.RaidTicket = 2;
  storePlayer(g);
  start("RecordOther");
  EXPECT_TRUE(streams().BuffBool[0]);
  EXPECT_TRUE(streams().BuffBool[2]);
  EXPECT_FALSE(streams().BuffBool[19]);
}

}  // namespace
