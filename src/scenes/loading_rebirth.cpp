// "Loading_Rebirth": the moment after a rebirth. The keys and honor just granted count up under
// the rebirth's light, with its sound, then the new run begins in the battle at floor 1.
#include "activities/rebirth_screens.hpp"
#include "activities/reward_history.hpp"
#include "flow/loading.hpp"
#include "flow/menu_builder.hpp"
#include "platform/widgets.hpp"
#include "scenes/scene_parts.hpp"
#include "scenes/scenes.hpp"
#include "tables/language_labels.hpp"

namespace scenes {

namespace {
// Turns its object slowly: the rebirth's light.
class Spin : public ff::Component {
 public:
  float degreesPerSecond = 24;
  // The step is scaled by the frame time, so the speed does not depend on the frame rate: at 24
  // degrees per second a full turn takes 15 seconds.
  void update(float dt) override { object().rotation += degreesPerSecond * dt; }
};
}  // namespace

void setupLoadingRebirth(ff::Engine& e) {
  addStartUpManagers(e, "GamePlay");
  auto& root = addPlainUiRoot(e, ff::Color::rgb(0x140f1f));
  e.create("RewardManager").add<RewardManager>();
  menu::Builder b{e};
  const int lang = CurrentLanguageIndex();
  // When the language has no font slot (a negative result) the builder uses font 0. Otherwise the
  // font is the language index itself; the slot number serves only for the test.
  b.font = LanguageSetFontSlot(lang) >= 0 ? lang : 0;
  const ff::Color gold = menu::kGold, gain = ff::Color::rgb(0x99ff00);

  auto& light = b.node(root, "EF_Rebirth", {360, 520});
  light.add<ff::Sprite>("FX_Rebirth", ff::Vec2{560, 560}, 1);
  light.add<Spin>();
  // This tween changes only the scale while Spin changes only the rotation, so both can run on the
  // light without overwriting each other.
  auto& breathe = light.add<ff::Tween>(ff::TweenTarget::Scale, ff::Vec2{0.92f, 0.92f}, ff::Vec2{1.06f, 1.06f}, 1.1f);
  breathe.loop = ff::TweenLoop::PingPong;
  auto& arrive = b.node(root, "Icon_Rebirth", {360, 520});
  arrive.add<ff::Sprite>("Icon_Rebirth", ff::Vec2{150, 150}, 2);
  auto& grow = arrive.add<ff::Tween>(ff::TweenTarget::Scale, ff::Vec2{0.2f, 0.2f}, ff::Vec2{1, 1}, 0.6f);
  // Once lets the icon grow from a fifth of its size to full size in 0.6 and stay there, unlike
  // the light, which keeps swinging between its two scales.
  grow.loop = ff::TweenLoop::Once;

  b.caption(root, "Title", {360, 190}, 50, 1062, 660, ff::Align::Center, gold, 10);
  auto& stage = b.label(root, "Label_Stage", {360, 262}, 28, ff::Align::Center, menu::kDim, 10, 600);

  auto& gains = b.node(root, "Gains", {360, 860});
  // Depth 5 puts the dark panel over the light (1) and the icon (2) but under its own texts and
  // pictures (10). The children's positions count from the panel's centre, so the keys row at y
  // -45 lies at 815 on the screen.
  gains.add<ff::Panel>(ff::Vec2{560, 200}, ff::Color::rgb(0x000000, 120), 5);
  b.sprite(gains, "Icon_Key", "Key", {64, 64}, {-220, -45}, 10);
  auto& keys = b.label(gains, "Label_Number", {-172, -45}, 52, ff::Align::Left, gain, 10, 270);
  b.caption(gains, "Caption_Key", {250, -45}, 28, 1053, 150, ff::Align::Right, menu::kDim, 10);
  b.sprite(gains, "Icon_Honor", "Honor", {60, 60}, {-220, 50}, 10);
  auto& honor = b.label(gains, "Label_Honer_Num", {-172, 50}, 46, ff::Align::Left, gain, 10, 270);
  b.caption(gains, "Caption_Honor", {250, 50}, 28, 1054, 150, ff::Align::Right, menu::kDim, 10);

  auto& next = b.caption(root, "Label_Next", {360, 1020}, 26, 1063, 640, ff::Align::Center, ff::colors::white, 10);
  next.box(640, 2);

  auto& bar = addLoadingBar(e, root, 1110);
  bar.depth = 10;

  auto& screen = e.create("Rebirth_Loading").add<Rebirth_Loading>();
  // The stage, key and honor labels are created without text. Rebirth_Loading gets them here,
  // after they are built, because it can only reach them through these pointers.
  screen.Label_Number = &keys;
  screen.Label_Honer_Num = &honor;
  screen.Label_Stage = &stage;
  auto& l = e.create("Loading").add<loading>();
  l.Time_Next = 3;
  l.NextScene = "GamePlay";
  l.persent_bar = &bar;
}

}  // namespace scenes
