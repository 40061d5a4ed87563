// The scenes wire taps to named operations by text; a name that nothing answers is a button
// that silently does nothing. Every shipped scene is loaded headless and every relay in it is
// checked against the components it sends to.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "flow/relays.hpp"
#include "support/launcher.hpp"

namespace {

bool answers(const ff::Object& o, std::string_view op, bool includeChildren) {
  for (const auto& c : o.components())
    for (const ff::OpEntry& e : c->ops())
      if (e.name == op) return true;
  if (includeChildren)
    for (const ff::Object* ch : o.children())
      if (answers(*ch, op, true)) return true;
  return false;
}

// Every relay that names an operation, shown or hidden, and whether its target answers it.
int checkRelays(const ff::Object& o) {
  int relays = 0;
  for (const auto& c : o.components()) {
    const auto* relay = dynamic_cast<const UIButtonMessageInt*>(c.get());
    if (!relay || relay->functionName.empty()) continue;
    ++relays;
    const ff::Object* target = relay->target ? relay->target.get() : &o;
    EXPECT_TRUE(answers(*target, relay->functionName, relay->includeChildren))
        << "the relay on \"" << o.path() << "\" sends \"" << relay->functionName << "\" to \"" << target->path()
        << "\", where no component answers it";
  }
  for (const ff::Object* ch : o.children()) relays += checkRelays(*ch);
  return relays;
}

int checkScene(const ff::Engine& engine) {
  int relays = 0;
  for (const ff::Object* root : engine.roots()) relays += checkRelays(*root);
  return relays;
}

TEST(WiredOperations, EveryRelayOfEveryShippedSceneSendsAnOperationItsTargetAnswers) {
  fftest::GameLauncher game;
  game.store.setInt("HELP", 1);  // past the first-run help pages
  const std::vector<std::string> scenes = game.start().sceneNames();
  for (const char* shipped : {"GamePlay", "Loading", "MenuTest", "Showcase", "LanguageTest", "FeedbackTest"})
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), shipped), scenes.end()) << shipped;
  int relays = 0;
  for (const std::string& scene : scenes) {
    SCOPED_TRACE(scene);
    // As the setup leaves it, and after the first frame, when the scene's start() calls have run.
    game.start().loadScene(scene);
    relays += checkScene(*game.engine);
    game.frames(1);
    relays += checkScene(*game.engine);
  }
  EXPECT_GT(relays, 0) << "no relay was found: the walk checks nothing";
  game.stop();
}

}  // namespace
