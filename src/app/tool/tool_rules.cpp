// fivefold-tool rules call / list: the game's rules computed from a record, as the game computes them.
#include <CLI/CLI.hpp>
#include <charconv>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/options.hpp"
#include "app/paths.hpp"
#include "app/tool/tool.hpp"
#include "platform/engine.hpp"
#include "platform/headless/null_audio.hpp"
#include "platform/log.hpp"
#include "platform/store/cached_store.hpp"
#include "record/data_manager.hpp"
#include "record/record_json.hpp"
#include "rules/data_base_script.hpp"
#include "rules/rules_call.hpp"
#include "tables/data_table_manager.hpp"

namespace ff {

namespace {

// The initial values here are the defaults the command runs with when an option is not given. The
// seed is a constant, so a repeated call starts from the same random state.
struct RulesArgs {
  std::string name;
  std::vector<std::string> values;
  std::string record;
  std::vector<std::string> prefs;
  std::string data;
  std::string groupSeparator = ",";
  std::uint64_t seed = 0x5eed;
};

// The preference value as the store's kinds: an integer, a float when it has a ".", else a text.
void setPref(PrefStore& store, const std::string& assignment) {
  // The first equals sign splits, so A=b=c sets key A to b=c. An empty key is refused, but an
  // empty value is allowed and stored as an empty text.
  const std::size_t eq = assignment.find('=');
  if (eq == std::string::npos || eq == 0) throw ToolError("--pref \"" + printable(assignment) + "\" is not KEY=VALUE");
  const std::string key = assignment.substr(0, eq);
  const std::string value = assignment.substr(eq + 1);
  const char* b = value.data();
  const char* e = b + value.size();
  if (value.find('.') != std::string::npos) {
    float f = 0;
    const auto r = std::from_chars(b, e, f);
    if (r.ec == std::errc{} && r.ptr == e) return store.setFloat(key, f);
  } else {
    int i = 0;
    const auto r = std::from_chars(b, e, i);
    // The whole value must parse: -5 is an integer, but +5 and 12a become texts, as from_chars
    // takes no plus sign and stops at the first other character.
    if (!value.empty() && r.ec == std::errc{} && r.ptr == e) return store.setInt(key, i);
  }
  store.setString(key, value);
}

GameData readRecord(const std::string& path) {
  if (path.empty()) {
    // A new player's record, as the first start makes it.
    GameData g;
    g.PotionHave = 2;
    g.SoulStone = 5;
    return g;
  }
  // Outside the try because its failures are already ToolErrors that name the file; only a text
  // that does not parse as a record needs the wrapping below.
  const std::string text = readRecordFile(path);
  try {
    return record::fromJson<GameData>(text);
  } catch (const record::RecordError& e) {
    throw ToolError("--record \"" + path + "\": " + e.what());
  }
}

// A silent engine with the tables loaded, the record in the game-data manager and the rules component.
struct RulesWorld {
  // The engine is given pointers to the store and the audio. They are declared before it, so they
  // are destroyed after it and the pointers stay valid for its whole life.
  MemoryStore store;
  NullAudio audio;
  std::unique_ptr<Engine> engine;
  // Points at the component added to the engine and does not own it; use it only while this world
  // exists.
  DataBaseScript* rules = nullptr;

  explicit RulesWorld(const RulesArgs& a) {
    // Preferences are set before the engine exists, so nothing created in it can read a value from
    // before they were applied.
    for (const std::string& p : a.prefs) setPref(store, p);
    Engine::Config c;
    c.prefs = &store;
    c.audio = &audio;
    c.dataDir = resolveDataDir(a.data).string();
    c.device.groupSeparator = a.groupSeparator;
    c.seed = a.seed;
    engine = std::make_unique<Engine>(c);
    // Read before the tables load and outside the try, so a bad record is reported as such and not
    // as a failure of the tables.
    GameData g = readRecord(a.record);
    try {
      engine->create("DataTableManager").add<DataTableManager>();
    } catch (const std::exception& e) {
      throw ToolError(std::string("the tables do not load: ") + e.what());
    }
    // Put in place before the rules component is created, so the component never works from an
    // earlier record.
    DataManager::Instance().gameData = std::move(g);
    rules = &engine->create("DataBaseScript").add<DataBaseScript>();
  }
};

}  // namespace

void addRulesCommands(CLI::App& tool) {
  auto args = std::make_shared<RulesArgs>();
  auto* rules = tool.add_subcommand("rules", "The game's rules: stats, prices, caps, rewards and formats");
  rules->require_subcommand(1);

  auto* call = rules->add_subcommand("call", "Call one rules operation and print its result as one line of JSON");
  call->add_option("NAME", args->name, "Operation (rules list names them)")->required();
  call->add_option("ARG", args->values, "Its arguments: integers, floats where it takes them, flags 0 or 1");
  call->add_option("--record", args->record, "A record's JSON to compute from (default: a new player's record)");
  // A vector option would otherwise keep taking the words after it. With one value per occurrence,
  // --pref A=1 NAME leaves NAME as the operation, and TakeAll gathers the values of repeated
  // options.
  call->add_option("--pref", args->prefs,
                   "A preference KEY=VALUE (repeatable): an integer, a float with a \".\", else a text")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  call->add_option("--data", args->data, "Data folder (default: the one the game uses)");
  call->add_option("--group-separator", args->groupSeparator, "The device's thousands separator (default \",\")");
  call->add_option("--seed", args->seed, "Seed of the random source (GetHoner_Rebirth draws from it)")
      ->check(options::Seed());
  call->callback([args] {
    log::setQuiet(true);
    // The name and the arguments are checked before the world is built, so a mistyped call fails
    // at once, without loading the tables or reading the record.
    try {
      ::rules::CheckCall(args->name, args->values);
    } catch (const ::rules::CallError& e) {
      throw ToolError(std::string("rules call ") + e.what());
    }
    RulesWorld world(*args);
    try {
      // The result is computed before anything is printed, so a call that throws leaves stdout
      // empty.
      std::cout << ::rules::CallOperation(*world.rules, args->name, args->values) << '\n';
    } catch (const ::rules::CallError& e) {
      throw ToolError(std::string("rules call ") + e.what());
    } catch (const std::exception& e) {
      // Other exceptions know nothing of the call, so the operation's name is put before their
      // text.
      throw ToolError("rules call " + args->name + ": " + e.what());
    }
  });

  auto* list = rules->add_subcommand("list", "Every operation rules call knows, with what it takes");
  // Captures nothing: the list needs neither a record nor the tables, so it works without a data
  // folder.
  list->callback([] {
    for (const std::string& line : ::rules::OperationList()) std::cout << line << '\n';
  });
}

}  // namespace ff
