// fivefold-tool tables / text: coming with the reference tables.
#include "app/tool.hpp"

namespace ff {
void addTablesCommands(CLI::App&) {}
}  // namespace ff
