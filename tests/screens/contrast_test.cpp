// Texts read against what lies behind them: at least 4.5 : 1 in relative luminance, for the
// texts whose colour follows a dungeon (the floor rows of the dungeon tab, the boss fight's
// title) in every dungeon, cleared floors and locked ones alike.
#include "rules/contrast.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "boss/gamescript_boss.hpp"
#include "screens/upgrade_rows.hpp"
#include "support/launcher.hpp"

namespace {

TEST(Contrast, RatiosFollowRelativeLuminance) {
  struct Case {
    ff::Color a, b;
    double ratio;
  } const kCases[] = {{ff::colors::black, ff::colors::white, 21.0},
                      {ff::colors::white, ff::colors::white, 1.0},
                      {ff::Color::rgb(0xff0000), ff::colors::black, 5.25},
                      {ff::Color::rgb(0x777777), ff::colors::white, 4.48}};
  for (const Case& c : kCases) {
    EXPECT_NEAR(menu::ContrastRatio(c.a, c.b), c.ratio, 0.01);
    EXPECT_NEAR(menu::ContrastRatio(c.b, c.a), c.ratio, 0.01);
  }
  // A colour that reads already is kept; one that does not is lifted just far enough.
  EXPECT_EQ(menu::ReadableOn(ff::colors::white, menu::kRowFace), ff::colors::white);
  const ff::Color lifted = menu::ReadableOn(ff::Color::rgb(0xff0000), menu::kRowFace);
  EXPECT_GE(menu::ContrastRatio(lifted, menu::kRowFace), menu::kReadableContrast);
  EXPECT_EQ(lifted.r, 255);
  EXPECT_GT(lifted.r - lifted.g, 80) << "still red";
}

class DungeonTexts : public ::testing::Test {
 protected:
  fftest::GameLauncher game{5};
};

TEST_F(DungeonTexts, FloorRowsAndTheBossTitleReadOnTheirPlates) {
  game.start();
  game.load("GamePlay");
  std::vector<Btn_Dungeon*> rows;
  std::function<void(ff::Object&)> walk = [&](ff::Object& o) {
    if (auto* r = o.get<Btn_Dungeon>()) rows.push_back(r);
    for (ff::Object* c : o.children()) walk(*c);
  };
  for (ff::Object* r : game.engine->roots()) walk(*r);
  ASSERT_EQ(rows.size(), 150u) << "five dungeons of thirty floors";
  for (Btn_Dungeon* r : rows) {
    r->SetUI();
    ASSERT_NE(r->Label_Name, nullptr);
    EXPECT_GE(menu::ContrastRatio(r->Label_Name->color, menu::kRowFace), menu::kReadableContrast)
        << "dungeon " << r->Mode << " floor " << r->Stage;
  }
  for (int type = 0; type < 5; ++type) {
    game.store.setInt(boss_pref::Type, type);
    game.store.setInt(boss_pref::Number, 1);
    game.load("BossPlay");
    game.frames(2);
    const Gamescript_Boss& g = *Gamescript_Boss::instance;
    for (const ff::Label* l : {g.Label_DungeonNumb, g.Label_DungeonNumb_Clear, g.Label_DungeonNumb_Over})
      if (l) {
        EXPECT_GE(menu::ContrastRatio(l->color, menu::kBossTitlePlate), menu::kReadableContrast) << "dungeon " << type;
      }
  }
}

}  // namespace
