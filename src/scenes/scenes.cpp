#include "scenes/scenes.hpp"

#include "platform/engine.hpp"

namespace scenes {

void registerAll() {
  ff::Engine::registerScene("Showcase", &setupShowcase);
  ff::Engine::registerScene("LanguageTest", &setupLanguageTest);
  ff::Engine::registerScene("FeedbackTest", &setupFeedbackTest);
  ff::Engine::registerScene("GamePlay", &setupGamePlay);
  ff::Engine::registerScene("Loading", &setupLoading);
  ff::Engine::registerScene("MenuTest", &setupMenuTest);
}

}  // namespace scenes
