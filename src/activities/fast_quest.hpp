#pragma once
// The fast-quest chain: one goal at a time in a small box on the battle screen.
#include "platform/engine.hpp"

class FastQuest : public ff::Component {
 public:
  static inline FastQuest* instance = nullptr;
  void awake() override { instance = this; }
  void onDestroy() override {
    if (instance == this) instance = nullptr;
  }
};
