/*
 * Keeps two on/off choices as the integers 1 and 0 in the preference store; a missing key reads as
 * off, any nonzero value as on.
 */
#include "record/access_options.hpp"

#include "platform/services.hpp"

namespace accessibility {

bool ReduceMotion(const ff::PrefStore& prefs) { return prefs.getInt(kReduceMotionKey, 0) != 0; }
void SetReduceMotion(ff::PrefStore& prefs, bool on) { prefs.setInt(kReduceMotionKey, on ? 1 : 0); }
bool ClearRanks(const ff::PrefStore& prefs) { return prefs.getInt(kClearRanksKey, 0) != 0; }
void SetClearRanks(ff::PrefStore& prefs, bool on) { prefs.setInt(kClearRanksKey, on ? 1 : 0); }

}  // namespace accessibility
