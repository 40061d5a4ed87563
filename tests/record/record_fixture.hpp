#pragma once
// A headless engine for the record's tests: an in-memory store that survives "restarts" (a new
// engine on the same store), a device to report, and small scenes that place the managers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "record/data_manager.hpp"
#include "record/data_stream_manager.hpp"
#include "record/pref_vault.hpp"
#include "support/launcher.hpp"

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

// The record's scenes, and "GamePlay" (where a first run makes the player) as one of them.
inline void registerRecordScenes(ff::Engine& e) {
  for (const char* name : {"RecordStart", "RecordOther", "GamePlay"}) e.registerScene(name, &placeManagers);
}

class RecordFixture : public ::testing::Test {
 protected:
  GameLauncher game{7, &registerRecordScenes};
  ff::MemoryStore& store = game.store;
  ff::NullAudio& audio = game.audio;
  ff::DeviceInfo& device = game.device;
  std::unique_ptr<ff::Engine>& engine = game.engine;

  void SetUp() override {
    device.uniqueId = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
    device.language = "Korean";
    SceneSetup::thisScene = "RecordStart";
    SceneSetup::testMode = false;
    SceneSetup::streams = false;
  }
  void TearDown() override { game.stop(); }

  // Starts the game (again) on the same store in a scene and runs its first frame.
  void launch(const std::string& scene) { game.launch(scene); }
  void frames(int n, float dt = GameLauncher::kFrame) { game.frames(n, dt); }
  DataManager& dm() { return DataManager::Instance(); }
  GameData& record() { return dm().gameData; }

  const record::SlotKeys slot = record::slotKeys("gameData");
  std::string stored() const { return store.getString(slot.value); }
  // A key's text in the last copy the store kept of itself for a damaged record ("" if none).
  std::string kept(const std::string& key) const {
    if (store.keptCopies().empty()) return {};
    for (const auto& e : store.keptCopies().back())
      if (e.key == key) return e.s;
    return {};
  }
};

}  // namespace fftest
