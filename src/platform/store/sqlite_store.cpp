#include "platform/store/sqlite_store.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

namespace ff {

namespace fs = std::filesystem;

namespace {
enum StoredKind { kInt = 0, kFloat = 1, kText = 2 };

// A checkpoint once the log holds this many pages: a save writes about six, so the log keeps
// the last few saves, and a damaged frame can take no more than those. The checkpoint runs
// beside the saves; one that falls behind is caught up by the save itself, from four pages short
// of kCatchUpPages when the checkpointer is idle, and at kCatchUpPages whatever it does.
constexpr int kCheckpointPages = 32;
constexpr int kCatchUpPages = 44;

// A message of SQLite's as the player may read it: a damaged schema puts its own bytes into
// SQLite's messages (a table's or a column's name), so every byte that is not printable ASCII is
// written as \xNN.
std::string escaped(std::string_view message) {
  std::string out;
  out.reserve(message.size());
  for (const char c : message) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7f) {
      out += c;
      continue;
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", b);
    out += hex;
  }
  return out;
}

// What SQLite said, with its code and the system's error number, to tell damage from a full disk.
// `schema`: the database's tables do not fit the store's statements (a damaged schema), which
// is damage like a page SQLite refuses.
class SqliteError : public std::runtime_error {
 public:
  SqliteError(std::string_view what, int code, int sysErrno, bool schema = false)
      : std::runtime_error(escaped(what)),
        code(code),
        sysErrno(sysErrno),
        schema(schema && (code & 0xff) == SQLITE_ERROR) {}
  int code;
  int sysErrno;
  bool schema;
};

bool corrupt(int code) { return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB; }
// Reasons to play on without saving rather than not to start.
bool cannotWrite(const SqliteError& e) {
  const int primary = e.code & 0xff;
  return primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_READONLY || e.sysErrno == ENOSPC ||
         e.sysErrno == EDQUOT;
}

// A regular file's bytes, none for anything else: a FIFO put at the path would block the read,
// and one larger than `limit` is not what the store wrote.
std::string readFile(const fs::path& p, std::uintmax_t limit = UINTMAX_MAX) {
  std::error_code ec;
  if (!fs::is_regular_file(p, ec) || fs::file_size(p, ec) > limit || ec) return {};
  std::ifstream in(p, std::ios::binary);
  if (!in) return {};
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void syncDir(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes a new file readable by the player alone, durably; throws with the reason.
void writeNewFile(const fs::path& p, std::string_view bytes) {
  const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot create " + p.string() + ": " + std::strerror(errno));
  std::size_t done = 0;
  int err = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (!err && ::fsync(fd) != 0) err = errno;
  ::close(fd);
  if (err) {
    std::error_code ec;
    fs::remove(p, ec);
    throw std::runtime_error("cannot write " + p.string() + ": " + std::strerror(err));
  }
}

// The counter file: "saves N check C", N of fixed width and C a hash of the rest, so a damaged
// file reads as none, and each save overwrites it in place: a file cut to nothing and written
// again is flushed at once by some file systems, which would cost a save as much as its commit.
std::string counterLine(std::int64_t saves) {
  char body[48];
  std::snprintf(body, sizeof body, "saves %019lld", static_cast<long long>(saves));
  std::uint32_t h = 2166136261u;
  for (const char* c = body; *c; ++c) h = (h ^ static_cast<unsigned char>(*c)) * 16777619u;
  char line[80];
  std::snprintf(line, sizeof line, "%s check %010u\n", body, h);
  return line;
}

std::optional<std::int64_t> readCounter(const fs::path& p) {
  const std::string text = readFile(p);
  if (text.rfind("saves ", 0) != 0) return std::nullopt;
  char* end = nullptr;
  const long long n = std::strtoll(text.c_str() + 6, &end, 10);
  if (n < 0 || counterLine(n) != text) return std::nullopt;
  return n;
}

// The copy of rows kept beside the database: a header line, the number of rows, each row as a
// line "<kind> <key length> <value>" (i: the integer, f: the float in hex, t: the text's length)
// followed by the key's bytes and the text's, and last a check line with an FNV-1a hash of all
// before it, so a cut or damaged file reads as none.
constexpr std::string_view kOutsideHeader = "fivefold store copy 1\n";

std::uint64_t fnv64(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

std::string outsideText(std::span<const PrefStore::Entry> rows) {
  std::string out(kOutsideHeader);
  out += std::to_string(rows.size()) + "\n";
  char line[96];
  for (const auto& e : rows) {
    switch (e.kind) {
      case PrefStore::Kind::Int:
        std::snprintf(line, sizeof line, "i %zu %lld\n", e.key.size(), static_cast<long long>(e.i));
        break;
      case PrefStore::Kind::Float: std::snprintf(line, sizeof line, "f %zu %a\n", e.key.size(), e.f); break;
      case PrefStore::Kind::Text: std::snprintf(line, sizeof line, "t %zu %zu\n", e.key.size(), e.s.size()); break;
    }
    out += line;
    out += e.key;
    if (e.kind == PrefStore::Kind::Text) out += e.s;
    out += '\n';
  }
  std::snprintf(line, sizeof line, "check %016llx\n", static_cast<unsigned long long>(fnv64(out)));
  return out + line;
}

std::optional<std::vector<PrefStore::Entry>> parseOutside(std::string_view text) {
  const std::size_t checkAt = text.rfind("check ");
  if (!text.starts_with(kOutsideHeader) || checkAt == std::string_view::npos || text.size() != checkAt + 23 ||
      text.back() != '\n')
    return std::nullopt;
  char expected[32];
  std::snprintf(expected, sizeof expected, "check %016llx\n",
                static_cast<unsigned long long>(fnv64(text.substr(0, checkAt))));
  if (text.substr(checkAt) != expected) return std::nullopt;
  const std::string body(text.substr(kOutsideHeader.size(), checkAt - kOutsideHeader.size()));
  const char* at = body.c_str();
  const char* end = at + body.size();
  // One line of text up to its newline, moving past it.
  auto line = [&](std::string& out) {
    const char* nl = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
    if (!nl) return false;
    out.assign(at, nl);
    at = nl + 1;
    return true;
  };
  std::string l;
  if (!line(l)) return std::nullopt;
  char* stop = nullptr;
  const unsigned long long count = std::strtoull(l.c_str(), &stop, 10);
  if (l.empty() || *stop || count > body.size()) return std::nullopt;
  std::vector<PrefStore::Entry> rows;
  for (unsigned long long n = 0; n < count; ++n) {
    if (!line(l) || l.size() < 5 || l[1] != ' ') return std::nullopt;
    PrefStore::Entry e;
    const unsigned long long keyLen = std::strtoull(l.c_str() + 2, &stop, 10);
    if (*stop != ' ') return std::nullopt;
    const char* value = stop + 1;
    unsigned long long textLen = 0;
    switch (l[0]) {
      case 'i':
        e.kind = PrefStore::Kind::Int;
        e.i = std::strtoll(value, &stop, 10);
        break;
      case 'f':
        e.kind = PrefStore::Kind::Float;
        e.f = std::strtod(value, &stop);
        break;
      case 't':
        e.kind = PrefStore::Kind::Text;
        textLen = std::strtoull(value, &stop, 10);
        break;
      default: return std::nullopt;
    }
    if (*stop || stop == value) return std::nullopt;
    const auto left = static_cast<unsigned long long>(end - at);
    if (keyLen > left || textLen > left - keyLen || keyLen + textLen + 1 > left || at[keyLen + textLen] != '\n')
      return std::nullopt;
    e.key.assign(at, keyLen);
    e.s.assign(at + keyLen, textLen);
    at += keyLen + textLen + 1;
    rows.push_back(std::move(e));
  }
  if (at != end) return std::nullopt;
  return rows;
}

// Copies beside a database still being written by a store's thread, in this process: a reader
// of a copy waits for them.
struct OutsidePending {
  std::mutex m;
  std::condition_variable done;
  int count = 0;
};
OutsidePending& outsidePending() {
  static OutsidePending p;
  return p;
}

// The states of a reading, newest first, but for the current one, labelled for the player.
std::vector<PrefStore::EarlierState> labelledStates(const pages::Reading& reading, std::size_t current) {
  std::vector<PrefStore::EarlierState> out;
  const int now = reading.states[current].commit;
  for (std::size_t i = reading.states.size(); i-- > 0;) {
    if (i == current) continue;
    const pages::State& s = reading.states[i];
    std::string label;
    if (s.commit > now)
      label = "the save file as its damaged log goes on";
    else
      label = "the save file as it was " + std::to_string(now - s.commit) +
              (now - s.commit == 1 ? " write" : " writes") + " earlier";
    out.push_back({std::move(label), s.rows});
  }
  return out;
}

// A name in the damaged folder for a copy made now: prefs-20250131-184502.sqlite3, with -2, -3
// ... when that is taken.
fs::path damagedName(const fs::path& dir) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  for (int n = 1;; ++n) {
    std::string name = std::string("prefs-") + stamp;
    if (n > 1) name.append("-").append(std::to_string(n));
    fs::path p = dir / (name + ".sqlite3");
    std::error_code ec;
    if (!fs::exists(p, ec) && !fs::exists(p.string() + "-wal", ec)) return p;
  }
}

fs::path makeDamagedDir(const fs::path& database) {
  const fs::path dir = damagedDir(database);
  std::error_code ec;
  fs::create_directories(dir, ec);
  fs::permissions(dir, fs::perms::owner_all, ec);
  return dir;
}

void bindEntry(sqlite3_stmt* st, const PrefStore::Write& w) {
  sqlite3_bind_blob(st, 1, w.key.data(), static_cast<int>(w.key.size()), SQLITE_TRANSIENT);
  if (w.erase) return;
  switch (w.kind) {
    case PrefStore::Kind::Int:
      sqlite3_bind_int(st, 2, kInt);
      sqlite3_bind_int64(st, 3, w.i);
      break;
    case PrefStore::Kind::Float:
      sqlite3_bind_int(st, 2, kFloat);
      sqlite3_bind_double(st, 3, w.f);
      break;
    case PrefStore::Kind::Text:
      sqlite3_bind_int(st, 2, kText);
      sqlite3_bind_blob(st, 3, w.s.data(), static_cast<int>(w.s.size()), SQLITE_TRANSIENT);
      break;
  }
}

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key BLOB PRIMARY KEY, kind INTEGER NOT NULL, value);"
    "CREATE TABLE IF NOT EXISTS counter (id INTEGER PRIMARY KEY, saves INTEGER NOT NULL)";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kCount = "INSERT OR REPLACE INTO counter(id, saves) VALUES(1, ?1)";
// Counted in the database itself, so two writers cannot set it back: one more than the row
// holds, or the first row. An update and a look cost a commit far less than one upsert that
// returns what it wrote.
constexpr const char* kCountUp = "UPDATE counter SET saves = saves + 1 WHERE id = 1";
constexpr const char* kCounted = "SELECT saves FROM counter WHERE id = 1";

// A complete new database holding the rows and the counter, in a file of its own.
void writeDatabase(const fs::path& p, const std::vector<PrefStore::Entry>& rows, std::int64_t saves) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](const char* what) {
    const std::string msg = std::string(what) + ": " + escaped(db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    std::error_code ec;
    fs::remove(p, ec);
    fs::remove(p.string() + "-journal", ec);
    throw std::runtime_error("cannot write " + p.string() + ": " + msg);
  };
  if (rc != SQLITE_OK) fail("open");
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* count = nullptr;
  if (sqlite3_exec(db, "PRAGMA synchronous=FULL; BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db, kUpsert, -1, &put, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db, kCount, -1, &count, nullptr) != SQLITE_OK) {
    sqlite3_finalize(put);
    sqlite3_finalize(count);
    fail("create");
  }
  bool ok = true;
  for (const auto& e : rows) {
    sqlite3_reset(put);
    bindEntry(put, {e.key, e.kind, e.i, e.f, e.s, false});
    ok = ok && sqlite3_step(put) == SQLITE_DONE;
  }
  sqlite3_bind_int64(count, 1, saves);
  ok = ok && sqlite3_step(count) == SQLITE_DONE;
  sqlite3_finalize(put);
  sqlite3_finalize(count);
  if (!ok || sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) fail("write");
  if (sqlite3_close(db) != SQLITE_OK) fail("close");
  std::error_code ec;
  fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write, ec);
}

}  // namespace

