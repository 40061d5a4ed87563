#pragma once
// Every scene the game knows, registered by name. One file per scene sets it up.
#include <string>

namespace ff {
class Engine;
}

namespace scenes {

// The scene the game starts in unless --scene says otherwise.
inline constexpr const char* kStartScene = "NextScene_Alpha_Main";

// Registers every scene of the game with the engine, before its first load.
void registerAll(ff::Engine& engine);

void setupShowcase(ff::Engine& engine);
// The time away played forward before the way into the game (scenes/away.cpp).
inline constexpr const char* kAwayScene = "Away_CatchUp";
void setupAwayCatchUp(ff::Engine& engine);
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

// The way into the battle: splash, consent, the first start-up screen, the lobby, the stage
// selection, the map loading screen and the five map scenes (Map_1 .. Map_5).
void setupSplash(ff::Engine& engine);
void setupConsent(ff::Engine& engine);
void setupStartScreen(ff::Engine& engine);
void setupStartScreen2(ff::Engine& engine);  // "2_AD", the banner of the file service
void setupLobby(ff::Engine& engine);
void setupStageSelect(ff::Engine& engine);
void setupLoadingToGame(ff::Engine& engine);
std::string MapSceneName(int map);  // map 0..4
void registerMapScenes(ff::Engine& engine);

}  // namespace scenes
