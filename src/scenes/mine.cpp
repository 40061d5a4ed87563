// "10_Mine": the miner, the rock that taps speed up, the gems waiting and the two upgrades.
#include <string>

#include "activities/mine_axe.hpp"
#include "activities/mine_manager.hpp"
#include "activities/mine_script.hpp"
#include "activities/mine_shop.hpp"
#include "flow/display_components.hpp"
#include "flow/menu_builder.hpp"
#include "flow/scene_buttons.hpp"
#include "flow/sound_bank.hpp"
#include "platform/widgets.hpp"
#include "scenes/scene_parts.hpp"
#include "scenes/scenes.hpp"
#include "tables/language_labels.hpp"

namespace scenes {
namespace {

// Builds the mine's screen in one pass and leaves the running of it to components. setupMine
// creates the script and the shop first, because the buttons need those objects as targets. It
// then lays out the widgets and hands the script, the shop and the board pointers to the labels,
// bars and buttons they work with. A tap goes from a button to its target by an operation's name,
// so a name changed on one side alone breaks the link. The miner's strikes come from the clips in
// minerLooks, which carry the axe's collider into the rock's.
constexpr int kDepth = 20;
const ff::Color kCave = ff::Color::rgb(0x1b1720);
const ff::Color kPanel = ff::Color::rgb(0x2a2431);
const ff::Color kSoft = ff::Color::rgb(0xc9bfd3);

// The miner swings while the mine runs and rests when it stops; the axe's head meets the rock
// near the end of each swing, which its collider reports.
ff::Animator& minerLooks(ff::Object& miner, ff::Object& axe) {
  auto& ani = miner.add<ff::Animator>();
  // The rest positions are copied here and each pose is computed from them, not from the last
  // frame, so repeated swings cannot drift. Both objects must already stand in their places when
  // this function is called.
  const ff::Vec2 minerAt = miner.position, axeAt = axe.position;
  // The clips outlive this call, so the axe is held by a reference that is asked again on each
  // pose. When it gives null, only the miner moves.
  ff::ObjectRef axeRef(&axe);
  auto pose = [minerAt, axeAt, axeRef](ff::Object& m, float swing) {
    m.position = {minerAt.x + 10 * swing, minerAt.y + 4 * swing};
    if (ff::Object* a = axeRef.get()) {
      // With the axe laid at (190, 590), swing 0 puts it at (190, 530) turned to 70, and swing 1
      // at (340, 620) turned to -60. The rock's collider is 300 wide around x 450, so its near
      // edge is at 300: the axe is clear of it at rest and inside it at full swing.
      a->rotation = 70 - 130 * swing;
      a->position = {axeAt.x + 150 * swing, axeAt.y - 60 + 90 * swing};
    }
  };
  ani.clips.push_back({"Idle", 1.2f, true, [pose](ff::Object& m, float) { pose(m, 0); }, false});
  ani.clips.push_back({"Mining", 0.9f, true,
                       [pose](ff::Object& m, float t) {
                         // Wind up slowly, strike fast, hold a moment on the rock.
                         const float k = t < 0.55f  ? 0.1f * (t / 0.55f)
                                         : t < 0.7f ? 0.1f + 0.9f * ((t - 0.55f) / 0.15f)
                                                    : 1.0f - (t - 0.7f) / 0.2f * 1.0f;
                         // For example, t = 0.55 gives 0.1, 0.625 gives 0.55, 0.7 gives 1 and 0.8
                         // gives 0.5. The swing is back at 0 when the 0.9 second clip ends, so the
                         // loop joins without a jump. The clamp keeps a t past the end from
                         // swinging the axe backwards.
                         pose(m, k < 0 ? 0 : k);
                       },
                       false});
  // Both clips loop, so the miner stays in one until the other's trigger is fired on the returned
  // animator.
  ani.triggers = {{"Start_Mine", "Mining"}, {"End_Mine", "Idle"}};
  ani.defaultClip = "Idle";
  return ani;
}

ff::Object& bigButton(menu::Builder& b, ff::Object& parent, const char* name, ff::Vec2 at, ff::Vec2 size,
                      ff::Object* target, const char* op, const char* picture, int text) {
  auto& o = b.button(parent, name, at, size, target, op);
  o.add<ff::Sprite>(picture, size, kDepth + 2);
  b.caption(o, "Label", {0, -2}, 34, text, size.x - 30, ff::Align::Center, ff::colors::white, kDepth + 3);
  return o;
}

// One upgrade row: name, level, what it gives now, and the button with its price in gold.
void upgradeRow(menu::Builder& b, ff::Object& parent, Mine_Shop& shop, ff::Object& shopObject, float y, bool speed) {
  auto& row = b.node(parent, speed ? "Row_Speed" : "Row_Max", {360, y});
  row.add<ff::Sprite>("Row_Frame", ff::Vec2{660, 104}, kDepth);
  b.caption(row, "Label_Name", {-300, -22}, 28, speed ? 1304 : 1305, 260, ff::Align::Left, menu::kGold, kDepth + 1);
  auto& lv = b.label(row, "Label_Lv", {-300, 20}, 24, ff::Align::Left, kSoft, kDepth + 1, 110);
  auto& now = b.label(row, "Label_Now", {-180, 20}, 24, ff::Align::Left, ff::colors::white, kDepth + 1, 260);
  auto& btn = b.button(row, "Btn_Upgrade", {200, 0}, {220, 80}, &shopObject, speed ? "upgrade_speed" : "upgrade_max");
  btn.add<ff::Sprite>("Btn_Green_On", ff::Vec2{220, 80}, kDepth + 1);
  b.sprite(btn, "Icon_Gold", "Icon_Gold", {34, 34}, {-62, 0}, kDepth + 2);
  auto& price = b.label(btn, "Label_Price", {14, -1}, 28, ff::Align::Center, ff::colors::white, kDepth + 2, 120);
  // This stands at the button's own spot but is a child of the row, so it can be shown while the
  // button is hidden. It starts hidden.
  auto& last = b.node(row, "Label_Last", {200, 0});
  b.caption(last, "Label", {0, 0}, 26, 1306, 210, ff::Align::Center, menu::kDim, kDepth + 1);
  last.setActive(false);
  // Each row must fill its own five fields: a mix-up here would show one upgrade's level or price
  // in the other's row.
  if (speed) {
    shop.Label_SpeedLv = &lv;
    shop.Label_NowSpeed = &now;
    shop.Label_Price_Speed = &price;
    shop.UI_UPGRADEBTN_SPEED = &btn;
    shop.UI_UPGRADELABEL_SPEED = &last;
  } else {
    shop.Label_MaxLv = &lv;
    shop.Label_NowMax = &now;
    shop.Label_Price_Max = &price;
    shop.UI_UPGRADEBTN_MAX = &btn;
    shop.UI_UPGRADELABEL_MAX = &last;
  }
}

}  // namespace

void setupMine(ff::Engine& e) {
  addStartUpManagers(e, "10_Mine");
  MineManager::Instance();
  auto& root = addPlainUiRoot(e, kCave);
  menu::Builder b{e};
  const int lang = CurrentLanguageIndex();
  // A language without a font slot of its own falls back to font 0; otherwise the language index
  // itself is the font.
  b.font = LanguageSetFontSlot(lang) >= 0 ? lang : 0;

  auto& scriptObject = e.create("Mine_Script");
  auto& script = scriptObject.add<Mine_Script>();
  auto& shopObject = e.create("Mine_Shop");
  auto& shop = shopObject.add<Mine_Shop>();

  // The cave's darker floor under the miner and the rock.
  auto& floor = b.node(root, "Floor", {360, 780});
  floor.add<ff::Panel>(ff::Vec2{720, 200}, ff::Color::rgb(0x14111a), -90);

  // Header: back, title.
  auto& header = b.node(root, "Header", {360, 70});
  header.add<ff::Panel>(ff::Vec2{720, 140}, kPanel, kDepth - 2);
  auto& back = b.button(header, "Btn_Back", {-300, 0}, {96, 96}, &scriptObject, "tolobby");
  // The back key leads out as the arrow does.
  e.create("ToBackBtn").add<ToBackBtn>().BackScene = "Lobby";
  back.add<ff::Sprite>("Arrow_Left", ff::Vec2{64, 64}, kDepth + 2);
  b.caption(header, "Label_Title", {0, 0}, 48, 1300, 420, ff::Align::Center, menu::kGold, kDepth + 2);

  // Gold and gems held (the upgrades are paid in gold, the gems collected land here).
  auto& top = b.node(root, "UI_TOPFORM", {360, 172});
  top.add<ff::Panel>(ff::Vec2{720, 56}, ff::Color::rgb(0x14111a), kDepth - 2);
  b.sprite(top, "Icon_Gold", "Icon_Gold", {36, 36}, {-300, 0}, kDepth);
  b.sprite(top, "Icon_Gem", "Icon_Gem", {36, 36}, {60, 0}, kDepth);
  auto& form = top.add<UI_TOPFORM>();
  form.LABEL_GOLD = &b.label(top, "LABEL_GOLD", {-272, 0}, 28, ff::Align::Left, ff::colors::white, kDepth, 300);
  form.LABEL_GEM = &b.label(top, "LABEL_GEM", {88, 0}, 28, ff::Align::Left, ff::colors::white, kDepth, 260);

  // The board: both levels with what they give now, and the time until the mine is full.
  auto& board = b.node(root, "Mine_Board", {360, 292});
  board.add<ff::Sprite>("Row_Frame", ff::Vec2{680, 164}, kDepth);
  auto& boardView = board.add<Mine_Board>();
  const int kCaptions[3] = {1304, 1305, 1450};
  ff::Label* values[3] = {};
  // Cells stand at x -224, 0 and 224 from the board's centre. The first two reuse the captions of
  // the upgrade rows and carry a level; the third, the time until full, has none.
  for (int i = 0; i < 3; ++i) {
    const float x = -224.0f + 224.0f * static_cast<float>(i);
    auto& cell = b.node(board, "Cell_" + std::to_string(i), {x, 0});
    b.caption(cell, "Label_Name", {0, -48}, 24, kCaptions[i], 200, ff::Align::Center, menu::kGold, kDepth + 1);
    values[i] = &b.label(cell, "Label_Value", {0, 6}, 40, ff::Align::Center, ff::colors::white, kDepth + 1, 200);
    if (i < 2) {
      auto& lv = b.label(cell, "Label_Lv", {0, 50}, 22, ff::Align::Center, kSoft, kDepth + 1, 200);
      (i == 0 ? boardView.Label_SpeedLv : boardView.Label_MaxLv) = &lv;
    }
  }
  boardView.Label_Interval = values[0];
  boardView.Label_Cap = values[1];
  boardView.Label_FullIn = values[2];

  // The rock (taps) and the miner with his axe.
  auto& rock = b.node(root, "Rock", {450, 560});
  rock.tag = "MineRock";
  rock.add<ff::Sprite>("Mine_Rock", ff::Vec2{330, 264}, kDepth);
  // One collider serves both the taps on the rock's button and the contacts of the axe's head.
  rock.add<ff::Collider>(ff::Vec2{300, 240});
  rock.add<ff::Button>().pressedScale = 0.97f;
  rock.add<UIButtonMessageInt>(&scriptObject, "touch_mine");
  for (int k = 0; k < 4; ++k) {
    const ff::Vec2 spots[] = {{-70, -40}, {30, -70}, {80, 10}, {-20, 40}};
    // The spots are offsets from the rock's centre, so the first lands at (380, 520) on the
    // screen.
    script.POS_EF.push_back(&b.node(rock, std::string("POS_EF_") + std::to_string(k), spots[k]));
  }
  script.EffectParent = &rock;
  script.EF_HIT = MineSpark("FX_Hit_Normal", 110);

  auto& miner = b.node(root, "Miner", {190, 590});
  miner.add<ff::Sprite>("Miner", ff::Vec2{180, 225}, kDepth + 4);
  auto& axe = b.node(root, "Axe", {190, 590});
  axe.add<ff::Sprite>("Mine_Pickaxe", ff::Vec2{120, 120}, kDepth + 5);
  // Only the head can strike: a 40 by 40 box set 40 above the axe's centre, leaving the handle
  // out.
  auto& axeHead = axe.add<ff::Collider>(ff::Vec2{40, 40}, -1);
  axeHead.offset = {0, -40};
  axeHead.reportsContacts = true;
  auto& strike = axe.add<Mine_Axe>();
  strike.SFX_HIT = std::string(clips::Hit);
  strike.FX_HIT = MineSpark("FX_Slash_0", 90);
  strike.FX_PARENT = &root;
  // The axe hangs from the root, not from the miner, which is why the poses move both. This call
  // comes after both are placed because it takes their positions as the rest pose.
  script.MinerAni = &minerLooks(miner, axe);

  // What the mine holds and how long until the next gem.
  auto& count = b.node(root, "Count", {360, 790});
  b.sprite(count, "Icon_Gem", "Icon_Gem", {56, 56}, {-90, 0}, kDepth + 1);
  auto& gems = b.label(count, "LABEL_GETGEM", {-50, 0}, 56, ff::Align::Left, ff::colors::white, kDepth + 1, 130);
  gems.text = "0";
  script.LABEL_GETGEM = &gems;
  script.LABEL_MAXGEM = &b.label(count, "LABEL_MAXGEM", {90, 6}, 30, ff::Align::Left, kSoft, kDepth + 1, 150);
  auto& barObject = b.node(root, "Bar_Regen", {360, 860});
  auto& bar = barObject.add<ff::ProgressBar>();
  bar.size = {440, 22};
  bar.value = 0;
  bar.backPicture = "Bar_Back";
  bar.frontPicture = "Bar_Gauge";
  bar.depth = kDepth + 1;
  script.Bar_Regen = &bar;
  script.LABEL_REGENGEM = &b.label(root, "LABEL_REGENGEM", {360, 898}, 24, ff::Align::Center, kSoft, kDepth + 1, 300);
  b.caption(root, "Label_Hint", {360, 400}, 24, 1303, 640, ff::Align::Center, kSoft, kDepth + 1);

  // The start and collect buttons share one place and size, so with both active one would cover
  // the other. The script holds both.
  script.BTN_START =
      &bigButton(b, root, "BTN_START", {360, 975}, {300, 100}, &scriptObject, "tostart", "Btn_Green_On", 1301);
  script.BTN_GETGEM =
      &bigButton(b, root, "BTN_GETGEM", {360, 975}, {300, 100}, &scriptObject, "GetGem", "Btn_SS", 1302);

  // The upgrades.
  auto& shopPanel = b.node(root, "Shop", {360, 1170});
  shopPanel.add<ff::Panel>(ff::Vec2{720, 220}, kPanel, kDepth - 2);
  // The rows hang from the root, so 1106 and 1216 are heights on the screen; under the shop panel,
  // itself at 1170, they would fall below the 1280 high screen. Hiding the panel therefore does
  // not hide them.
  upgradeRow(b, root, shop, shopObject, 1106, true);
  upgradeRow(b, root, shop, shopObject, 1216, false);

  // The overlay exists only when test mode is already on as the scene is set up. Its depth of 900
  // keeps it over the rest of the screen, which stays near kDepth.
  if (MineManager::Instance().TestMode) {
    auto& o = b.label(root, "Mine_TestOverlay", {20, 170}, 22, ff::Align::Left, ff::colors::yellow, 900, 400);
    o.box(400, 2);
    o.object().add<Mine_TestOverlay>().Label_Text = &o;
  }
}

}  // namespace scenes
