#pragma once
// The content check behind "fivefold-tool tables check": loads every table as the game does,
// then looks for what the loader cannot see: monsters, rows, goals and texts the game will ask
// for and not find, rewards that grant nothing, totals that break the rules, missing pictures.
#include <span>
#include <string>
#include <vector>

class DataTableManager;
namespace ff {
class Engine;
}

namespace tables {

struct CheckReport {
  struct TableLine {
    std::string source;  // "csv_Level"
    std::string path;    // the file as opened
    int rows = 0;
    bool loaded = false;   // read to the end without an error
    bool missing = false;  // the file could not be opened
  };
  std::vector<TableLine> tables;
  std::vector<std::string> problems;  // "file:line: message" (or "file: message")
  std::vector<std::string> warnings;  // the same form; they do not fail the check
  bool ok() const { return problems.empty(); }
};

struct CheckOptions {
  std::span<const int> languageTexts;  // language texts the code shows
  std::span<const int> dataTexts;      // data texts the code shows
  std::string artDir;                  // where pictures live; empty skips the picture check
};

// Loads every table of the manager (which need not have loaded yet) one by one, so that one
// broken table does not hide the others, and checks their content.
CheckReport CheckTables(DataTableManager& manager, const CheckOptions& options);

// The check of `fivefold-tool tables check`, which the game also runs before its first scene:
// every table from its file under the engine's data folder, the texts the code shows and the
// pictures under art/. Its manager lives on an object of its own, destroyed before returning.
CheckReport CheckDataFolder(ff::Engine& engine);

}  // namespace tables
