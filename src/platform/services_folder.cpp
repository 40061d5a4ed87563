/*
 * Keeps saved-game slots, conflict copies, scores and achievements in one SQLite database and
 * checks what it reads back against the services bounds. Construction runs open(), which tells a
 * new, empty, foreign, damaged or newer file apart before anything is written, and the other
 * methods then share that one connection. Methods that change data hold a Transaction around their
 * Statement objects, so an exception from either rolls the change back. Reads drop or blank what
 * is out of bounds and add to skipped_, a running count that grows again when the same bad row is
 * read twice.
 */
#include "platform/services_folder.hpp"

#include <sqlite3.h>

#include <system_error>
#include <utility>

#include "platform/files.hpp"
#include "platform/text_chars.hpp"

namespace ff {

namespace fs = std::filesystem;

namespace {
// Marks the file as ours, so a stranger's database in the folder is refused, never rewritten.
constexpr int kApplicationId = 0x46465356;  // "FFSV"
// Stored in the file as user_version. A file with a higher number is refused on opening.
constexpr int kSchemaVersion = 1;
// Milliseconds SQLite keeps retrying a locked database before the call fails.
constexpr int kBusyMs = 3000;

// IF NOT EXISTS matters when two starts both find the file empty: the second waits for the first
// one's transaction, then runs this over tables already there. The primary keys carry the upserts
// in write() and report() and the ignored repeat in unlock(). Conflict copies have a key of their
// own, so one slot can gather several.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS slots(player TEXT NOT NULL, name TEXT NOT NULL, revision INTEGER NOT NULL,
  written_at INTEGER NOT NULL, machine TEXT NOT NULL, data BLOB NOT NULL, PRIMARY KEY(player, name));
CREATE TABLE IF NOT EXISTS conflicts(id INTEGER PRIMARY KEY, player TEXT NOT NULL, name TEXT NOT NULL,
  machine TEXT NOT NULL, written_at INTEGER NOT NULL, kept_at INTEGER NOT NULL, data BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS scores(board TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL,
  at INTEGER NOT NULL, PRIMARY KEY(board, player));
CREATE TABLE IF NOT EXISTS achievements(id TEXT NOT NULL, player TEXT NOT NULL, at INTEGER NOT NULL,
  PRIMARY KEY(id, player));
)";

// Owns one prepared query and finalizes it at the end of its scope. The connection is only
// borrowed and must outlive it. Parameters count from 1, result columns from 0.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) != SQLITE_OK) fail("cannot prepare a query");
  }
  ~Statement() { sqlite3_finalize(s_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the string may go away before step()
    // runs. The length is passed, so a NUL inside the text does not cut it short.
    sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& blob(int i, const std::string& v) {
    sqlite3_bind_blob(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& bind(int i, std::int64_t v) {
    sqlite3_bind_int64(s_, i, v);
    return *this;
  }
  // True while a row is there.
  bool step() {
    const int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Anything but a row or a normal end throws, a lock that outlasted the busy time-out included.
    // fail() does not return, so no value is needed here.
    fail("a query failed");
  }
  std::int64_t integer(int c) const { return sqlite3_column_int64(s_, c); }
  std::string text(int c) const {
    // Fetched as a blob so that the same method serves text and saved-game bytes, NULs included.
    // SQLite gives a null pointer for NULL and for a zero-length blob, and both become an empty
    // string. The bytes are copied because the pointer lasts only until the next step or finalize.
    const auto* p = static_cast<const char*>(sqlite3_column_blob(s_, c));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s_, c))) : std::string();
  }
  std::size_t bytes(int c) const { return static_cast<std::size_t>(sqlite3_column_bytes(s_, c)); }

 private:
  [[noreturn]] void fail(const char* what) const {
    throw ServicesError(std::string(what) + ": " + sqlite3_errmsg(db_));
  }
  sqlite3* db_;
  sqlite3_stmt* s_ = nullptr;
};

// Runs every statement in the text, which the schema needs: a prepared Statement would compile
// only the first.
void exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    // Copied before the free, since the message belongs to SQLite's allocator.
    std::string why = err ? err : sqlite3_errmsg(db);
    sqlite3_free(err);
    throw ServicesError(why);
  }
}

