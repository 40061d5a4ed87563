#pragma once
// The flat table of the heroes' special abilities the battle reads: entry 4 h + k is ability k
// of hero h, with its strength and whether it is opened. The hero-plus page rebuilds it after
// every purchase; the battle builds it when it starts.
#include <array>

#include "battle/feedback_ids.hpp"
#include "platform/engine.hpp"

class Plus_Script : public ff::Component {
 public:
  static inline Plus_Script* instance = nullptr;
  std::array<int, 20> SP_VALUE{};
  std::array<bool, 20> SP_BOOL{};

  void awake() override {
    instance = this;
    Set_SP_Value();
  }
  void onDestroy() override {
    if (instance == this) instance = nullptr;
  }
  void Set_SP_Value();

  // Whether ability i is opened, and a roll for it: r in 0..99 fires when r <= its value.
  static bool Has(int i);
  static int Value(int i);
  static bool Roll(int i);
  static bool Has(fx::Special s) { return Has(s.index); }
  static int Value(fx::Special s) { return Value(s.index); }
  static bool Roll(fx::Special s) { return Roll(s.index); }
};
