/*
 * Registers a shim as SQLite's default VFS that passes file and system calls on to the VFS that
 * was the default before, and fails some of them on request. SQLite calls the g_methods functions
 * with a file opened by xOpen; they find the real file behind it and forward the call. Writes and
 * syncs first pass through countWrite() and countSync(), which compare running counts with the
 * armed fault. The switches and counts are static, so all files opened through the shim share
 * them, across connections and threads. Construct the object before opening a database, and close
 * that database before the object goes.
 */
#include "support/full_disk_vfs.hpp"

#include <sqlite3.h>
#include <unistd.h>

#include <stdexcept>

namespace fftest {

namespace {

// Static because SQLite keeps the pointer, not a copy, for as long as the VFS is registered.
sqlite3_vfs g_vfs;
sqlite3_vfs* g_real = nullptr;

// Our file: its methods, then the real VFS's file.
struct File {
  // Must stay the first member: SQLite knows the file only as a sqlite3_file*, and self() casts
  // that pointer back to File.
  sqlite3_file base;
  // The real VFS's file starts right behind this struct, in the extra bytes that szOsFile asks
  // SQLite to allocate.
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
File* self(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
sqlite3_file* real(sqlite3_file* f) { return self(f)->real(); }

int xClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 at) { return real(f)->pMethods->xRead(real(f), b, n, at); }
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
  // Counting comes first, so a write is counted even when the disk is already full or read-only.
  // It may also set `full` itself: armed with Full at 3, the third write returns false here and
  // then gets SQLITE_FULL from the next check.
  if (FullDiskVfs::countWrite() || FullDiskVfs::readOnly) return SQLITE_IOERR_WRITE;
  if (FullDiskVfs::full) return SQLITE_FULL;
  return real(f)->pMethods->xWrite(real(f), b, n, at);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int xSync(sqlite3_file* f, int flags) {
  // Only an armed Sync fault fails a sync; `full` and `readOnly` do not affect it.
  if (FullDiskVfs::countSync()) return SQLITE_IOERR_FSYNC;
  return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int xLock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int xUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) {
  // Pre-allocation grows the file: on a full disk it fails.
  if (op == SQLITE_FCNTL_SIZE_HINT && FullDiskVfs::full) return SQLITE_FULL;
  return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  // A nonzero extend asks for the region to be created if it is absent. Mapping without it needs
  // no new room, so it goes through on a full disk.
  if (extend && FullDiskVfs::full) return SQLITE_IOERR_SHMSIZE;
  return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); }

// Version 2 covers the shared-memory methods that WAL needs, but not the memory-mapped xFetch and
// xUnfetch, so SQLite does not call the two null entries at the end.
const sqlite3_io_methods g_methods = {2,
                                      xClose,
                                      xRead,
                                      xWrite,
                                      xTruncate,
                                      xSync,
                                      xFileSize,
                                      xLock,
                                      xUnlock,
                                      xCheckReservedLock,
                                      xFileControl,
                                      xSectorSize,
                                      xDeviceCharacteristics,
                                      xShmMap,
                                      xShmLock,
                                      xShmBarrier,
                                      xShmUnmap,
                                      nullptr,
                                      nullptr};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  File* file = self(f);
  // Only opening for writing is refused; a read-only open still reaches the real VFS.
  if (FullDiskVfs::readOnly && (flags & SQLITE_OPEN_READWRITE)) {
    // SQLite calls xClose after a failed open if pMethods is set; null tells it that there is
    // nothing to close.
    file->base.pMethods = nullptr;
    return SQLITE_CANTOPEN;
  }
  const int rc = g_real->xOpen(g_real, name, file->real(), flags, outFlags);
  // Follows the real file rather than rc: if a failed open still left methods there, SQLite must
  // call our xClose so that the real one runs.
  file->base.pMethods = file->real()->pMethods ? &g_methods : nullptr;
  return rc;
}
int xDelete(sqlite3_vfs*, const char* name, int syncDir) { return g_real->xDelete(g_real, name, syncDir); }
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return g_real->xAccess(g_real, name, flags, out); }
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return g_real->xFullPathname(g_real, name, n, out);
}
void* xDlOpen(sqlite3_vfs*, const char* name) { return g_real->xDlOpen(g_real, name); }
void xDlError(sqlite3_vfs*, int n, char* out) { g_real->xDlError(g_real, n, out); }
// A function returning a pointer to a function: the symbol found in the library h.
void (*xDlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return g_real->xDlSym(g_real, h, sym); }
void xDlClose(sqlite3_vfs*, void* h) { g_real->xDlClose(g_real, h); }
int xRandomness(sqlite3_vfs*, int n, char* out) { return g_real->xRandomness(g_real, n, out); }
int xSleep(sqlite3_vfs*, int us) { return g_real->xSleep(g_real, us); }
int xCurrentTime(sqlite3_vfs*, double* out) { return g_real->xCurrentTime(g_real, out); }
int xGetLastError(sqlite3_vfs*, int n, char* out) { return g_real->xGetLastError(g_real, n, out); }
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return g_real->xCurrentTimeInt64(g_real, out); }

}  // namespace

