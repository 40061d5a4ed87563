#include <gtest/gtest.h>

#include <filesystem>

#include "platform/store/cached_store.hpp"
#include "platform/store/sqlite_store.hpp"

namespace {

namespace fs = std::filesystem;

fs::path freshDir(const char* name) {
  const fs::path dir = fs::temp_directory_path() / ("fivefold-test-" + std::string(name) + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  return dir;
}

void checkKinds(ff::PrefStore& s) {
  s.setInt("Language", 3);
  s.setFloat("POTION_USE_FLOAT_0", 0.7f);
  s.setString("VERSION", "1.0");
  EXPECT_EQ(s.getInt("Language"), 3);
  EXPECT_FLOAT_EQ(s.getFloat("POTION_USE_FLOAT_0"), 0.7f);
  EXPECT_EQ(s.getString("VERSION"), "1.0");
  // The wrong kind, like an absent key, reads as the default.
  EXPECT_EQ(s.getInt("VERSION"), 0);
  EXPECT_EQ(s.getString("Language"), "");
  EXPECT_EQ(s.getFloat("Language", 2.5f), 2.5f);
  EXPECT_EQ(s.getInt("absent", -1), -1);
  s.setString("Language", "text now");
  EXPECT_EQ(s.getInt("Language"), 0);
  s.deleteKey("Language");
  EXPECT_FALSE(s.hasKey("Language"));
}

TEST(StoreTest, MemoryStoreKinds) {
  ff::MemoryStore s;
  checkKinds(s);
}

TEST(StoreTest, SqliteStoreKindsAndDeleteAll) {
  const auto dir = freshDir("kinds");
  ff::SqliteStore s(ff::storeFile(dir));
  checkKinds(s);
  s.deleteAll();
  EXPECT_TRUE(s.entries().empty());
  fs::remove_all(dir);
}

TEST(StoreTest, SqliteStoreSurvivesReopenWithAnyKeyBytes) {
  const auto dir = freshDir("reopen");
  const std::string nulKey("a\0b", 3);
  const std::string replacement = "\xEF\xBF\xBDkey";
  const std::string binaryValue("x\0y\xff", 4);
  {
    ff::SqliteStore s(ff::storeFile(dir));
    s.setString(nulKey, binaryValue);
    s.setString(replacement, "r");
    s.setInt("a", 1);  // must not collide with "a\0b"
    const ff::PrefStore::Write batch[] = {ff::PrefStore::Write::text("gameData", "v2"),
                                          ff::PrefStore::Write::text("gameData.backup", "v1"),
                                          ff::PrefStore::Write::remove("a")};
    s.apply(batch);
  }
  ff::SqliteStore s(ff::storeFile(dir));
  EXPECT_EQ(s.getString(nulKey), binaryValue);
  EXPECT_EQ(s.getString(replacement), "r");
  EXPECT_FALSE(s.hasKey("a"));
  EXPECT_EQ(s.getString("gameData"), "v2");
  EXPECT_EQ(s.getString("gameData.backup"), "v1");
  EXPECT_EQ(s.entries().size(), 4u);
  fs::remove_all(dir);
}

TEST(StoreTest, UnopenableFileIsAClearError) {
  EXPECT_THROW(ff::SqliteStore("/proc/no-such-dir/prefs.sqlite3"), std::runtime_error);
}

}  // namespace
