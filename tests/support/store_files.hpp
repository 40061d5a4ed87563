#pragma once
// Real files for the store's tests: a temporary profile folder, whole-file reads and writes,
// and where SQLite keeps a table.
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace fftest {

class TempDir {
 public:
  // In memory (/dev/shm) when asked and there is one, where syncing a file costs nothing.
  explicit TempDir(const std::string& name, bool inMemory = false) {
    static std::atomic<int> serial{0};
    std::error_code ec;
    const bool shm = inMemory && std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0;
    path = (shm ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path()) /
           ("fivefold-test-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::filesystem::path path;
};

inline std::string readBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

struct TablePage {
  int number;
  bool leaf;  // holds rows (not the table's root, not an overflow page of a long value)
};

// The pages of a table, by SQLite's own account (its dbstat table).
inline std::vector<TablePage> tablePages(const std::filesystem::path& file, const char* table) {
  sqlite3* db = nullptr;
  std::vector<TablePage> out;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* q = nullptr;
  sqlite3_prepare_v2(db, "SELECT pageno, pagetype FROM dbstat WHERE name = ?1 ORDER BY pageno", -1, &q, nullptr);
  sqlite3_bind_text(q, 1, table, -1, SQLITE_STATIC);
  while (sqlite3_step(q) == SQLITE_ROW)
    out.push_back({sqlite3_column_int(q, 0),
                   std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(q, 1))) == "leaf"});
  sqlite3_finalize(q);
  sqlite3_close(db);
  return out;
}

// SQLite's verdict on a database file: "ok", or what it finds wrong.
inline std::string integrity(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string verdict = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    else
      verdict = sqlite3_errmsg(db);
    sqlite3_finalize(q);
  }
  sqlite3_close(db);
  return verdict;
}

inline unsigned modeOf(const std::filesystem::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 0777u) : 0u;
}

// The files in a folder, by name ("" when it does not exist).
inline std::vector<std::filesystem::path> filesIn(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec))
    for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace fftest