FullDiskVfs::FullDiskVfs() {
  // Must come before the registration below, after which the default is the shim itself and
  // forwarding would never end.
  g_real = sqlite3_vfs_find(nullptr);
  if (!g_real) throw std::runtime_error("no default SQLite VFS");
  g_vfs = sqlite3_vfs{};
  g_vfs.iVersion = 2;
  // SQLite allocates this many bytes for a file, enough for both parts: if File takes 8 and the
  // real file 120, it is 128.
  g_vfs.szOsFile = static_cast<int>(sizeof(File)) + g_real->szOsFile;
  g_vfs.mxPathname = g_real->mxPathname;
  g_vfs.zName = kName;
  g_vfs.xOpen = xOpen;
  g_vfs.xDelete = xDelete;
  g_vfs.xAccess = xAccess;
  g_vfs.xFullPathname = xFullPathname;
  g_vfs.xDlOpen = xDlOpen;
  g_vfs.xDlError = xDlError;
  g_vfs.xDlSym = xDlSym;
  g_vfs.xDlClose = xDlClose;
  g_vfs.xRandomness = xRandomness;
  g_vfs.xSleep = xSleep;
  g_vfs.xCurrentTime = xCurrentTime;
  g_vfs.xGetLastError = xGetLastError;
  g_vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
  full = false;
  readOnly = false;
  arm(Fault::None, 0);
  // The 1 makes it the default. The switches are reset before this, so the first file opened does
  // not meet a state left by an earlier object.
  sqlite3_vfs_register(&g_vfs, 1);
}

FullDiskVfs::~FullDiskVfs() {
  sqlite3_vfs_unregister(&g_vfs);
  // Registering a VFS that is already known is allowed; it makes the real one the default again.
  sqlite3_vfs_register(g_real, 1);
  full = false;
  readOnly = false;
  arm(Fault::None, 0);
}

// Leaves `full` and `readOnly` alone, so a disk that has already filled stays full until clear().
// With k = 0 no fault comes, since the first write or sync counts as 1.
void FullDiskVfs::arm(Fault fault, int k) {
  writes = 0;
  syncs = 0;
  struck = false;
  at_ = k;
  // Stored last: the counting functions read the fault before at_, so a thread that sees the new
  // fault also sees its k.
  fault_ = fault;
}

// `struck` is kept, so a test can still ask afterwards whether the fault came.
void FullDiskVfs::clear() {
  fault_ = Fault::None;
  full = false;
  readOnly = false;
}

bool FullDiskVfs::countWrite() {
  const int n = ++writes;
  const Fault f = fault_;
  // Equality, not "at least", makes the fault strike once: with Write at 3, writes 1 and 2 pass, 3
  // fails and 4 passes again.
  if (n != at_) return false;
  // _exit runs no destructors or exit handlers, so no connection gets to close or checkpoint its
  // database on the way out.
  if (f == Fault::Exit) _exit(kKilled);
  if (f == Fault::Full || f == Fault::ReadOnly) {
    struck = true;
    (f == Fault::Full ? full : readOnly) = true;  // and from here on, until cleared
    // Full returns false because xWrite checks `full` next and answers SQLITE_FULL; ReadOnly
    // returns true to get the I/O error.
    return f == Fault::ReadOnly;
  }
  // None and Sync end here: a write that reaches k means nothing to them.
  if (f != Fault::Write) return false;
  struck = true;
  return true;
}

bool FullDiskVfs::countSync() {
  const int n = ++syncs;
  if (fault_ != Fault::Sync || n != at_) return false;
  struck = true;
  return true;
}

}  // namespace fftest
