#include "battle/tracking_manager.hpp"

void TrackingManager::TRK_KILL_ENEMY(int) {}
void TrackingManager::TRK_KILL_ENEMY_BOSS(int) {}
void TrackingManager::TRK_DRAW_EQUIPMENT(int) {}
void TrackingManager::TRK_ADS_VIEW() {}
void TrackingManager::SetKillListener(std::function<void()>) {}
