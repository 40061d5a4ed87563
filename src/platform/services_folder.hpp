#pragma once
// The game services' shared database: one SQLite file in a folder that a sync tool or a network
// share keeps in step between machines. It holds each player's saved-game slots, the
// leaderboards and the achievements. Every call opens the file, does one transaction and closes
// it, so two machines writing the same folder only ever meet inside SQLite's own locking.
//
// Calls are synchronous and may block on a slow share: the game reaches them only through the
// client of platform/game_services.hpp, which runs them off the frame with a time-out.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ff {

// Why a services call failed, in words for the player's log.
class ServicesError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SlotInfo {
  std::int64_t revision = 0;   // 0: never written
  std::int64_t writtenAt = 0;  // milliseconds since the epoch, by the writer's clock
  std::string machine;
  std::size_t bytes = 0;
};

struct SlotWrite {
  std::int64_t revision = 0;  // the slot's revision after the write
  bool conflict = false;      // another machine had written since this one opened the slot
  bool kept = true;           // the bytes written are the slot's content now (else a conflict copy)
};

struct SlotRead {
  SlotInfo info;
  std::string bytes;
};

struct ConflictCopy {
  std::int64_t id = 0;
  std::string player, slot, machine;
  std::int64_t writtenAt = 0, keptAt = 0;
  std::size_t bytes = 0;
};

struct BoardEntry {
  std::string player;
  std::int64_t score = 0;
  std::int64_t at = 0;
};

struct Board {
  std::string id;
  std::vector<BoardEntry> best;  // highest first
  int rank = 0;                  // the asking player's place, 0 when not on the board
  std::int64_t own = 0;          // the asking player's best
  int skipped = 0;               // rows out of bounds, neither shown nor ranked
};

struct AchievementState {
  std::string id;
  bool unlocked = false;
  std::int64_t at = 0;
};

// The bounds of what the game writes into a services folder. What is read back is held to the
// same bounds: another machine or program may have written anything there, and a row that fails
// them is skipped (and counted), never handed on to be drawn.
namespace services_bounds {
inline constexpr std::size_t kName = 40;            // a player's name, in bytes
inline constexpr std::size_t kMachine = 255;        // a machine's name (a host name)
inline constexpr std::size_t kId = 64;              // a slot, leaderboard or achievement id
inline constexpr std::size_t kSlotBytes = 1 << 20;  // a saved game's bytes
// Valid UTF-8 of 1..max bytes without control characters.
bool Printable(const std::string& text, std::size_t max);
inline bool PlayerName(const std::string& name) { return Printable(name, kName); }
}  // namespace services_bounds

class ServicesFolder {
 public:
  static constexpr const char* kFileName = "services.sqlite3";
  static constexpr int kBestShown = 10;

  // Opens the database in the folder. A missing file is made only with `create`; a file that is
  // not a sound services database is refused unchanged (ServicesError).
  ServicesFolder(const std::filesystem::path& folder, bool create);
  // Opens an existing database only to read it (the tool's view of a folder): nothing is set or
  // written, and a missing, damaged or foreign file is refused the same way.
  struct ReadOnly {};
  ServicesFolder(const std::filesystem::path& folder, ReadOnly);
  ~ServicesFolder();
  ServicesFolder(const ServicesFolder&) = delete;
  ServicesFolder& operator=(const ServicesFolder&) = delete;

  const std::filesystem::path& file() const { return file_; }

  SlotInfo slot(const std::string& player, const std::string& name);
  // Writes the slot. `base` is the revision this machine last opened, read or wrote: when the
  // slot has moved on since, the newer of the two writes stays and the other is kept as a
  // conflict copy, in the same transaction.
  SlotWrite write(const std::string& player, const std::string& name, const std::string& bytes, std::int64_t base,
                  std::int64_t nowMs, const std::string& machine);
  SlotRead read(const std::string& player, const std::string& name);
  std::vector<ConflictCopy> conflicts(const std::string& player = {});

  // Keeps the player's best score on the board.
  void report(const std::string& board, const std::string& player, std::int64_t score, std::int64_t nowMs);
  // Unlocks once; the first time stays.
  void unlock(const std::string& achievement, const std::string& player, std::int64_t nowMs);
  std::vector<Board> boards(const std::string& player, const std::vector<std::string>& ids);
  std::vector<AchievementState> achievements(const std::string& player, const std::vector<std::string>& ids);
  // Every player and slot, for the tool.
  std::vector<std::pair<std::string, SlotInfo>> slots();
  // Every player the folder knows (from slots, scores or achievements), in name order.
  std::vector<std::string> players();
  // How many rows the reads above have skipped as out of bounds since this folder was opened.
  std::int64_t skipped() const { return skipped_; }
  // How many rows the scores and achievements hold.
  std::int64_t scoreCount();
  std::int64_t unlockCount();

 private:
  struct Db;
  void open(const std::filesystem::path& folder, bool create, bool readOnly);
  Db* db_ = nullptr;
  std::filesystem::path file_;
  std::int64_t skipped_ = 0;
};

}  // namespace ff
