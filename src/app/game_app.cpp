#include "app/game_app.hpp"

#include <signal.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <random>

#include "app/options.hpp"
#include "app/paths.hpp"
#include "app/profile_lock.hpp"
#include "battle/game_script.hpp"
#include "flow/sound_bank.hpp"
#include "flow/sound_volume.hpp"
#include "platform/clipboard.hpp"
#include "platform/device.hpp"
#include "platform/game_services.hpp"
#include "platform/headless/null_audio.hpp"
#include "platform/log.hpp"
#include "platform/runner.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "platform/store/cached_store.hpp"
#include "platform/store/sqlite_store.hpp"
#include "record/away_clock.hpp"
#include "record/data_manager.hpp"
#include "record/passphrase.hpp"
#include "record/pref_vault.hpp"
#include "scenes/scenes.hpp"
#include "tables/table_check.hpp"

namespace ff {

namespace {
// The defaults double as "not given": empty texts, screen sizes of 0 and seconds of -1, values
// which the range checks refuse when typed. Options whose empty or zero value has a meaning of its
// own are told apart by app.count() instead.
struct GameOptions {
  std::string data, profile, scene = scenes::kStartScene, screenshot, script;
  bool headless = false;
  double seconds = -1;
  std::uint64_t seed = 0;
  bool seedGiven = false;
  std::string language, country, deviceId, model, os, separator;
  int screenWidth = 0, screenHeight = 0;
  int windowHeight = 960;
  bool fullscreen = false;
  std::string servicesDir, servicesName;
};

// SIGTERM and SIGINT end the game as its exit button does: the frame loop sees the signal at its
// next frame, the battle makes its last save, and the game ends with status 0. A second signal
// while that runs ends the process at once (the handler is reset by the first).
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void onStopSignal(int signal) { stopSignal = signal; }

void catchStopSignals() {
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

// The frontend the loop runs on, ended by a stop signal after the battle's last save.
class Stoppable final : public Frontend {
 public:
  explicit Stoppable(Frontend& inner) : inner_(inner) {}
  bool pump(Engine& engine) override {
    if (const int signal = stopSignal) {
      // A battle that has not started yet holds nothing of the record to save.
      if (Game_Script::instance && Game_Script::instance->started()) Game_Script::instance->PLAYDATASAVE();
      log::info(signal == SIGINT ? "SIGINT" : "SIGTERM", ": saved and stopped");
      return false;
    }
    return inner_.pump(engine);
  }
  float frameTime() override { return inner_.frameTime(); }
  Renderer* renderer() override { return inner_.renderer(); }
  bool visible() const override { return inner_.visible(); }
  bool drawsEveryFrame() const override { return inner_.drawsEveryFrame(); }
  void present() override { inner_.present(); }
  void pace(int targetFrameRate) override { inner_.pace(targetFrameRate); }

 private:
  Frontend& inner_;
};

// A script with a screenshot needs a renderer even in a run without a window.
bool scriptTakesScreenshots(const std::vector<ScriptAction>& script) {
  for (const auto& a : script)
    if (a.kind == ScriptAction::Kind::Screenshot) return true;
  return false;
}

// The tables checked as `fivefold-tool tables check` checks them, on an engine of their own and
// before a window opens: false, after saying what is wrong, when the game must not start.
bool tablesPass(const std::filesystem::path& dataDir) {
  // An in-memory store and silent audio keep the check away from the player's saves. Both are
  // declared before the engine because its config holds their addresses.
  MemoryStore store;
  NullAudio audio;
  Engine::Config config;
  config.prefs = &store;
  config.audio = &audio;
  config.dataDir = dataDir.string();
  Engine engine(std::move(config));
  const tables::CheckReport report = tables::CheckDataFolder(engine);
  if (report.ok()) return true;
  // Only the first problem is spelled out; with four in the report the second line says "and 3
  // more".
  log::error(report.problems.front());
  if (report.problems.size() > 1)
    log::error("and ", report.problems.size() - 1, " more problems in the tables (fivefold-tool tables check --data ",
               dataDir.string(), " lists them)");
  return false;
}
}  // namespace

int gameMain(int argc, char** argv) {
  CLI::App app{"Fivefold: five heroes, endless waves."};
  GameOptions o;
  app.add_option("--data", o.data, "Data folder (default: the installed data, else ./data)");
  app.add_option("--profile", o.profile, "Profile folder holding the saves (default: $XDG_DATA_HOME/fivefold)");
  app.add_option("--scene", o.scene, "Start scene");
  app.add_flag("--headless", o.headless, "No window and no audio; fixed 1/60 s steps as fast as possible");
  app.add_option("--seconds", o.seconds, "Quit after this many seconds of real time since start")
      ->check(options::Seconds());
  app.add_option("--screenshot", o.screenshot, "Render the last frame to this PNG (needs no display)");
  app.add_option("--script", o.script, "Play a script of timed taps, keys and screenshots");
  app.add_option("--seed", o.seed, "Seed of the game's random source, for a replayable run")->check(options::Seed());
  app.add_option("--device-language", o.language, "Device language name (English, Korean, Japanese, ...)");
  app.add_option("--country", o.country, "Mobile network country code (empty: no network)");
  app.add_option("--device-id", o.deviceId, "Unique device identifier");
  app.add_option("--device-model", o.model, "Device model name");
  app.add_option("--device-os", o.os, "Operating-system description");
  app.add_option("--screen-width", o.screenWidth, "Screen width the game is told")->check(CLI::Range(1, 100000));
  app.add_option("--screen-height", o.screenHeight, "Screen height the game is told")->check(CLI::Range(1, 100000));
  app.add_option("--group-separator", o.separator, "Thousands separator of the device");
  app.add_option("--window-height", o.windowHeight, "Initial window height in pixels")->check(CLI::Range(480, 8000));
  app.add_flag("--fullscreen", o.fullscreen, "Start in full screen (F11 toggles)");
  app.add_option("--services-dir", o.servicesDir,
                 "Game-services folder to sign in to (kept as a setting; \"\" signs out)");
  app.add_option("--services-name", o.servicesName, "Player name in the services folder (default: the login name)");
  app.set_version_flag("--version", std::string("fivefold ") + FIVEFOLD_VERSION);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return options::exitStatus(app, e);
  }
  o.seedGiven = app.count("--seed") > 0;

