// Drawing only what changed: the tile bookkeeping, and the real battle drawn that way matching,
// pixel for pixel, the same frames drawn whole.
#include "platform/sdl/damage.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_fixture.hpp"
#include "platform/sdl/renderer.hpp"
#include "screens/game_script_ui.hpp"

namespace {

using ff::sdl::DamageGrid;
using ff::sdl::PixelRect;

struct Item {
  PixelRect rect;
  std::uint64_t sig;
};

// Runs two frames over a 320 x 320 target and returns what the second one redraws.
std::vector<PixelRect> changed(const std::vector<Item>& first, const std::vector<Item>& second) {
  DamageGrid grid;
  for (const auto* frame : {&first, &second}) {
    grid.begin(320, 320);
    for (const Item& i : *frame) grid.add(i.rect, i.sig);
    if (frame == &first) grid.finish();
  }
  return grid.finish();
}

PixelRect bounds(const std::vector<PixelRect>& rects) {
  PixelRect b;
  for (const auto& r : rects) b = b.unite(r);
  return b;
}

TEST(DamageGrid, RedrawsTheTilesOfWhatChangedAndNothingElse) {
  const Item back{{0, 0, 320, 320}, 1};
  const Item a{{40, 40, 20, 20}, 2};
  const Item b{{200, 200, 50, 10}, 3};
  struct Case {
    const char* what;
    std::vector<Item> first, second;
    PixelRect expect;  // bounding box of the redrawn part; empty: nothing
  };
  const std::vector<Case> cases{
      {"same frame", {back, a, b}, {back, a, b}, {}},
      {"one item moved", {back, a, b}, {back, {{100, 40, 20, 20}, 2}, b}, {32, 32, 96, 32}},
      {"one item changed looks", {back, a, b}, {back, {a.rect, 9}, b}, {32, 32, 32, 32}},
      {"one item gone", {back, a, b}, {back, a}, {192, 192, 64, 32}},
      {"one item new", {back, a}, {back, a, b}, {192, 192, 64, 32}},
      {"overlapping items swap order",
       {back, a, {{50, 50, 4, 4}, 4}},
       {back, {{50, 50, 4, 4}, 4}, a},
       {32, 32, 32, 32}},
      {"the background changed", {back, a}, {{back.rect, 7}, a}, {0, 0, 320, 320}},
      {"an item off the target", {back, {{400, 400, 9, 9}, 5}}, {back}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PixelRect got = bounds(changed(c.first, c.second));
    EXPECT_EQ(got.x, c.expect.x);
    EXPECT_EQ(got.y, c.expect.y);
    EXPECT_EQ(got.w, c.expect.w);
    EXPECT_EQ(got.h, c.expect.h);
  }
}

TEST(DamageGrid, MergesColumnsOfTilesAndRepaintsWholeAfterInvalidateOrResize) {
  DamageGrid grid;
  grid.begin(320, 320);
  grid.add({0, 0, 320, 320}, 1);
  ASSERT_EQ(grid.finish().size(), 1u);
  EXPECT_TRUE(grid.wasWhole());  // the first frame

  // A tall thin item appears: one rectangle, not one per tile row.
  grid.begin(320, 320);
  grid.add({0, 0, 320, 320}, 1);
  grid.add({70, 10, 10, 200}, 2);
  const auto& tall = grid.finish();
  ASSERT_EQ(tall.size(), 1u);
  EXPECT_EQ(tall[0].x, 64);
  EXPECT_EQ(tall[0].y, 0);
  EXPECT_EQ(tall[0].h, 224);
  EXPECT_FALSE(grid.wasWhole());

  grid.invalidate();
  grid.begin(320, 320);
  EXPECT_EQ(grid.finish()[0].w, 320);
  EXPECT_TRUE(grid.wasWhole());

  grid.begin(200, 100);  // a new size: nothing of the old frame is known to be there
  const auto& resized = grid.finish();
  ASSERT_EQ(resized.size(), 1u);
  EXPECT_EQ(resized[0].w, 200);
  EXPECT_EQ(resized[0].h, 100);
}

class DrawnBattle : public fftest::BattleFixture {};

// The real battle, menu and all, drawn both ways over a few seconds of play with menu changes:
// every compared frame must be identical.
TEST_F(DrawnBattle, DrawingWhatChangedGivesTheFramesDrawingEverythingGives) {
  launch();
  auto changedOnly = ff::sdl::makeSoftwareRenderer(FIVEFOLD_SOURCE_DATA_DIR, 360, 640);
  auto whole = ff::sdl::makeSoftwareRenderer(FIVEFOLD_SOURCE_DATA_DIR, 360, 640, ff::sdl::defaultFontFamilies(),
                                             ff::sdl::Redraw::Whole);
  int compared = 0, mismatched = 0;
  for (int f = 0; f < 420; ++f) {
    if (f == 100) Game_Script_UI::instance->Select_Bot(1);
    if (f == 160) Game_Script_UI::instance->Select_Bot(0);
    if (f == 200) g().Upgrade_Hero(0);
    engine->tick(1.0f / 60.0f);
    engine->draw(*changedOnly);
    engine->draw(*whole);
    if (f % 7 != 0) continue;
    ++compared;
    const auto a = changedOnly->readPixels(), b = whole->readPixels();
    if (a.pixels != b.pixels) {
      ++mismatched;
      ADD_FAILURE() << "frame " << f << " differs";
      if (mismatched > 3) break;
    }
  }
  EXPECT_EQ(mismatched, 0);
  EXPECT_GT(compared, 50);
  // And it did draw less: a battle frame changes far less than the whole screen.
  const auto s = changedOnly->stats();
  EXPECT_LT(static_cast<double>(s.drawnPixels), 0.6 * static_cast<double>(s.frames) * 360 * 640);
}

}  // namespace
