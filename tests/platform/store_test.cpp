#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "platform/store/cached_store.hpp"
#include "platform/store/sqlite_store.hpp"
#include "support/full_disk_vfs.hpp"
#include "support/store_files.hpp"

namespace {

namespace fs = std::filesystem;

fs::path freshDir(const char* name) {
  const fs::path dir =
      fs::temp_directory_path() / ("fivefold-test-" + std::string(name) + "-" + std::to_string(::getpid()));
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

// The store on real files that get damaged, cut and filled: a damaged database is read as far
// as it reads and never taken for an empty one, a log that went back is noticed, and a full disk
// ends nothing.
namespace {

using fftest::FullDiskVfs;

constexpr std::size_t kPageSize = 4096;
const std::string kLongText = std::string(6000, 'x') + "end";  // partly on an overflow page

void fillSettings(ff::PrefStore& s) {
  s.setInt("Language", 3);
  for (int h = 0; h < 5; ++h) s.setFloat("POTION_USE_FLOAT_" + std::to_string(h), 0.7f);
  s.setString("long", kLongText);
}

void expectSettings(const ff::PrefStore& s, const std::string& lost = {}) {
  EXPECT_EQ(s.getInt("Language"), 3);
  for (int h = 0; h < 5; ++h) {
    const std::string key = "POTION_USE_FLOAT_" + std::to_string(h);
    if (key == lost) continue;
    EXPECT_FLOAT_EQ(s.getFloat(key), 0.7f) << key;
  }
  EXPECT_EQ(s.getString("long"), kLongText);
}

// A profile folder and what its stores tell the player.
class Profile : public ::testing::Test {
 protected:
  fftest::TempDir dir{"store"};
  fs::path file = ff::storeFile(dir.path);
  std::vector<std::string> told;

  std::unique_ptr<ff::SqliteStore> open() {
    auto s = std::make_unique<ff::SqliteStore>(file);
    s->setListener([this](const std::string& line) { told.push_back(line); });
    return s;
  }
  // The files of the profile as a crash would leave them, taken while the store is open.
  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> out;
    for (const auto& p : fftest::filesIn(dir.path))
      if (fs::is_regular_file(p)) out[p.filename().string()] = fftest::readBytes(p);
    return out;
  }
  void restore(const std::map<std::string, std::string>& files) {
    fs::remove_all(dir.path);
    fs::create_directories(dir.path);
    for (const auto& [name, bytes] : files) fftest::writeBytes(dir.path / name, bytes);
  }
  // The damaged files kept, each byte for byte, readable by the player alone.
  void expectKept(const std::map<std::string, std::string>& damaged) {
    const auto kept = fftest::filesIn(ff::damagedDir(file));
    ASSERT_EQ(kept.size(), damaged.count("prefs.sqlite3-wal") ? 2u : 1u);
    for (const auto& p : kept) {
      const bool log = p.filename().string().ends_with("-wal");
      EXPECT_EQ(fftest::readBytes(p), damaged.at(log ? "prefs.sqlite3-wal" : "prefs.sqlite3")) << p;
      EXPECT_EQ(fftest::modeOf(p), 0600u) << p;
    }
    EXPECT_EQ(fftest::modeOf(ff::damagedDir(file)), 0700u);
  }
};

struct Damage {
  const char* what;
  std::size_t (*at)(const std::string& bytes);  // the byte to flip
  const char* lost;                             // the key it takes with it, if any
};

std::size_t keyOffset(const std::string& bytes) { return bytes.find("POTION_USE_FLOAT_4"); }
std::size_t leafOf(const std::string& bytes) { return keyOffset(bytes) / kPageSize * kPageSize; }

TEST_F(Profile, ADamagedDatabaseIsReadPageByPageMendedAndKeptAside) {
  const Damage cases[] = {
      {"the type of the page that holds the settings", [](const std::string& b) { return leafOf(b); }, ""},
      {"its count of rows", [](const std::string& b) { return leafOf(b) + 3; }, ""},
      {"where its first row begins", [](const std::string& b) { return leafOf(b) + 8; }, ""},
      {"a letter of a key", [](const std::string& b) { return keyOffset(b) + 5; }, "POTION_USE_FLOAT_4"},
      {"the file's header", [](const std::string&) { return std::size_t{0}; }, ""},
      // The schema: a column's name no longer fits the store's statements, a table's name is
      // one SQLite puts in its message.
      {"a column's name in the schema", [](const std::string& b) { return b.find("saves INTEGER"); }, ""},
      {"a column's name in the prefs table", [](const std::string& b) { return b.find("kind INTEGER"); }, ""},
      {"a table's name in the schema", [](const std::string& b) { return b.find("prefs (key") + 1; }, ""},
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.what);
    restore({});
    told.clear();
    fillSettings(*open());
    std::string bytes = fftest::readBytes(file);
    ASSERT_NE(keyOffset(bytes), std::string::npos);
    bytes[d.at(bytes)] = static_cast<char>(bytes[d.at(bytes)] ^ 0xff);
    fftest::writeBytes(file, bytes);
    {
      auto s = open();
      EXPECT_NE(s->damage(), "");
      expectSettings(*s, d.lost);
      ASSERT_EQ(told.size(), 1u);
      EXPECT_NE(told[0].find("The save file was damaged"), std::string::npos) << told[0];
      EXPECT_NE(told[0].find(ff::damagedDir(file).string()), std::string::npos) << told[0];
      EXPECT_TRUE(std::all_of(told[0].begin(), told[0].end(), [](char c) { return c >= 0x20 && c < 0x7f; }))
          << "a damaged file's bytes are told escaped: " << told[0];
      s->setInt("after", 1);
      EXPECT_TRUE(s->durable());
    }
    expectKept({{"prefs.sqlite3", bytes}});
    EXPECT_EQ(fftest::integrity(file), "ok");
    auto mended = open();
    EXPECT_EQ(mended->damage(), "");
    expectSettings(*mended, d.lost);
    EXPECT_EQ(mended->getInt("after"), 1);
  }
}

// Three writes after a closed store, each one transaction of the log, with the log's size after each.
class Log : public Profile {
 protected:
  std::map<std::string, std::string> crashed;
  std::vector<std::size_t> logSize;  // after each write

