#pragma once
// The menu music player and the per-scene music switch.
#include <string>

#include "platform/engine.hpp"

class BGM_MANAGER : public ff::Component {
 public:
  FF_PER_ENGINE(BGM_MANAGER*, instance) = nullptr;
  std::string thisaudio;  // the music clip this player plays

  void awake() override { instance = this; }
  void onDestroy() override {
    if (instance == this) instance = nullptr;
  }
  void start() override;
  // "bgm" 1: play muted; 0: play, muted when "bgmoff" is set; anything else: leave it alone.
  void SetBgm();
};

class BGM_SET : public ff::Component {
 public:
  int STATE_BGM_ = 1;  // 0 silences this scene's music, 1 lets it play
  void start() override;
};
