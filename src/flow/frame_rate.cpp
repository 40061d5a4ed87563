/*
 * Applies a target frame rate as its components wake or start, either the stored choice or a fixed
 * one.
 */
#include "flow/frame_rate.hpp"

void FrameManager::awake() {
  instance = this;
  SetFrame();
}

void FrameManager::SetFrame() {
  auto& t = engine().time();
  t.vsync = false;
  switch (engine().prefs().getInt("fps")) {
    case 1: t.targetFrameRate = 45; break;
    case 2: t.targetFrameRate = 30; break;
    default: t.targetFrameRate = 60; break;
  }
  t.screenNeverSleeps = true;
}

void FPS60::start() {
  engine().time().vsync = false;
  engine().time().targetFrameRate = FrameRate;
}

// Unlike FPS60, leaves vertical sync as it is.
void fps60::start() { engine().time().targetFrameRate = 60; }
