// The hero-information overlay against the real battle scene: the plus page's breakdown and
// milestones, the plus purchase, the special rows, the special draw and its popup, the arrows.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "battle/plus_script.hpp"
#include "flow/sound_bank.hpp"
#include "rules/tuning.hpp"
#include "screens/menu_fixture.hpp"
#include "screens/special_rows.hpp"

namespace fftest {
namespace {

// The honor of one special draw in the game.
constexpr int kDraw = rules::kSpecialDrawHonor;

// Shared helpers for the overlay tests. They look objects up in the running scene on each call and
// keep no pointers, so a test may launch several times and go on using them.
class HeroPlusTest : public MenuFixture {
 protected:
  Plus_Script& plus() { return *Plus_Script::instance; }
  std::string text(std::string_view path) { return object(path).get<ff::Label>()->text; }
  // Page 0 holds the plus levels, page 1 the special abilities. The extra frame lets the overlay
  // redraw before a test reads its labels.
  void open(int hero, int page) {
    ui().tocharinfor(hero);
    ui().Select_Top_plus(page);
    frames(1);
  }
  // Path of one special row, by hero and ability from 0: rowPath(3, 2) ends in
  // "INVEN_Speacial_3/Btn_Speacial_2".
  std::string rowPath(int hero, int k) {
    return "UI_INVEN_ALL_1_HeroInfor/Page_1/INVEN_Speacial_" + std::to_string(hero) + "/Btn_Speacial_" +
           std::to_string(k);
  }
  // Null when no result popup is up, which tests use to show its absence. popupTop() dereferences
  // the result, so call it only while the popup is there.
  ff::Object* popup() { return engine->find("UI_INVEN_ALL_1_HeroInfor/UI_SP_BUY"); }
  std::string popupTop() { return popup()->find("Body/Label_Top")->get<ff::Label>()->text; }
  // Counts every time the clip was played so far, so a test has to compare it with an earlier
  // count.
  std::size_t played(std::string_view clip) const {
    std::size_t n = 0;
    for (const auto& p : audio.played)
      if (p == clip) ++n;
    return n;
  }
};

TEST_F(HeroPlusTest, ANewHeroShowsOnlyItsBaseThePinkZeroAndTheTwoSpaces) {
  launch();
  open(0, 0);
  // The trailing spaces are part of the text: damage and health end with two, attack speed with
  // one. Trimming them in the page would break these checks.
  EXPECT_EQ(plus().Label_Damage->text, "50 + [FF00CE]0[-]  ");
  EXPECT_EQ(plus().Label_Health->text, "1000 + [FF00CE]0[-]  ");
  EXPECT_EQ(plus().Label_At_speed->text, "500 + [FF00CE]0[-] ");
  EXPECT_EQ(plus().Label_Plus->text, "+0");
  EXPECT_EQ(plus().Label_Price_Upgrade->text, std::to_string(plus().Price_Upgrade));
  EXPECT_FLOAT_EQ(plus().Sprite_Upgradebtn_Alpha->alpha, 0.5f) << "no keys: the button dims";
}

TEST_F(HeroPlusTest, TheRankPartShowsOnTheLineTheHerosRankRaisesOnly) {
  // Rank 2 for everyone: the knight's health, the archer's speed, the mage's damage, the
  // titan's health; the healer's rank speeds its healing, which this page does not show.
  launch([](GameData& g) {
    for (int h = 0; h < 5; ++h) g.HeroRank[static_cast<std::size_t>(h)] = 2;
  });
  // Which lines carry a rank part, by hero. Hero 3 is the healer, whose rank shows on none of
  // them, and hero 4 is the titan.
  const struct {
    int hero;
    bool damage, health, speed;
  } kCases[] = {{0, false, true, false},
                {1, false, false, true},
                {2, true, false, false},
                {3, false, false, false},
                {4, false, true, false}};
  for (const auto& c : kCases) {
    open(c.hero, 0);
    SCOPED_TRACE("hero " + std::to_string(c.hero));
    // The rank part is recognised by its own colour tag, [FFFF66]. The pink and orange parts use
    // other tags and cannot be mistaken for it.
    auto hasRank = [](const ff::Label* l) { return l->text.find("[FFFF66]") != std::string::npos; };
    EXPECT_EQ(hasRank(plus().Label_Damage), c.damage) << plus().Label_Damage->text;
    EXPECT_EQ(hasRank(plus().Label_Health), c.health) << plus().Label_Health->text;
    EXPECT_EQ(hasRank(plus().Label_At_speed), c.speed) << plus().Label_At_speed->text;
  }
  // The archer's attack speed 750 at rank 2: 2 x 15 % = 225.
  open(1, 0);
  // 15 % of 750 is 112.5, and twice that is 225. With no plus level the orange part is left out
  // altogether, while the pink zero stays.
  EXPECT_EQ(plus().Label_At_speed->text, "750 + [FF00CE]0[-]  +[FFFF66] 225 [-]");
}

TEST_F(HeroPlusTest, PlusLevelsShowTheirOrangePartAndTheFirstMilestoneLightsAtTen) {
  // One flame lights for each full ten plus levels: 9 gives 0, 10 gives 1, 35 gives 3 and 100
  // gives 10.
  const struct {
    int plus;
    int lit;  // milestones reached
  } kCases[] = {{9, 0}, {10, 1}, {35, 3}, {100, 10}};
  for (const auto& c : kCases) {
    launch([&](GameData& g) { g.HeroPlus[0] = c.plus; });
    open(0, 0);
    SCOPED_TRACE("plus " + std::to_string(c.plus));
    for (int i = 0; i < Plus_Script::kMilestones; ++i) {
      const ff::Sprite& f = *plus().Sprite_Flame_Plus[static_cast<std::size_t>(i)];
      // Flames light from the left without gaps, so at plus 35 flames 0 to 2 are orange and opaque
      // and the rest gray at half strength.
      if (i < c.lit) {
        EXPECT_EQ(f.tint, (ff::Color{255, 164, 0, 255})) << i;
        EXPECT_FLOAT_EQ(f.alpha, 1.0f) << i;
      } else {
        EXPECT_EQ(f.tint, ff::colors::gray) << i;
        EXPECT_FLOAT_EQ(f.alpha, 0.5f) << i;
      }
    }
    // Damage 3 % a plus level, health 2 %: the orange part of the knight's 50 damage.
    const std::string orange = " +[FF9933] " + std::to_string(50 * 3 * c.plus / 100) + "[-]";
    // The expected part is cut to a whole number by integer division: at plus 35, 50 x 3 x 35 /
    // 100 is 52, not 52.5, and at plus 9 it is 13.
    EXPECT_NE(plus().Label_Damage->text.find(orange), std::string::npos) << plus().Label_Damage->text;
  }
}

TEST_F(HeroPlusTest, APlusPurchaseWithExactlyThePriceLeavesNoKeysAndStrengthensTheHeroAtOnce) {
  launch();
  open(2, 0);
  // The price belongs to the hero on show, so it is read after open(). It must be above zero, or
  // having exactly the price would prove nothing.
  const int price = plus().Price_Upgrade;
  ASSERT_GT(price, 0);
  Purse::Current().Amount(Coin::Key) = price;
  // Damage and sound count are taken before the tap, because both are checked as changes and not
  // as fixed values.
  const int damageBefore = g().Player_Data[2].M_DAM;
  const std::size_t levelUps = played(EffectSoundClip(fx::sound::LevelUp));
  tap("UI_INVEN_ALL_1_HeroInfor/Page_0/Btn_Upgrade_Plus");
  EXPECT_EQ(rec().HeroPlus[2], 1);
  EXPECT_EQ(rec().key, 0) << "saved at once";
  EXPECT_EQ(Purse::Current().Amount(Coin::Key), 0);
  EXPECT_GT(g().Player_Data[2].M_DAM, damageBefore) << "the battle recomputes the hero";
  EXPECT_EQ(plus().Label_Plus->text, "+1");
  EXPECT_EQ(played(EffectSoundClip(fx::sound::LevelUp)), levelUps + 1);
  EXPECT_NE(engine->find("UIEF_INFOR_UP"), nullptr) << "the overlay's flash";
  EXPECT_NE(engine->find("UI_EFFECT"), nullptr) << "the flash under the finger";
  // One key short: nothing is bought and the page still redraws.
  Purse::Current().Amount(Coin::Key) = plus().Price_Upgrade - 1;
  // The price used here is the new one, read again after the first purchase. One key less must
  // leave the hero at plus 1.
  tap("UI_INVEN_ALL_1_HeroInfor/Page_0/Btn_Upgrade_Plus");
  EXPECT_EQ(rec().HeroPlus[2], 1);
}

TEST_F(HeroPlusTest, TheArrowsStopAtTheFirstAndLastHeroButAlwaysClick) {
  launch();
  open(4, 0);
  const std::size_t before = clicks();
  // Hero 4 is the last, so the right arrow changes nothing. The left arrow then moves to 3, and
  // the special page has to follow although page 0 is showing.
  tap("UI_INVEN_ALL_1_HeroInfor/Btn_Right");
  EXPECT_EQ(plus().HeroNumb_private, 4);
  tap("UI_INVEN_ALL_1_HeroInfor/Btn_Left");
  EXPECT_EQ(plus().HeroNumb_private, 3);
  const std::string subPages = "UI_INVEN_ALL_1_HeroInfor/Page_1/INVEN_Speacial_";
  EXPECT_TRUE(object(subPages + "3").activeSelf()) << "the special page follows the hero";
  EXPECT_FALSE(object(subPages + "4").activeSelf());
  open(0, 0);
  const std::size_t atZero = clicks();
  tap("UI_INVEN_ALL_1_HeroInfor/Btn_Left");
  EXPECT_EQ(plus().HeroNumb_private, 0);
  EXPECT_EQ(clicks(), atZero + 1);
  EXPECT_GT(clicks(), before + 1);
}

TEST_F(HeroPlusTest, ASpecialRowShowsItsMaximumAtTwentyAndItsLocksWhenUnopened) {
  // Sp_2 belongs to hero 1, since the record counts these lists from 1. Level and opened flag are
  // separate: ability 3 is open at level 0, ability 1 is not open at all.
  launch([](GameData& g) {
    g.Sp_2 = {20, 0, 7, 0};
    g.Sp_2_bool = {true, false, true, true};
  });
  open(1, 1);
  const struct {
    int k;
    bool max, locked;
    const char* level;
  } kCases[] = {{0, true, false, "Lv.20"}, {1, false, true, ""}, {2, false, false, "Lv.7"}, {3, false, false, "Lv.0"}};
  // An open ability at level 0 reads "Lv.0", while a locked one has an empty level, both lock
  // pictures and a gray name.
  for (const auto& c : kCases) {
    SCOPED_TRACE("ability " + std::to_string(c.k));
    const std::string row = rowPath(1, c.k);
    EXPECT_EQ(shown(row + "/OB_MAXLV"), c.max);
    EXPECT_EQ(shown(row + "/Icon/OB_LOCK_0"), c.locked);
    EXPECT_EQ(shown(row + "/Icon/OB_LOCK_1"), c.locked);
    EXPECT_EQ(text(row + "/Label_Lv"), c.level);
    const auto* r = object(row).get<Btn_Speacial>();
    EXPECT_EQ(r->Label_Name->color, c.locked ? ff::colors::gray : (ff::Color{255, 0, 255, 255}));
  }
  EXPECT_NE(text(rowPath(1, 2) + "/Label_Name").find("(Lv.7 / 20)"), std::string::npos);
  // Hero 4's fourth ability is no percentage; the others end with "%".
  open(4, 1);
  // Ending in a bracket means the text closes with its colour tag and no percent sign after it.
  EXPECT_EQ(text(rowPath(4, 3) + "/Label_Text").back(), ']');
  EXPECT_EQ(text(rowPath(4, 2) + "/Label_Text").back(), '%');
}

TEST_F(HeroPlusTest, EverySpecialRowShowsItsOwnAbilitysPicture) {
  launch();
  std::set<std::string> seen;
  for (int h = 0; h < 5; ++h) {
    open(h, 1);
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE("hero " + std::to_string(h) + ", ability " + std::to_string(k));
      const std::string picture = object(rowPath(h, k) + "/Icon/Picture").get<ff::Sprite>()->picture;
      // Pictures are numbered through all heroes, four to each: hero 3, ability 2 is picture 14.
      EXPECT_EQ(picture, Plus_Script::Icon(4 * h + k));
      // insert() reports false in its second value if the name is already in the set, so a picture
      // used twice fails at the row that repeats it.
      EXPECT_TRUE(seen.insert(picture).second) << picture << " is another ability's";
      EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(FIVEFOLD_SOURCE_DATA_DIR) / "art" /
                                                   (picture + ".svg")))
          << picture;
    }
  }
  EXPECT_EQ(seen.size(), 20u);
  // Valid numbers run from 0 to 19. The first one past either end gives an empty name.
  EXPECT_TRUE(Plus_Script::Icon(20).empty());
  EXPECT_TRUE(Plus_Script::Icon(-1).empty());
}

