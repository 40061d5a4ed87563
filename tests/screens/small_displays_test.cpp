// Stars, digit numbers, the bonus summary and the player plate.
#include "screens/small_displays.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/log.hpp"
#include "rules/data_base_script.hpp"
#include "screens/menu_fixture.hpp"

namespace fftest {
namespace {

// Tests four small widgets by building them by hand under a holder object in a launched scene.
// Each test creates the sprites or labels a widget needs, assigns them to its fields, sets a value
// or lets frames run, and reads back pictures and texts. The fields must be assigned before the
// widget first draws. Helpers turn rows of sprites into short strings, so a whole display is
// compared at once.
class SmallDisplays : public MenuFixture {
 protected:
  ff::Object* holder = nullptr;
  void SetUp() override {
    launch();
    holder = &engine->createUI("Holder");
  }
  std::array<ff::Sprite*, 5> stars(SetGradeStar& s) {
    for (int i = 0; i < 5; ++i)
      s.Sprite_Star[static_cast<std::size_t>(i)] =
          &engine->createUI("Star", holder).add<ff::Sprite>("", ff::Vec2{1, 1});
    return s.Sprite_Star;
  }
  // One letter per star: F for the first tier, 2 for the second, a dot for empty. Any other
  // picture gives '?', so a wrong name fails the comparison instead of passing as empty.
  static std::string row(const std::array<ff::Sprite*, 5>& s) {
    std::string out;
    for (auto* x : s)
      out += x->picture == "star_full"     ? 'F'
             : x->picture == "star_full_2" ? '2'
             : x->picture == "star_empty"  ? '.'
                                           : '?';
    return out;
  }
};

TEST_F(SmallDisplays, StarsFillOneTierThenTheSecond) {
  auto& s = holder->add<SetGradeStar>();
  const auto sprites = stars(s);
  struct Case {
    int n;
    const char* shown;
  } cases[] = {{0, "....."}, {3, "FFF.."}, {5, "FFFFF"}, {6, "2...."}, {7, "22..."}, {10, "22222"}, {12, "22222"}};
  // Above 5 the second tier starts over: 7 gives 7 - 5 = 2 stars of that tier and three empty
  // ones. 12 stops at ten. One component serves all cases, so each call must also clear what the
  // previous one drew.
  for (const auto& c : cases) {
    s.SetStar(c.n);
    EXPECT_EQ(row(sprites), c.shown) << c.n;
  }
}

TEST_F(SmallDisplays, ARankRowFillsItselfFromTheHerosRankWhenShown) {
  rec().HeroRank = {0, 0, 3, 0, 0};
  auto& o = engine->createUI("Rank", holder);
  // Kept inactive until the sprites and the hero number are set, because the row fills itself when
  // it is shown.
  o.setActive(false);
  auto& s = o.add<SetGradeStar>();
  const auto sprites = stars(s);
  s.HeroNum = 2;
  s.HeroArmorStar = true;
  o.setActive(true);
  frames(1);
  // The row shows one star more than the stored rank: 3 gives four, and Hero_Next adds another for
  // five.
  EXPECT_EQ(row(sprites), "FFFF.");
  s.Hero_Next = true;
  o.setActive(false);
  o.setActive(true);
  frames(1);
  EXPECT_EQ(row(sprites), "FFFFF");
}

TEST_F(SmallDisplays, DigitNumbersShowUpToThreeDigitsAndThousandsWithTheMark) {
  auto& t = holder->add<Lv_Text>();
  for (std::size_t i = 0; i < 3; ++i)
    t.NumberRender[i] = &engine->createUI("Digit", holder).add<ff::Sprite>("", ff::Vec2{1, 1});
  t.OB_K = &engine->createUI("K", holder);
  auto shown = [&] {
    std::string out;
    // Index 0 is the units digit, so reading from 2 down gives the usual order. Hidden digits are
    // skipped, and a leading zero left visible would show up in the string.
    for (int i = 2; i >= 0; --i) {
      auto* d = t.NumberRender[static_cast<std::size_t>(i)];
      // Drops the first four characters of the picture name and keeps the digit after them.
      if (d->object().activeSelf()) out += d->picture.substr(4);
    }
    if (t.OB_K->activeSelf()) out += "K";
    return out;
  };
  struct Case {
    bool withK;
    int value;
    const char* shown;
  } cases[] = {{false, 7, "7"},    {false, 42, "42"},  {false, 999, "999"},     {false, 1500, "999"},
               {true, 1500, "1K"}, {true, 999, "999"}, {true, 2000000, "999K"}, {true, 45678, "45K"}};
  // Without the mark 1500 is held at 999. With it the thousands are cut, not rounded: 45678 gives
  // 45K, and 2000000 gives 2000, held at 999K.
  for (const auto& c : cases) {
    t.Bool_With_K = c.withK;
    t.SetTextData(c.value);
    EXPECT_EQ(shown(), c.shown) << c.value << (c.withK ? " with K" : "");
  }
  // The field keeps the reduced number of the last case, not the 45678 passed in.
  EXPECT_EQ(t.Numb_Ins, 45);
}

TEST_F(SmallDisplays, BonusSummaryShowsEachBonusAsAPercentage) {
  auto& info = holder->add<Infor_Ability>();
  auto& dmg = engine->createUI("Dmg", holder).add<ff::Label>();
  auto& speed = engine->createUI("Speed", holder).add<ff::Label>();
  info.Label_Damage_Per = &dmg;
  info.Label_TimeSpeed = &speed;
  info.SetUI();
  const auto a = DataBaseScript::instance->GetAdded_Data();
  EXPECT_EQ(dmg.text, ff::cat("+", a[1], "%"));
  EXPECT_EQ(speed.text, ff::cat("+", DataBaseScript::instance->Get_Total_Time_Speed_Up(), "%"));
}

TEST_F(SmallDisplays, APlayerWhoIsNotSignedInAndHasNoNameIsPlayer00) {
  rec().UserName.reset();
  auto& name = engine->createUI("Name", holder).add<ff::Label>();
  auto& plate = holder->add<PlayerInfor1>();
  plate.PlayerName = &name;
  // The name is filled in after a short delay: still empty after 3 frames, present after 9.
  frames(3);
  EXPECT_EQ(name.text, "");
  frames(6);
  EXPECT_EQ(name.text, "PLAYER00");
  EXPECT_FALSE(rec().UserName.has_value()) << "not stored";
  rec().UserName = "Ada";
  // Called directly, so the stored name appears without waiting for that delay.
  plate.SetName();
  EXPECT_EQ(name.text, "Ada");
}

}  // namespace
}  // namespace fftest
