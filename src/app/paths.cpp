/*
 * Settles which folders a run uses and prepares the database file. A folder named by the caller
 * wins over the defaults.
 */
#include "app/paths.hpp"

#include <stdexcept>

#include "platform/files.hpp"
#include "platform/store/sqlite_store.hpp"

namespace ff {

std::filesystem::path resolveDataDir(const std::string& given) {
  namespace fs = std::filesystem;
  if (!given.empty()) {
    // A mistyped folder is an error rather than a reason to search on, which would quietly run
    // with other data.
    if (!fs::is_directory(given)) throw std::runtime_error("the data folder " + given + " does not exist");
    return given;
  }
  for (const char* candidate : {FIVEFOLD_INSTALLED_DATA_DIR, "./data", FIVEFOLD_SOURCE_DATA_DIR})
    if (fs::is_directory(candidate)) return candidate;
  throw std::runtime_error("no data folder found; pass --data DIR");
}

std::filesystem::path resolveProfileDir(const std::string& given) {
  return given.empty() ? defaultProfileDir() : std::filesystem::path(given);
}

std::filesystem::path preparedStoreFile(const std::filesystem::path& profileDir) {
  namespace fs = std::filesystem;
  makePrivateFolder(profileDir);
  const fs::path db = storeFile(profileDir);
  makePrivateFile(db);
  // These are tightened only where they exist and are not created. symlink_status() does not
  // follow links, so a symbolic link is skipped as not being a regular file.
  for (const fs::path& other : {fs::path(db.string() + "-wal"), fs::path(db.string() + "-shm"), profileDir / "device-id"}) {
    std::error_code ec;
    if (fs::is_regular_file(fs::symlink_status(other, ec))) makePrivateFile(other);
  }
  return db;
}

}  // namespace ff