TEST_F(HeroPlusTest, TheDrawsResultGoesWithThePageTheBackKeyCloses) {
  launch([](GameData& g) { g.Honer = 10; });
  open(0, 1);
  tap("UI_INVEN_ALL_1_HeroInfor/Page_1/Btn_Sp_Up");
  ASSERT_NE(popup(), nullptr);
  // The back key closes the whole overlay while the popup is still up, and the popup must go with
  // it instead of outliving its page.
  engine->backKey();
  frames(2);
  EXPECT_EQ(ui().UI_State_All, menu_overlay::None);
  EXPECT_EQ(popup(), nullptr) << "it does not wait there for the page to open again";
  open(0, 1);
  EXPECT_EQ(popup(), nullptr);
}

TEST_F(HeroPlusTest, ANewPlayersFirstDrawAlwaysUnlocksAtLevelZero) {
  // The draw is random, so several seeds are tried. Each must unlock something, whichever ability
  // it lands on.
  for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    game.seed = seed;
    store.deleteAll();  // a new player each time
    launch([](GameData& g) { g.Honer = kDraw; });
    open(3, 1);
    tap("UI_INVEN_ALL_1_HeroInfor/Page_1/Btn_Sp_Up");
    SCOPED_TRACE("seed " + std::to_string(seed));
    const int k = plus().SP_GETNUMB_;
    EXPECT_EQ(plus().SP_buy_sp_type, Plus_Script::Unlocked);
    EXPECT_TRUE(rec().Sp_4_bool[static_cast<std::size_t>(k)]);
    // An unlock sets the flag but gives no level. The first level takes a further draw.
    EXPECT_EQ(rec().Sp_4[static_cast<std::size_t>(k)], 0);
    EXPECT_EQ(rec().Honer, 0);
    // The battle's table counts abilities through all heroes, four to each, so hero 3 starts at 3
    // x 4 = 12.
    EXPECT_TRUE(Plus_Script::Has(12 + k)) << "the battle's table follows at once";
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popupTop(), "UNLOCK");
    EXPECT_FALSE(shown(rowPath(3, k) + "/Icon/OB_LOCK_1")) << "the row redraws";
  }
}

