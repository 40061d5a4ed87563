// The start-up screen: the banner of the promotion sheet, or with no sheet configured (or no
// network) nothing, and on to the next screen as fast as the screen allows.
#include "scenes/cross_promotion.hpp"

#include "activities/gdriver.hpp"

namespace scenes {

void addCrossPromotion(ff::Engine& e, ff::Object& root, const std::string& nextScene) {
  activities::BuildCrossPromotion(e, root);
  e.find("GDriver")->get<GDriver>()->NextScene = nextScene;
}

}  // namespace scenes