SqliteStore::SqliteStore(const fs::path& file) : SqliteStore(file, Options{}) {}

SqliteStore::SqliteStore(const fs::path& file, Options options)
    : CachedStore(options.strict), file_(file), options_(std::move(options)) {
  // The counter first: it is written after each commit, so read before the database it can
  // only be behind it, even beside a game that is saving.
  const std::optional<std::int64_t> side = readCounter(counterFile(file_));
  outside_ = readOutsideCopy(file_);
  foundDb_ = readFile(file_);
  foundLog_ = readFile(file_.string() + "-wal");
  reading_ = pages::read(foundDb_, foundLog_);
  currentState_ = reading_.sqliteState;

  std::vector<Entry> read;
  std::vector<std::string> problems;
  std::string unwritable;
  std::string problem;
  if (!(options_.readOnly && foundDb_.empty())) {
    try {
      connect();
      check(read, problem);
    } catch (const SqliteError& e) {
      disconnect();
      if (corrupt(e.code) || e.schema)
        problem = e.what();
      else if (options_.readOnly || cannotWrite(e))
        unwritable = e.what();
      else
        throw std::runtime_error("cannot open the preference store " + file_.string() + ": " + e.what());
    }
  }
  if (!problem.empty()) problems.push_back(problem);

  // A look beside a running game may read its log while it is rewritten; only the game judges it.
  if (reading_.logDamaged && !options_.readOnly) {
    problems.push_back("a frame of its log is damaged");
    currentState_ = reading_.states.size() - 1;
  }
  saves_ = std::max(saves_, reading_.states[currentState_].saves.value_or(0));
  if (side && *side > saves_) {
    problems.push_back("it holds save " + std::to_string(saves_) + ", but save " + std::to_string(*side) + " was made");
    saves_ = *side;
  }

  if (problems.empty() && unwritable.empty()) {
    load(std::move(read));
    return;
  }
  if (!problems.empty()) {
    reading_ = pages::read(foundDb_, foundLog_, true);
    if (reading_.logDamaged && !options_.readOnly) currentState_ = reading_.states.size() - 1;
  }
  // Every row that reads: the newest state of the log first, then what SQLite read, then the
  // pages of the state SQLite opens.
  std::vector<Entry> rows;
  std::set<std::string, std::less<>> have;
  auto take = [&](const std::vector<Entry>& from) {
    for (const Entry& e : from)
      if (have.insert(e.key).second) rows.push_back(e);
  };
  if (currentState_ != reading_.sqliteState) take(reading_.states[currentState_].rows);
  take(read);
  take(reading_.states[reading_.sqliteState].rows);
  load(std::move(rows));

  if (problems.empty()) {
    if (!options_.readOnly) startUnsaved(unwritable);  // a strict store throws at its first write
    return;
  }
  for (const std::string& p : problems) damage_ += (damage_.empty() ? "" : "; ") + p;
  if (options_.readOnly) return;
  mendPending_ = true;
  try {
    mend();
    notify("The save file was damaged (" + damage_ + "); all that could be read from it was saved afresh" +
           (kept_.empty() ? "." : ", and the damaged file is kept as " + kept_.string() + "."));
  } catch (const std::exception& e) {
    disconnect();
    if (options_.strict)
      throw std::runtime_error("cannot mend the damaged preference store " + file_.string() + ": " + e.what());
    notify("The save file was damaged (" + damage_ + ") and cannot be mended yet.");
    startUnsaved(e.what());
  }
}