  void SetUp() override {
    fillSettings(*open());
    auto s = open();
    for (int wave = 1; wave <= 3; ++wave) {
      s->setInt("wave", wave);
      logSize.push_back(fs::file_size(file.string() + "-wal"));
    }
    crashed = files();
    told.clear();
  }
};

TEST_F(Log, ACutLogIsToldAsSavesLost) {
  auto cut = crashed;
  cut["prefs.sqlite3-wal"].resize(logSize[1]);  // the last write gone
  restore(cut);
  {
    auto s = open();
    EXPECT_EQ(s->getInt("wave"), 2);
    EXPECT_NE(s->damage().find("but save"), std::string::npos) << s->damage();
    ASSERT_EQ(told.size(), 1u);
  }
  expectKept(cut);
  EXPECT_EQ(open()->damage(), "") << "told once: the mended store counts from where it went back to";
}

TEST_F(Log, ADamagedFrameLosesOnlyItsOwnPage) {
  auto damaged = crashed;
  damaged["prefs.sqlite3-wal"][logSize[0] + 24 + 200] ^= 0x5a;  // inside the second write's first page
  restore(damaged);
  {
    auto s = open();
    EXPECT_EQ(s->getInt("wave"), 3) << "the third write is read past the damaged frame SQLite stops at";
    expectSettings(*s);
    EXPECT_NE(s->damage().find("log"), std::string::npos) << s->damage();
    ASSERT_EQ(told.size(), 1u);
    // The state SQLite itself would have opened is among the earlier ones.
    bool second = false;
    for (const auto& e : s->earlierStates())
      for (const auto& row : e.entries) second = second || (row.key == "wave" && row.i == 1);
    EXPECT_TRUE(second);
  }
  expectKept(damaged);
}

TEST_F(Profile, TheLogHoldsOnlyTheLastFewSaves) {
  auto s = open();
  std::uintmax_t largest = 0;
  for (int i = 0; i < 300; ++i) {
    s->setString("gameData", std::to_string(i) + kLongText);
    s->setString("gameData.sha256", std::to_string(i));
    largest = std::max(largest, fs::file_size(file.string() + "-wal"));
  }
  EXPECT_LE(largest, 48 * (24 + kPageSize) + 32) << "at most a few saves' pages between checkpoints";
}

TEST_F(Profile, ASaveCounterBesideTheDatabaseNoticesAnOlderCopyPutInItsPlace) {
  fillSettings(*open());
  const std::string older = fftest::readBytes(file);
  open()->setInt("wave", 9);
  fftest::writeBytes(file, older);  // the player copies an old save file over the new one
  auto s = open();
  EXPECT_EQ(s->getInt("wave"), 0);
  EXPECT_NE(s->damage().find("but save"), std::string::npos);
  EXPECT_EQ(told.size(), 1u);
}

// Every commit counts one save in the database and in the file beside it, the first one too,
// and a second writer on the same database counts on from the database, not from what it saw.
TEST_F(Profile, EachCommitCountsOneSaveInTheDatabaseAndBesideIt) {
  auto counterLine = [this] { return fftest::readBytes(ff::counterFile(file)).substr(0, 25); };
  auto game = open();
  EXPECT_EQ(game->saves(), 0);
  game->setInt("wave", 1);
  EXPECT_EQ(game->saves(), 1);
  EXPECT_EQ(counterLine(), "saves 0000000000000000001");
  game->setInt("wave", 2);
  game->deleteKey("wave");
  EXPECT_EQ(game->saves(), 3);
  {
    ff::SqliteStore tool(file, {.strict = true});
    EXPECT_EQ(tool.saves(), 3);
    tool.setInt("bgm", 1);
    EXPECT_EQ(tool.saves(), 4);
  }
  game->setInt("wave", 3);
  EXPECT_EQ(game->saves(), 5) << "counted on from the tool's save";
  EXPECT_EQ(counterLine(), "saves 0000000000000000005");
  game.reset();
  auto again = open();
  EXPECT_EQ(again->saves(), 5);
  EXPECT_EQ(again->damage(), "");
  EXPECT_TRUE(told.empty());
}

TEST_F(Profile, WritesOnAFullDiskStayInMemoryAndLandWhenSpaceReturns) {
  FullDiskVfs vfs;
  auto s = open();
  s->setInt("a", 1);
  FullDiskVfs::full = true;
  EXPECT_NO_THROW(s->setInt("bgm", 1));
  s->setString("gameData", "v2");
  s->deleteKey("a");
  EXPECT_FALSE(s->durable());
  EXPECT_EQ(s->getInt("bgm"), 1);
  EXPECT_FALSE(s->hasKey("a"));
  ASSERT_EQ(told.size(), 1u) << "told once, not at every write";
  EXPECT_NE(told[0].find("cannot be saved"), std::string::npos) << told[0];

  FullDiskVfs::full = false;
  s->setInt("MODE", 0);
  EXPECT_TRUE(s->durable());
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[1], "Saving works again.");
  s.reset();
  auto again = open();
  EXPECT_EQ(again->getInt("bgm"), 1);
  EXPECT_EQ(again->getString("gameData"), "v2");
  EXPECT_FALSE(again->hasKey("a"));
  EXPECT_EQ(again->getInt("MODE"), 0);
}

