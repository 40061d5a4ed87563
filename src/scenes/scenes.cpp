/*
 * Fills the engine's table of scenes, pairing each name with the function that sets it up. No
 * scene is built here: only the functions are handed over. Loads go by name, so a new scene needs
 * an entry here, spelled exactly as its callers write it.
 */
#include "scenes/scenes.hpp"

#include "platform/engine.hpp"
#include "scenes/lobby_jumps.hpp"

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
  engine.registerScene("NextScene_Alpha_Main", &setupSplash);
  engine.registerScene("GDPR_CORVALUNE", &setupConsent);
  engine.registerScene("1_AD", &setupStartScreen);
  engine.registerScene("2_AD", &setupStartScreen2);
  // Two names lead to the same lobby setup, so either can be loaded.
  engine.registerScene("3_Lobby", &setupLobby);
  engine.registerScene("Lobby", &setupLobby);
  engine.registerScene("7_Select", &setupStageSelect);
  engine.registerScene("8_Loading_togame", &setupLoadingToGame);
  engine.registerScene(kAwayScene, &setupAwayCatchUp);
  // The map and jump scenes use templates private to their own files, so those files register
  // them.
  registerMapScenes(engine);
  registerLobbyJumps(engine);
}

}  // namespace scenes
