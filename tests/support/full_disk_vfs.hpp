#pragma once
// An SQLite VFS over the system's whose disk can fill up: while `full` is set, every write and
// every growth of a file fails as on a full disk (SQLITE_FULL), and so does making room for the
// shared-memory index ("disk I/O error"), as SQLite reports it on a real full disk. It is the
// default VFS for the life of the object, so every store opened meanwhile writes through it.
//
// It also fails on a count: armed with a fault and k, it counts the writes and syncs of every
// file from then on and fails the k-th write (an I/O error, once), the k-th sync (once), or
// fills the disk at the k-th write (SQLITE_FULL from there on, until cleared), or makes the
// folder read-only there (from then on every write fails and no file opens for writing, as on a
// file system turned read-only).
#include <atomic>

namespace fftest {

class FullDiskVfs {
 public:
  static constexpr const char* kName = "fivefold-full-disk";
  FullDiskVfs();
  ~FullDiskVfs();
  FullDiskVfs(const FullDiskVfs&) = delete;
  FullDiskVfs& operator=(const FullDiskVfs&) = delete;

  static inline std::atomic<bool> full{false};

  // Exit: the process ends at once (_exit with kKilled) at the k-th write, before it lands: a
  // kill there, for a test that runs the step in a child process of its own.
  enum class Fault { None, Write, Sync, Full, ReadOnly, Exit };
  static constexpr int kKilled = 86;
  // Starts counting afresh; the fault comes at the k-th write or sync (1 is the first).
  static void arm(Fault fault, int k);
  // No fault any more, and room on the disk again; the counts stay as they are.
  static void clear();
  // Writes and syncs seen since the last arm().
  static inline std::atomic<int> writes{0};
  static inline std::atomic<int> syncs{0};
  // Whether the armed fault has come.
  static inline std::atomic<bool> struck{false};
  static inline std::atomic<bool> readOnly{false};

  // Counted by the shim's files: true when this write (or sync) is to fail with an I/O error.
  static bool countWrite();
  static bool countSync();

 private:
  static inline std::atomic<Fault> fault_{Fault::None};
  static inline std::atomic<int> at_{0};
};

}  // namespace fftest