TEST_F(Profile, AFullDiskAtOpeningReadsTheStoreAndPlaysOnWithoutSaving) {
  FullDiskVfs vfs;
  fillSettings(*open());
  FullDiskVfs::full = true;
  std::unique_ptr<ff::SqliteStore> s;
  ASSERT_NO_THROW(s = open());
  expectSettings(*s);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("cannot be written"), std::string::npos) << told[0];
  s->setInt("bgm", 1);
  EXPECT_FALSE(s->durable());
  EXPECT_EQ(told.size(), 1u);

  FullDiskVfs::full = false;
  s->setInt("MODE", 0);
  EXPECT_TRUE(s->durable());
  s.reset();
  auto again = open();
  expectSettings(*again);
  EXPECT_EQ(again->getInt("bgm"), 1);
  EXPECT_EQ(again->damage(), "");
}

TEST_F(Profile, AStrictStoreThrowsOnAFullDiskAndKeepsWhatItHad) {
  FullDiskVfs vfs;
  ff::SqliteStore s(file, {.strict = true});
  s.setInt("a", 1);
  FullDiskVfs::full = true;
  EXPECT_THROW(s.setInt("a", 2), std::runtime_error);
  EXPECT_EQ(s.getInt("a"), 1);
  FullDiskVfs::full = false;
  s.setInt("a", 3);
  EXPECT_EQ(ff::SqliteStore(file).getInt("a"), 3);
}

