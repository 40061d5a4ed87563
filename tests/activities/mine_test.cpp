// The mine against its real scene: the generator's rates and cap, taps, the upgrades' prices and
// purchases, and the collection.
#include <gtest/gtest.h>

#include "activities/mine_manager.hpp"
#include "activities/mine_script.hpp"
#include "activities/mine_shop.hpp"
#include "support/launcher.hpp"

namespace {

// Tests open the real mine scene with open(), act through screen() or mine() and let time pass
// with run(). Results are read from the manager, the scene's labels and buttons, and the store.
// The gems waiting in the mine are kept in the store, apart from the gem total in the player's
// record, so the two are checked separately.
class MineTest : public ::testing::Test {
 protected:
  fftest::GameLauncher game;

  // The mine scene for a record with these levels and gold.
  void open(int speedLevel, int capLevel, double gold = 0, double gem = 0) {
    // Sets just these fields of the record. The waiting gems live in the store, so a count put
    // there before open() is still found by the scene.
    game.launch("10_Mine", [=](GameData& d) {
      d.UpgradeLv[0] = speedLevel;
      d.UpgradeLv[1] = capLevel;
      d.gold = gold;
      d.gem = gem;
    });
  }
  // Both accessors look the object up on each call, so a test that loads the scene again does not
  // hold on to the old one.
  MineManager& mine() { return MineManager::Instance(); }
  Mine_Script& screen() { return *Mine_Script::instance; }
  // Whole seconds of running, one frame at a time.
  void run(double seconds) { game.frames(static_cast<int>(seconds * 60 + 0.5)); }
  // Gems waiting in the mine as last written to the store, not the player's own gems.
  int stored() { return game.store.getInt(kMineGemKey); }
};

TEST_F(MineTest, RatesAndCapsFollowTheLevels) {
  // A speed level takes 2 s off a wait of 60 s, and a cap level adds one gem to 10: levels 3 and 5
  // give 60 - 6 = 54 s and 15 gems.
  struct Case {
    int speed, cap;
    float interval;
    int max;
  } cases[] = {{0, 0, 60, 10}, {10, 0, 40, 10}, {3, 5, 54, 15}, {9, 10, 42, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << " cap " << c.cap);
    open(c.speed, c.cap);
    EXPECT_FLOAT_EQ(mine().GetInterval, c.interval);
    EXPECT_EQ(mine().MaxGetGem, c.max);
    EXPECT_FALSE(mine().Mine_Active);
    // The screen shows the wait and the cap as the mine has them.
    EXPECT_EQ(game.engine->find("LABEL_MAXGEM")->get<ff::Label>()->text, "Max(" + std::to_string(c.max) + ")");
  }
}

TEST_F(MineTest, OneGemPerIntervalUpToTheCapWhileTheWaitKeepsCycling) {
  open(0, 0);
  screen().tostart();
  // 3570 frames, half a second short of the first gem; the next second crosses it.
  run(59.5);
  EXPECT_EQ(mine().GetGem, 0);
  run(1);
  EXPECT_EQ(mine().GetGem, 1);
  EXPECT_EQ(stored(), 1);
  // 721.2 s more make 781.7 s in all, time enough for 13 gems at 60 s each, so a count of 10 shows
  // the cap at work.
  run(60.1 * 12);
  EXPECT_EQ(mine().GetGem, 10) << "at most 10 gems at cap level 0";
  EXPECT_EQ(stored(), 10);
  EXPECT_LT(mine().StreamInterval, 60.0f) << "the wait restarts at the cap too";
  auto* count = game.engine->find("Count/LABEL_GETGEM")->get<ff::Label>();
  EXPECT_EQ(count->text, "10");
  EXPECT_EQ(count->color, ff::colors::red);
  EXPECT_FALSE(game.engine->find("BTN_START")->activeSelf());
  EXPECT_TRUE(game.engine->find("BTN_GETGEM")->activeSelf());
}

TEST_F(MineTest, TapsAddToTheWaitOnlyWhileRunning) {
  open(0, 0);
  ff::Object* rock = game.engine->find("Rock");
  screen().touch_mine();
  EXPECT_FLOAT_EQ(mine().StreamInterval, 0) << "a stopped mine ignores taps";
  screen().tostart();
  // Cleared after the start, so that the size below counts the sounds of the taps alone.
  game.audio.played.clear();
  for (int i = 0; i < 10; ++i) screen().touch_mine();
  // Ten taps give 3 s, so one tap is worth 0.3 s of waiting.
  EXPECT_NEAR(mine().StreamInterval, 3.0f, 1e-4f);
  EXPECT_EQ(game.audio.played.size(), 10u);
  game.frames(1);
  EXPECT_GE(rock->children().size(), 4u + 10u) << "a tap effect per tap beside the four spots";
  // Straight to the manager, past the screen: the eleventh tap makes 3.3 s, and the one frame run
  // above adds its 1/60 s.
  mine().TouchMine();
  EXPECT_NEAR(mine().StreamInterval, 3.3f + 1.0f / 60, 1e-3f);
}

TEST_F(MineTest, UpgradesChargeTheirPriceAndStopAtTheLastLevel) {
  struct Case {
    int level;
    int price;
  } prices[] = {{0, 100}, {1, 250}, {9, 12250}};
  for (const Case& c : prices) EXPECT_EQ(Mine_Shop::PriceAt(c.level), c.price) << c.level;

  // The purchase leaves 99 gold, one less than the 100 that the first cap upgrade costs, so the
  // same record serves the refusal further down.
  open(9, 0, 12250 + 99);
  game.frames(1);
  Mine_Shop& shop = *Mine_Shop::instance;
  EXPECT_EQ(shop.Price_Speed, 12250);
  shop.upgrade_speed();
  auto& d = DataManager::Instance().gameData;
  EXPECT_EQ(d.UpgradeLv[0], 10);
  EXPECT_DOUBLE_EQ(d.gold, 99);
  EXPECT_FLOAT_EQ(mine().GetInterval, 40);
  game.frames(1);
  EXPECT_FALSE(game.engine->find("Row_Speed/Btn_Upgrade")->activeSelf());
  EXPECT_TRUE(game.engine->find("Row_Speed/Label_Last")->activeSelf());
  EXPECT_EQ(game.engine->find("Row_Speed/Label_Now")->get<ff::Label>()->text, "1 gem / 40 s");

  // Too little gold: the button is dimmed, and a tap changes nothing.
  EXPECT_LT(game.engine->find("Row_Max/Btn_Upgrade")->alpha, 1.0f);
  shop.upgrade_max();
  EXPECT_EQ(d.UpgradeLv[1], 0);
  EXPECT_DOUBLE_EQ(d.gold, 99);
  // The purchase reached the store.
  game.launch("10_Mine");
  // The launch had no setup function, so level 10 has to come from what the purchase saved; open()
  // would have written the levels itself.
  EXPECT_EQ(DataManager::Instance().gameData.UpgradeLv[0], 10);
}

TEST_F(MineTest, CollectingPutsTheGemsInTheRecordAndStopsTheMine) {
  open(0, 0, 0, 5);
  screen().tostart();
  // Two waits of 60 s and one second over: two gems are ready, which take the record from 5 to 7.
  run(121);
  ASSERT_EQ(mine().GetGem, 2);
  screen().GetGem();
  EXPECT_FALSE(mine().Mine_Active);
  EXPECT_EQ(mine().GetGem, 0);
  EXPECT_EQ(stored(), 0);
  EXPECT_EQ(game.store.getInt(kFirstMineGetKey), 1);
  EXPECT_EQ(screen().MinerAni->current(), "Idle");
  game.launch("10_Mine");
  EXPECT_DOUBLE_EQ(DataManager::Instance().gameData.gem, 7);
  EXPECT_FALSE(mine().Mine_Active);
}

TEST_F(MineTest, CollectingNothingStillStopsTheMineAndPlaysTheEnd) {
  open(0, 0, 0, 5);
  screen().tostart();
  game.frames(1);
  EXPECT_EQ(screen().MinerAni->current(), "Mining");
  game.audio.played.clear();
  screen().GetGem();
  EXPECT_FALSE(mine().Mine_Active);
  EXPECT_EQ(screen().MinerAni->current(), "Idle");
  EXPECT_EQ(game.audio.played.size(), 1u);
  EXPECT_DOUBLE_EQ(DataManager::Instance().gameData.gem, 5);
}

// A hundred is far above the cap of 10 at level 0, yet it is loaded as it stands. Collecting
// clears it without paying out, so the record stays at 5.
TEST_F(MineTest, AHundredWaitingIsDiscardedAndAWaitingCountRestartsTheMine) {
  game.store.setInt(kMineGemKey, 100);
  open(0, 0, 0, 5);
  EXPECT_TRUE(mine().Mine_Active) << "a waiting count means running at the next start";
  EXPECT_EQ(mine().GetGem, 100);
  EXPECT_EQ(screen().MinerAni->current(), "Mining");
  screen().GetGem();
  EXPECT_DOUBLE_EQ(DataManager::Instance().gameData.gem, 5);
  EXPECT_EQ(stored(), 0);
}

TEST_F(MineTest, TheMineRunsOnInAnotherScene) {
  game.store.setInt("HELP", 1);  // no first-run help freezing the battle
  open(0, 0);
  screen().tostart();
  game.engine->loadScene("Loading");
  run(61);
  EXPECT_NE(game.engine->sceneName(), "10_Mine");
  // 61 s hold one full wait. A lower bound is enough here: the point is that the manager outlives
  // its scene and goes on writing its count to the store.
  EXPECT_GE(MineManager::Instance().GetGem, 1);
  EXPECT_EQ(stored(), MineManager::Instance().GetGem);
}

}  // namespace

