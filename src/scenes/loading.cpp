// "Loading": the short screen between two battles (after a defeat, a language change or a cloud
// load). The record stays in memory with its manager; the tables are read again by the battle.
#include "flow/loading.hpp"

#include "platform/widgets.hpp"
#include "scenes/scene_parts.hpp"
#include "scenes/scenes.hpp"
#include "tables/heroes.hpp"
#include "tables/language_labels.hpp"

namespace scenes {

namespace {
constexpr int kLoadingText = 1299;
}  // namespace

void setupLoading(ff::Engine& e) {
  addStartUpManagers(e, "GamePlay");
  auto& root = addPlainUiRoot(e, ff::Color::rgb(0x15121c));

  auto& art = e.createUI("Art", &root);
  art.position = {360, 520};
  art.add<ff::Sprite>(tables::HeroPicture(0, 5), ff::Vec2{208, 260});
  auto& bob = art.add<ff::Tween>(ff::TweenTarget::Position, ff::Vec2{360, 512}, ff::Vec2{360, 528}, 0.9f);
  bob.loop = ff::TweenLoop::PingPong;

  auto& title = e.createUI("Title", &root);
  title.position = {360, 760};
  title.add<ff::Label>("", 48).box(640);
  auto& titleText = title.add<Language_Set_Csv_Plus>();  // "Loading..." in the player's language
  titleText.CSVNUM = kLoadingText;
  titleText.String_Front = "[FFFF66]";
  titleText.String_Back = "[-]";

  auto& bar = addLoadingBar(e, root, 840);

  addLoadingTip(e, root, 960);

  auto& l = e.create("Loading").add<loading>();
  l.Time_Next = 2;
  l.NextScene = "GamePlay";
  l.persent_bar = &bar;
}

}  // namespace scenes