// The save file taken from under a running game: the save that finds it gone fails and is told
// once, and the next one writes all the store holds at the path, not only the keys left unsaved,
// also when the file went while the store was closed after another failure. A folder that went
// is made again, as at a first start.
struct Taking {
  const char* what;
  void (*take)(const fs::path& dir, const fs::path& file);
  bool afterAFullDisk;  // taken while the connection is closed after a failed write
};

const Taking kTakings[] = {
    {"its folder deleted", [](const fs::path& dir, const fs::path&) { fs::remove_all(dir); }, false},
    {"the database deleted, its log left", [](const fs::path&, const fs::path& file) { fs::remove(file); }, false},
    {"an older copy put in its place",
     [](const fs::path&, const fs::path& file) {
       fftest::writeBytes(file.string() + ".old", fftest::readBytes(file));
       fs::rename(file.string() + ".old", file);
     },
     false},
    {"its folder deleted after a full disk", [](const fs::path& dir, const fs::path&) { fs::remove_all(dir); }, true},
};

TEST_F(Profile, ASaveFileTakenAwayIsToldOnceAndWrittenWholeAtTheNextSave) {
  FullDiskVfs vfs;
  for (const Taking& c : kTakings) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir.path);
    told.clear();
    auto s = open();
    fillSettings(*s);
    s->setInt("wave", 1);
    s->setInt("wave", 1);  // the log now holds a state the older copy lacks
    if (c.afterAFullDisk)
      FullDiskVfs::full = true;
    else
      c.take(dir.path, file);
    s->setInt("wave", 2);
    EXPECT_FALSE(s->durable());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("cannot be saved"), std::string::npos) << told[0];
    if (c.afterAFullDisk) {
      c.take(dir.path, file);
      FullDiskVfs::full = false;
    }

    s->setInt("bgm", 1);
    EXPECT_TRUE(s->durable());
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1], "Saving works again.");
    s->setInt("MODE", 4);
    const std::int64_t saves = s->saves();
    s.reset();
    auto again = open();
    expectSettings(*again);
    EXPECT_EQ(again->getInt("wave"), 2);
    EXPECT_EQ(again->getInt("bgm"), 1);
    EXPECT_EQ(again->getInt("MODE"), 4);
    EXPECT_EQ(again->saves(), saves);
    EXPECT_EQ(again->damage(), "");
    EXPECT_EQ(told.size(), 2u);
  }
}

// The rows kept beside the database come back, byte for byte, as the last earlier state of a
// store whose database is gone; a copy cut short or damaged anywhere reads as none, never as
// other rows; a store opened to look writes none.
TEST_F(Profile, RowsKeptBesideTheDatabaseComeBackWholeOrNotAtAll) {
  const std::vector<ff::PrefStore::Entry> rows = {
      {std::string("g\0key\xEF\xBF\xBD", 8), ff::PrefStore::Kind::Text, 0, 0, std::string("line\nbreak\0\xff", 13)},
      {"gameData.serial", ff::PrefStore::Kind::Int, -9007199254740993LL, 0, {}},
      {"f", ff::PrefStore::Kind::Float, 0, 0.1 + 0.2, {}},
      {"empty", ff::PrefStore::Kind::Text, 0, 0, {}},
      {"long", ff::PrefStore::Kind::Text, 0, 0, kLongText},
  };
  auto same = [](const std::vector<ff::PrefStore::Entry>& a, const std::vector<ff::PrefStore::Entry>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i].key != b[i].key || a[i].kind != b[i].kind || a[i].i != b[i].i || a[i].f != b[i].f || a[i].s != b[i].s)
        return false;
    return true;
  };
  {
    auto s = open();
    fillSettings(*s);
    EXPECT_TRUE(s->keepOutside(rows));
    ff::SqliteStore look(file, {.readOnly = true});
    EXPECT_FALSE(look.keepOutside({}));
  }
  EXPECT_EQ(fftest::modeOf(ff::outsideFile(file)), 0600u);
  EXPECT_FALSE(fs::exists(ff::outsideFile(file).string() + ".new"));
  EXPECT_TRUE(same(ff::readOutsideCopy(file), rows));
  fs::remove(file);
  {
    auto s = open();
    const auto states = s->earlierStates();
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back().label, ff::PrefStore::kOutsideLabel);
    EXPECT_TRUE(same(states.back().entries, rows));
  }
  const std::string whole = fftest::readBytes(ff::outsideFile(file));
  fftest::TempDir shm{"copy", true};  // thousands of small writes
  const fs::path there = ff::storeFile(shm.path);
  int read = 0;
  for (std::size_t at = 0; at < whole.size(); ++at) {
    std::string bytes = whole;
    bytes.resize(at);
    fftest::writeBytes(ff::outsideFile(there), bytes);
    read += !ff::readOutsideCopy(there).empty();
    bytes = whole;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x21);
    fftest::writeBytes(ff::outsideFile(there), bytes);
    read += !ff::readOutsideCopy(there).empty();
  }
  EXPECT_EQ(read, 0) << "of " << 2 * whole.size() << " cut or damaged copies";
}

