#pragma once
// What the game can use of a player record. A record that arrives from outside (an import, the
// cloud slot) and would need clamping is refused, naming the member; a record already stored is
// clamped where its values are read, so the game starts on any record the decoder accepts.
#include <climits>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>

class GameData;

namespace record {

// The highest wave the battle plays: the wave after it must still be a 32-bit number.
inline constexpr int kMaxWave = 2'000'000'000;
// The longest stored value the game reads (a record is a few kilobytes).
inline constexpr std::size_t kMaxStoredValue = 1 << 20;
// The longest name kept.
inline constexpr std::size_t kMaxText = 256;

// The first member the game would have to clamp, as "ClearStage: -1 is below 0", or nothing.
std::optional<std::string> OutOfRange(const GameData& g);

// The wave a stored ClearStage starts at: 0 (a new run) and anything below start at wave 1.
inline int StartWave(int clearStage) { return clearStage < 1 ? 1 : clearStage > kMaxWave ? kMaxWave : clearStage; }
// An amount as the game reads it: what is not a number counts as nothing.
inline double Finite(double v) { return std::isfinite(v) ? v : 0.0; }
inline float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }
// A count held as the game reads it: never below 0.
inline int Held(int count) { return count < 0 ? 0 : count; }
// A counter that stops at its maximum instead of wrapping to a negative count.
inline void CountUp(int& counter, int n = 1) { counter = counter > INT_MAX - n ? INT_MAX : counter + n; }

}  // namespace record
