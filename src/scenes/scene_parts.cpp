/*
 * Builds the objects that several scenes have in common and returns what the caller needs to go on
 * with them. The plain screens place the managers first, then the UI root, and hang their own
 * widgets under it.
 */
#include "scenes/scene_parts.hpp"

#include "flow/display_components.hpp"
#include "flow/frame_rate.hpp"
#include "platform/widgets.hpp"
#include "record/data_manager.hpp"
#include "record/data_stream_manager.hpp"
#include "tables/data_table_manager.hpp"
#include "tables/font_manager.hpp"

namespace scenes {

void addStartUpManagers(ff::Engine& e, const std::string& thisScene) {
  e.create("DataManager").add<DataManager>().ThisScene = thisScene;
  e.create("DataStreamManager").add<DataStreamManager>();
  e.create("DataTableManager").add<DataTableManager>();
  e.create("FontManager").add<FontManager>();
}

ff::Object& addPlainUiRoot(ff::Engine& e, ff::Color backdrop) {
  // The backdrop panel covers only the reference size, so the clear colour is set to match it for
  // any area beyond.
  e.clearColor = backdrop;
  auto& root = e.createUI("UI Root");
  root.add<fps60>();
  auto& back = e.createUI("Backdrop", &root);
  back.position = {ff::kRefWidth / 2, ff::kRefHeight / 2};
  back.add<ff::Panel>(ff::Vec2{ff::kRefWidth, ff::kRefHeight}, backdrop, -100);
  return root;
}

ff::ProgressBar& addLoadingBar(ff::Engine& e, ff::Object& root, float y) {
  auto& barObject = e.createUI("Bar", &root);
  barObject.position = {360, y};
  auto& bar = barObject.add<ff::ProgressBar>();
  bar.size = {480, 26};
  bar.value = 0;
  bar.backPicture = "Bar_Back";
  bar.frontPicture = "Bar_Gauge";
  return bar;
}

void addLoadingTip(ff::Engine& e, ff::Object& root, float y) {
  auto& tip = e.createUI("Tip", &root);
  tip.position = {360, y};
  auto& tipLabel = tip.add<ff::Label>("", 24);
  tipLabel.box(640, 3);
  tipLabel.color = ff::Color::rgb(0xb0bccb);
  tip.add<TipText>().Label_TipText = &tipLabel;
}

ff::Template passiveTemplate(ff::Color color) {
  // The colour is captured by value because the template runs later, when this function's argument
  // no longer exists.
  return [color](ff::Object& o) {
    auto& l = o.add<ff::Label>("", 0.2f).box(2.4f);
    l.color = color;
    l.depth = 3000;
    // The caption starts empty; its SetText writes through this pointer and does nothing while it
    // is null.
    o.add<PassiveCaption>().label = &l;
  };
}

}  // namespace scenes
