/*
 * Keeps the time of the last save in the store and works out from it how long the game was closed.
 * A save takes its stamp from StampWrite or StampSave, and DueNow compares that stamp with the
 * clock. Without a clock, or with the switch off, all three do nothing.
 */
#include "record/away_clock.hpp"

#include <charconv>
#include <cmath>
#include <exception>
#include <string>

#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/services.hpp"

namespace away {

Clock& ClockOf(ff::Engine& engine) { return engine.context<Clock>(); }
Report& ReportOf(ff::Engine& engine) { return engine.context<Report>(); }

bool Enabled(const ff::PrefStore& prefs) { return prefs.getInt(kSwitchKey, 1) != 0; }

void SetEnabled(ff::PrefStore& prefs, bool on) {
  prefs.setInt(kSwitchKey, on ? 1 : 0);
  if (!on) prefs.deleteKey(kStampKey);
}

std::optional<ff::PrefStore::Write> StampWrite(ff::Engine& engine) {
  const Clock& clock = ClockOf(engine);
  if (!clock.now || !Enabled(engine.prefs())) return std::nullopt;
  return ff::PrefStore::Write::text(kStampKey, std::to_string(clock.now()));
}

void StampSave(ff::Engine& engine) {
  const Clock& clock = ClockOf(engine);
  if (!clock.now || !Enabled(engine.prefs())) return;
  // A stamp that cannot be written is logged and goes no further, so the caller carries on.
  try {
    engine.prefs().setString(kStampKey, std::to_string(clock.now()));
  } catch (const std::exception& e) {
    ff::log::error(kStampKey, " could not be stored: ", e.what());
  }
}

std::optional<Due> DueNow(ff::Engine& engine) {
  const Clock& clock = ClockOf(engine);
  const ff::PrefStore& prefs = engine.prefs();
  if (!clock.now || !Enabled(prefs)) return std::nullopt;
  const auto entry = prefs.entry(kStampKey);
  if (!entry) return std::nullopt;
  std::int64_t saved = 0;
  if (entry->kind == ff::PrefStore::Kind::Text) {
    const std::string& text = entry->s;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), saved);
    // The number must fill the whole text: "12x" counts as no stamp.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  } else if (entry->kind == ff::PrefStore::Kind::Int) {
    saved = entry->i;
  } else {
    return std::nullopt;
  }
  Due due;
  // Subtracted as doubles, since two extreme 64-bit values could overflow.
  due.measured = static_cast<double>(clock.now()) - static_cast<double>(saved);
  // Applies both ways: 59 seconds forward or back is nothing, exactly 60 counts.
  if (std::abs(due.measured) < kMinSeconds) return std::nullopt;
  if (due.measured < 0) {
    due.wentBack = true;
    return due;
  }
  // 90000 seconds measured gives capped and 86400 to play.
  due.capped = due.measured > kCapSeconds;
  due.seconds = due.capped ? kCapSeconds : due.measured;
  return due;
}

}  // namespace away
