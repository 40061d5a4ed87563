#pragma once
// Whole-file reads and writes that never hang and never fail unseen. A read takes only a regular
// file and at most a given size: a FIFO would block, /dev/zero or a growing file would run
// without end. A write reports the error of its last byte as well as its first (/dev/full).
// Private files and folders hold the player's profile: 0600 and 0700 whatever the umask.
#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ff {

// what() is "<file>: <reason>", the reason alone in reason().
class FileError : public std::runtime_error {
 public:
  FileError(std::filesystem::path file, std::string reason, bool notFound = false);
  const std::filesystem::path& file() const { return file_; }
  const std::string& reason() const { return reason_; }
  // The file (or a folder on its way) does not exist.
  bool notFound() const { return notFound_; }

 private:
  std::filesystem::path file_;
  std::string reason_;
  bool notFound_;
};

// The bytes of a regular file of at most maxBytes. Throws FileError when it cannot be opened, is
// not a regular file (a folder, a FIFO, a device, a socket), holds more, or fails to read.
std::string readRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

// At most maxBytes from a stream (standard input); throws FileError naming `what` when there is more.
std::string readBoundedStream(std::istream& in, std::size_t maxBytes, std::string_view what);

// Writes (creating or truncating) the file with every byte, or throws FileError with the reason.
void writeWholeFile(const std::filesystem::path& file, std::string_view bytes);

// Makes the folder (and its parents) if it is missing; a folder made here is 0700, one that
// already exists keeps its mode. Throws FileError when it cannot be made or is not a folder.
void makePrivateFolder(const std::filesystem::path& dir);

// Creates the file empty with mode 0600 if it is missing, and takes the group's and others'
// access away from one that exists. Throws FileError when it is not a regular file.
void makePrivateFile(const std::filesystem::path& file);

// Writes the file whole as makePrivateFile leaves it: mode 0600.
void writePrivateFile(const std::filesystem::path& file, std::string_view bytes);

// "16 MiB", "4 KiB", "512 bytes": a size limit as messages show it.
std::string describeSize(std::size_t bytes);

}  // namespace ff
