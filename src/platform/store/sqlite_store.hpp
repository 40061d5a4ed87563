#pragma once
// The preference store on disk: one SQLite database in the player's profile folder.
// Every write is one transaction, committed durably (WAL, synchronous=FULL) before it returns;
// a checkpoint every few saves keeps the log short, so a damaged log frame can take only the
// last few. The checkpoint runs on a thread of the store's own, beside the saves (it copies
// pages the log holds durably already into the database file, and never blocks a commit); a log
// that grows past its bound all the same is checkpointed by the save that finds it so. Each commit also counts a save,
// in the database and in a small file beside it (prefs.saves), so a database that went back in time is noticed.
//
// Opening checks the database (SQLite's integrity check, the log's frames, the save counter).
// A damaged one is never taken for an empty one: every row that can still be read, through
// SQLite and straight from its pages, goes into a mended database, and the damaged files are
// kept untouched in the profile's damaged/ folder, named by time. A disk too full to open the
// database on is read without SQLite and the game plays on without saving.
//
// Beside the database, keepOutside() writes a small file of chosen rows (prefs.copy: the last
// record and its restore points), replaced whole by a rename, so a database that is cut, deleted
// or unreadable still gives them back: it is the last of the earlier states. keepOutsideLater()
// leaves the writing (two syncs) to the store's thread, done before the next commit begins.
//
// A save file taken from under the running game (its folder deleted, another file put in its
// place) is noticed before each commit: that save fails, and the next one writes everything in
// memory as a new database at the path, so nothing saved before is left in the lost file.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/store/cached_store.hpp"
#include "platform/store/sqlite_pages.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace ff {

class SqliteStore final : public CachedStore {
 public:
  struct Options {
    bool readOnly = false;  // never writes or mends: damage is only reported (the tool's looks)
    bool strict = false;    // a failed write throws and changes nothing (the tool's writes)
  };
  // Opens (or creates) the database file; throws std::runtime_error with the reason when it
  // cannot be opened at all (a full disk or a file that cannot be written is read all the same).
  explicit SqliteStore(const std::filesystem::path& file);
  SqliteStore(const std::filesystem::path& file, Options options);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  const std::filesystem::path& file() const { return file_; }
  bool durable() const override { return CachedStore::durable() && !mendPending_; }
  std::string damage() const override { return damage_; }
  // The files as they were found at opening (once a run), else the store as it is.
  std::optional<std::string> keepDamagedCopy() override;
  std::vector<EarlierState> earlierStates() const override;
  bool keepOutside(std::span<const Entry> rows) override;
  // Written by the store's thread; the next commit, keepOutside and earlierStates wait for it.
  bool keepOutsideLater(std::vector<Entry> rows) override;
  // Commits counted in this database, this one's included.
  std::int64_t saves() const { return saves_; }

 protected:
  void persist(std::span<const Write> writes, bool clearFirst) override;

 private:
  void check(std::vector<Entry>& rows, std::string& problem);
  void connect();
  void disconnect();
  void mend();
  void writeAfresh(const std::vector<Entry>& rows);
  void rewrite(std::span<const Write> writes, bool clearFirst);
  bool atPath() const;
  void reopen();
  std::filesystem::path keepFound();
  void writeCounter();
  // The checkpoints beside the saves: asked for by a commit that leaves the log long enough, run
  // by checkpointer_ on a connection of its own, one at a time under checkpointing_.
  static int afterCommit(void* self, sqlite3* db, const char* name, int frames);
  void checkpoints();
  void checkpointBeside();
  void stopCheckpoints();
  bool startThread() noexcept;
  bool writeOutside(std::span<const Entry> rows);
  void waitOutside() const;
  void exec(const char* sql, bool schema = false);
  [[noreturn]] void fail(const char* what, bool schema = false);

  std::filesystem::path file_;
  Options options_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* count_ = nullptr;
  sqlite3_stmt* countFirst_ = nullptr;
  sqlite3_stmt* counted_ = nullptr;
  std::int64_t saves_ = 0;
  int counterFd_ = -1;  // the counter's file, held open: each save overwrites it in place
  std::string damage_;
  bool mendPending_ = false;
  // The file the connection writes to, as found at its path when connecting; lost_ once the
  // path holds another file or none.
  bool known_ = false;
  std::uint64_t dev_ = 0, ino_ = 0;
  bool lost_ = false;
  // The files as found at opening, for a copy of them.
  std::string foundDb_, foundLog_;
  std::filesystem::path kept_;  // where they were kept, once they were
  pages::Reading reading_;
  std::size_t currentState_ = 0;
  std::vector<Entry> outside_;  // the rows kept beside the database, as last read or written
  int logFrames_ = 0;           // the frames in the log after the last commit
  std::mutex checkpointing_;    // held by a checkpoint, and while the connection opens or closes
  bool open_ = false;           // the connection is open (read by the checkpointer under checkpointing_)
  sqlite3* beside_ = nullptr;   // the checkpointer's connection
  mutable std::mutex asking_;
  mutable std::condition_variable asked_, written_;
  bool due_ = false, stopping_ = false;
  bool outsideDue_ = false, outsideWriting_ = false;
  std::vector<Entry> outsideNext_;  // the copy the thread writes next
  std::thread checkpointer_;
};

// The copy of rows kept beside a database (prefs.copy), and reading it back: none when the file
// is missing, cut or damaged.
std::filesystem::path outsideFile(const std::filesystem::path& database);
std::vector<PrefStore::Entry> readOutsideCopy(const std::filesystem::path& database);
// The states a database's files hold, read from their bytes without SQLite and without touching
// them: the one SQLite would open first (label ""), then the earlier ones as earlierStates()
// lists them, the copy beside the database last.
std::vector<PrefStore::EarlierState> statesOnDisk(const std::filesystem::path& database);

// The player's profile folder: $XDG_DATA_HOME/fivefold, else ~/.local/share/fivefold.
std::filesystem::path defaultProfileDir();
// The database file inside a profile folder.
std::filesystem::path storeFile(const std::filesystem::path& profileDir);
// The save counter's file beside a database file.
std::filesystem::path counterFile(const std::filesystem::path& database);
// Where a profile keeps damaged files.
std::filesystem::path damagedDir(const std::filesystem::path& database);

}  // namespace ff
