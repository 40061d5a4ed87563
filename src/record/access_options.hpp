#pragma once
// The accessibility settings of the options page, kept in the store across restarts. Each is off
// by default, and off leaves the game exactly as it was. The text size lives with the labels
// (platform/widgets.hpp: kTextSizeKey); these two are read by the battle and the pages.
namespace ff {
class PrefStore;
}  // namespace ff

namespace accessibility {

inline constexpr const char* kReduceMotionKey = "REDUCE_MOTION";  // 1: no camera shake, fewer particles, no flashes
inline constexpr const char* kClearRanksKey =
    "CLEAR_RANK_COLOURS";  // 1: rank colours apart in lightness as well as hue

bool ReduceMotion(const ff::PrefStore& prefs);
void SetReduceMotion(ff::PrefStore& prefs, bool on);
bool ClearRanks(const ff::PrefStore& prefs);
void SetClearRanks(ff::PrefStore& prefs, bool on);

// With reduced motion, one in this many hit sparks, slashes and skill pings is still shown.
inline constexpr int kParticleShare = 3;

}  // namespace accessibility
