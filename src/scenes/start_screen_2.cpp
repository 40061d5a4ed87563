// "2_AD": the second start-up screen, between the first one and the lobby. It shows the banner
// of the document on the file service; with none configured, or on any download error, it moves
// on to the lobby at once.
#include "activities/go_sheets.hpp"
#include "activities/opernurl.hpp"
#include "platform/widgets.hpp"
#include "scenes/flow_parts.hpp"
#include "scenes/scene_parts.hpp"
#include "scenes/scenes.hpp"

namespace scenes {

void setupStartScreen2(ff::Engine& e) {
  addStartUpManagers(e, "2_AD");
  auto& root = addPlainUiRoot(e, kNight);
  addTitleArt(e, root, 180, 940);
  menu::Builder b = FlowBuilder(e);
  b.caption(root, "Label_Loading", {360, 1120}, 30, 1299, 600, ff::Align::Center, ff::Color::rgb(0xb0bccb), 30);

  const PromotionSettings& settings = PromotionSettings::Of(e);
  auto& adObject = e.create("opernurl");
  auto& ad = adObject.add<opernurl>();
  // The document is a file like the pictures: its content lies under the file's address.
  const std::string document = settings.FileAddress(settings.document_id);
  ad.server_get = ad.server_get_ios = document.empty() ? std::string() : document + "/data";
  ad.NEXTSCENE = "3_Lobby";

  auto& banner = b.button(root, "Banner", {360, 560}, {600, 900}, &adObject, "intoad", 0, 50);
  ad.uitexture = &banner.add<ff::Sprite>("", ff::Vec2{600, 900}, 2401);
  auto& skip = b.button(root, "Btn_Skip", {360, 1200}, {260, 84}, &adObject, "exitbtn", 0, 60);
  skip.add<ff::Sprite>("Btn_Blue_On", ff::Vec2{260, 84}, 2402);
  b.caption(skip, "Label", {0, -2}, 30, 1307, 230, ff::Align::Center, ff::colors::white, 2403);
}

}  // namespace scenes