namespace {

// The board under the mine's header: the levels, what they give, the gems against the cap and
// the time until the mine is full, which turns into the "full" text at the cap.
TEST_F(MineTest, TheBoardShowsLevelsRatesAndTheTimeUntilFull) {
  auto text = [&](const char* path) { return game.engine->find(path)->get<ff::Label>()->text; };
  open(3, 2);
  game.frames(1);
  EXPECT_EQ(text("Mine_Board/Cell_0/Label_Value"), "54s");
  EXPECT_EQ(text("Mine_Board/Cell_0/Label_Lv"), "LV.3");
  EXPECT_EQ(text("Mine_Board/Cell_1/Label_Value"), "0 / 12");
  EXPECT_EQ(text("Mine_Board/Cell_1/Label_Lv"), "LV.2");
  EXPECT_EQ(text("Mine_Board/Cell_2/Label_Value"), "--:--") << "a stopped mine never fills";
  screen().tostart();
  // An empty mine needs 12 x 54 = 648 s; less these 10 s, 638 s remain.
  run(10);
  EXPECT_EQ(text("Mine_Board/Cell_2/Label_Value"), "10:38") << "12 gems of 54 s, 10 s of the first gone";
  // The mine takes its count from the store when the scene loads again, so the full state is
  // reached without running 648 s of frames.
  game.store.setInt(kMineGemKey, 12);
  game.engine->loadScene("10_Mine");
  game.frames(2);
  EXPECT_EQ(text("Mine_Board/Cell_1/Label_Value"), "12 / 12");
  ff::Label& full = *game.engine->find("Mine_Board/Cell_2/Label_Value")->get<ff::Label>();
  EXPECT_EQ(full.text, "Full!");
  EXPECT_EQ(full.color, ff::colors::red);

  // The result is (cap - gems) x interval - stream, with a part of a second counted as a whole
  // one: 60 - 59.5 = 0.5 gives 1, and 7 x 40 - 0.2 = 279.8 gives 280. A full mine gives 0 even
  // with 30 s of a wait gone.
  struct Case {
    int gems, cap;
    float interval, stream;
    int seconds;
  } cases[] = {{0, 10, 60, 0, 600}, {9, 10, 60, 59.5f, 1}, {10, 10, 60, 30, 0}, {3, 10, 40, 0.2f, 280}};
  for (const Case& c : cases)
    EXPECT_EQ(Mine_Board::SecondsUntilFull(c.gems, c.cap, c.interval, c.stream), c.seconds)
        << c.gems << " of " << c.cap;
}

}  // namespace
