// The buffs and the reward offers against the real battle scene with its menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/buff_script.hpp"
#include "battle/feedback.hpp"
#include "battle/potion_script.hpp"
#include "battle/reward_offers.hpp"
#include "record/data_stream_manager.hpp"
#include "rules/data_base_script.hpp"
#include "screens/menu_fixture.hpp"

namespace fftest {
namespace {

// Runs the buff purchases, the reward offers and their waiting clocks through the battle scene. A
// test starts from a record made by fresh(), acts through a script call or a tap, then compares
// the live counters in g(), the clocks in DataStreamManager and the saved record in rec(). Buff
// time and the wait after an offer share one array of clocks indexed by slot; the offers tested
// here wait on slots 4 to 8. Time moves either through run(), which takes it off in one step, or
// through frames(), which lets the scene count it down.
class Buffs : public MenuFixture {
 protected:
  Buff_Script& buff() { return *Buff_Script::insntace; }
  DataStreamManager& clocks() { return *DataStreamManager::instance; }
  // Seconds left on the live clock. It loses time with the frames, so tests compare it exactly
  // right after a grant and with a tolerance once frames may have run.
  float left(int slot) { return clocks().TimeBuff[static_cast<std::size_t>(slot)]; }
  bool running(int slot) { return clocks().BuffBool[static_cast<std::size_t>(slot)]; }
  // Seconds as last saved, which may be more than left() shows, because the clock runs on between
  // saves.
  float stored(int slot) { return rec().BuffTime.at(static_cast<std::size_t>(slot)); }
  // A new player's record (the store outlives a launch), edited.
  void fresh(std::function<void(GameData&)> edit = {}) {
    // Tests that loop over cases call this once per case; without the wipe the second case would
    // start with the gems and clocks of the first.
    store.deleteAll();
    launch(std::move(edit));
  }
  // The clocks run on by `seconds` at once, then a frame draws what follows.
  void run(float seconds) {
    // One call takes the whole span, so a wait of 300 s needs no 18000 frames.
    clocks().StreamTime(seconds);
    frames(1);
  }
  // Gives an empty string when the manager, the popup or its label is missing, so a comparison
  // fails cleanly instead of following a null pointer.
  std::string gainPopup() {
    ff::Object* o = EffectManager::instance ? EffectManager::instance->OB_MSG.get() : nullptr;
    auto* l = o ? o->getInChildren<ff::Label>() : nullptr;
    return l ? l->text : std::string();
  }
};

TEST_F(Buffs, GemsBuyTwentyMinutesAtATimeAndAnOfferAlwaysSetsExactlyOneDay) {
  for (int slot : Buff_Script::kBuffSlots) {
    fresh([](GameData& d) { d.gem = 250; });
    // 250 gems pay for two purchases of 100 and leave 50. The time adds up: 1200 + 1200 = 2400 s.
    buff().tobuff_gem(slot);
    buff().tobuff_gem(slot);
    EXPECT_FLOAT_EQ(left(slot), 2400) << slot;
    EXPECT_TRUE(running(slot));
    EXPECT_EQ(g().GEM, 50);
    EXPECT_FLOAT_EQ(stored(slot), 2400) << "saved with the purchase";
    EXPECT_EQ(rec().gem, 50);
    // More than a day left, and still the offer leaves exactly one day.
    clocks().TimeBuff[static_cast<std::size_t>(slot)] = 90000;
    // The offer sets the clock and does not add to it: 90000 s drops to 86400, where adding would
    // give 176400.
    buff().tobuff(slot);
    EXPECT_FLOAT_EQ(left(slot), 86400) << slot;
    EXPECT_FLOAT_EQ(stored(slot), 86400);
    // The two gem purchases before it counted no view.
    EXPECT_EQ(g().Q_VIEWVIDEO, 1);
    EXPECT_EQ(store.getInt("ADMOB_REWARD_TYPE"), FullAD_Ingame::Buff);
    EXPECT_EQ(store.getInt("ADMOB_REWARD_KEY"), slot);
  }
}

// The packs say what they will really add under the caps, and one that would add nothing is not
// sold: no gems are taken, the error sound plays.
TEST_F(Buffs, PacksShowWhatTheyReallyAddAndAPackAtItsCapIsNotSold) {
  // Potions start below their cap and soul stones at theirs, so one pack has something to add and
  // the other shows +0 from the start.
  fresh([](GameData& d) {
    d.gem = 1000;
    d.PotionHave = 15;
    d.SoulStone = 5;
  });
  Potion_Script& pot = *Potion_Script::instance;
  const DataBaseScript& r = *DataBaseScript::instance;
  // No shop page is opened in this test, so the labels are refreshed by hand before they are read.
  pot.CheckBuyBtn();
  ASSERT_NE(pot.Label_Amount_Potion[1], nullptr);
  EXPECT_EQ(pot.Label_Amount_Potion[1]->text, "+" + std::to_string(r.Max_Poiton() - 15));
  EXPECT_EQ(pot.Label_Amount_Soulstone->text, "+0");
  pot.buypotion_gem();
  EXPECT_EQ(g().POTION, r.Max_Poiton());
  EXPECT_EQ(pot.Label_Amount_Potion[0]->text, "+0");
  // Read after the first pack was paid for, so the comparison below covers just the two refused
  // purchases.
  const int gems = g().GEM;
  // Counts the error sounds played so far. The test compares two counts, so sounds from before the
  // refusals do not matter.
  auto errorSounds = [&] { return std::count(audio.played.begin(), audio.played.end(), std::string(clips::Error)); };
  const auto errors = errorSounds();
  pot.buypotion_gem();
  pot.buysoulstone_gem();
  EXPECT_EQ(g().GEM, gems) << "nothing was sold at the caps";
  EXPECT_EQ(errorSounds(), errors + 2);
}

TEST_F(Buffs, TheGemButtonIsOpaqueFromAHundredGemsAndBelowThatBuysNothing) {
  // The cases sit on either side of the price: 100 gems buy 1200 s and leave 0, while 99 leave the
  // button faded and both clock and gems as they were.
  struct Case {
    double gems;
    float alpha;
    float seconds;
    double after;
  } cases[] = {{100, 1.0f, 1200, 0}, {99, 0.7f, 0, 99}};
  for (const auto& c : cases) {
    fresh([&](GameData& d) { d.gem = c.gems; });
    ui().Select_Top_Hero(2);
    // About half a second passes in the running scene, so the button's look comes from the page
    // itself and not from a refresh made by the test.
    frames(31);
    EXPECT_FLOAT_EQ(buff().Sprite_Alpha_Btn_Gem_Buff[0]->alpha, c.alpha) << c.gems;
    tap("Hero_Page_2/Buff_0/Btn_Gem");
    // The clock may already have lost a few frames to the tap; 0.1 s allows for six.
    EXPECT_NEAR(left(0), c.seconds, 0.1f) << c.gems;
    EXPECT_EQ(running(0), c.seconds > 0);
    EXPECT_EQ(g().GEM, c.after);
  }
}

TEST_F(Buffs, ARunningBuffShowsOnItsPageAndUnderTheHeaderAndTakesEffect) {
  fresh();
  ui().Select_Top_Hero(2);
  frames(31);
  ff::Label& time = *buff().Label_BUFF_TIME[2];
  EXPECT_EQ(time.text.find(':'), std::string::npos) << "stopped: no time";
  EXPECT_FLOAT_EQ(buff().Sprite_Icon_Buff[2]->alpha, 0.35f);
  EXPECT_TRUE(buff().RedPoint_On);
  EXPECT_TRUE(buff().RedPoint_inbtn->activeSelf());
  EXPECT_FALSE(shown("Header/Buffs_Running/Buff_2"));
  EXPECT_EQ(g().Buff_Skill_Charge, 1.0f);

  tap("Hero_Page_2/Buff_2/Btn_Offer");
  EXPECT_EQ(time.text, "24:00:00") << "at once";
  EXPECT_FLOAT_EQ(buff().Sprite_Icon_Buff[2]->alpha, 1.0f);
  EXPECT_TRUE(buff().BTN_BUFF_LOCK[2]->activeSelf()) << "marked running";
  EXPECT_TRUE(buff().BTN_BUFF[2]->activeSelf()) << "and still for sale";
  EXPECT_TRUE(shown("Header/Buffs_Running/Buff_2"));
  EXPECT_EQ(buff().Header_Time[2]->text, "24:00:00");
  EXPECT_EQ(g().Buff_Skill_Charge, 2.0f) << "skills charge twice as fast";
  // The header lists running buffs from the left, whatever their slot.
  EXPECT_FLOAT_EQ(object("Header/Buffs_Running/Buff_2").position.x, buff().Header_Left);

  // The last second runs out: the buff stops, the page and the header follow.
  clocks().TimeBuff[2] = 0.2f;
  // Sixty frames are one second, well past the 0.2 s left, so the clock reaches zero in the
  // scene's own frames and not through run().
  frames(60);
  EXPECT_FALSE(running(2));
  EXPECT_FALSE(shown("Header/Buffs_Running/Buff_2"));
  EXPECT_FALSE(buff().BTN_BUFF_LOCK[2]->activeSelf());
  EXPECT_EQ(g().Buff_Skill_Charge, 1.0f);
}

TEST_F(Buffs, TheGemOfferGivesTenGemsSavesShowsThePopupAndWaitsFiveMinutes) {
  fresh([](GameData& d) { d.gem = 5; });
  ui().Select_Bot(4);
  ui().Select_Top_Shop(4);
  tap("Offer_Gem/Btn_Offer");
  EXPECT_EQ(g().GEM, 15);
  EXPECT_EQ(rec().gem, 15) << "saved";
  EXPECT_EQ(gainPopup(), "+10");
  EXPECT_NEAR(left(4), 300, 1.0f / 60) << "less the frame it was granted in";
  // The save is made with the grant, before the clock has lost its first frame, so this value is
  // exact.
  EXPECT_FLOAT_EQ(stored(4), 300);
  EXPECT_EQ(store.getInt("ADMOB_REWARD_TYPE"), FullAD_Ingame::Gem);
  EXPECT_FALSE(buff().BTN_BUFF[4]->activeSelf());
  EXPECT_TRUE(shown("Offer_Gem/Lock"));
  EXPECT_EQ(object("Offer_Gem/Lock/Label_Time").get<ff::Label>()->text, "00:05:00");

  // A tap on the locked offer meets its plate and gives nothing.
  tap("Offer_Gem/Lock");
  EXPECT_EQ(g().GEM, 15);
  // This leaves about 2 s of the 300; the 3 s that follow carry the clock past zero.
  run(298);
  EXPECT_TRUE(shown("Offer_Gem/Lock")) << "still waiting after 298 s";
  EXPECT_FALSE(buff().BTN_BUFF[4]->activeSelf());
  run(3);
  EXPECT_FALSE(running(4));
  EXPECT_FALSE(shown("Offer_Gem/Lock"));
  EXPECT_TRUE(shown("Offer_Gem/Btn_Offer"));
  tap("Offer_Gem/Btn_Offer");
  EXPECT_EQ(g().GEM, 25);
  // Two grants, two views: the tap on the lock counted none.
  EXPECT_EQ(g().Q_VIEWVIDEO, 2);
}

TEST_F(Buffs, EveryOfferGrantsItsRewardOnceCountsOnceAndWaitsOnItsSlot) {
  struct Case {
    int type;
    int slot;  // waiting slot, or -1
    // A function, because fresh() launches the scene again for each case and a reference taken
    // earlier would point into the old one.
    std::function<double()> reward;
    double gain;  // -1: the gold offer's own amount
  } cases[] = {
      {FullAD_Ingame::SoulStone, 7, [this] { return g().SoulStone; }, 3},
      {FullAD_Ingame::Gold, 5, [this] { return g().GOLD; }, -1},
      {FullAD_Ingame::Gem, 4, [this] { return g().GEM; }, 10},
      {FullAD_Ingame::Potion, 6, [this] { return g().POTION; }, 5},
      {FullAD_Ingame::RaidTicket, 8, [this] { return g().RAIDTICKET; }, 1},
  };
  for (const auto& c : cases) {
    // Empty stocks leave room under the caps for the whole reward.
    fresh([](GameData& d) {
      d.SoulStone = 0;
      d.PotionHave = 0;
      d.RaidTicket = 0;
    });
    const double before = c.reward();
    const double gold = static_cast<double>(DataBaseScript::instance->GetGold_OrbitAds());
    FullAD_Ingame::instance->Show_Video_Ads_Admob(c.type, 0);
    EXPECT_EQ(c.reward() - before, c.gain < 0 ? gold : c.gain) << c.type;
    // If the gold offer amounted to 0, the equality above would hold with nothing granted; this
    // rules that out.
    EXPECT_GT(c.reward(), before) << c.type;
    EXPECT_EQ(g().Q_VIEWVIDEO, 1) << c.type;
    EXPECT_EQ(rec().MAX_VIEWVIDEO, 1) << c.type << ": stored with the grant's save";
    // Exact, as no frame has run since the grant.
    EXPECT_FLOAT_EQ(left(c.slot), 300) << c.type;
    EXPECT_FLOAT_EQ(stored(c.slot), 300) << c.type;
  }
}

TEST_F(Buffs, ScreenGrantsAreCalledWithTheirKeyAndAbsentOnesCountNothing) {
  fresh();
  std::vector<int> quests;
  FullAD_Ingame& ads = *FullAD_Ingame::instance;
  // The quest screen registers its grant as it wakes; without it the doubled claim has no taker.
  FullAD_Ingame::SetGrant(FullAD_Ingame::QuestDouble, {});
  ads.Show_Video_Ads_Admob(FullAD_Ingame::QuestDouble, 4);
  ads.Show_Video_Ads_Admob(FullAD_Ingame::BossDouble, 0);
  ads.Show_Video_Ads_Admob(9, 0);
  EXPECT_EQ(g().Q_VIEWVIDEO, 0) << "no screen took them";
  FullAD_Ingame::SetGrant(FullAD_Ingame::QuestDouble, [&](int q) { quests.push_back(q); });
  // The quest entry passes its number on as the grant's key, so 6 arrives in the vector.
  OrbitAds_Corvalune::instance->ViewViedeo_Quest(6);
  EXPECT_EQ(quests, std::vector<int>{6});
  EXPECT_EQ(g().Q_VIEWVIDEO, 1);
  // The grant holds a reference to the local vector, so it has to be taken away before the test
  // returns.
  FullAD_Ingame::SetGrant(FullAD_Ingame::QuestDouble, {});
  OrbitAds_Corvalune::instance->ViewViedeo_Quest(7);
  EXPECT_EQ(quests.size(), 1u);
  // The count goes into the record with the next save, and a new run reads it back.
  g().PLAYDATASAVE();
  // launch() and not fresh(), which would wipe the record that is to be read back.
  launch();
  EXPECT_EQ(g().Q_VIEWVIDEO, 1);
}

TEST_F(Buffs, TheFreeSoulStoneButtonAsksTheOfferAndIsLockedAfterOneUse) {
  fresh([](GameData& d) { d.SoulStone = 0; });
  tap("BTN_VIDEO_SOULSTONE");
  // The same reward and waiting slot as the soul stone offer in the table above: 3 stones, slot 7.
  EXPECT_EQ(g().SoulStone, 3);
  EXPECT_EQ(g().Q_VIEWVIDEO, 1);
  EXPECT_EQ(rec().MAX_VIEWVIDEO, 1);
  EXPECT_NEAR(left(7), 300, 1.0f / 60);
  EXPECT_TRUE(shown("BTN_VIDEO_SOULSTONE/Lock"));
  tap("BTN_VIDEO_SOULSTONE");
  EXPECT_EQ(g().SoulStone, 3) << "the second tap meets the lock";
  EXPECT_EQ(g().Q_VIEWVIDEO, 1);
}

}  // namespace
}  // namespace fftest
