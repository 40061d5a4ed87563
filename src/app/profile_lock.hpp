#pragma once
// One game at a time on a profile: the game holds an advisory lock on a file in the profile
// folder for as long as it runs, and so does every fivefold-tool command that writes the store.
// The kernel drops the lock when the process ends, however it ends, so a crash leaves none behind.
// Commands that only read take no lock: SQLite lets them read beside a running game.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace ff {

// Another process holds the profile; what() says which and how to go on.
class ProfileInUse : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ProfileLock {
 public:
  enum class Holder { Game, Tool };

  // Makes the profile folder if it is missing (0700) and takes its lock, or throws ProfileInUse
  // when another game or writing tool holds it (FileError when the lock file cannot be made).
  static ProfileLock take(const std::filesystem::path& profileDir, Holder who);

  ProfileLock(ProfileLock&& other) noexcept;
  ProfileLock& operator=(ProfileLock&&) = delete;
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;
  ~ProfileLock();

 private:
  explicit ProfileLock(int fd) : fd_(fd) {}
  int fd_;
};

// The lock file inside a profile folder.
std::filesystem::path lockFile(const std::filesystem::path& profileDir);

// For a writing fivefold-tool command given --profile (empty: the default profile).
ProfileLock lockProfileForTool(const std::string& profileOption);

}  // namespace ff
