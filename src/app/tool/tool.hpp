#pragma once
// fivefold-tool: inspection and maintenance commands. Each group of subcommands has an
// add...Commands(CLI::App&) function in a file of its own in this folder, listed in tool.cpp; the
// tool sits above every layer, so a group may use whatever subsystem it inspects.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace ff {

// Thrown by a subcommand: printed as one line on stderr, exit status 1.
class ToolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

int toolMain(int argc, char** argv);

// Shows a key or value with its non-printable bytes escaped (\x00), for one-line output.
std::string printable(std::string_view bytes);

// Record files given to the tool (save import FILE, --record FILE) are read up to this size; a
// player's record takes a few kilobytes.
inline constexpr std::size_t kMaxRecordFileBytes = 4u << 20;
// The whole of such a file, or a ToolError "cannot read FILE: why" (missing, a folder, a FIFO, too large).
std::string readRecordFile(const std::string& path);

// A private copy of a database with its -wal log and the files named beside it, in a folder of its
// own under the temporary folder, removed at the end. The commands that only look open the copy:
// SQLite writes to a database even when it opens it only to read (it makes the -wal and -shm files
// and marks its reads in the -shm), and a look leaves every byte of the profile as it was. The
// files are read again until two readings agree, so a copy made beside a running game is one state.
class LookCopy {
 public:
  explicit LookCopy(const std::filesystem::path& database, const std::vector<std::string>& besides = {});
  ~LookCopy();
  LookCopy(const LookCopy&) = delete;
  LookCopy& operator=(const LookCopy&) = delete;
  // The copy of the database (absent when the database is).
  std::filesystem::path database() const { return folder_ / name_; }

 private:
  std::filesystem::path folder_;
  std::string name_;
};

void addPrefCommands(CLI::App& tool);      // app/tool/tool_pref.cpp
void addSaveCommands(CLI::App& tool);      // app/tool/tool_save.cpp
void addTablesCommands(CLI::App& tool);    // app/tool/tool_tables.cpp: tables check, text
void addSoundCommands(CLI::App& tool);     // app/tool/tool_sounds.cpp: sounds list, export
void addRulesCommands(CLI::App& tool);     // app/tool/tool_rules.cpp: rules call, list
void addSimCommands(CLI::App& tool);       // app/tool/tool_sim.cpp: sim
void addServicesCommands(CLI::App& tool);  // app/tool/tool_services.cpp: services show, leaderboard, achievements
// One boss fight of dungeon "TYPE:NUMBER" from a record, as `sim --dungeon` (app/tool/tool_dungeon.cpp).
int runDungeonSim(const std::string& record, const std::string& data, const std::string& dungeon, std::uint64_t seed,
                  const std::string& out);

}  // namespace ff
