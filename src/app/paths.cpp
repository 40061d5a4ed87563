/*
 * Chooses the data and profile folders and readies a profile's files before the database opens. A
 * data folder given by the caller is final, while without one the first candidate that exists
 * wins.
 */
#include "app/paths.hpp"

#include <stdexcept>
#include <system_error>

#include "platform/files.hpp"
#include "platform/store/sqlite_store.hpp"

namespace ff {

namespace {
// The data installed beside this executable (bin/../share/fivefold/data), wherever the prefix
// was moved to: a package installs under /usr whatever prefix the build was configured with.
std::filesystem::path dataBesideExecutable() {
  std::error_code ec;
  // The link leads to the running program on Linux. On failure the empty path tells resolveDataDir
  // to go on to its other candidates.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  return (exe.parent_path() / FIVEFOLD_DATA_FROM_EXE).lexically_normal();
}
}  // namespace

std::filesystem::path resolveDataDir(const std::string& given) {
  namespace fs = std::filesystem;
  if (!given.empty()) {
    if (!fs::is_directory(given)) throw std::runtime_error("the data folder " + given + " does not exist");
    return given;
  }
  std::error_code ec;
  const fs::path beside = dataBesideExecutable();
  if (!beside.empty() && fs::is_directory(beside, ec)) return beside;
  // With ec passed, a candidate that cannot be examined counts as absent instead of throwing, so
  // the search goes on.
  for (const char* candidate : {FIVEFOLD_INSTALLED_DATA_DIR, "./data", FIVEFOLD_SOURCE_DATA_DIR})
    if (fs::is_directory(candidate, ec)) return candidate;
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
  for (const fs::path& other :
       {fs::path(db.string() + "-wal"), fs::path(db.string() + "-shm"), profileDir / "device-id"}) {
    std::error_code ec;
    // makePrivateFile would create a missing file, so only those already there are passed to it.
    // symlink_status does not follow links, so a link is left alone.
    if (fs::is_regular_file(fs::symlink_status(other, ec))) makePrivateFile(other);
  }
  return db;
}

}  // namespace ff
