#pragma once
// The preference store on disk: one SQLite database in the player's profile folder.
// Every write is one transaction, committed durably (WAL, synchronous=FULL) before it returns.
#include <filesystem>

#include "platform/store/cached_store.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace ff {

class SqliteStore final : public CachedStore {
 public:
  // Opens (or creates) the database file; throws std::runtime_error with the reason on failure.
  explicit SqliteStore(const std::filesystem::path& file);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  const std::filesystem::path& file() const { return file_; }

 protected:
  void persist(std::span<const Write> writes, bool clearFirst) override;

 private:
  void exec(const char* sql);
  [[noreturn]] void fail(const char* what);
  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
};

// The player's profile folder: $XDG_DATA_HOME/fivefold, else ~/.local/share/fivefold.
std::filesystem::path defaultProfileDir();
// The database file inside a profile folder.
std::filesystem::path storeFile(const std::filesystem::path& profileDir);

}  // namespace ff
