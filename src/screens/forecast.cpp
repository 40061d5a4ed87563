/*
 * Works out forecasts on a worker thread and shows them on labels in the battle. Start takes a
 * snapshot of the stored record on the calling thread and hands it to the runner's play function
 * through std::async; update polls for the answer without blocking and is the one to touch the
 * label. A signature of the run tells whether the last answer still holds. The Job is shared with
 * the worker so that onDestroy can raise its stop flag and then wait for the end.
 */
#include "screens/forecast.hpp"

#include "battle/game_script.hpp"
#include "boss/gamescript_boss.hpp"
#include "record/data_manager.hpp"
#include "rules/data_base_script.hpp"
#include "tables/data_table_manager.hpp"

namespace forecast {

// Copies the entries, the device and the data path, so the worker reads none of them from the live
// engine.
Request Snapshot(ff::Engine& e) {
  Request q;
  // A dungeon fight cut short is the player's to hear of, not the forecast's.
  for (const auto& en : e.prefs().entries())
    if (en.key != boss_pref::Pending) q.store.push_back({en.key, en.kind, en.i, en.f, en.s, false});
  q.device = e.device();
  q.dataDir = e.dataDir();
  return q;
}

std::string Text(const Result& r) {
  DataTableManager* t = DataTableManager::instance;
  DataBaseScript* rules = DataBaseScript::instance;
  if (!t || !rules) return {};
  return FillText(t->GetLanguageData(2080), {rules->Get_String_Number_Gold(r.keysNow),
                                             rules->Get_String_Number_Gold(r.keysLater), std::to_string(r.waveLater)});
}

std::string LevelText(int withLevel, int without) {
  DataTableManager* t = DataTableManager::instance;
  if (!t) return {};
  return FillText(t->GetLanguageData(2085), {std::to_string(withLevel), std::to_string(without)});
}

bool Enabled(const ff::PrefStore& prefs) { return prefs.getInt(kKey, 1) != 0; }

// Follows the same choice as automation::BuyLevels: prices of 0 or less are skipped and the first
// of equal prices wins. Returns -1 when no hero has a price.
int CheapestLevel(const Game_Script& g) {
  int best = -1;
  for (int h = 0; h < 5; ++h) {
    const int p = g.Player_Data[static_cast<std::size_t>(h)].Price_Upgrade;
    if (p > 0 && (best < 0 || p < g.Player_Data[static_cast<std::size_t>(best)].Price_Upgrade)) best = h;
  }
  return best;
}

namespace {

// The run as the forecasts look at it: the wave, the rebirths and the levels bought.
std::uint64_t RunSignature() {
  const GameData& g = DataManager::Instance().gameData;
  std::uint64_t h = 1469598103934665603ull;
  const auto mix = [&](std::int64_t v) { h = (h ^ static_cast<std::uint64_t>(v)) * 1099511628211ull; };
  mix(g.ClearStage);
  mix(g.MAX_REBIRTH);
  for (int lv : g.HeroLv) mix(lv);
  for (int lv : g.HeroPlus) mix(lv);
  return h;
}

}  // namespace

}  // namespace forecast

void Rebirth_Forecast::onEnable() {
  since_ = Time_Repeat;  // look at once
}

std::uint64_t Rebirth_Forecast::Signature() const { return forecast::RunSignature(); }

void Rebirth_Forecast::Start() {
  forecast::Runner& runner = engine().context<forecast::Runner>();
  if (!runner.play) return;
  // Each job gets a fresh flag, so an earlier stop cannot reach it. Both sides hold a shared
  // pointer, which keeps it alive for whichever ends last.
  auto state = std::make_shared<Job>();
  jobState_ = state;
  forecast::Request q = forecast::Snapshot(engine());
  forecast::Player play = runner.play;
  // Assigning over a running std::async future would block until it ended; update calls Start only
  // while job_ holds nothing.
  job_ = std::async(std::launch::async, [play, state, q = std::move(q)] { return play(q, state->stop); });
}

