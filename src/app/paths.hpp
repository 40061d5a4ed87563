#pragma once
// Where the game finds its data and keeps the player's profile.
#include <filesystem>
#include <string>

namespace ff {

// The data folder: the one given, else the installed data, else ./data, else the source tree's.
// Throws std::runtime_error when the given folder does not exist.
std::filesystem::path resolveDataDir(const std::string& given);
// The profile folder: the one given, else $XDG_DATA_HOME/fivefold or ~/.local/share/fivefold.
std::filesystem::path resolveProfileDir(const std::string& given);

}  // namespace ff
