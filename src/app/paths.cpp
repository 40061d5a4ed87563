#include "app/paths.hpp"

#include <stdexcept>

#include "platform/store/sqlite_store.hpp"

namespace ff {

std::filesystem::path resolveDataDir(const std::string& given) {
  namespace fs = std::filesystem;
  if (!given.empty()) {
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

}  // namespace ff