// A copy left to the store's thread: the next commit, a reader of the file in this process and
// the store's earlier states all find it in place; of copies asked for faster than they are
// written, the last is the one kept; a store that closes still writes the one asked for.
TEST_F(Profile, ACopyWrittenOffTheCallersThreadIsInPlaceBeforeTheNextCommit) {
  auto rowsOf = [](int n) {
    return std::vector<ff::PrefStore::Entry>{{"gameData.serial", ff::PrefStore::Kind::Int, n, 0, {}},
                                             {"long", ff::PrefStore::Kind::Text, 0, 0, std::to_string(n) + kLongText}};
  };
  auto serialIn = [](const std::vector<ff::PrefStore::Entry>& rows) { return rows.empty() ? -1 : rows.front().i; };
  {
    auto s = open();
    for (int n = 1; n <= 20; ++n) {
      s->setInt("wave", n);
      EXPECT_TRUE(s->keepOutsideLater(rowsOf(n)));
      if (n % 5 == 0) {
        EXPECT_EQ(serialIn(ff::readOutsideCopy(file)), n);
      }
    }
    ASSERT_FALSE(s->earlierStates().empty());
    EXPECT_EQ(serialIn(s->earlierStates().back().entries), 20);
    for (int n = 21; n <= 25; ++n) s->keepOutsideLater(rowsOf(n));
    s->setInt("wave", 26);  // waits for the copy
    EXPECT_EQ(serialIn(ff::readOutsideCopy(file)), 25);
    s->keepOutsideLater(rowsOf(27));
  }
  EXPECT_EQ(serialIn(ff::readOutsideCopy(file)), 27) << "written by the closing store";
  EXPECT_EQ(fftest::modeOf(ff::outsideFile(file)), 0600u);
  EXPECT_FALSE(fs::exists(ff::outsideFile(file).string() + ".new"));
  ff::SqliteStore look(file, {.readOnly = true});
  EXPECT_FALSE(look.keepOutsideLater(rowsOf(28)));
  EXPECT_EQ(serialIn(ff::readOutsideCopy(file)), 27);
}

// The tool's store throws instead, and its next write lands with all it holds.
TEST_F(Profile, AStrictStoreWhoseFileWasTakenThrowsThenWritesAllItHolds) {
  fillSettings(*open());
  ff::SqliteStore s(file, {.strict = true});
  s.setInt("wave", 1);
  fs::remove_all(dir.path);
  EXPECT_THROW(s.setInt("wave", 2), std::runtime_error);
  EXPECT_EQ(s.getInt("wave"), 1);
  s.setInt("bgm", 1);
  s.deleteKey("Language");
  ff::SqliteStore again(file);
  EXPECT_EQ(again.getInt("wave"), 1);
  EXPECT_EQ(again.getInt("bgm"), 1);
  EXPECT_FALSE(again.hasKey("Language"));
  EXPECT_EQ(again.getString("long"), kLongText);
}

}  // namespace