SqliteStore::~SqliteStore() {
  stopCheckpoints();
  disconnect();
  if (counterFd_ >= 0) ::close(counterFd_);
}

void SqliteStore::connect() {
  if (db_) return;
  std::lock_guard<std::mutex> lock(checkpointing_);
  std::error_code ec;
  if (!options_.readOnly && file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
  const int flags =
      (options_.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    const std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
    const int code = db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM;
    const int sys = db_ ? sqlite3_system_errno(db_) : 0;
    sqlite3_close(db_);
    db_ = nullptr;
    throw SqliteError(msg, code, sys);
  }
  sqlite3_busy_timeout(db_, 5000);
  if (options_.readOnly) return;
  open_ = true;
  logFrames_ = 0;
  struct stat st {};
  known_ = ::stat(file_.c_str(), &st) == 0;
  dev_ = known_ ? static_cast<std::uint64_t>(st.st_dev) : 0;
  ino_ = known_ ? static_cast<std::uint64_t>(st.st_ino) : 0;
  exec("PRAGMA journal_mode=WAL");
  exec("PRAGMA synchronous=FULL");
  // Freed space is zeroed, so reading pages without SQLite never finds a deleted row.
  exec("PRAGMA secure_delete=ON");
  // No checkpoint inside a commit: afterCommit asks the checkpointer for one.
  sqlite3_wal_hook(db_, &SqliteStore::afterCommit, this);
  // A schema whose tables no longer fit these statements is damaged (a changed byte in a column's
  // name is enough): the caller reads the rows from the pages and mends.
  exec(kSchema, true);
  // A database made just now holds its tables in the file itself from the start.
  if (known_ && st.st_size == 0) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &erase_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, kCountUp, -1, &count_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, kCount, -1, &countFirst_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, kCounted, -1, &counted_, nullptr) != SQLITE_OK)
    fail("its schema does not prepare", true);
}

