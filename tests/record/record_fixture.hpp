#pragma once
// A headless engine for the record's tests: an in-memory store that survives "restarts" (a new
// engine on the same store), a device to report, and small scenes that place the managers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine.hpp"
#include "platform/headless/null_audio.hpp"
#include "platform/store/cached_store.hpp"
#include "record/data_manager.hpp"
#include "record/data_stream_manager.hpp"
#include "record/pref_vault.hpp"

namespace fftest {

// What the test scenes place: set before loading one.
struct SceneSetup {
  static inline std::string thisScene = "RecordStart";
  static inline bool testMode = false;
  static inline bool streams = false;
};

inline void placeManagers(ff::Engine& e) {
  auto& dm = e.create("DataManager").add<DataManager>();
  dm.ThisScene = SceneSetup::thisScene;
  dm.TestMode = SceneSetup::testMode;
  if (SceneSetup::streams) e.create("DataStreamManager").add<DataStreamManager>();
}

class RecordFixture : public ::testing::Test {
 protected:
  ff::MemoryStore store;
  ff::NullAudio audio;
  ff::DeviceInfo device;
  std::unique_ptr<ff::Engine> engine;

  static void SetUpTestSuite() {
    for (const char* name : {"RecordStart", "RecordOther", "GamePlay"})
      if (!ff::Engine::hasScene(name)) ff::Engine::registerScene(name, &placeManagers);
  }
  void SetUp() override {
    device.uniqueId = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
    device.language = "Korean";
    SceneSetup::thisScene = "RecordStart";
    SceneSetup::testMode = false;
    SceneSetup::streams = false;
  }
  void TearDown() override {
    engine.reset();
  }

  // Starts the game (again) on the same store in a scene and runs its first frame.
  void launch(const std::string& scene) {
    engine.reset();
    engine = std::make_unique<ff::Engine>(ff::Engine::Config{&store, &audio, device, FIVEFOLD_SOURCE_DATA_DIR, 7});
    engine->loadScene(scene);
    frames(1);
  }
  void frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) engine->tick(dt);
  }
  DataManager& dm() { return DataManager::Instance(); }
  GameData& record() { return dm().gameData; }

  const record::SlotKeys slot = record::slotKeys("gameData");
  std::string stored() const { return store.getString(slot.value); }
};

}  // namespace fftest
