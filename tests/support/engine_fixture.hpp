#pragma once
// A small headless world: an engine on an in-memory store with silent audio and a fixed seed.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine.hpp"
#include "platform/headless/null_audio.hpp"
#include "platform/store/cached_store.hpp"

namespace fftest {

class EngineFixture : public ::testing::Test {
 protected:
  ff::MemoryStore store;
  ff::NullAudio audio;
  ff::Engine engine{makeConfig()};

  ff::Engine::Config makeConfig() {
    ff::Engine::Config c;
    c.prefs = &store;
    c.audio = &audio;
    c.dataDir = FIVEFOLD_SOURCE_DATA_DIR;
    c.seed = 42;
    return c;
  }
  // Runs whole frames of 1/60 s.
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.tick(1.0f / 60.0f);
  }
  void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
};

}  // namespace fftest
