#include "scenes/scenes.hpp"

#include "platform/engine.hpp"

namespace scenes {

void registerAll() {
  ff::Engine::registerScene("Showcase", &setupShowcase);
  ff::Engine::registerScene("LanguageTest", &setupLanguageTest);
}

}  // namespace scenes
