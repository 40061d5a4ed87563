// The battle's popups and the menu's overlays drawn over a running battle: their body hides what
// is behind it, and what is behind is dimmed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "battle/battle_fixture.hpp"
#include "platform/sdl/renderer.hpp"
#include "platform/widgets.hpp"
#include "screens/game_script_ui.hpp"

namespace {

constexpr int kWidth = 360, kHeight = 640;  // half the reference size
constexpr float kScale = kWidth / ff::kRefWidth;

struct PopupCase {
  const char* name;
  std::function<void(Game_Script&, Game_Script_UI&)> open;
  std::function<ff::Object*(Game_Script&, Game_Script_UI&)> root;
};

const PopupCase kPopups[] = {
    {"pause", [](Game_Script& g, Game_Script_UI&) { g.topause(); },
     [](Game_Script& g, Game_Script_UI&) { return g.UI_POPUP[2]; }},
    {"statistics", [](Game_Script& g, Game_Script_UI&) { g.toinfor(); },
     [](Game_Script& g, Game_Script_UI&) { return g.UI_POPUP[5]; }},
    {"exit confirmation", [](Game_Script& g, Game_Script_UI&) { g.toexit_inven(); },
     [](Game_Script& g, Game_Script_UI&) { return g.UI_POPUP[8]; }},
    {"hero information", [](Game_Script&, Game_Script_UI& m) { m.tocharinfor(0); },
     [](Game_Script&, Game_Script_UI& m) { return m.UI_INVEN_ALL[1]; }},
    {"quests", [](Game_Script&, Game_Script_UI& m) { m.toquest(); },
     [](Game_Script&, Game_Script_UI& m) { return m.UI_INVEN_ALL[3]; }},
};

class DrawnPopups : public fftest::BattleFixture {
 protected:
  std::unique_ptr<ff::sdl::SdlRenderer> renderer =
      ff::sdl::makeSoftwareRenderer(FIVEFOLD_SOURCE_DATA_DIR, kWidth, kHeight);

  ff::sdl::Image frame() {
    frames(1);
    engine->draw(*renderer);
    return renderer->readPixels();
  }
  // Everything the battle draws under a popup: the fighters and the ground.
  void showField(bool shown) {
    g().PlayerOb_All->setActive(shown);
    g().EnemyOb_All->setActive(shown);
    g().OB_MAP->setActive(shown);
  }
};

int brightness(ff::Color c) { return c.r + c.g + c.b; }

TEST_F(DrawnPopups, TheBodyHidesTheBattleAndWhatIsAroundItIsDimmed) {
  for (const PopupCase& p : kPopups) {
    SCOPED_TRACE(p.name);
    launch();
    seconds(2);  // numbers and pickups in the air
    const ff::sdl::Image plain = frame();
    p.open(g(), *Game_Script_UI::instance);
    ff::Object* root = p.root(g(), *Game_Script_UI::instance);
    const ff::Object* box = root ? root->find("Box") : nullptr;
    const ff::Sprite* body = box ? box->get<ff::Sprite>() : nullptr;
    ASSERT_NE(body, nullptr);
    const ff::sdl::Image over = frame();
    ASSERT_TRUE(root->activeInHierarchy());
    showField(false);
    const ff::sdl::Image overNothing = frame();
    showField(true);

    // Inside the body (clear of its rounded corners) not one pixel depends on what is behind.
    const ff::Vec2 c = box->worldPosition() * kScale, half = body->size * (0.5f * kScale);
    const int inset = 20;
    int differing = 0;
    for (int y = static_cast<int>(c.y - half.y) + inset; y < static_cast<int>(c.y + half.y) - inset; ++y)
      for (int x = static_cast<int>(c.x - half.x) + inset; x < static_cast<int>(c.x + half.x) - inset; ++x)
        if (over.pixels[static_cast<std::size_t>(y * kWidth + x)] !=
            overNothing.pixels[static_cast<std::size_t>(y * kWidth + x)])
          ++differing;
    EXPECT_EQ(differing, 0);

    // Outside it the battle is still seen, at well under half its brightness.
    int dimmed = 0, seen = 0;
    for (int y = 60; y < kHeight; y += 7)
      for (int x = 3; x < kWidth; x += 7) {
        if (x > c.x - half.x && x < c.x + half.x && y > c.y - half.y && y < c.y + half.y) continue;
        const int before = brightness(plain.at(x, y));
        if (before < 90) continue;
        ++seen;
        if (brightness(over.at(x, y)) * 5 <= before * 2) ++dimmed;
      }
    ASSERT_GT(seen, 200);
    EXPECT_GT(dimmed, seen * 9 / 10);
  }
}

}  // namespace