TEST_F(HeroPlusTest, ADrawOfAMaxedAbilityFailsAndThePurchaseDrawsAgain) {
  // Three abilities at the top: only ability 3 can improve, whatever the draws land on first.
  for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
    game.seed = seed;
    launch([](GameData& g) {
      // The 15 left over show that the honor is taken once, however many draws it takes to reach
      // an ability that can still improve.
      g.Honer = kDraw + 15;
      g.Sp_1 = {20, 20, 20, 4};
      g.Sp_1_bool = {true, true, true, true};
    });
    open(0, 1);
    tap("UI_INVEN_ALL_1_HeroInfor/Page_1/Btn_Sp_Up");
    SCOPED_TRACE("seed " + std::to_string(seed));
    EXPECT_EQ(plus().SP_GETNUMB_, 3);
    EXPECT_EQ(plus().SP_buy_sp_type, Plus_Script::LevelledUp);
    EXPECT_EQ(rec().Sp_1, (std::vector<std::int32_t>{20, 20, 20, 5}));
    EXPECT_EQ(rec().Honer, 15);
    EXPECT_EQ(popupTop(), "LEVEL UP");
    EXPECT_NE(popup()->find("Body/Label_Name")->get<ff::Label>()->text.find(" LV.5"), std::string::npos);
  }
  // Everything at the top: the honor is spent, the popup says so and the buy button makes way.
  launch([](GameData& g) {
    g.Honer = kDraw;
    g.Sp_1 = {20, 20, 20, 20};
    g.Sp_1_bool = {true, true, true, true};
  });
  open(0, 1);
  EXPECT_FALSE(shown("UI_INVEN_ALL_1_HeroInfor/Page_1/Btn_Sp_Up"));
  EXPECT_TRUE(shown("UI_INVEN_ALL_1_HeroInfor/Page_1/Btn_Sp_Up_Locked"));
  // With everything at the top the page hides the buy button, so the purchase is called directly
  // to reach the failing result.
  plus().Buy_Openability();
  frames(1);
  EXPECT_EQ(rec().Honer, 0);
  EXPECT_EQ(plus().SP_buy_sp_type, Plus_Script::Failed);
  EXPECT_EQ(popupTop(), "FAIL");
  // The popup goes by itself.
  frames(static_cast<int>(Sp_Popup_ob::kShownFor * 60) + 5);
  // The wait is the popup's own display time at 60 frames a second, plus five frames of margin.
  EXPECT_EQ(popup(), nullptr);
}

