// "NextScene_Alpha_Main": the splash. The title art comes up from black, holds, and the scene
// moves on to the consent screen, or once consent is given to the first start-up screen.
#include "flow/device_facts.hpp"
#include "flow/display_components.hpp"
#include "flow/music.hpp"
#include "flow/next_scene_alpha.hpp"
#include "flow/sound_bank.hpp"
#include "platform/widgets.hpp"
#include "scenes/flow_parts.hpp"
#include "scenes/scene_parts.hpp"
#include "scenes/scenes.hpp"

namespace scenes {

void setupSplash(ff::Engine& e) {
  addStartUpManagers(e, "NextScene_Alpha_Main");
  e.create("Main_Vip").add<Main_Vip>();
  // The menu music starts under the title and plays on into the lobby.
  e.create("BGM_MANAGER").add<BGM_MANAGER>().thisaudio = std::string(clips::MenuMusic);
  auto& root = addPlainUiRoot(e, kNight);
  addTitleArt(e, root, 180, 940);

  auto& ver = e.createUI("Label_Ver", &root);
  ver.position = {700, 1250};
  auto& vl = ver.add<ff::Label>("", 22, ff::Align::Right).box(300);
  vl.color = ff::Color::rgb(0x8d8492);
  ver.add<Label_Ver>().Label_This = &vl;

  auto& cover = e.createUI("Cover", &root);
  cover.position = {360, 640};
  cover.add<ff::Panel>(ff::Vec2{720, 1280}, ff::colors::black, 5000);
  cover.add<NextScene_Alpha_Main>();
}

}  // namespace scenes
