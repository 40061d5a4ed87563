#pragma once
// A small headless world: an engine on an in-memory store with silent audio and a fixed seed,
// knowing no scenes until a test registers its own.
#include <gtest/gtest.h>

#include "support/launcher.hpp"

namespace fftest {

class EngineFixture : public ::testing::Test {
 protected:
  GameLauncher game{42, nullptr};
  ff::MemoryStore& store = game.store;
  ff::NullAudio& audio = game.audio;
  ff::Engine& engine = game.start();

  // Runs whole frames of 1/60 s.
  void frames(int n) { game.frames(n); }
  void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
};

}  // namespace fftest
