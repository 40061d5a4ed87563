#pragma once
// Every scene the game knows, registered by name. One file per scene sets it up.

namespace ff {
class Engine;
}

namespace scenes {

// The scene the game starts in unless --scene says otherwise.
inline constexpr const char* kStartScene = "GamePlay";

// Registers every scene of the game with the engine, before its first load.
void registerAll(ff::Engine& engine);

void setupShowcase(ff::Engine& engine);
void setupLanguageTest(ff::Engine& engine);
void setupFeedbackTest(ff::Engine& engine);
void setupGamePlay(ff::Engine& engine);
void setupLoading(ff::Engine& engine);
void setupMenuTest(ff::Engine& engine);
void setupLoadingRebirth(ff::Engine& engine);
void setupRewardHistory(ff::Engine& engine);

// The boss fight, and the loading screen that leads into it from the dungeon tab.
inline constexpr const char* kBossScene = "BossPlay";
void setupLoadingToBoss(ff::Engine& engine);
void setupBossPlay(ff::Engine& engine);
void setupMine(ff::Engine& engine);

}  // namespace scenes
