#pragma once
// The keys the game binds besides the back key, as the window and scripts hand them to the engine.
#include <cstdint>
#include <optional>
#include <string_view>

namespace ff {

enum class Key : std::uint8_t { Digit1, Digit2, Digit3, Digit4, Digit5, Space, Tab, ShiftTab, Q, M, Count };

// One bit per key pressed during a frame.
using KeySet = std::uint32_t;
constexpr KeySet keyBit(Key k) { return KeySet{1} << static_cast<unsigned>(k); }

// The names scripts use: "1".."5", "space", "tab", "shift+tab", "q", "m".
constexpr std::string_view keyName(Key k) {
  constexpr std::string_view names[] = {"1", "2", "3", "4", "5", "space", "tab", "shift+tab", "q", "m"};
  return k < Key::Count ? names[static_cast<unsigned>(k)] : std::string_view{};
}

constexpr std::optional<Key> keyNamed(std::string_view name) {
  for (unsigned i = 0; i < static_cast<unsigned>(Key::Count); ++i)
    if (keyName(static_cast<Key>(i)) == name) return static_cast<Key>(i);
  return std::nullopt;
}

}  // namespace ff
