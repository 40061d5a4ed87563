// fivefold-tool save: coming with the player record.
#include "app/tool.hpp"

namespace ff {
void addSaveCommands(CLI::App&) {}
}  // namespace ff
