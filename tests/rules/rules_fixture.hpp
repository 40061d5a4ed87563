#pragma once
// The rules on a small world: the balance tables of tests/rules/fixtures, the shipped text
// tables, a new player's record in the game-data manager and the rules component.
//
// Fixture artifacts: artifact n has ITEM_VALUE n + 1 (artifact 8: 5), ITEM_UPGRADE_PRICE 10 (n + 1)
// except 5 for artifact 1, 7 for artifact 2 and -7 for artifact 17; names are data texts 200 + n.
// Fixture monsters: 1 Slime (10 damage, 100 hit points, 5 gold, 4 gems), 2 Colossus (2e9 hit
// points), 3 Wyrm (3e7 hit points), 4 Goblin (13 gold).
#include <functional>
#include <string>
#include <vector>

#include "record/data_manager.hpp"
#include "record/record_json.hpp"
#include "rules/data_base_script.hpp"
#include "rules/rules_call.hpp"
#include "support/engine_fixture.hpp"
#include "tables/data_table_manager.hpp"

namespace fftest {

// One row of a table of cases: a record (and settings) to compute from, an operation with its
// arguments, and the JSON it must answer.
struct RuleCase {
  const char* what;
  std::function<void(GameData&, ff::PrefStore&)> given;
  const char* op;
  std::vector<std::string> args;
  const char* expected;
};

inline void newPlayer(GameData&, ff::PrefStore&) {}

// A text operation on a new player's record, and the text it must give, built from the text
// tables so that rewording a text does not break the rule it checks.
struct TextCase {
  const char* op;
  std::vector<std::string> args;
  std::function<std::string(const DataTableManager&)> expected;
};

inline std::string jsonText(const std::string& s) {
  std::string out;
  record::appendText(out, s);
  return out;
}

class RulesFixture : public EngineFixture {
 protected:
  using Table = DataTableManager::Table;

  DataTableManager* tables = nullptr;
  DataBaseScript* rules = nullptr;

  void SetUp() override {
    ff::Object& t = engine.create("DataTableManager");
    t.setActive(false);
    tables = &t.add<DataTableManager>();
    for (int i = 0; i < DataTableManager::kTableCount; ++i) {
      const auto table = static_cast<Table>(i);
      const std::string file = DataTableManager::DefaultFile(table);
      tables->Source(table) = file.rfind("text/", 0) == 0 ? std::string(FIVEFOLD_SOURCE_DATA_DIR) + "/" + file
                                                          : std::string(FIVEFOLD_TEST_DIR) + "/rules/fixtures/" + file;
    }
    t.setActive(true);
    GameData& g = record();
    g.PotionHave = 2;
    g.SoulStone = 5;
    rules = &engine.create("DataBaseScript").add<DataBaseScript>();
  }

  GameData& record() { return DataManager::Instance().gameData; }

  // Each case on a new player's record and empty settings.
  template <class Cases>
  void runCases(const Cases& cases);

  template <class Cases>
  void runTextCases(const Cases& cases) {
    for (const TextCase& c : cases) {
      SCOPED_TRACE(std::string(c.op) + (c.args.empty() ? "" : " " + c.args[0]));
      EXPECT_EQ(call(c.op, c.args), jsonText(c.expected(*tables)));
    }
  }

  // An operation called by name, as `fivefold-tool rules call` calls it: its result as JSON.
  std::string call(const std::string& name, std::vector<std::string> args = {}) {
    return rules::CallOperation(*rules, name, args);
  }
};

template <class Cases>
void RulesFixture::runCases(const Cases& cases) {
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.what);
    GameData fresh;
    fresh.PotionHave = 2;
    fresh.SoulStone = 5;
    record() = std::move(fresh);
    store.deleteAll();
    c.given(record(), store);
    try {
      EXPECT_EQ(call(c.op, c.args), c.expected) << c.op;
    } catch (const std::exception& e) {
      ADD_FAILURE() << c.op << " threw: " << e.what();
    }
  }
}

}  // namespace fftest
