#pragma once
// fivefold-tool: inspection and maintenance commands. Each subsystem adds its own subcommands
// with an add...Commands(CLI::App&) function, listed in tool.cpp.
#include <stdexcept>
#include <string>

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

void addPrefCommands(CLI::App& tool);    // app/tool_pref.cpp
void addSaveCommands(CLI::App& tool);    // record/tool_save.cpp
void addTablesCommands(CLI::App& tool);  // tables/tool_tables.cpp: tables check, text
void addSoundCommands(CLI::App& tool);   // flow/tool_sounds.cpp: sounds list, export
void addRulesCommands(CLI::App& tool);   // rules/tool_rules.cpp: rules call, list
void addSimCommands(CLI::App& tool);     // battle/tool_sim.cpp: sim

}  // namespace ff