void SqliteStore::disconnect() {
  std::lock_guard<std::mutex> lock(checkpointing_);  // waits for a checkpoint under way
  open_ = false;
  sqlite3_close(beside_);
  beside_ = nullptr;
  sqlite3_finalize(upsert_);
  sqlite3_finalize(erase_);
  sqlite3_finalize(count_);
  sqlite3_finalize(countFirst_);
  sqlite3_finalize(counted_);
  upsert_ = erase_ = count_ = countFirst_ = counted_ = nullptr;
  // A damaged database stays as it is: closing must not checkpoint its log into it. Nor may a
  // lost one: closing would remove the log at the path, which may be another file's by now.
  if (db_ && (mendPending_ || lost_)) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close(db_);
  db_ = nullptr;
}

// The rows as SQLite reads them, as far as it does, and the damage it finds. Errors that are not
// damage (a disk that fails, a file it cannot lock) are thrown for the caller to sort.
void SqliteStore::check(std::vector<Entry>& rows, std::string& problem) {
  // Taken before the statement is finalized, which may clear it.
  auto failure = [this](bool schema = false) {
    return SqliteError(sqlite3_errmsg(db_), sqlite3_extended_errcode(db_), sqlite3_system_errno(db_), schema);
  };
  auto damageOrThrow = [&problem](const SqliteError& e) {
    if (!corrupt(e.code) && !e.schema) throw e;
    problem = e.what();
  };
  sqlite3_stmt* q = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &q, nullptr) != SQLITE_OK) {
    // A database without the table yet, opened only to look, has no rows; one whose table does
    // not fit is damaged.
    if (options_.readOnly && std::string_view(sqlite3_errmsg(db_)).starts_with("no such table: prefs") &&
        reading_.states.back().rows.empty())
      return;
    const SqliteError e = failure(true);
    damageOrThrow(SqliteError(std::string("its schema does not prepare: ") + e.what(), e.code, e.sysErrno, true));
    return;
  }
  int rc;
  while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
    Entry e;
    if (const void* k = sqlite3_column_blob(q, 0))
      e.key.assign(static_cast<const char*>(k), static_cast<std::size_t>(sqlite3_column_bytes(q, 0)));
    switch (sqlite3_column_int(q, 1)) {
      case kInt:
        e.kind = Kind::Int;
        e.i = sqlite3_column_int64(q, 2);
        break;
      case kFloat:
        e.kind = Kind::Float;
        e.f = sqlite3_column_double(q, 2);
        break;
      default: {
        e.kind = Kind::Text;
        const void* b = sqlite3_column_blob(q, 2);
        if (b) e.s.assign(static_cast<const char*>(b), static_cast<std::size_t>(sqlite3_column_bytes(q, 2)));
      }
    }
    rows.push_back(std::move(e));
  }
  const SqliteError scan = failure();
  sqlite3_finalize(q);
  if (rc != SQLITE_DONE) {
    damageOrThrow(scan);
    return;
  }

  if (sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &q, nullptr) != SQLITE_OK) {
    damageOrThrow(failure());
    return;
  }
  rc = sqlite3_step(q);
  const auto* text = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(q, 0)) : nullptr;
  if (!text) {
    const SqliteError e = failure();
    sqlite3_finalize(q);
    damageOrThrow(e);
    return;
  }
  if (std::string_view(text) != "ok") {
    // The first of its findings, past the heading that names the database.
    std::string_view all(text), first;
    while (!all.empty() && (first.empty() || first.starts_with("***"))) {
      const std::size_t end = std::min(all.find('\n'), all.size());
      first = all.substr(0, end);
      all.remove_prefix(std::min(end + 1, all.size()));
    }
    problem = "its pages disagree: " + escaped(first);
  }
  sqlite3_finalize(q);
  if (!problem.empty()) return;

  if (sqlite3_prepare_v2(db_, "SELECT saves FROM counter WHERE id = 1", -1, &q, nullptr) == SQLITE_OK) {
    if (sqlite3_step(q) == SQLITE_ROW) saves_ = sqlite3_column_int64(q, 0);
    sqlite3_finalize(q);
  }
}