  catchStopSignals();
  try {
    const auto dataDir = resolveDataDir(o.data);
    const auto profileDir = resolveProfileDir(o.profile);
    // A saved game whole but enciphered with another passphrase stops the start here, before the
    // profile is locked or its store opened, so not a byte of it changes. It only reads: beside
    // a running game a torn read counts as no whole copy, and the lock refuses the start.
    {
      PrefVaultPro2::Scope vault;
      PrefVaultPro2::Init(record::configuredPassphrase());
      const auto copies =
          record::recordCopies(statesOnDisk(storeFile(profileDir)), record::slotKeys(DataManager::kRecordKey));
      if (record::EncipheredWithAnotherPassphrase(copies)) {
        log::error(record::kOtherPassphraseLine);
        return 1;
      }
    }
    setSaveTextFile(profileDir / "exported-save.txt");
    // Held to the end of the process: a second game on this profile would overwrite this one's saves.
    ProfileLock lock = ProfileLock::take(profileDir, ProfileLock::Holder::Game);
    if (!tablesPass(dataDir)) return 1;
    RunOptions run;
    run.seconds = o.seconds;
    run.screenshot = o.screenshot;
    if (!o.script.empty()) run.script = loadScript(o.script);
    const bool wantsPictures = !o.screenshot.empty() || scriptTakesScreenshots(run.script);

    std::unique_ptr<Frontend> frontend;
    std::unique_ptr<AudioPlayer> audio;
    if (!o.headless && sdl::displayAvailable()) {
      frontend =
          sdl::makeWindowFrontend(dataDir, {"Fivefold", o.windowHeight, o.fullscreen, profileDir / "renderer-probe"});
      // Headless runs and a machine without sound play nothing, so they skip the synthesis; a
      // window's sound device is opened and its sounds made while the game shows its first frames.
      audio = sdl::makeAudioLater(dataDir, RegisterGameSounds);
    } else if (o.headless || wantsPictures) {
      frontend = std::make_unique<HeadlessFrontend>(wantsPictures ? sdl::makeOffscreenRenderer(dataDir) : nullptr);
      audio = std::make_unique<NullAudio>();
    } else {
      log::error("no display to open a window on; use --headless, or --screenshot FILE to render without one");
      return 2;
    }

    SqliteStore store(preparedStoreFile(profileDir));
    DeviceInfo device = detectDevice(profileDir);
    device.profileDir = std::filesystem::absolute(profileDir).lexically_normal().string();
    if (!o.language.empty()) device.language = o.language;
    if (app.count("--country")) device.countryCode = o.country;
    if (!o.deviceId.empty()) device.uniqueId = o.deviceId;
    if (!o.model.empty()) device.model = o.model;
    if (!o.os.empty()) device.os = o.os;
    if (o.screenWidth > 0) device.screenWidth = o.screenWidth;
    if (o.screenHeight > 0) device.screenHeight = o.screenHeight;
    if (app.count("--group-separator")) device.groupSeparator = o.separator;

    // Signing in is a folder and a name, kept as settings; the folder is made absolute so a later
    // start from elsewhere finds the same one.
    if (app.count("--services-dir")) {
      const std::string folder =
          o.servicesDir.empty() ? std::string() : std::filesystem::absolute(o.servicesDir).lexically_normal().string();
      store.setString("GPC_FOLDER", folder);
      if (folder.empty()) store.setInt("Auto_Login", 0);
    }
    if (!o.servicesName.empty()) {
      // Shown on every leaderboard: a printable name of a sensible length.
      if (!services_bounds::PlayerName(o.servicesName)) {
        log::error("--services-name: a name of at most 40 bytes without control characters");
        return 1;
      }
      store.setString("GPC_NAME", o.servicesName);
    }
    if (store.getString("GPC_NAME").empty() && !store.getString("GPC_FOLDER").empty()) {
      const char* login = std::getenv("USER");
      store.setString("GPC_NAME", login && services_bounds::PlayerName(login) ? login : "Player");
    }
    FolderGameServices services;
    setGameServices(&services);
    struct Uninstall {
      ~Uninstall() { setGameServices(nullptr); }
    } uninstall;

    Engine::Config config;
    LockedStore saves(store, lock);  // every save checks first that the profile is still this game's
    config.prefs = &saves;
    config.audio = audio.get();
    config.device = device;
    config.dataDir = dataDir.string();
    config.seed = o.seedGiven ? o.seed : std::random_device{}();
    Engine engine(std::move(config));
    log::info("seed ", engine.random().seed(), " (replay with --seed ", engine.random().seed(), ")");
    scenes::registerAll(engine);
    ApplySoundVolumes(engine);  // the player's music and effects volumes, kept from the last run
    // The game keeps the time of its saves, and a start on the way in first plays the time away.
    away::ClockOf(engine).now = [] {
      return static_cast<std::int64_t>(
          std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
              .count());
    };
    away::ClockOf(engine).inOneStep = o.headless;  // no window: the time away plays in one frame
    engine.loadScene(o.scene == scenes::kStartScene ? scenes::kAwayScene : o.scene);
    Stoppable stoppable(*frontend);
    return runFrames(engine, stoppable, run);
  } catch (const std::exception& e) {
    log::error(e.what());
    return 1;
  }
}

}  // namespace ff