void Rebirth_Forecast::update(float dt) {
  if (!Label) return;
  if (!forecast::Enabled(engine().prefs())) {
    ff::show(&Label->object(), false);
    return;
  }
  // A zero wait only asks whether the result is there, so the frame is not held up. get() then
  // empties job_ and makes room for the next run.
  if (job_.valid() && job_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    const forecast::Result r = job_.get();
    if (r.done) {
      Label->setText(forecast::Text(r));
      // Records the signature asked about, not the present one. If a level was bought meanwhile,
      // the two differ and the next look starts a new forecast.
      shown_ = asked_;
      any_ = true;
    }
  }
  // The previous text stays up while a newer forecast is being worked out.
  ff::show(&Label->object(), any_);
  since_ += dt;
  if (since_ < Time_Repeat) return;
  since_ = 0;
  const std::uint64_t now = Signature();
  if (job_.valid() || (any_ && now == shown_)) return;
  asked_ = now;
  Start();
}

void Rebirth_Forecast::onDestroy() {
  // The worker ends at its next frame; the battle waits only for that.
  if (jobState_) jobState_->stop = true;
  // The wait must follow the stop flag; the other way round the battle would sit through the whole
  // forecast.
  if (job_.valid()) job_.wait();
}

namespace {

// Whether the gold covers the cheapest next hero level.
bool LevelAffordable() {
  const Game_Script* g = Game_Script::instance;
  if (!g) return false;
  const int h = forecast::CheapestLevel(*g);
  // Gold equal to the price is enough, and no priced hero means no.
  return h >= 0 && g->GOLD >= g->Player_Data[static_cast<std::size_t>(h)].Price_Upgrade;
}

}  // namespace

void Level_Forecast::onEnable() { since_ = Time_Repeat; }

std::uint64_t Level_Forecast::Signature() const { return forecast::RunSignature() * 31 + (LevelAffordable() ? 1 : 0); }

void Level_Forecast::Start() {
  forecast::Runner& runner = engine().context<forecast::Runner>();
  if (!runner.play) return;
  auto state = std::make_shared<Job>();
  jobState_ = state;
  forecast::Request q = forecast::Snapshot(engine());
  // The record holds the gold as of its last save; the level is weighed against the purse now.
  if (const Game_Script* g = Game_Script::instance) q.gold = g->GOLD;
  forecast::Player play = runner.play;
  // Plays the same snapshot twice, first as it is and then with the level bought, so the level is
  // the only difference in what goes in. The lambda is mutable because q changes between the two.
  // A stopped first run skips the second.
  job_ = std::async(std::launch::async, [play, state, q = std::move(q)]() mutable {
    Pair p;
    p.asIs = play(q, state->stop);
    q.buyLevel = true;
    if (p.asIs.done) p.bought = play(q, state->stop);
    return p;
  });
}

void Level_Forecast::update(float dt) {
  if (!Label) return;
  if (!forecast::Enabled(engine().prefs())) {
    ff::show(&Label->object(), false);
    return;
  }
  if (job_.valid() && job_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    const Pair p = job_.get();
    if (p.asIs.done && p.bought.done) {
      // If the second run made no purchase there is nothing to compare, so the label hides. The
      // answer still counts, which avoids asking again for the same run.
      any_ = p.bought.bought;
      if (any_) Label->setText(forecast::LevelText(p.bought.waveLater, p.asIs.waveLater));
      shown_ = asked_;
      answered_ = true;
    }
  }
  // Affordability is checked every frame, so the label goes as soon as the gold is spent and
  // returns with it, without a new forecast.
  ff::show(&Label->object(), any_ && LevelAffordable());
  since_ += dt;
  if (since_ < Time_Repeat) return;
  since_ = 0;
  const std::uint64_t now = Signature();
  // A level the gold does not cover is not worth the thread.
  if (job_.valid() || (answered_ && now == shown_) || !LevelAffordable()) return;
  asked_ = now;
  Start();
}

void Level_Forecast::onDestroy() {
  if (jobState_) jobState_->stop = true;
  if (job_.valid()) job_.wait();
}
