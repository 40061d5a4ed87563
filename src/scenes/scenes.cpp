#include "scenes/scenes.hpp"

#include "platform/engine.hpp"

namespace scenes {

void registerAll(ff::Engine& engine) {
  engine.registerScene("Showcase", &setupShowcase);
  engine.registerScene("LanguageTest", &setupLanguageTest);
  engine.registerScene("FeedbackTest", &setupFeedbackTest);
  engine.registerScene("GamePlay", &setupGamePlay);
  engine.registerScene("Loading", &setupLoading);
  engine.registerScene("MenuTest", &setupMenuTest);
  engine.registerScene("Loading_toboss", &setupLoadingToBoss);
  engine.registerScene(kBossScene, &setupBossPlay);
  engine.registerScene("Loading_Rebirth", &setupLoadingRebirth);
  engine.registerScene("RewardHistory", &setupRewardHistory);
  engine.registerScene("10_Mine", &setupMine);
}

}  // namespace scenes