TEST_F(HeroPlusTest, WithoutEnoughHonorNothingIsDrawnAndTheButtonIsDimmed) {
  // One honor short of a draw, the nearest refused amount. The tap on the dimmed button must
  // neither spend it nor open a popup.
  launch([](GameData& g) { g.Honer = kDraw - 1; });
  open(0, 1);
  const auto* b = object("UI_INVEN_ALL_1_HeroInfor/Page_1/Btn_Sp_Up").get<ff::Sprite>();
  EXPECT_FLOAT_EQ(b->alpha, 0.5f);
  tap("UI_INVEN_ALL_1_HeroInfor/Page_1/Btn_Sp_Up");
  EXPECT_EQ(rec().Honer, kDraw - 1);
  EXPECT_EQ(rec().Sp_1_bool, (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(popup(), nullptr);
}

TEST_F(HeroPlusTest, TheCheapestPurchasesForTheSimSpendWhereTheyShould) {
  launch([](GameData& g) {
    g.HeroPlus = {4, 2, 3, 1, 5};
    g.key = 1e9;
    g.Honer = kDraw + 10;
  });
  // Plus prices rise with the level: hero 3 at plus 1 is the cheapest.
  const double keys = Purse::Current().Amount(Coin::Key);
  // Read before the purchase, because the price of hero 3 rises with the level being bought.
  const int price = Plus_Script::PlusPrice(3);
  ASSERT_TRUE(Plus_Script::Buy_Cheapest_Plus());
  EXPECT_EQ(rec().HeroPlus, (std::vector<std::int32_t>{4, 2, 3, 2, 5}));
  EXPECT_EQ(Purse::Current().Amount(Coin::Key), keys - price);
  ASSERT_TRUE(Plus_Script::Buy_Cheapest_Special());
  EXPECT_EQ(Purse::Current().Amount(Coin::Honer), 10);
  // Hero 0 has all four abilities locked, so the draw goes to it and opens exactly one. Of the
  // honor, kDraw + 10, the 10 remain.
  EXPECT_EQ(std::count(rec().Sp_1_bool.begin(), rec().Sp_1_bool.end(), true), 1) << "the first hero that can improve";
  Purse::Current().Amount(Coin::Key) = 0;
  Purse::Current().Amount(Coin::Honer) = kDraw - 1;
  EXPECT_FALSE(Plus_Script::Buy_Cheapest_Plus());
  EXPECT_FALSE(Plus_Script::Buy_Cheapest_Special());
}

TEST_F(HeroPlusTest, AHeroRowsDotLightsWhileAPlusLevelOrADrawIsAffordable) {
  launch();
  const std::string dot = "Row_1/Portrait/RedPoint_HeroPlus";
  // Called directly, so the test need not wait for the menu's own timed check of what can be
  // afforded.
  ui().Check_Upgrade_Alpha();
  EXPECT_FALSE(object(dot).activeSelf());
  Purse::Current().Amount(Coin::Honer) = kDraw;
  ui().Check_Upgrade_Alpha();
  EXPECT_TRUE(object(dot).activeSelf());
  // Honor goes back to zero so that the keys alone must light the dot, with exactly the price of
  // hero 1's next plus level.
  Purse::Current().Amount(Coin::Honer) = 0;
  Purse::Current().Amount(Coin::Key) = Plus_Script::PlusPrice(1);
  ui().Check_Upgrade_Alpha();
  EXPECT_TRUE(object(dot).activeSelf());
}

}  // namespace
}  // namespace fftest