// Keeps the damaged files as found, then writes a new database with what memory holds and
// puts it in the old one's place. The old log goes before the new file takes the name, so
// the new file is never read with the old log.
void SqliteStore::mend() {
  if (kept_.empty() && (!foundDb_.empty() || !foundLog_.empty())) kept_ = keepFound();
  writeAfresh(entries());
  mendPending_ = false;
  reopen();
}

void SqliteStore::writeAfresh(const std::vector<Entry>& rows) {
  disconnect();
  std::error_code ec;
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
  const fs::path temp = file_.string() + ".mend";
  fs::remove(temp, ec);
  fs::remove(temp.string() + "-journal", ec);
  writeDatabase(temp, rows, saves_);
  fs::remove(file_.string() + "-wal", ec);
  fs::remove(file_.string() + "-shm", ec);
  fs::rename(temp, file_);
  syncDir(file_.parent_path().empty() ? fs::path(".") : file_.parent_path());
}

// The lost file held what was saved before: memory, with these writes, is the whole store now.
void SqliteStore::rewrite(std::span<const Write> writes, bool clearFirst) {
  std::map<std::string, Entry, std::less<>> rows;
  if (!clearFirst)
    for (Entry& e : entries()) rows.emplace(e.key, std::move(e));
  for (const Write& w : writes) {  // a strict store remembers its writes only once they land
    if (w.erase)
      rows.erase(w.key);
    else
      rows.insert_or_assign(w.key, Entry{w.key, w.kind, w.i, w.f, w.s});
  }
  std::vector<Entry> all;
  all.reserve(rows.size());
  for (auto& [_, e] : rows) all.push_back(std::move(e));
  writeAfresh(all);
  lost_ = false;
  // The counter beside the lost file went with it.
  if (counterFd_ >= 0) ::close(counterFd_);
  counterFd_ = -1;
  reopen();
}

