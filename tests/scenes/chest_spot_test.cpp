// The chest stands where no fighter, nor a fighter's bars and level, is drawn over it, through a
// few seconds of fighting, lunges included, in waves that bring every size of monster the stage
// table has: plain ones, area attackers on the back and front rows, both kinds of boss.
#include <gtest/gtest.h>

#include <memory>

#include "battle/battle_fixture.hpp"
#include "battle/pickups.hpp"
#include "platform/sdl/renderer.hpp"
#include "platform/widgets.hpp"
#include "screens/game_script_option.hpp"

namespace {

constexpr int kWidth = 360, kHeight = 640;  // half the reference size
constexpr float kScale = kWidth / ff::kRefWidth;

class ChestSpot : public fftest::BattleFixture {
 protected:
  std::unique_ptr<ff::sdl::SdlRenderer> renderer =
      ff::sdl::makeSoftwareRenderer(FIVEFOLD_SOURCE_DATA_DIR, kWidth, kHeight);

  ff::sdl::Image draw() {
    engine->draw(*renderer);
    return renderer->readPixels();
  }
  void showFighters(bool shown) {
    g().PlayerOb_All->setActive(shown);
    g().EnemyOb_All->setActive(shown);
  }
  // Pixels of the chest's closed look that the fighters change, drawn as they stand now.
  int coveredPixels() {
    ff::Object& chest = *g().ChestOb;
    chest.setActive(true);  // shown whatever the wave's roll
    const ff::Sprite& look = *chest.get<Item_Chest>()->OB_CLOSE->get<ff::Sprite>();
    const ff::Vec2 w = look.object().worldPosition() + look.offset;
    const ff::Camera& cam = engine->camera();
    const ff::Vec2 at = cam.worldToRef(w);
    const float cx = at.x * kScale, cy = at.y * kScale;
    const float k = cam.pixelsPerUnit();
    const float hw = look.size.x * k * kScale / 2, hh = look.size.y * k * kScale / 2;
    // On the field, below the stage plate and the party damage, above the skill bar.
    EXPECT_GT(cy - hh, 190 * kScale);
    EXPECT_LT(cy + hh, 660 * kScale);
    const ff::sdl::Image with = draw();
    showFighters(false);
    const ff::sdl::Image without = draw();
    showFighters(true);
    int covered = 0;
    for (int y = static_cast<int>(cy - hh); y < static_cast<int>(cy + hh); ++y)
      for (int x = static_cast<int>(cx - hw); x < static_cast<int>(cx + hw); ++x) {
        const auto at = static_cast<std::size_t>(y * kWidth + x);
        if (with.pixels[at] != without.pixels[at]) ++covered;
      }
    return covered;
  }
};

TEST_F(ChestSpot, NoFighterIsDrawnOverTheChestAtAnyZoom) {
  for (const int zoom : {0, 1, 2, 3})
    for (const int wave : {1, 9, 10, 30}) {
      SCOPED_TRACE(::testing::Message() << "zoom " << zoom << ", wave " << wave);
      launch([wave](GameData& d) { d.ClearStage = wave; });
      engine->prefs().setInt("WideCam", zoom);
      Game_Script_Option::instance->SetUI_WideCam();
      for (int f = 0; f < 180; f += 4) {
        frames(4);
        EXPECT_EQ(coveredPixels(), 0) << "frame " << f;
      }
    }
}

}  // namespace
