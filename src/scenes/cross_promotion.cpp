// Without a banner reader the screen does what it does with no network on a first run: no
// banner, and on to the next scene after 2 s.
#include "scenes/cross_promotion.hpp"

#include "flow/loading.hpp"

namespace scenes {

void addCrossPromotion(ff::Engine& e, ff::Object&, const std::string& nextScene) {
  auto& l = e.create("GDriver").add<loading>();
  l.Time_Next = 2;
  l.NextScene = nextScene;
}

}  // namespace scenes
