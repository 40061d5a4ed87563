// fivefold-tool sim --dungeon TYPE:NUMBER: one boss fight, headless, from a record, with the
// skills cast automatically; prints how it ended, how long it took, the material it paid and
// the potions it used. The boss fight drinks only when a potion button is tapped (it has no
// automatic drinking), so a fight run here uses none.
#include <chrono>
#include <iostream>

#include "app/paths.hpp"
#include "app/tool/tool.hpp"
#include "battle/fx_calls.hpp"
#include "boss/gamescript_boss.hpp"
#include "platform/engine.hpp"
#include "platform/files.hpp"
#include "platform/headless/null_audio.hpp"
#include "platform/log.hpp"
#include "platform/store/cached_store.hpp"
#include "record/data_manager.hpp"
#include "record/record_json.hpp"
#include "rules/arith.hpp"
#include "scenes/scenes.hpp"

namespace ff {

namespace {

// "2:5" → type 2, number 5.
std::pair<int, int> parseDungeon(const std::string& s) {
  const auto colon = s.find(':');
  auto number = [&](const std::string& part) {
    if (part.empty() || part.size() > 6 || part.find_first_not_of("0123456789") != std::string::npos)
      throw ToolError("--dungeon is TYPE:NUMBER, such as 0:5");
    return std::stoi(part);
  };
  if (colon == std::string::npos) throw ToolError("--dungeon is TYPE:NUMBER, such as 0:5");
  const int type = number(s.substr(0, colon)), n = number(s.substr(colon + 1));
  if (type > 4) throw ToolError("--dungeon: the type is 0 to 4");
  if (n < 1) throw ToolError("--dungeon: the number starts at 1");
  return {type, n};
}

}  // namespace

int runDungeonSim(const std::string& recordFile, const std::string& data, const std::string& dungeon,
                  std::uint64_t seed, const std::string& out) {
  const auto [type, number] = parseDungeon(dungeon);
  const auto dataDir = resolveDataDir(data);
  log::setQuiet(true);
  MemoryStore store;
  NullAudio audio;
  store.setInt("HELP", 1);
  Engine::Config config;
  config.prefs = &store;
  config.audio = &audio;
  config.dataDir = dataDir.string();
  config.seed = seed;
  Engine engine(std::move(config));
  scenes::registerAll(engine);
  fx::SetLooks(false);
  constexpr float kStep = 1.0f / 60.0f;
  engine.loadScene("GamePlay");
  engine.tick(kStep);
  if (!recordFile.empty()) DataManager::Instance().gameData = record::fromJson<GameData>(readRecordFile(recordFile));
  DataManager::Instance().SaveData();
  store.setInt(boss_pref::Type, type);
  store.setInt(boss_pref::Number, number);
  store.setInt(boss_pref::AutoSkill, 1);
  engine.loadScene(scenes::kBossScene);
  engine.tick(kStep);
  Gamescript_Boss* g = Gamescript_Boss::instance;
  if (!g) throw ToolError("the boss scene did not start");
  const GameData& rec = DataManager::Instance().gameData;
  const int item = g->Item_Type;
  const int materialBefore = rules::at(rec.Material_Armor, item);
  const int potionsBefore = g->POTION;

  // The fight has no time limit; an hour of game time stands for one that never ends.
  constexpr long long kLimit = 3600LL * 60;
  long long fighting = 0;
  int lastState = g->Game_State;
  const auto wallStart = std::chrono::steady_clock::now();
  for (long long f = 0; f < kLimit; ++f) {
    engine.tick(kStep);
    g = Gamescript_Boss::instance;
    if (!g) break;
    if (g->Game_State == boss_state::Fighting) ++fighting;
    lastState = g->Game_State;
    if (lastState == boss_state::ClearScreen && g->Bool_Reward2x_Getted) break;
    if (lastState == boss_state::FailScreen) break;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  const bool clear = lastState == boss_state::ClearScreen;
  const int potionsUsed = g ? potionsBefore - g->POTION : 0;
  std::string line = cat("{\"result\":\"", clear ? "clear" : "fail", "\",\"seconds\":");
  record::appendDouble(line, static_cast<double>(fighting) / 60.0);
  line += cat(",\"material\":", rules::at(rec.Material_Armor, item) - materialBefore, ",\"potions_used\":", potionsUsed,
              ",\"wall_seconds\":");
  record::appendDouble(line, wall);
  line += "}";
  std::cout << line << '\n';
  if (!out.empty()) {
    try {
      writeWholeFile(out, record::toJson(rec) + "\n");
    } catch (const FileError& e) {
      throw ToolError(e.what());
    }
  }
  return 0;
}

}  // namespace ff
