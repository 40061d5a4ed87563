#pragma once
// One game at a time on a profile: the game holds advisory locks on the profile folder itself and
// on the lock file in it for as long as it runs, and so does every fivefold-tool command that
// writes the store. The kernel drops them when the process ends, however it ends, so a crash
// leaves none behind. Commands that only read take no lock: they read a copy beside a running game.
//
// The folder's lock is held on the folder the game opened, so deleting the lock file does not let
// a second game in. Before each save the game checks that the folder and the lock file at their
// paths are still the ones it holds (as the store checks its database file): a lock file deleted
// or replaced is made and locked again; when another process holds the profile by then (the folder
// was replaced under the game and a second game started in the new one), this game stops saving
// into a profile it no longer owns and says so.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/store/cached_store.hpp"

namespace ff {

// Another process holds the profile; what() says which and how to go on.
class ProfileInUse : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ProfileLock {
 public:
  enum class Holder { Game, Tool };

  // Makes the profile folder if it is missing (0700) and takes its locks, or throws ProfileInUse
  // when another game or writing tool holds it (FileError when the lock file cannot be made).
  static ProfileLock take(const std::filesystem::path& profileDir, Holder who);

  ProfileLock(ProfileLock&& other) noexcept;
  ProfileLock& operator=(ProfileLock&&) = delete;
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;
  ~ProfileLock();

  // Whether this process still holds the profile at its path: a folder or lock file found
  // replaced or deleted is locked again when no one else holds it. Empty when held; else why not.
  std::string stillHeld();

 private:
  ProfileLock(std::filesystem::path dir, Holder who, int dirFd, int fd)
      : dir_(std::move(dir)), who_(who), dirFd_(dirFd), fd_(fd) {}
  std::filesystem::path dir_;
  Holder who_;
  int dirFd_;
  int fd_;
};

// The lock file inside a profile folder.
std::filesystem::path lockFile(const std::filesystem::path& profileDir);

// For a writing fivefold-tool command given --profile (empty: the default profile).
ProfileLock lockProfileForTool(const std::string& profileOption);

// The game's store, saving only while the game holds its profile: each write first checks the
// lock. Once another process has the profile, writes stay in memory (the game plays on, reading
// what it wrote) and the player hears once that the game no longer saves.
class LockedStore final : public PrefStore {
 public:
  LockedStore(PrefStore& store, ProfileLock& lock) : store_(store), lock_(lock) {}

  int getInt(std::string_view key, int defaultValue = 0) const override { return now().getInt(key, defaultValue); }
  float getFloat(std::string_view key, float defaultValue = 0) const override {
    return now().getFloat(key, defaultValue);
  }
  std::string getString(std::string_view key, std::string_view defaultValue = {}) const override {
    return now().getString(key, defaultValue);
  }
  void setInt(std::string_view key, int value) override { writable().setInt(key, value); }
  void setFloat(std::string_view key, float value) override { writable().setFloat(key, value); }
  void setString(std::string_view key, std::string_view value) override { writable().setString(key, value); }
  bool hasKey(std::string_view key) const override { return now().hasKey(key); }
  void deleteKey(std::string_view key) override { writable().deleteKey(key); }
  void deleteAll() override { writable().deleteAll(); }
  void apply(std::span<const Write> writes) override { writable().apply(writes); }
  std::optional<Entry> entry(std::string_view key) const override { return now().entry(key); }
  std::vector<Entry> entries() const override { return now().entries(); }
  bool durable() const override { return !memory_ && store_.durable(); }
  void setListener(Listener listener) override;
  std::string damage() const override { return store_.damage(); }
  std::optional<std::string> keepDamagedCopy() override { return memory_ ? std::nullopt : store_.keepDamagedCopy(); }
  std::vector<EarlierState> earlierStates() const override { return store_.earlierStates(); }
  // Whether saves still reach the profile.
  bool saving() const { return !memory_; }

 private:
  const PrefStore& now() const { return memory_ ? static_cast<const PrefStore&>(*memory_) : store_; }
  PrefStore& writable();

  PrefStore& store_;
  ProfileLock& lock_;
  std::unique_ptr<MemoryStore> memory_;  // once the profile is another process's
  Listener listener_;
};

}  // namespace ff
