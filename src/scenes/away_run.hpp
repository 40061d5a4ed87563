#pragma once
// The time away played forward: the battle scene run headless on a copy of the player's store,
// with the sim's engine (fixed 1/60 s steps, no looks, the idle policy: nothing is bought but what
// the automation the player switched on buys, claims, sweeps and rebirths; the skills cast as the
// player's "SKILL_AUTO_" switches say; buffs and the raid-ticket clock run down on the battle's own
// clock). Run in slices so the screen above it can show how far it got.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine.hpp"
#include "platform/headless/null_audio.hpp"
#include "platform/store/cached_store.hpp"
#include "record/away_clock.hpp"

namespace scenes {

class AwayRun {
 public:
  // Copies the outer engine's store; the outer engine stays the running one between slices.
  AwayRun(ff::Engine& outer, double seconds, std::uint64_t seed);
  ~AwayRun();
  AwayRun(const AwayRun&) = delete;
  AwayRun& operator=(const AwayRun&) = delete;

  // Plays frames until the wall clock used `wallBudget` seconds or the time is played; true when done.
  bool Advance(double wallBudget);
  // As far as it is: 0 to 1.
  double Fraction() const;
  // Plays what is left, saves the battle, writes every changed key back to the outer store in
  // one batch and returns what the time brought.
  away::Report Finish(const away::Due& due);

  // A text of the run's tables, in the player's language.
  std::string Text(int n);

  static constexpr float kStep = 1.0f / 60.0f;

 private:
  void Frame();

  ff::Engine& outer_;
  ff::MemoryStore store_;
  ff::NullAudio audio_;
  std::unique_ptr<ff::Engine> engine_;
  long long total_ = 0, done_ = 0;
  int defeats_ = 0, lastState_ = -1;
  double gold0_ = 0, bones0_ = 0, gems0_ = 0;
  int wave0_ = 0, kills0_ = 0;
};

// Plays `seconds` of the battle on `store` in the engine given, the way the catch-up does.
// Shared with the tests, which hold the catch-up to it.
void PlayIdle(ff::Engine& engine, long long frames, int* defeats = nullptr);

}  // namespace scenes
