#include "battle/tracking_manager.hpp"

#include "platform/engine.hpp"
#include "record/data_manager.hpp"
#include "record/record_limits.hpp"

namespace {

// Who hears the kill reports, per engine: a second engine in one process starts without one.
struct TrackingState {
  std::function<void()> killListener;
};
TrackingState& state() { return ff::Engine::current().context<TrackingState>(); }

// Counter `kind` of the record's fast-quest progress; it stops at its maximum instead of wrapping.
void countUp(std::size_t kind, int n) {
  if (!DataManager::HasInstance()) return;
  std::vector<std::int32_t>& v = DataManager::Instance().gameData.Fast_Quest_Now_Value;
  if (v.size() <= kind) v.resize(kind + 1);
  int c = v[kind];
  record::CountUp(c, n);
  v[kind] = c;
}

}  // namespace

void TrackingManager::TRK_KILL_ENEMY(int n) { countUp(1, n); }
void TrackingManager::TRK_KILL_ENEMY_BOSS(int n) { countUp(2, n); }
void TrackingManager::TRK_DRAW_EQUIPMENT(int n) { countUp(3, n); }
void TrackingManager::TRK_ADS_VIEW() { countUp(4, 1); }
void TrackingManager::SetKillListener(std::function<void()> listener) { state().killListener = std::move(listener); }

void TrackingManager::Check_Fast_Quest_Clear_Enemy_Kill() {
  // A copy: the listener may remove itself.
  if (auto listener = state().killListener) listener();
}