// A connection that fails half made is closed, so the next write starts from a new one.
void SqliteStore::reopen() {
  try {
    connect();
  } catch (const SqliteError&) {
    disconnect();
    throw;
  }
  writeCounter();
}

bool SqliteStore::atPath() const {
  if (!known_) return true;
  struct stat st {};
  return ::stat(file_.c_str(), &st) == 0 && static_cast<std::uint64_t>(st.st_dev) == dev_ &&
         static_cast<std::uint64_t>(st.st_ino) == ino_;
}

fs::path SqliteStore::keepFound() {
  const fs::path dir = makeDamagedDir(file_);
  const fs::path name = damagedName(dir);
  writeNewFile(name, foundDb_);
  if (!foundLog_.empty()) {
    try {
      writeNewFile(name.string() + "-wal", foundLog_);
    } catch (...) {
      std::error_code ec;
      fs::remove(name, ec);
      throw;
    }
  }
  syncDir(dir);
  return name;
}

std::optional<std::string> SqliteStore::keepDamagedCopy() {
  try {
    // Damage the store did not find itself is in the files as found too: every write since
    // opening made rows of its own that check out.
    if (!foundDb_.empty() || !foundLog_.empty()) {
      if (kept_.empty()) kept_ = keepFound();
      return kept_.string();
    }
    const fs::path name = damagedName(makeDamagedDir(file_));
    writeDatabase(name, entries(), saves_);
    return name.string();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::vector<PrefStore::EarlierState> SqliteStore::earlierStates() const {
  waitOutside();
  std::vector<EarlierState> out = labelledStates(reading_, currentState_);
  if (!outside_.empty()) out.push_back({kOutsideLabel, outside_});
  return out;
}

// Written whole beside the database and put in place by a rename, so the file at the path is
// always a whole copy: the last one, or the one before it.
bool SqliteStore::keepOutside(std::span<const Entry> rows) {
  if (options_.readOnly) return false;
  waitOutside();
  return writeOutside(rows);
}

bool SqliteStore::keepOutsideLater(std::vector<Entry> rows) {
  if (options_.readOnly) return false;
  {
    std::lock_guard<std::mutex> lock(asking_);
    if (!outsideDue_) {
      std::lock_guard<std::mutex> count(outsidePending().m);
      ++outsidePending().count;
    }
    outsideNext_ = std::move(rows);  // a copy not yet begun gives way to the newer one
    outsideDue_ = true;
  }
  if (startThread()) {
    asked_.notify_one();
    return true;
  }
  {
    std::lock_guard<std::mutex> lock(asking_);
    rows = std::move(outsideNext_);
    outsideNext_.clear();
    outsideDue_ = false;
  }
  {
    std::lock_guard<std::mutex> count(outsidePending().m);
    --outsidePending().count;
  }
  outsidePending().done.notify_all();
  return writeOutside(rows);
}

// Until the copy asked for last is in place.
void SqliteStore::waitOutside() const {
  std::unique_lock<std::mutex> lock(asking_);
  written_.wait(lock, [this] { return !outsideDue_ && !outsideWriting_; });
}

bool SqliteStore::writeOutside(std::span<const Entry> rows) {
  const fs::path target = outsideFile(file_);
  const fs::path temp = target.string() + ".new";
  const std::string text = outsideText(rows);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  (void)::fchmod(fd, 0600);
  std::size_t done = 0;
  bool ok = true;
  while (ok && done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    std::error_code ec;
    fs::remove(temp, ec);
    return false;
  }
  syncDir(target.parent_path().empty() ? fs::path(".") : target.parent_path());
  outside_.assign(rows.begin(), rows.end());
  return true;
}

void SqliteStore::writeCounter() {
  const std::string line = counterLine(saves_);
  if (counterFd_ < 0) {
    counterFd_ = ::open(counterFile(file_).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (counterFd_ < 0) return;  // the counter is a second witness, not the record: saving goes on without it
    struct stat st {};
    if (::fstat(counterFd_, &st) == 0 && st.st_size != static_cast<off_t>(line.size()))
      (void)::ftruncate(counterFd_, static_cast<off_t>(line.size()));
  }
  (void)::pwrite(counterFd_, line.data(), line.size(), 0);
}

void SqliteStore::exec(const char* sql, bool schema) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : "unknown error";
    sqlite3_free(err);
    if (schema) msg = "its schema does not prepare: " + msg;
    throw SqliteError(msg, sqlite3_extended_errcode(db_), sqlite3_system_errno(db_), schema);
  }
}

void SqliteStore::fail(const char* what, bool schema) {
  throw SqliteError(std::string(what) + ": " + sqlite3_errmsg(db_), sqlite3_extended_errcode(db_),
                    sqlite3_system_errno(db_), schema);
}

void SqliteStore::persist(std::span<const Write> writes, bool clearFirst) {
  if (options_.readOnly)
    throw std::runtime_error("the preference store " + file_.string() + " is open for reading only");
  waitOutside();  // the copy beside the database follows the commit it was asked after, before the next
  if (mendPending_) {
    mend();  // memory, which holds these writes already, becomes the new database
    if (!kept_.empty()) notify("The damaged save file is kept as " + kept_.string() + ".");
    return;
  }
  // Closed after a failure, and the file went meanwhile.
  if (!db_ && !atPath()) lost_ = true;
  if (lost_) {
    rewrite(writes, clearFirst);
    return;
  }
  std::int64_t counted = 0;
  try {
    connect();
    exec("BEGIN IMMEDIATE");
    try {
      if (clearFirst) exec("DELETE FROM prefs");
      for (const Write& w : writes) {
        sqlite3_stmt* st = w.erase ? erase_ : upsert_;
        sqlite3_reset(st);
        bindEntry(st, w);
        if (sqlite3_step(st) != SQLITE_DONE) fail("write");
      }
      sqlite3_reset(count_);
      if (sqlite3_step(count_) != SQLITE_DONE) fail("count");
      if (sqlite3_changes(db_) == 0) {
        sqlite3_reset(countFirst_);
        sqlite3_bind_int64(countFirst_, 1, saves_ + 1);
        if (sqlite3_step(countFirst_) != SQLITE_DONE) fail("count");
      }
      sqlite3_reset(counted_);
      if (sqlite3_step(counted_) != SQLITE_ROW) fail("count");
      counted = sqlite3_column_int64(counted_, 0);
      sqlite3_reset(counted_);
      // Committed into a file no longer at the path, a save would be lost on the next start.
      if (!atPath()) {
        lost_ = true;
        throw SqliteError("its file was taken from its folder", SQLITE_IOERR, ENOENT);
      }
      exec("COMMIT");
    } catch (...) {
      sqlite3_reset(count_);
      sqlite3_reset(countFirst_);
      sqlite3_reset(counted_);
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  } catch (const SqliteError& e) {
    if (!atPath()) lost_ = true;  // looked while the file is still held open, so its number is not reused
    disconnect();                 // the next write starts from a new connection
    throw std::runtime_error("preference store " + file_.string() + ": " + e.what());
  }
  saves_ = counted;
  writeCounter();
  if (logFrames_ >= kCatchUpPages - 4) {
    // The checkpointer fell behind (writes faster than it copies): this save catches the log up,
    // waiting for a checkpoint under way only once the log reaches its bound.
    std::unique_lock<std::mutex> lock(checkpointing_, std::defer_lock);
    if (logFrames_ >= kCatchUpPages)
      lock.lock();
    else
      (void)lock.try_lock();
    if (lock.owns_lock()) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }
}

int SqliteStore::afterCommit(void* self, sqlite3*, const char*, int frames) {
  auto* store = static_cast<SqliteStore*>(self);
  store->logFrames_ = frames;
  if (frames >= kCheckpointPages) {
    {
      std::lock_guard<std::mutex> lock(store->asking_);
      store->due_ = true;
    }
    store->startThread();
    store->asked_.notify_one();
  }
  return SQLITE_OK;
}

// False when no thread can be had: the saves then checkpoint and write the copy themselves.
bool SqliteStore::startThread() noexcept {
  if (checkpointer_.joinable()) return true;
  try {
    checkpointer_ = std::thread(&SqliteStore::checkpoints, this);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The store's thread: copies beside the database first (a closing store still writes the one
// asked for), then checkpoints.
void SqliteStore::checkpoints() {
  for (;;) {
    bool checkpoint = false, copy = false;
    std::vector<Entry> rows;
    {
      std::unique_lock<std::mutex> lock(asking_);
      asked_.wait(lock, [this] { return due_ || outsideDue_ || stopping_; });
      if (outsideDue_) {
        rows = std::move(outsideNext_);
        outsideNext_.clear();
        outsideDue_ = false;
        outsideWriting_ = copy = true;
      } else if (stopping_) {
        return;
      } else {
        checkpoint = std::exchange(due_, false);
      }
    }
    if (copy) {
      writeOutside(rows);
      {
        std::lock_guard<std::mutex> lock(asking_);
        outsideWriting_ = false;
      }
      written_.notify_all();
      {
        std::lock_guard<std::mutex> count(outsidePending().m);
        --outsidePending().count;
      }
      outsidePending().done.notify_all();
      continue;
    }
    if (checkpoint) checkpointBeside();
  }
}

// A passive checkpoint on a connection of its own, which the game's connection closes before
// itself, so that one stays the last to close (and folds the log into the file). It takes no
// lock a commit waits for; a store closed, damaged or lost meanwhile is left alone.
void SqliteStore::checkpointBeside() {
  std::lock_guard<std::mutex> lock(checkpointing_);
  if (!open_ || !atPath()) return;
  if (!beside_) {
    if (sqlite3_open_v2(file_.c_str(), &beside_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK ||
        sqlite3_exec(beside_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
      sqlite3_close(beside_);
      beside_ = nullptr;
      return;
    }
  }
  sqlite3_wal_checkpoint_v2(beside_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void SqliteStore::stopCheckpoints() {
  {
    std::lock_guard<std::mutex> lock(asking_);
    stopping_ = true;
  }
  asked_.notify_one();
  if (checkpointer_.joinable()) checkpointer_.join();
}

std::filesystem::path defaultProfileDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "fivefold";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "fivefold";
}

std::filesystem::path storeFile(const std::filesystem::path& profileDir) { return profileDir / "prefs.sqlite3"; }

std::filesystem::path counterFile(const std::filesystem::path& database) {
  return database.parent_path() / (database.stem().string() + ".saves");
}

std::filesystem::path damagedDir(const std::filesystem::path& database) { return database.parent_path() / "damaged"; }

std::filesystem::path outsideFile(const std::filesystem::path& database) {
  return database.parent_path() / (database.stem().string() + ".copy");
}

std::vector<PrefStore::Entry> readOutsideCopy(const std::filesystem::path& database) {
  {
    OutsidePending& pending = outsidePending();
    std::unique_lock<std::mutex> lock(pending.m);
    pending.done.wait(lock, [&pending] { return pending.count == 0; });
  }
  constexpr std::uintmax_t kOutsideLimit = 64u << 20;  // the record and a dozen points take a few dozen KiB
  return parseOutside(readFile(outsideFile(database), kOutsideLimit)).value_or(std::vector<PrefStore::Entry>{});
}

std::vector<PrefStore::EarlierState> statesOnDisk(const std::filesystem::path& database) {
  const pages::Reading reading = pages::read(readFile(database), readFile(database.string() + "-wal"));
  std::vector<PrefStore::EarlierState> out{{"", reading.states[reading.sqliteState].rows}};
  for (auto& s : labelledStates(reading, reading.sqliteState)) out.push_back(std::move(s));
  if (auto outside = readOutsideCopy(database); !outside.empty())
    out.push_back({PrefStore::kOutsideLabel, std::move(outside)});
  return out;
}

}  // namespace ff
