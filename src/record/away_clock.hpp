#pragma once
// The time away: when the last save was made, whether the player lets the battle play on while
// the game is closed, and what the catch-up brought, for the panel that tells it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/services.hpp"

namespace ff {
class Engine;
}  // namespace ff

namespace away {

inline constexpr const char* kStampKey = "AWAY_SAVE_TIME";  // seconds since 1970, as a decimal text
inline constexpr const char* kSwitchKey = "AWAY_PROGRESS";  // 1 (the default) plays the time away
inline constexpr double kMinSeconds = 60;                   // a shorter absence is no absence
inline constexpr double kCapSeconds = 24 * 3600;            // the most a catch-up plays: a day

// The wall clock, per engine. The game sets it; without it (the sim, most tests) nothing is
// stamped and nothing is caught up, so the battle never depends on the time of day.
struct Clock {
  std::function<std::int64_t()> now;  // seconds since 1970
  std::string nextScene;              // where the catch-up goes on to; empty: the way in
  bool inOneStep = false;             // nothing shows the progress bar: play it all in one frame
};
Clock& ClockOf(ff::Engine& engine);

bool Enabled(const ff::PrefStore& prefs);
// Off also forgets the stamp, so switching it on again counts only from the next save.
void SetEnabled(ff::PrefStore& prefs, bool on);

// The time of a save, when a clock is set and the switch is on: a write that goes into the save's
// own transaction, so the stamp never costs a commit of its own.
std::optional<ff::PrefStore::Write> StampWrite(ff::Engine& engine);
// The same written on its own (after a catch-up, which saves nothing itself).
void StampSave(ff::Engine& engine);

// How long to play forward at start-up, if at all. Only time that really passed is played: a
// clock set back past the last save (or a stamp in the future, which reads the same) counts as
// no time away. Within a minute it is a clock put right and nothing is said; further back the
// panel says the clock went back, and the stamp of this start is the time from which the next
// absence counts.
struct Due {
  double seconds = 0;     // what is played, at most the cap; 0 when the clock went back
  double measured = 0;    // what the clock says passed (negative when it went back)
  bool capped = false;    // more than the cap passed: only the cap is played
  bool wentBack = false;  // the clock is behind the last save: nothing is played
};
std::optional<Due> DueNow(ff::Engine& engine);

// What the catch-up brought; the battle's panel shows it once.
struct Report {
  bool pending = false;
  Due due;
  int waves = 0;
  double gold = 0, bones = 0, gems = 0;
  int kills = 0, defeats = 0;
};
Report& ReportOf(ff::Engine& engine);

}  // namespace away