std::int64_t pragmaInt(sqlite3* db, const char* sql) {
  Statement s(db, sql);
  return s.step() ? s.integer(0) : 0;
}

// One transaction: committed at the end of the scope unless an exception leaves it.
class Transaction {
 public:
  // IMMEDIATE takes the write lock at once, so what is read inside the transaction cannot be
  // changed by another writer before the commit. A plain BEGIN would take it only at the first
  // write.
  explicit Transaction(sqlite3* db) : db_(db) { exec(db, "BEGIN IMMEDIATE"); }
  ~Transaction() {
    // The result is ignored because a destructor must not throw while an exception may already be
    // passing through.
    if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit() {
    exec(db_, "COMMIT");
    // Set only after COMMIT has succeeded; when it throws, the destructor still rolls back.
    done_ = true;
  }

 private:
  sqlite3* db_;
  bool done_ = false;
};
}  // namespace

namespace services_bounds {
// Walks the text one character at a time and refuses it at the first place where TextCharLength
// gives 0. The limit counts bytes, so a name in a script of three-byte characters reaches 40 bytes
// after 13 of them.
bool Printable(const std::string& text, std::size_t max) {
  if (text.empty() || text.size() > max) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t n = TextCharLength(p + at, text.size() - at);
    if (n == 0) return false;
    at += n;
  }
  return true;
}
}  // namespace services_bounds

namespace {
namespace bounds = services_bounds;
bool stamp(std::int64_t ms) { return ms >= 0; }
// The shared test for a row of slots or conflicts. It takes sizes and numbers only, so the saved
// bytes need not be fetched for it.
bool slotRow(const std::string& player, const std::string& name, const SlotInfo& s) {
  return bounds::PlayerName(player) && bounds::Printable(name, bounds::kId) &&
         bounds::Printable(s.machine, bounds::kMachine) && s.revision >= 0 && stamp(s.writtenAt) &&
         s.bytes <= bounds::kSlotBytes;
}
}  // namespace

struct ServicesFolder::Db {
  sqlite3* handle = nullptr;
};

ServicesFolder::ServicesFolder(const fs::path& folder, bool create) : file_(folder / kFileName) {
  open(folder, create, false);
}

ServicesFolder::ServicesFolder(const fs::path& folder, ReadOnly) : file_(folder / kFileName) {
  open(folder, false, true);
}

