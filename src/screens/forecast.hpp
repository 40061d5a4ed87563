#pragma once
// The rebirth panel's forecast: what a rebirth gives now and after ten more minutes of play,
// worked out on a thread of its own from a copy of the store (the record as last saved and the
// settings), on an engine of its own, so no frame waits for it. Shown once ready, worked out
// again when the run changes (the wave, the rebirths, the levels bought), off with the setting
// "REBIRTH_FORECAST" (on unless set to 0).
#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/widgets.hpp"

class Game_Script;

namespace forecast {

inline constexpr const char* kKey = "REBIRTH_FORECAST";
inline constexpr double kSeconds = 600;  // ten minutes of play
inline constexpr std::uint64_t kSeed = 1;

struct Request {
  std::vector<ff::PrefStore::Write> store;
  ff::DeviceInfo device;
  std::string dataDir;
  std::uint64_t seed = kSeed;
  double seconds = kSeconds;
  bool buyLevel = false;  // the cheapest next hero level bought first, its price paid
  double gold = -1;       // the purse as it is now, newer than the record's (-1: the record's)
};

struct Result {
  double keysNow = 0, keysLater = 0;
  int waveNow = 0, waveLater = 0;
  bool done = false;    // false when stopped before the end
  bool bought = false;  // the level asked for was bought
};

// Plays the request on the calling thread; set by the battle scene, which knows how to play one
// (`scenes::PlayForecast`). `stop` ends it early.
using Player = std::function<Result(const Request&, const std::atomic<bool>& stop)>;
struct Runner {
  Player play;
};

// A copy of the store as a request from the engine's live settings.
Request Snapshot(ff::Engine& e);
// "Rebirth now: +100 keys · in 10 min: +196 keys (wave 70)", in the player's language.
std::string Text(const Result& r);
// "This level: wave 61 in 10 min instead of 58", in the player's language.
std::string LevelText(int withLevel, int without);
bool Enabled(const ff::PrefStore& prefs);
// The cheapest hero level for sale in the battle, or -1.
int CheapestLevel(const Game_Script& g);

}  // namespace forecast

// The forecast line of the rebirth panel.
class Rebirth_Forecast : public ff::Component {
 public:
  ff::Label* Label = nullptr;
  float Time_Repeat = 0.5f;  // how often the run is looked at while the panel shows

  void onEnable() override;
  void update(float dt) override;
  void onDestroy() override;
  // Whether a forecast is being worked out.
  bool Working() const { return job_.valid(); }

 private:
  std::uint64_t Signature() const;
  void Start();

  struct Job {
    std::atomic<bool> stop{false};
  };
  std::shared_ptr<Job> jobState_;
  std::future<forecast::Result> job_;
  std::uint64_t shown_ = 0, asked_ = 0;
  bool any_ = false;
  float since_ = 0;
};

// The hero page's line under the rows: the run ten minutes on as it is and with the cheapest next
// hero level bought, both played in one job from the same copy of the store. Shown while gold
// covers that level.
class Level_Forecast : public ff::Component {
 public:
  ff::Label* Label = nullptr;
  float Time_Repeat = 0.5f;

  void onEnable() override;
  void update(float dt) override;
  void onDestroy() override;
  bool Working() const { return job_.valid(); }

 private:
  struct Pair {
    forecast::Result asIs, bought;
  };
  struct Job {
    std::atomic<bool> stop{false};
  };
  std::uint64_t Signature() const;
  void Start();

  std::shared_ptr<Job> jobState_;
  std::future<Pair> job_;
  std::uint64_t shown_ = 0, asked_ = 0;
  bool any_ = false, answered_ = false;
  float since_ = 0;
};
