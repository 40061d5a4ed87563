#include "platform/store/sqlite_store.hpp"

#include <sqlite3.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace ff {

namespace {
enum StoredKind { kInt = 0, kFloat = 1, kText = 2 };
}

SqliteStore::SqliteStore(const std::filesystem::path& file) : file_(file) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
    const std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error("cannot open the preference store " + file.string() + ": " + msg);
  }
  sqlite3_busy_timeout(db_, 5000);
  exec("PRAGMA journal_mode=WAL");
  exec("PRAGMA synchronous=FULL");
  exec("CREATE TABLE IF NOT EXISTS prefs (key BLOB PRIMARY KEY, kind INTEGER NOT NULL, value)");
  if (sqlite3_prepare_v2(db_, "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                              "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                         -1, &upsert_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &erase_, nullptr) != SQLITE_OK)
    fail("prepare");

  std::vector<Entry> rows;
  sqlite3_stmt* q = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &q, nullptr) != SQLITE_OK) fail("read");
  while (sqlite3_step(q) == SQLITE_ROW) {
    Entry e;
    if (const void* k = sqlite3_column_blob(q, 0))
      e.key.assign(static_cast<const char*>(k), static_cast<std::size_t>(sqlite3_column_bytes(q, 0)));
    switch (sqlite3_column_int(q, 1)) {
      case kInt: e.kind = Kind::Int; e.i = sqlite3_column_int64(q, 2); break;
      case kFloat: e.kind = Kind::Float; e.f = sqlite3_column_double(q, 2); break;
      default: {
        e.kind = Kind::Text;
        const void* b = sqlite3_column_blob(q, 2);
        if (b) e.s.assign(static_cast<const char*>(b), static_cast<std::size_t>(sqlite3_column_bytes(q, 2)));
      }
    }
    rows.push_back(std::move(e));
  }
  sqlite3_finalize(q);
  load(std::move(rows));
}

SqliteStore::~SqliteStore() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(erase_);
  sqlite3_close(db_);
}

void SqliteStore::exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : "unknown error";
    sqlite3_free(err);
    throw std::runtime_error("preference store " + file_.string() + ": " + msg);
  }
}

void SqliteStore::fail(const char* what) {
  throw std::runtime_error(std::string("preference store ") + file_.string() + ": " + what + ": " + sqlite3_errmsg(db_));
}

void SqliteStore::persist(std::span<const Write> writes, bool clearFirst) {
  exec("BEGIN IMMEDIATE");
  try {
    if (clearFirst) exec("DELETE FROM prefs");
    for (const Write& w : writes) {
      sqlite3_stmt* st = w.erase ? erase_ : upsert_;
      sqlite3_reset(st);
      sqlite3_bind_blob(st, 1, w.key.data(), static_cast<int>(w.key.size()), SQLITE_TRANSIENT);
      if (!w.erase) {
        switch (w.kind) {
          case Kind::Int: sqlite3_bind_int(st, 2, kInt); sqlite3_bind_int64(st, 3, w.i); break;
          case Kind::Float: sqlite3_bind_int(st, 2, kFloat); sqlite3_bind_double(st, 3, w.f); break;
          case Kind::Text:
            sqlite3_bind_int(st, 2, kText);
            sqlite3_bind_blob(st, 3, w.s.data(), static_cast<int>(w.s.size()), SQLITE_TRANSIENT);
            break;
        }
      }
      if (sqlite3_step(st) != SQLITE_DONE) fail("write");
    }
    exec("COMMIT");
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

std::filesystem::path defaultProfileDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "fivefold";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "fivefold";
}

std::filesystem::path storeFile(const std::filesystem::path& profileDir) { return profileDir / "prefs.sqlite3"; }

}  // namespace ff