// When this throws, the constructor has not finished and the destructor will not run, so each
// failure after the Db is made must close the handle and delete it here.
void ServicesFolder::open(const fs::path& folder, bool create, bool readOnly) {
  std::error_code ec;
  if (!create && !fs::is_directory(folder, ec)) throw ServicesError(folder.string() + ": no such folder");
  const bool exists = fs::exists(file_, ec);
  if (!exists) {
    if (!create) throw ServicesError(file_.string() + ": no services database there");
  } else if (!fs::is_regular_file(file_, ec)) {
    throw ServicesError(file_.string() + ": not a file the game can use");
  }
  // Like the profile, the player's alone: a folder made here is 0700 and the database 0600 (its
  // -wal and -shm files take the database's mode); one of an older start is tightened below,
  // once it has shown itself ours.
  const auto makePrivate = [&] {
    try {
      if (!exists) makePrivateFolder(folder);
      makePrivateFile(file_);
    } catch (const FileError& e) {
      throw ServicesError(std::string(e.what()) + ": not a place the game can use");
    }
  };
  // A new file gets its mode before SQLite opens it, so its contents are never written under a
  // wider one.
  if (!exists) makePrivate();
  db_ = new Db;
  const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | (exists ? 0 : SQLITE_OPEN_CREATE) |
                    SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(file_.c_str(), &db_->handle, flags, nullptr) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails, and it must still be closed. It
    // is null when memory ran out, and closing null does nothing.
    const std::string why = db_->handle ? sqlite3_errmsg(db_->handle) : "cannot open";
    sqlite3_close(db_->handle);
    delete db_;
    throw ServicesError(file_.string() + ": " + why);
  }
  try {
    // Set before the first query, since even the checks below can meet another machine's lock.
    sqlite3_busy_timeout(db_->handle, kBusyMs);
    // A file with nothing in it at all is one whose making was cut short (the game was killed
    // between creating it and committing its tables): it is made again, not refused for good.
    bool fresh = !exists;
    // SQLite reports 0 when no id was ever set. Such a file counts as fresh only if it also holds
    // no tables; with tables and no id it fails the next check as foreign.
    if (exists && pragmaInt(db_->handle, "PRAGMA application_id") == 0) {
      Statement tables(db_->handle, "SELECT count(*) FROM sqlite_master");
      fresh = tables.step() && tables.integer(0) == 0;
    }
    if (exists && !fresh) {
      // Read only until the file has shown itself sound and ours: nothing is written to a damaged
      // or foreign file, so another machine or a sync tool can still mend it.
      if (pragmaInt(db_->handle, "PRAGMA application_id") != kApplicationId)
        throw ServicesError("not a services database of this game");
      // quick_check answers with a single row "ok" for a sound file, otherwise with rows that
      // describe the damage.
      Statement check(db_->handle, "PRAGMA quick_check");
      if (!check.step() || check.text(0) != "ok") throw ServicesError("the services database is damaged");
      if (pragmaInt(db_->handle, "PRAGMA user_version") > kSchemaVersion)
        throw ServicesError("the services database was written by a newer game");
    }
    // Leaves before the file's mode, journal or tables are touched.
    if (readOnly) {
      if (fresh) throw ServicesError("no services database there yet");
      return;
    }
    if (exists) makePrivate();
    exec(db_->handle, "PRAGMA journal_mode=WAL");
    // Unlike the journal mode, which stays in the file, this holds only for the connection and is
    // set at each opening. FULL syncs the log at every commit.
    exec(db_->handle, "PRAGMA synchronous=FULL");
    if (fresh) {
      // The tables, id and version land together. A start killed before the commit leaves no
      // tables and id 0, which the next opening takes as fresh again.
      Transaction t(db_->handle);
      exec(db_->handle, kSchema);
      exec(db_->handle, ("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str());
      exec(db_->handle, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
      t.commit();
    }
  } catch (const ServicesError& e) {
    // Leaving the try block has already finalized its statements; sqlite3_close refuses while one
    // is still open.
    sqlite3_close(db_->handle);
    delete db_;
    db_ = nullptr;
    throw ServicesError(file_.string() + ": " + e.what());
  }
}

ServicesFolder::~ServicesFolder() {
  if (!db_) return;
  sqlite3_close(db_->handle);
  delete db_;
}

// An absent row gives the default info, with revision 0. The size comes from length(data), so the
// saved bytes are not fetched.
SlotInfo ServicesFolder::slot(const std::string& player, const std::string& name) {
  Statement s(db_->handle, "SELECT revision, written_at, machine, length(data) FROM slots WHERE player=? AND name=?");
  s.bind(1, player).bind(2, name);
  SlotInfo info;
  if (!s.step()) return info;
  info = {s.integer(0), s.integer(1), s.text(2), static_cast<std::size_t>(s.integer(3))};
  // The slot is this player's own; what another writer left out of bounds in it is not shown.
  if (!bounds::Printable(info.machine, bounds::kMachine)) {
    info.machine.clear();
    ++skipped_;
  }
  if (!stamp(info.writtenAt)) {
    info.writtenAt = 0;
    ++skipped_;
  }
  return info;
}

SlotWrite ServicesFolder::write(const std::string& player, const std::string& name, const std::string& bytes,
                                std::int64_t base, std::int64_t nowMs, const std::string& machine) {
  // The revision check and the write share one transaction, so no other machine can write between
  // them.
  Transaction t(db_->handle);
  const SlotInfo now = slot(player, name);
  SlotWrite out;
  out.conflict = now.revision != base;
  auto keepCopy = [&](const std::string& copyMachine, std::int64_t writtenAt, const std::string& data) {
    Statement s(db_->handle,
                "INSERT INTO conflicts(player, name, machine, written_at, kept_at, data) VALUES(?,?,?,?,?,?)");
    s.bind(1, player).bind(2, name).bind(3, copyMachine).bind(4, writtenAt).bind(5, nowMs).blob(6, data);
    s.step();
  };
  // Suppose base is 4 and the slot is at revision 5, written at 2000. A write stamped 1500 goes to
  // conflicts and the slot stays at 5; one stamped 2000 or 2500 moves the old content to conflicts
  // and makes revision 6. With a matching base the clock is not consulted.
  if (out.conflict && nowMs < now.writtenAt) {
    // The slot holds a newer write: it stays, this one is kept beside it.
    keepCopy(machine, nowMs, bytes);
    out.kept = false;
    out.revision = now.revision;
  } else {
    // Must come before the upsert below, which replaces the old bytes.
    if (out.conflict) keepCopy(now.machine, now.writtenAt, read(player, name).bytes);
    Statement s(db_->handle,
                "INSERT INTO slots(player, name, revision, written_at, machine, data) VALUES(?,?,?,?,?,?) "
                "ON CONFLICT(player, name) DO UPDATE SET revision=excluded.revision, written_at=excluded.written_at, "
                "machine=excluded.machine, data=excluded.data");
    out.revision = now.revision + 1;
    s.bind(1, player).bind(2, name).bind(3, out.revision).bind(4, nowMs).bind(5, machine).blob(6, bytes);
    s.step();
  }
  t.commit();
  return out;
}

SlotRead ServicesFolder::read(const std::string& player, const std::string& name) {
  SlotRead r;
  r.info = slot(player, name);
  if (r.info.revision == 0 && r.info.bytes == 0) return r;
  // Measured before it is fetched: a slot larger than any saved game is not read into memory.
  if (r.info.bytes > bounds::kSlotBytes) {
    ++skipped_;
    throw ServicesError("the saved game there is larger than the game reads (" + std::to_string(r.info.bytes) +
                        " bytes)");
  }
  Statement s(db_->handle, "SELECT data FROM slots WHERE player=? AND name=?");
  s.bind(1, player).bind(2, name);
  if (s.step()) r.bytes = s.text(0);
  // Taken from the bytes in hand, as the earlier size came from a separate query.
  r.info.bytes = r.bytes.size();
  return r;
}

std::vector<ConflictCopy> ServicesFolder::conflicts(const std::string& player) {
  Statement s(db_->handle,
              "SELECT id, player, name, machine, written_at, kept_at, length(data) FROM conflicts "
              "WHERE ?='' OR player=? ORDER BY id");
  // The two plain question marks are separate parameters, so the player is bound twice.
  s.bind(1, player).bind(2, player);
  std::vector<ConflictCopy> out;
  while (s.step()) {
    ConflictCopy c{s.integer(0),
                   s.text(1),
                   s.text(2),
                   s.text(3),
                   s.integer(4),
                   s.integer(5),
                   static_cast<std::size_t>(s.integer(6))};
    // A conflict copy has no revision; the 1 only satisfies slotRow().
    if (!slotRow(c.player, c.slot, {1, c.writtenAt, c.machine, c.bytes}) || !stamp(c.keptAt)) {
      ++skipped_;
      continue;
    }
    out.push_back(std::move(c));
  }
  return out;
}

void ServicesFolder::report(const std::string& board, const std::string& player, std::int64_t score,
                            std::int64_t nowMs) {
  Transaction t(db_->handle);
  // The WHERE leaves the row alone unless the new score is higher. Reporting 500 again at time 20
  // keeps the 500 from time 10, and with it the earlier place in a tie.
  Statement s(db_->handle,
              "INSERT INTO scores(board, player, score, at) VALUES(?,?,?,?) ON CONFLICT(board, player) DO UPDATE SET "
              "score=excluded.score, at=excluded.at WHERE excluded.score > scores.score");
  s.bind(1, board).bind(2, player).bind(3, score).bind(4, nowMs);
  s.step();
  t.commit();
}

void ServicesFolder::unlock(const std::string& achievement, const std::string& player, std::int64_t nowMs) {
  Transaction t(db_->handle);
  // The primary key on id and player makes a second unlock an ignored insert, so the first time
  // stands.
  Statement s(db_->handle, "INSERT OR IGNORE INTO achievements(id, player, at) VALUES(?,?,?)");
  s.bind(1, achievement).bind(2, player).bind(3, nowMs);
  s.step();
  t.commit();
}

// Gives one board for each id, in the order asked; an id without scores gives an empty board with
// rank 0.
std::vector<Board> ServicesFolder::boards(const std::string& player, const std::vector<std::string>& ids) {
  std::vector<Board> out;
  for (const std::string& id : ids) {
    Board b;
    b.id = id;
    // One row a player: the whole board is read, so rows out of bounds are neither shown nor
    // ranked, and the places count only the rows that are. A name is measured before it is fetched.
    Statement rows(db_->handle,
                   "SELECT length(CAST(player AS BLOB)), score, at, player FROM scores WHERE board=? "
                   "ORDER BY score DESC, at ASC");
    rows.bind(1, id);
    int place = 0;
    while (rows.step()) {
      // The CAST makes length() count bytes, as kName does, rather than characters.
      const bool fits = rows.integer(0) > 0 && static_cast<std::size_t>(rows.integer(0)) <= bounds::kName;
      const std::string name = fits ? rows.text(3) : std::string();
      const std::int64_t score = rows.integer(1), at = rows.integer(2);
      if (!fits || !bounds::PlayerName(name) || score < 0 || !stamp(at)) {
        ++b.skipped;
        continue;
      }
      ++place;
      // Only the list stops at kBestShown; the loop goes on, so a player in place 37 still gets
      // that rank. Ties take separate places, the earlier score first.
      if (b.best.size() < static_cast<std::size_t>(kBestShown)) b.best.push_back({name, score, at});
      if (name == player && b.rank == 0) {
        b.rank = place;
        b.own = score;
      }
    }
    skipped_ += b.skipped;
    out.push_back(std::move(b));
  }
  return out;
}

std::vector<AchievementState> ServicesFolder::achievements(const std::string& player,
                                                           const std::vector<std::string>& ids) {
  std::vector<AchievementState> out;
  for (const std::string& id : ids) {
    Statement s(db_->handle, "SELECT at FROM achievements WHERE id=? AND player=?");
    s.bind(1, id).bind(2, player);
    AchievementState a{id, false, 0};
    if (s.step()) {
      // An unlock with a negative time is counted as skipped and shown as still locked.
      if (stamp(s.integer(0)))
        a = {id, true, s.integer(0)};
      else
        ++skipped_;
    }
    out.push_back(std::move(a));
  }
  return out;
}

std::vector<std::pair<std::string, SlotInfo>> ServicesFolder::slots() {
  Statement s(db_->handle,
              "SELECT player, name, revision, written_at, machine, length(data) FROM slots ORDER BY player, name");
  std::vector<std::pair<std::string, SlotInfo>> out;
  while (s.step()) {
    const std::string player = s.text(0), name = s.text(1);
    SlotInfo info{s.integer(2), s.integer(3), s.text(4), static_cast<std::size_t>(s.integer(5))};
    if (!slotRow(player, name, info)) {
      ++skipped_;
      continue;
    }
    out.push_back({player + '/' + name, std::move(info)});
  }
  return out;
}

std::vector<std::string> ServicesFolder::players() {
  // UNION drops duplicates, so a player with both slots and scores appears once. A name found only
  // among conflict copies is not listed.
  Statement s(
      db_->handle,
      "SELECT player FROM slots UNION SELECT player FROM scores UNION SELECT player FROM achievements ORDER BY 1");
  std::vector<std::string> out;
  while (s.step()) {
    std::string name = s.text(0);
    if (bounds::PlayerName(name))
      out.push_back(std::move(name));
    else
      ++skipped_;
  }
  return out;
}

// Both counts take in every row, including those the reads would skip.
std::int64_t ServicesFolder::scoreCount() { return pragmaInt(db_->handle, "SELECT COUNT(*) FROM scores"); }
std::int64_t ServicesFolder::unlockCount() { return pragmaInt(db_->handle, "SELECT COUNT(*) FROM achievements"); }

}  // namespace ff
