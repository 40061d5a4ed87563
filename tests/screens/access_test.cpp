// The accessibility options against the real battle scene: kept across restarts and off by
// default; reduced motion starting no camera shake and no flash and thinning the sparks; the
// clear rank colours telling ranks apart under the common colour-vision deficiencies.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "battle/feedback.hpp"
#include "record/access_options.hpp"
#include "screens/access_rows.hpp"
#include "screens/game_script_armor.hpp"
#include "screens/menu_fixture.hpp"
#include "screens/pages_options.hpp"
#include "screens/small_displays.hpp"

namespace fftest {
namespace {

class AccessFixture : public MenuFixture {
 protected:
  // The first active object of that name anywhere in the scene.
  ff::Object* named(const std::string& name) {
    std::function<ff::Object*(ff::Object&)> walk = [&](ff::Object& o) -> ff::Object* {
      if (o.name == name && !o.destroyed()) return &o;
      for (ff::Object* c : o.children())
        if (ff::Object* f = walk(*c)) return f;
      return nullptr;
    };
    for (ff::Object* r : engine->roots())
      if (ff::Object* f = walk(*r)) return f;
    return nullptr;
  }
  // Opens the pause overlay and scrolls the options page to the row, then taps the button in it.
  void tapOption(const std::string& row, const std::string& button) {
    ui().topause_new();
    frames(1);
    ff::Object* r = named(row);
    ASSERT_NE(r, nullptr) << row;
    ff::Object* page = r->parent();
    page->get<Scroll_Page>()->ShowRow(*r);
    ASSERT_TRUE(r->activeInHierarchy()) << row << " scrolled into the window";
    tap(r->path() + "/" + button);
  }
  Access_Options& options() { return *named("Access_Options")->get<Access_Options>(); }
};

TEST_F(AccessFixture, EachOptionIsOffByDefaultAndKeptAcrossRestarts) {
  launch();
  ui().topause_new();
  frames(1);
  EXPECT_EQ(ff::textSizeStep(*engine), 0);
  EXPECT_FLOAT_EQ(ff::textScale(*engine), 1.0f);
  EXPECT_FALSE(accessibility::ReduceMotion(store));
  EXPECT_FALSE(accessibility::ClearRanks(store));
  EXPECT_EQ(options().Sprite_ReduceMotion->picture, "BTN_OFF");
  EXPECT_EQ(options().Sprite_ClearRanks->picture, "BTN_OFF");
  EXPECT_EQ(options().Sprite_TextSize[0]->tint, ff::Color::rgb(0x3ad13a)) << "100 % is the one chosen";

  tapOption("Row_TextSize", "BTN_TEXT_SIZE_2");
  tapOption("Row_ReduceMotion", "BTN_REDUCE_MOTION");
  tapOption("Row_ClearRanks", "BTN_CLEAR_RANKS");
  EXPECT_FLOAT_EQ(ff::textScale(*engine), 1.5f) << "applied at once";
  EXPECT_EQ(options().Sprite_TextSize[2]->tint, ff::Color::rgb(0x3ad13a));
  EXPECT_EQ(options().Sprite_TextSize[0]->tint, ff::colors::white);
  EXPECT_EQ(options().Sprite_ReduceMotion->picture, "BTN_ON");
  EXPECT_EQ(options().Sprite_ClearRanks->picture, "BTN_ON");

  launch();  // a new engine on the same store
  ui().topause_new();
  frames(1);
  EXPECT_EQ(ff::textSizeStep(*engine), 2);
  EXPECT_TRUE(accessibility::ReduceMotion(store));
  EXPECT_TRUE(accessibility::ClearRanks(store));
  EXPECT_EQ(options().Sprite_ReduceMotion->picture, "BTN_ON");
  // A caption with room to spare is drawn half as large again, in a box as much taller.
  const ff::Label& title = *named("Group_Access")->find("Title")->get<ff::Label>();
  EXPECT_FLOAT_EQ(title.fitted().size, title.fontSize * 1.5f);
  EXPECT_GE(title.boxOnScreen().size.y,
            engine->textMetrics().height(1, title.fitted().font, title.fontSize * 1.5f) - 0.01f);

  // Back to 100 %: the same caption at its own size again, and the choice kept.
  tapOption("Row_TextSize", "BTN_TEXT_SIZE_0");
  EXPECT_FLOAT_EQ(title.fitted().size, title.fontSize);
  launch();
  EXPECT_EQ(ff::textSizeStep(*engine), 0);
}

TEST_F(AccessFixture, ATextTooLongForItsBoxAtTheLargestSizeIsSetSmallerNeverCut) {
  store.setInt(ff::kTextSizeKey, 2);
  launch();
  ff::Object& o = engine->createUI("Probe");
  auto& l = o.add<ff::Label>("A caption long enough to need its second line", 20.0f, ff::Align::Left);
  l.box(260, 2);
  const ff::TextFit& f = l.fitted();
  EXPECT_FALSE(f.cut);
  EXPECT_LE(f.width, 260.01f);
  EXPECT_LE(f.lines, 2);
  EXPECT_GE(f.size, l.fontSize * l.minScale) << "the floor is that of the label's own size";
  EXPECT_LE(f.size, l.fontSize * 1.5f);
}

// Reduced motion: the battle's own shake, flash and sparks, asked for as the battle asks for them.
TEST_F(AccessFixture, ReducedMotionStartsNoShakeNoFlashAndFewerSparks) {
  struct Case {
    bool reduce;
  };
  for (const Case c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.reduce ? "reduced" : "full motion");
    store.setInt(accessibility::kReduceMotionKey, c.reduce ? 1 : 0);
    launch();
    ff::Object* rig = named("CameraShake");
    ASSERT_NE(rig, nullptr);
    const ff::Vec2 rest = engine->camera().position;
    float farthest = 0;
    g().Shake_Cam(fx::shake::Heavy);
    for (int i = 0; i < 30; ++i) {
      frames(1);
      const ff::Vec2 at = engine->camera().position;
      farthest = std::max(farthest, std::hypot(at.x - rest.x, at.y - rest.y));
    }
    EXPECT_EQ(fx::counts().shakes, c.reduce ? 0 : 1);
    if (c.reduce)
      EXPECT_EQ(farthest, 0.0f) << "the camera never left its rest";
    else
      EXPECT_GT(farthest, 0.0f);

    // A button's flash and a run of hit sparks, asked for directly.
    Manager_Effect& m = *Manager_Effect::instance;
    const std::size_t ui0 = m.UiRoot->children().size(), field0 = m.FieldRoot->children().size();
    fx::EffectAt(fx::effect::ButtonFlash, *g().Skill_Button[0]);
    for (int i = 0; i < 9; ++i) fx::Hit(fx::kNormalHit, {0, 0});
    EXPECT_EQ(m.UiRoot->children().size() - ui0, c.reduce ? 0u : 1u) << "the flash";
    EXPECT_EQ(m.FieldRoot->children().size() - field0, c.reduce ? 3u : 9u) << "the sparks";
  }
}

// Colours as a viewer with a colour-vision deficiency sees them (linear-light matrices for full
// protanopia, deuteranopia and tritanopia), compared in CIELAB.
struct Lab {
  double L, a, b;
};
double toLinear(double c) {
  c /= 255;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
Lab lab(std::array<double, 3> lin) {
  const double X = 0.4124 * lin[0] + 0.3576 * lin[1] + 0.1805 * lin[2];
  const double Y = 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2];
  const double Z = 0.0193 * lin[0] + 0.1192 * lin[1] + 0.9505 * lin[2];
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
  const double fx = f(X / 0.95047), fy = f(Y), fz = f(Z / 1.08883);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}
using Matrix = std::array<std::array<double, 3>, 3>;
constexpr Matrix kNormal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
constexpr Matrix kProtan{
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeutan{
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritan{
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};
Lab seen(ff::Color c, const Matrix& m) {
  const std::array<double, 3> in{toLinear(c.r), toLinear(c.g), toLinear(c.b)};
  std::array<double, 3> out{};
  for (int i = 0; i < 3; ++i)
    out[static_cast<std::size_t>(i)] =
        std::clamp(m[static_cast<std::size_t>(i)][0] * in[0] + m[static_cast<std::size_t>(i)][1] * in[1] +
                       m[static_cast<std::size_t>(i)][2] * in[2],
                   0.0, 1.0);
  return lab(out);
}
// The least difference between any two ranks' colours under the matrix.
double closest(bool clear, const Matrix& m) {
  double least = 1e9;
  for (int a = 0; a <= 5; ++a)
    for (int b = a + 1; b <= 5; ++b) {
      const Lab x = seen(Game_Script_Armor::RankColour(a, clear), m),
                y = seen(Game_Script_Armor::RankColour(b, clear), m);
      least = std::min(least, std::hypot(x.L - y.L, x.a - y.a, x.b - y.b));
    }
  return least;
}

TEST(RankColours, TheClearColoursStayApartUnderEachDeficiencyAndStepDownInLightness) {
  const struct {
    const char* name;
    const Matrix* m;
  } kViews[] = {{"normal", &kNormal}, {"protanopia", &kProtan}, {"deuteranopia", &kDeutan}, {"tritanopia", &kTritan}};
  for (const auto& v : kViews) EXPECT_GT(closest(true, *v.m), 20.0) << v.name;
  // The usual colours run two ranks together for a red-blind eye: the test tells the two apart.
  EXPECT_LT(closest(false, kProtan), 10.0);
  for (int r = 1; r <= 5; ++r)
    EXPECT_GT(seen(Game_Script_Armor::RankColour(r - 1, true), kNormal).L -
                  seen(Game_Script_Armor::RankColour(r, true), kNormal).L,
              7.0)
        << "rank " << r << " is darker than the one below it";
  EXPECT_EQ(Game_Script_Armor::RankColour(9, true), Game_Script_Armor::RankColour(5, true)) << "past the top, the top";
  EXPECT_EQ(Game_Script_Armor::RankColour(-1, true), ff::colors::white);
}

TEST_F(AccessFixture, TheArmorFramesTakeTheClearColoursAtOnceAndKeepTheirStars) {
  launch([](GameData& d) {
    for (int h = 0; h < 5; ++h) d.HeroRank[static_cast<std::size_t>(h)] = h;
  });
  ui().Select_Bot(5);
  frames(1);
  Game_Script_Armor& armor = *Game_Script_Armor::instance;
  auto stars = [&](int h) {
    int lit = 0;
    ff::Object* row = armor.Ob_HeroArmor_Star[static_cast<std::size_t>(h)];
    if (!row || !row->get<SetGradeStar>()) return -1;
    for (ff::Sprite* s : row->get<SetGradeStar>()->Sprite_Star) lit += s && s->picture != "star_empty" ? 1 : 0;
    return lit;
  };
  for (int h = 0; h < 5; ++h) {
    EXPECT_EQ(armor.Sprite_Flame_H_H_bg[static_cast<std::size_t>(h)]->tint, Game_Script_Armor::RankColour(h, false))
        << h;
    EXPECT_EQ(stars(h), h + 1) << h;
  }
  tapOption("Row_ClearRanks", "BTN_CLEAR_RANKS");
  for (int h = 0; h < 5; ++h) {
    EXPECT_EQ(armor.Sprite_Flame_H_H_bg[static_cast<std::size_t>(h)]->tint, Game_Script_Armor::RankColour(h, true))
        << h;
    EXPECT_EQ(armor.Sprite_Flame_H_C_2_bg[static_cast<std::size_t>(h)]->tint,
              Game_Script_Armor::RankColour(h + 1, true))
        << h;
    EXPECT_EQ(stars(h), h + 1) << "the stars still count rank " << h;
  }
  // The options' strip shows the same six.
  for (int r = 0; r < 6; ++r)
    EXPECT_EQ(options().Panel_Rank[static_cast<std::size_t>(r)]->color, Game_Script_Armor::RankColour(r, true));
}

}  // namespace
}  // namespace fftest
