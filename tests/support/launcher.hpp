#pragma once
// The game on a headless engine, started and restarted as a player would: the store, audio,
// device and seed outlive each run, the engine is new at every launch. Each engine knows only
// the scenes the launcher registers with it (by default the game's), so nothing a test runs
// reaches the next one.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/engine.hpp"
#include "platform/headless/null_audio.hpp"
#include "platform/store/cached_store.hpp"
#include "record/data_manager.hpp"
#include "record/game_data.hpp"
#include "scenes/scenes.hpp"

namespace fftest {

class GameLauncher {
 public:
  using Scenes = void (*)(ff::Engine&);
  using Edit = std::function<void(GameData&)>;
  static constexpr float kFrame = 1.0f / 60.0f;

  ff::MemoryStore store;
  ff::NullAudio audio;
  ff::PrefStore* prefs = &store;     // the store a run is given (a test may hand it another)
  ff::AudioPlayer* player = &audio;  // likewise the audio
  ff::DeviceInfo device;
  std::uint64_t seed;
  Scenes registerScenes;  // the scenes an engine can load; none when null
  std::unique_ptr<ff::Engine> engine;

  explicit GameLauncher(std::uint64_t seed = 0x5eed, Scenes scenes = &scenes::registerAll)
      : seed(seed), registerScenes(scenes) {}
  ~GameLauncher() { stop(); }
  GameLauncher(const GameLauncher&) = delete;
  GameLauncher& operator=(const GameLauncher&) = delete;

  // A new engine, no scene loaded yet; the one before ends first.
  ff::Engine& start() {
    stop();
    ff::Engine::Config c;
    c.prefs = prefs;
    c.audio = player;
    c.device = device;
    c.dataDir = FIVEFOLD_SOURCE_DATA_DIR;
    c.seed = seed;
    engine = std::make_unique<ff::Engine>(std::move(c));
    if (registerScenes) registerScenes(*engine);
    return *engine;
  }
  // Loads the scene in the running engine and runs its first frame. With an edit, the record is
  // changed once the game-data manager has loaded or made it (on that first frame), saved, and
  // the scene is loaded again and runs its first frame, so the scene starts from the edited record.
  ff::Engine& load(std::string_view scene, const Edit& edit = {}) {
    engine->loadScene(scene);
    if (edit) {
      frames(1);
      edit(DataManager::Instance().gameData);
      DataManager::Instance().SaveData();
      engine->loadScene(scene);
    }
    frames(1);
    return *engine;
  }
  // Starts the game (again) in the scene: start(), then load().
  ff::Engine& launch(std::string_view scene, const Edit& edit = {}) {
    start();
    return load(scene, edit);
  }
  void stop() { engine.reset(); }

  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) engine->tick(dt);
  }
};

}  // namespace fftest
