// "1_AD": the first start-up screen after the splash, once consent is given. It shows the
// title art while the banner and the lobby notice come in, then leads on to the second start-up screen.
#include "platform/widgets.hpp"
#include "scenes/cross_promotion.hpp"
#include "scenes/flow_parts.hpp"
#include "scenes/scene_parts.hpp"
#include "scenes/scenes.hpp"

namespace scenes {

void setupStartScreen(ff::Engine& e) {
  addStartUpManagers(e, "1_AD");
  auto& root = addPlainUiRoot(e, kNight);
  addTitleArt(e, root, 180, 940);
  menu::Builder b = FlowBuilder(e);
  b.caption(root, "Label_Loading", {360, 1120}, 30, 1299, 600, ff::Align::Center, ff::Color::rgb(0xb0bccb), 30);
  addCrossPromotion(e, root, "2_AD");
}

}  // namespace scenes
