#pragma once
// An SQLite VFS over the system's whose disk can fill up: while `full` is set, every write and
// every growth of a file fails as on a full disk (SQLITE_FULL), and so does making room for the
// shared-memory index ("disk I/O error"), as SQLite reports it on a real full disk. It is the
// default VFS for the life of the object, so every store opened meanwhile writes through it.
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
};

}  // namespace fftest
