#include "scenes/away_run.hpp"

#include <algorithm>
#include <chrono>
#include <map>
#include <vector>

#include "battle/battle_states.hpp"
#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "boss/gamescript_boss.hpp"
#include "record/data_manager.hpp"
#include "scenes/scenes.hpp"
#include "tables/data_table_manager.hpp"

namespace scenes {

namespace {

struct Figures {
  double gold = 0, bones = 0, gems = 0;
  int wave = 0, kills = 0;
};

Figures Read() {
  const GameData& g = DataManager::Instance().gameData;
  return {g.gold, g.bone, g.gem, g.ClearStage, g.MAX_KILLMONSTER};
}

// One frame, counting a defeat when the battle enters that state.
void Tick(ff::Engine& engine, int& defeats, int& lastState) {
  engine.tick(AwayRun::kStep);
  Game_Script* g = Game_Script::instance;
  if (!g || !g->started()) return;
  const int state = Game_Script::Game_State;
  // Counts the change into the state, so a defeat that lasts many frames counts once.
  if (state != lastState) {
    if (state == game_state::PartyWiped) ++defeats;
    lastState = state;
  }
}

}  // namespace

void PlayIdle(ff::Engine& engine, long long frames, int* defeats) {
  int d = 0, last = -1;
  for (long long i = 0; i < frames; ++i) Tick(engine, d, last);
  if (Game_Script* g = Game_Script::instance) g->PLAYDATASAVE();
  if (defeats) *defeats = d;
}

AwayRun::AwayRun(ff::Engine& outer, double seconds, std::uint64_t seed) : outer_(outer) {
  std::vector<ff::PrefStore::Write> copy;
  // A dungeon fight cut short is the player's to hear of when the battle starts, not this run's.
  for (const auto& e : outer.prefs().entries())
    if (e.key != boss_pref::Pending) copy.push_back({e.key, e.kind, e.i, e.f, e.s, false});
  store_.apply(copy);
  total_ = static_cast<long long>(seconds * 60.0 + 0.5);
  ff::Engine::CurrentScope keepOuter(outer);
  ff::Engine::Config config;
  config.prefs = &store_;
  config.audio = &audio_;
  config.device = outer.device();
  config.dataDir = outer.dataDir();
  config.seed = seed;
  engine_ = std::make_unique<ff::Engine>(std::move(config));
  scenes::registerAll(*engine_);
  fx::SetLooks(false);
  engine_->loadScene("GamePlay");
  engine_->tick(kStep);
  const Figures f = Read();
  gold0_ = f.gold;
  bones0_ = f.bones;
  gems0_ = f.gems;
  wave0_ = f.wave;
  kills0_ = f.kills;
}

// The run's engine ends as the current one by itself and takes its managers and battle state
// with it; the outer engine's are as they were.
AwayRun::~AwayRun() = default;

void AwayRun::Frame() {
  Tick(*engine_, defeats_, lastState_);
  ++done_;
}

bool AwayRun::Advance(double wallBudget) {
  ff::Engine::CurrentScope inner(*engine_);
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallBudget);
  while (done_ < total_) {
    // The clock is read once per batch of up to 600 frames, so even a zero budget plays one batch
    // while frames remain.
    for (int i = 0; i < 600 && done_ < total_; ++i) Frame();
    if (std::chrono::steady_clock::now() >= until) break;
  }
  return done_ >= total_;
}

std::string AwayRun::Text(int n) {
  ff::Engine::CurrentScope inner(*engine_);
  return DataTableManager::instance ? DataTableManager::instance->GetLanguageData(n) : std::string();
}

double AwayRun::Fraction() const { return total_ > 0 ? static_cast<double>(done_) / static_cast<double>(total_) : 1.0; }

away::Report AwayRun::Finish(const away::Due& due) {
  away::Report r;
  {
    ff::Engine::CurrentScope inner(*engine_);
    while (done_ < total_) Frame();
    if (Game_Script* g = Game_Script::instance) g->PLAYDATASAVE();
    const Figures f = Read();
    r.pending = true;
    r.due = due;
    r.waves = std::max(0, f.wave - wave0_);  // an auto-rebirth starts the run over
    r.gold = f.gold - gold0_;
    r.bones = f.bones - bones0_;
    r.gems = f.gems - gems0_;
    r.kills = f.kills - kills0_;
    r.defeats = defeats_;
  }
  // Every key the run changed or removed goes back in one batch, so a kill leaves all or none.
  std::map<std::string, ff::PrefStore::Entry, std::less<>> after;
  for (auto& e : store_.entries()) after.emplace(e.key, e);
  std::vector<ff::PrefStore::Write> writes;
  for (const auto& e : outer_.prefs().entries()) {
    const auto it = after.find(e.key);
    if (it == after.end() && e.key != boss_pref::Pending) {
      ff::PrefStore::Write w;
      w.key = e.key;
      w.erase = true;
      writes.push_back(w);
    }
  }
  for (const auto& [key, e] : after) {
    const auto was = outer_.prefs().entry(key);
    if (was && was->kind == e.kind && was->i == e.i && was->f == e.f && was->s == e.s) continue;
    writes.push_back({e.key, e.kind, e.i, e.f, e.s, false});
  }
  if (!writes.empty()) outer_.prefs().apply(writes);
  return r;
}

}  // namespace scenes
