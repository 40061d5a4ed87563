// fivefold-tool tables check / text: the reference tables as the game reads them.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>

#include "app/paths.hpp"
#include "app/tool/tool.hpp"
#include "platform/engine.hpp"
#include "platform/headless/null_audio.hpp"
#include "platform/log.hpp"
#include "platform/store/cached_store.hpp"
#include "tables/data_table_manager.hpp"
#include "tables/table_check.hpp"

namespace ff {

namespace {

// Both subcommands bind their options to one shared object; check reads only `data`, while text
// reads all four fields.
struct TablesArgs {
  std::string data;
  int number = 0;
  bool dataText = false;
  int lang = 0;
};

// A silent engine on a memory store, with a table manager that has not loaded anything yet.
struct TableWorld {
  // The engine's config takes the addresses of the store and the audio. They are declared before
  // the engine so that they are destroyed after it, and a TableWorld must stay where it was built.
  MemoryStore store;
  NullAudio audio;
  std::unique_ptr<Engine> engine;
  DataTableManager* manager = nullptr;

  explicit TableWorld(const std::string& dataDir) {
    Engine::Config c;
    c.prefs = &store;
    c.audio = &audio;
    c.dataDir = dataDir;
    engine = std::make_unique<Engine>(c);
    Object& o = engine->create("DataTableManager");
    o.setActive(false);  // the manager loads as it comes alive; here each table is loaded on its own
    manager = &o.add<DataTableManager>();
  }
};

// Width counts bytes, not visible characters. Text longer than the width is printed whole with no
// padding; four bytes in a width of seven get three spaces.
void printPadded(const std::string& s, std::size_t width) {
  std::cout << s;
  for (std::size_t i = s.size(); i < width; ++i) std::cout << ' ';
}

}  // namespace

void addTablesCommands(CLI::App& tool) {
  // Shared by both callbacks, which run after this function returns; their captured copies keep
  // the bound option fields alive.
  auto args = std::make_shared<TablesArgs>();

  auto* tables = tool.add_subcommand("tables", "The reference tables");
  tables->require_subcommand(1);
  auto* check = tables->add_subcommand(
      "check", "Load every table as the game does, then check monsters, rows, goals, rewards, texts and pictures");
  check->add_option("--data", args->data, "Data folder (default: the one the game uses)");
  check->callback([args] {
    TableWorld world(resolveDataDir(args->data).string());
    const tables::CheckReport report = tables::CheckDataFolder(*world.engine);

    // Widths are measured over the whole report before anything is printed, so the columns line
    // up. With a longest source of 8 bytes, the path column starts after 10: two spaces always
    // separate them.
    std::size_t sourceWidth = 0, pathWidth = 0;
    for (const auto& t : report.tables) {
      sourceWidth = std::max(sourceWidth, t.source.size());
      pathWidth = std::max(pathWidth, t.path.size());
    }
    for (const auto& t : report.tables) {
      printPadded(t.source, sourceWidth + 2);
      printPadded(t.path, pathWidth + 2);
      if (t.missing) {
        std::cout << "missing\n";
      } else {
        // A table that was found but not fully loaded still shows its row count, marked as
        // stopped, to tell it apart from a missing one.
        std::cout << t.rows << (t.rows == 1 ? " row" : " rows") << (t.loaded ? "" : ", stopped at an error") << '\n';
      }
    }
    for (const auto& p : report.problems) std::cout << p << '\n';
    for (const auto& w : report.warnings) std::cout << w << '\n';
    std::cout << report.problems.size() << (report.problems.size() == 1 ? " problem, " : " problems, ")
              << report.warnings.size() << (report.warnings.size() == 1 ? " warning" : " warnings") << '\n';
    // The report is pushed out before the throw, so it does not sit in the buffer while the error
    // is handled. The throw comes last so that every problem and warning is listed first.
    std::cout.flush();
    if (!report.ok()) throw ToolError("the tables have problems");
  });

  auto* text = tool.add_subcommand("text", "Print language text N, or data text N, in one language");
  text->add_option("N", args->number, "Text number")->required();
  text->add_flag("--data-text", args->dataText, "Read the data text table instead of the main one");
  // CLI11 rejects an index outside 0..10 while parsing, so the callback never sees one.
  text->add_option("--lang", args->lang,
                   "Language index: 0 EN, 1 KO, 2 JP, 3 CN, 4 TI, 5 IN, 6 RU, 7 VI, 8 PO, 9 GE, 10 TU")
      ->check(CLI::Range(0, 10));
  text->add_option("--data", args->data, "Data folder (default: the one the game uses)");
  text->callback([args] {
    TableWorld world(resolveDataDir(args->data).string());
    // The store serves as the engine's prefs. Setting the language before the load lets anything
    // that reads it during the load or the lookup see the chosen index.
    world.store.setInt("Language", args->lang);
    DataTableManager& m = *world.manager;
    try {
      // The manager's object is inactive, so the table must be loaded explicitly before the
      // lookup. The flag picks both the table and the getter, and the two choices must agree.
      m.LoadTable(args->dataText ? DataTableManager::Table::Language_Data : DataTableManager::Table::Language);
      std::cout << (args->dataText ? m.GetLanguageData_Data(args->number) : m.GetLanguageData(args->number)) << '\n';
    } catch (const std::out_of_range& e) {
      // A lookup that throws out_of_range is reported as a ToolError, the same kind of failure as
      // the check command's; other exceptions pass through unchanged.
      throw ToolError(e.what());
    }
  });
}

}  // namespace ff
