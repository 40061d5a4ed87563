#pragma once
// Frame-rate setters: the player's choice ("fps") and fixed per-scene rates.
#include "platform/engine.hpp"

class FrameManager : public ff::Component {
 public:
  FF_PER_ENGINE(FrameManager*, instance) = nullptr;
  void awake() override;
  void onDestroy() override {
    if (instance == this) instance = nullptr;
  }
  // "fps" 0 -> 60, 1 -> 45, 2 -> 30, anything else 60; vertical sync off; the screen never sleeps.
  void SetFrame();
};

class FPS60 : public ff::Component {
 public:
  int FrameRate = 60;
  void start() override;
};

class fps60 : public ff::Component {
 public:
  void start() override;
};

// Marks its object to survive later scene loads.
class Main_DontDes : public ff::Component {
 public:
  void start() override { object().keepAlive(); }
};
