#pragma once
// Where the game finds its data and keeps the player's profile.
#include <filesystem>
#include <string>

namespace ff {

// The data folder: the one given, else the data installed beside the executable
// (bin/../share/fivefold/data), else that of the configured prefix, else ./data, else the source
// tree's.
// Throws std::runtime_error when the given folder does not exist.
std::filesystem::path resolveDataDir(const std::string& given);
// The profile folder: the one given, else $XDG_DATA_HOME/fivefold or ~/.local/share/fivefold.
std::filesystem::path resolveProfileDir(const std::string& given);
// The database file of a profile, made ready for the store to open: the folder made 0700 if it
// is missing, the database created empty with mode 0600 (SQLite gives its -wal and -shm files
// the database's mode), and the group's and others' access taken from the profile's files of an
// older start. Throws FileError naming a file that is in the way (a folder, a FIFO).
std::filesystem::path preparedStoreFile(const std::filesystem::path& profileDir);

}  // namespace ff
