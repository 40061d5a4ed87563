// fivefold-tool sim: the real battle scene, headless, at fixed 1/60 s steps, as fast as it goes.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <vector>

#include "activities/mine_manager.hpp"
#include "app/options.hpp"
#include "app/paths.hpp"
#include "app/tool/sim_player.hpp"
#include "app/tool/tool.hpp"
#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "boss/gamescript_boss.hpp"
#include "platform/engine.hpp"
#include "platform/files.hpp"
#include "platform/headless/null_audio.hpp"
#include "platform/log.hpp"
#include "platform/store/cached_store.hpp"
#include "record/data_manager.hpp"
#include "record/play_stats.hpp"
#include "record/purse.hpp"
#include "record/record_json.hpp"
#include "rules/data_base_script.hpp"
#include "scenes/scenes.hpp"

namespace ff {

namespace {

// Filled by the options of addSimCommands and then read by runSim. An empty record means a new
// player, and empty out or plot means that file is not written.
struct SimOptions {
  std::string record, policy = "idle", data, out, dungeon, plot;
  double seconds = 600;
  double reportEvery = 60;
  std::uint64_t seed = 1;
};

// One run between rebirths: when it began, how far it got and when it reached wave 50.
struct Run {
  // start counts from the beginning of the simulation, while wave50 counts from this run's start
  // and stays -1 until that wave is reached.
  double start = 0, wave50 = -1;
  int maxWave = 0;
  std::vector<std::pair<double, double>> waves, gold;  // for --plot: (game seconds, value)
};

// The plot's samples: about four hundred over the whole time, so a long run stays small.
constexpr double kPlotSamples = 400;

// The lasting currencies held over the whole time: gems, honor, keys.
struct Lasting {
  // Unlike the wave and gold lines, which are split by run, these go on across rebirths as one
  // line each.
  std::vector<std::pair<double, double>> gems, honor, keys;
};

// Turns the collected samples into one picture. Wave and gold get a line per run, the lasting
// currencies one line each, and the plot of rebirth durations is added when there was at least one
// rebirth.
void writePlot(const std::string& file, const std::vector<Run>& runs, const std::vector<double>& rebirthTimes,
               const Lasting& lasting) {
  stats::SvgPlot wave{"Wave over game time (one line per run)", "game seconds", "wave", {}, false};
  stats::SvgPlot gold{"Gold held over game time (one line per run)", "game seconds", "gold", {}, false};
  for (const Run& r : runs) {
    wave.lines.push_back({r.waves});
    gold.lines.push_back({r.gold});
  }
  std::vector<stats::SvgPlot> plots{wave, gold};
  plots.push_back({"Gems held over game time", "game seconds", "gems", {{lasting.gems}}, false});
  plots.push_back({"Honor held over game time", "game seconds", "honor", {{lasting.honor}}, false});
  plots.push_back({"Keys held over game time", "game seconds", "keys", {{lasting.keys}}, false});
  if (!rebirthTimes.empty()) {
    stats::SvgPlot took{"Game seconds each rebirth took", "rebirth", "seconds", {}, true};
    stats::SvgLine bars;
    // The times are counted from the start of the simulation, so each bar is the difference from
    // the one before: rebirths at 300 and 500 seconds give bars of 300 and 200.
    for (std::size_t i = 0; i < rebirthTimes.size(); ++i)
      bars.points.emplace_back(static_cast<double>(i + 1), rebirthTimes[i] - (i ? rebirthTimes[i - 1] : 0.0));
    took.lines.push_back(std::move(bars));
    plots.push_back(std::move(took));
  }
  try {
    writeWholeFile(file, stats::PlotsSvg(plots));
  } catch (const FileError& e) {
    throw ToolError(e.what());
  }
}

// Sets up an engine on an in-memory store, steps it frame by frame while applying the chosen
// policy, then saves the record and prints one JSON line. The game's state is reached through its
// singletons, which is why the battle is looked up again after each tick.
int runSim(const SimOptions& o) {
  if (o.policy != "idle" && o.policy != "levels" && o.policy != "rebirth" && o.policy != "player")
    throw ToolError("--policy is idle, levels, rebirth or player");
  const bool player = o.policy == "player";
  // The policies build on one another: levels buys, rebirth buys and also starts rebirths, and
  // player does both through sim::Player.
  const bool rebirths = o.policy == "rebirth" || player;
  const bool buys = o.policy != "idle";
  const auto dataDir = resolveDataDir(o.data);
  log::setQuiet(true);
  // The store and the audio are declared before the engine, which is given their addresses, so
  // they are destroyed after it. Keeping the store in memory means a run does not touch a saved
  // profile.
  MemoryStore store;
  NullAudio audio;
  // Set before the first scene is loaded, so the battle finds the automatic skills of the five
  // heroes switched on from the start.
  for (int h = 0; h < 5; ++h) store.setInt("SKILL_AUTO_" + std::to_string(h), 1);
  if (player) {
    // The player has seen the help and lets boss mode cast the skills too.
    store.setInt("HELP", 1);
    store.setInt(boss_pref::AutoSkill, 1);
  }
  Engine::Config config;
  config.prefs = &store;
  config.audio = &audio;
  config.dataDir = dataDir.string();
  config.seed = o.seed;
  Engine engine(std::move(config));
  scenes::registerAll(engine);
  fx::SetLooks(false);  // nothing is drawn
  engine.loadScene("GamePlay");
  constexpr float kStep = 1.0f / 60.0f;
  engine.tick(kStep);
  // The scene has been loaded and ticked once by now. The given record then replaces the game data
  // and is saved, and a second load starts the battle from it. These first ticks are not counted
  // as frames of the run.
  if (!o.record.empty()) {
    DataManager::Instance().gameData = record::fromJson<GameData>(readRecordFile(o.record));
    DataManager::Instance().SaveData();
    engine.loadScene("GamePlay");
    engine.tick(kStep);
  }
  if (player) MineManager::Instance();

  const auto wallStart = std::chrono::steady_clock::now();
  // Adding a half rounds to the nearest frame: 600 seconds give 36000 frames.
  const long long totalFrames = static_cast<long long>(o.seconds * 60.0 + 0.5);
  // At least 1, since it is used as a divisor: an interval of 0.001 seconds would otherwise round
  // to 0 frames.
  const long long reportFrames = std::max(1LL, static_cast<long long>(o.reportEvery * 60.0 + 0.5));
  long long frames = 0;
  int defeats = 0, wavesCleared = 0, maxWave = 0, lastState = -1, lastWave = 0;
  // A given record may already hold kills, so the summary reports the difference from this number.
  const int killsAtStart = DataManager::Instance().gameData.MAX_KILLMONSTER;
  double waveStartedAt = 0, longestWinningWave = 0, firstBossClear = -1, wave50 = -1;
  std::vector<double> rebirthTimes;
  // Starts with one run, so runs.back() is valid from the first frame on.
  std::vector<Run> runs(1);
  // A 600 second run is sampled every 90 frames, which is 1.5 seconds. For shorter runs the lower
  // bound of 60 frames holds it to one sample per second.
  const long long plotFrames = std::max(60LL, static_cast<long long>(o.seconds * 60.0 / kPlotSamples));
  sim::Ledger ledger;
  sim::Player play;
  Lasting lasting;
  auto sample = [&](Run& r, double now, const Game_Script& g) {
    r.waves.emplace_back(now, g.NowWave);
    r.gold.emplace_back(now, g.GOLD);
    lasting.gems.emplace_back(now, g.GEM);
    lasting.honor.emplace_back(now, g.HONER);
    lasting.keys.emplace_back(now, g.KEY);
  };
  for (; frames < totalFrames; ++frames) {
    engine.tick(kStep);
    // Derived from the frame count instead of being added up, so rounding errors do not build up
    // over a long run.
    const double now = static_cast<double>(frames + 1) / 60.0;
    // Fetched anew after the tick, because a tick may change the scene and leave no battle, or a
    // different one.
    Game_Script* g = Game_Script::instance;
    // A battle that has come alive but not yet loaded its block holds nothing yet: not a loss.
    Gamescript_Boss* boss = Gamescript_Boss::instance;
    // With a battle present, that battle must have started. Without one, the ledger observes
    // either when there is no boss fight or when the boss fight has started.
    if (g ? g->started() : !boss || boss->started()) ledger.observe();
    if (player && !g && boss && boss->started()) play.bossFrame(now, ledger);
    if ((frames + 1) % reportFrames == 0)
      std::cerr << "t=" << static_cast<long long>(now) << "s wave " << (g ? g->NowWave : lastWave) << " gold "
                << static_cast<long long>(g ? g->GOLD : 0) << " defeats " << defeats << '\n';
    // What follows needs a started battle, so frames spent in a boss fight or on another screen
    // end here.
    if (!g || !g->started()) continue;
    const int state = Game_Script::Game_State;
    // A state lasts for many frames, so clears and defeats are counted when it changes, not while
    // it lasts.
    if (state != lastState) {
      if (state == 10) {
        ++wavesCleared;
        longestWinningWave = std::max(longestWinningWave, now - waveStartedAt);
        if (g->NowWave % 10 == 0 && firstBossClear < 0) firstBossClear = now;
      }
      if (state == 9) ++defeats;
      lastState = state;
    }
    if (g->NowWave != lastWave) {
      lastWave = g->NowWave;
      waveStartedAt = now;
      // Two clocks for the same event: wave50 is the first time in the whole simulation, the run's
      // own value is relative to its start. A run that began at 600 and gets there at 900 records
      // 300.
      if (lastWave >= 50 && wave50 < 0) wave50 = now;
      if (lastWave >= 50 && runs.back().wave50 < 0) runs.back().wave50 = now - runs.back().start;
    }
    // A run without samples gets one at once, so its line begins at its first started frame
    // instead of at the next interval.
    if (!o.plot.empty() && (runs.back().waves.empty() || (frames + 1) % plotFrames == 0)) sample(runs.back(), now, *g);
    maxWave = std::max(maxWave, g->NowWave);
    runs.back().maxWave = std::max(runs.back().maxWave, g->NowWave);
    ledger.wave(now, g->NowWave);
    // The run's line ends where the run did; a rebirth may take the battle away with it.
    const double waveAtEnd = g->NowWave, goldAtEnd = g->GOLD;
    const int rebirthsBefore = DataManager::Instance().gameData.MAX_REBIRTH;
    if (player) {
      // The player acts once per game second, when the battle is in state 0 and no popup is open.
      if ((frames + 1) % 60 == 0 && state == 0 && g->Popup_State == battle_popup::None)
        play.battleSecond(*g, now, ledger);
    } else if (buys && (frames + 1) % 60 == 0 && state == 0) {
      sim::BuyLevels(*g, ledger);
      if (rebirths) sim::SpendLasting(ledger);
    }
    // A rebirth as soon as the wave allows one; the battle goes on in a new scene after its screen.
    if (rebirths && !player && state == 0 && DataBaseScript::instance &&
        DataManager::Instance().gameData.ClearStage >= DataBaseScript::instance->MIN_REBIRTH_STAGE) {
      // The ledger observes right before and right after the call, so changes made by the rebirth
      // stay apart from what was earned earlier in the frame.
      ledger.observe();
      g->rebirth();
      ledger.observe(true);
    }
    {
      // Detected by comparing the counter and not at the call above, because the player policy can
      // start a rebirth from within battleSecond.
      if (DataManager::Instance().gameData.MAX_REBIRTH != rebirthsBefore) {
        ledger.rebirthAt(now);
        play.rebirthAt(now);
        rebirthTimes.push_back(now);
        if (!o.plot.empty()) {
          // Uses the values taken before the purchases and the rebirth, since g may no longer be
          // the same battle by now.
          runs.back().waves.emplace_back(now, waveAtEnd);
          runs.back().gold.emplace_back(now, goldAtEnd);
        }
        // The next run begins at this moment. Resetting lastWave and lastState makes the first
        // wave and state of the new battle count as changes, which also restarts the wave's clock.
        runs.push_back({now, -1, 0, {}, {}});
        lastWave = 0;
        lastState = -1;
      }
    }
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

  if (Game_Script* g = Game_Script::instance) {
    // Closes the last run's line at the end time, which the sampling interval may have missed.
    if (!o.plot.empty() && g->started()) sample(runs.back(), static_cast<double>(frames) / 60.0, *g);
    // Saves the battle's progress before the record is read for the summary and for --out.
    g->PLAYDATASAVE();
  } else if (Gamescript_Boss* boss = Gamescript_Boss::instance; boss && boss->started()) {
    // The time ran out in a boss fight: the record takes its potions and soul stones as they are.
    DataManager::Instance().gameData.PotionHave = boss->POTION;
    DataManager::Instance().gameData.SoulStone = boss->SoulStone;
    Purse::Current().Save();
  }
  const GameData& rec = DataManager::Instance().gameData;
  std::string line = "{\"seconds\":";
  record::appendDouble(line, o.seconds);
  line += cat(",\"wave\":", rec.ClearStage, ",\"max_wave\":", std::max(maxWave, rec.MAX_DUNGEON),
              ",\"kills\":", rec.MAX_KILLMONSTER - killsAtStart, ",\"waves_cleared\":", wavesCleared,
              ",\"defeats\":", defeats, ",\"gold\":");
  record::appendDouble(line, rec.gold);
  line += ",\"bones\":";
  record::appendDouble(line, rec.bone);
  line += ",\"hero_levels\":[";
  // Writes five levels whatever the record's length, with 0 for heroes it does not have.
  for (std::size_t h = 0; h < 5; ++h) line += cat(h ? "," : "", h < rec.HeroLv.size() ? rec.HeroLv[h] : 0);
  line += cat("],\"frames\":", frames, ",\"first_boss_clear_seconds\":");
  record::appendDouble(line, firstBossClear);
  line += ",\"wave50_seconds\":";
  record::appendDouble(line, wave50);
  line += ",\"longest_winning_wave_seconds\":";
  record::appendDouble(line, longestWinningWave);
  if (rebirths) {
    line += cat(",\"rebirths\":", rebirthTimes.size(), ",\"keys\":");
    record::appendDouble(line, rec.key);
    line += ",\"honor\":";
    record::appendDouble(line, rec.Honer);
    line += ",\"rebirth_times\":[";
    for (std::size_t i = 0; i < rebirthTimes.size(); ++i) {
      if (i) line += ",";
      record::appendDouble(line, rebirthTimes[i]);
    }
    // Per run (the last one still going when the time is up): the best wave, and the game
    // seconds from its start to wave 50 (-1 when it did not get there).
    line += "],\"run_max_waves\":[";
    // There is one run more than there are rebirths, because the last one is still open: two
    // rebirths give two times but three best waves.
    for (std::size_t i = 0; i < runs.size(); ++i) line += cat(i ? "," : "", runs[i].maxWave);
    line += "],\"run_wave50_seconds\":[";
    for (std::size_t i = 0; i < runs.size(); ++i) {
      if (i) line += ",";
      record::appendDouble(line, runs[i].wave50);
    }
    line += "]";
  }
  ledger.appendJson(line, o.seconds);
  line += ",\"wall_seconds\":";
  record::appendDouble(line, wall);
  line += "}";
  std::cout << line << '\n';
  // The files are written after the summary line, so a path that cannot be written does not cost
  // the caller the result.
  if (!o.out.empty()) {
    try {
      writeWholeFile(o.out, record::toJson(rec) + "\n");
    } catch (const FileError& e) {
      throw ToolError(e.what());
    }
  }
  if (!o.plot.empty()) writePlot(o.plot, runs, rebirthTimes, lasting);
  return 0;
}

}  // namespace

// Declares the options, whose checks run during parsing, and hands the filled options to one of
// two simulations. The callback shares ownership of them, as this function returns before the
// command line is parsed.
void addSimCommands(CLI::App& tool) {
  auto* cmd = tool.add_subcommand("sim", "Run the battle headless and report how far it gets");
  auto o = std::make_shared<SimOptions>();
  cmd->add_option("--record", o->record, "Player record as JSON (default: a new player's)");
  cmd->add_option("--seconds", o->seconds, "Game seconds to run (default 600)")->check(options::Seconds());
  cmd->add_option("--seed", o->seed, "Seed of the game's random source (default 1)")->check(options::Seed());
  cmd->add_option(
         "--policy", o->policy,
         "idle: buy nothing; levels: buy the cheapest hero level each second; rebirth: levels, the cheapest plus "
         "level, "
         "special, power-up, armor rank, max-up and gem artifact each second, and a rebirth as soon as one opens; "
         "player: what an attentive player does, "
         "through the same operations as taps: levels and every currency on its cheapest useful purchase, quests, fast "
         "quests, the mine, dungeons with potions, buffs, the free offers at their waits, and a rebirth once the keys "
         "per "
         "minute of the run have passed their peak")
      ->check(CLI::IsMember({"idle", "levels", "rebirth", "player"}));
  cmd->add_option("--data", o->data, "Data folder (default: the installed data, else ./data)");
  cmd->add_option("--out", o->out, "Write the final record as JSON to this file");
  cmd->add_option("--plot", o->plot, "Write the wave and the gold over game time, one line per run, as an SVG picture");
  cmd->add_option("--report-every", o->reportEvery, "Progress on stderr every this many game seconds (default 60)")
      ->check(options::PositiveSeconds());
  cmd->add_option("--dungeon", o->dungeon, "Fight one boss fight instead, TYPE:NUMBER (type 0-4), auto skill on");
  cmd->callback([o] {
    // A boss fight receives the record, data folder, fight, seed and output file. The seconds,
    // policy, plot and report interval are not passed to it.
    const int rc = o->dungeon.empty() ? runSim(*o) : runDungeonSim(o->record, o->data, o->dungeon, o->seed, o->out);
    // CLI11 carries a non-zero result out of the callback as an exception that holds the exit
    // code.
    if (rc != 0) throw CLI::RuntimeError(rc);
  });
}

}  // namespace ff
