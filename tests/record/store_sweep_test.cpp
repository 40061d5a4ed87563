// One damaged byte never turns the player into a new one unseen. The game starts, in-process on
// the real SQLite store, on a profile damaged one byte at a time: every byte of the database
// pages that hold the settings and the record (every 16th of the pages that hold the rest of the
// record's long texts and the table's root), and bytes of a log with the last saves in it. Each
// start ends with the record as it was, or with an earlier copy put back or a new game, and
// then the player is told and the damaged files are kept in damaged/ byte for byte. The counts
// are printed.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <vector>

#include "platform/debug_log.hpp"
#include "platform/store/sqlite_store.hpp"
#include "record/record_fixture.hpp"
#include "support/store_files.hpp"

namespace {

namespace fs = std::filesystem;

void placeSweepScene(ff::Engine& e) {
  e.create("Debug").add<DebugManager>();
  e.create("DataManager").add<DataManager>().ThisScene = "SweepStart";
}
void registerSweepScene(ff::Engine& e) { e.registerScene("SweepStart", &placeSweepScene); }

// A line told to the player holds printable ASCII and whole UTF-8 characters of the game's own
// texts, never a damaged file's raw bytes (a control byte or a stray byte of 0x80 and above).
bool printable(const std::string& line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto b = static_cast<unsigned char>(line[i]);
    if (b < 0x20 || b == 0x7f) return false;
    if (b < 0x80) continue;
    const std::size_t n = b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : b >= 0xc2 ? 1 : 0;
    if (n == 0 || i + n >= line.size()) return false;
    for (std::size_t k = 1; k <= n; ++k)
      if ((static_cast<unsigned char>(line[i + k]) & 0xc0) != 0x80) return false;
    i += n;
  }
  return true;
}

bool toldOfDamage() {
  if (!DebugManager::instance) return false;
  for (const std::string& line : DebugManager::instance->DebugText)
    if (line.find("damaged") != std::string::npos || line.find("could not be read") != std::string::npos) return true;
  return false;
}

class StoreSweep : public ::testing::Test {
 protected:
  fftest::TempDir dir{"sweep", true};  // thousands of starts: no disk syncs
  fs::path file = ff::storeFile(dir.path);
  fftest::GameLauncher game{7, &registerSweepScene};
  std::vector<GameData> saves;             // oldest first
  std::optional<std::size_t> outsideSave;  // the save the copy beside the database holds
  std::map<std::string, int> outcomes;
  std::vector<std::string> wrong;
  int starts = 0;

  void SetUp() override { game.device.uniqueId = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"; }

  // A player with progress, saved `count` times after the first start.
  void play(ff::SqliteStore& store, int count) {
    game.prefs = &store;
    game.launch("SweepStart");
    for (int i = 0; i < count; ++i) {
      GameData& g = DataManager::Instance().gameData;
      g.gold += 1000;
      g.MAX_KILLMONSTER += 391;
      g.HeroLv = {10 + i, 20, 30, 40, 50};
      ASSERT_TRUE(DataManager::Instance().SaveData());
      saves.push_back(g);
    }
    store.setInt("bgm", 1);
    store.setFloat("POTION_USE_FLOAT_4", 0.5f);
    game.stop();
  }

  // Puts the profile's files in place, starts the game on them and sorts the outcome.
  void start(const std::map<std::string, std::string>& files, const std::string& what) {
    fs::remove_all(dir.path);
    fs::create_directories(dir.path);
    for (const auto& [name, bytes] : files) fftest::writeBytes(dir.path / name, bytes);
    ++starts;
    bool told = false;
    GameData after;
    try {
      ff::SqliteStore store(file);
      game.prefs = &store;
      game.launch("SweepStart");
      told = toldOfDamage();
      if (DebugManager::instance)
        for (const std::string& line : DebugManager::instance->DebugText)
          if (!printable(line)) wrong.push_back(what + ": a line told holds raw bytes: " + line);
      after = DataManager::Instance().gameData;
      game.stop();
    } catch (const std::exception& e) {
      game.stop();
      ++outcomes["the game did not start"];
      wrong.push_back(what + ": the game did not start: " + e.what());
      return;
    }
    // Every damaged file kept, byte for byte, under one name (none when nothing was left of them).
    const auto db = files.find("prefs.sqlite3");
    const auto log = files.find("prefs.sqlite3-wal");
    const bool logKept = log != files.end() && !log->second.empty();
    const std::size_t toKeep = logKept ? 2u : db != files.end() && !db->second.empty() ? 1u : 0u;
    bool keptWhole = toKeep == 0 || fs::exists(ff::damagedDir(file));
    std::size_t keptFiles = 0;
    if (keptWhole && toKeep > 0)
      for (const auto& e : fs::directory_iterator(ff::damagedDir(file))) {
        ++keptFiles;
        const std::string name = e.path().filename().string();
        const bool log = name.ends_with("-wal");
        auto source = files.find(log ? "prefs.sqlite3-wal" : "prefs.sqlite3");
        keptWhole =
            keptWhole && fftest::readBytes(e.path()) == (source != files.end() ? source->second : std::string());
      }
    keptWhole = keptWhole && keptFiles == toKeep;

    std::string outcome = "another record";
    if (after == saves.back())
      outcome = told ? "record kept, damage told and mended" : "record kept";
    else if (outsideSave && after == saves[*outsideSave] && told)
      outcome = "the copy beside the database put back (" + std::to_string(saves.size() - 1 - *outsideSave) +
                " save(s) back)";
    else if (after.PotionHave == 2 && after.SoulStone == 5 && after.gold == 0)
      outcome = "new game";
    else
      for (std::size_t i = saves.size() - 1; i-- > 0;)
        if (after == saves[i]) {
          outcome = std::to_string(saves.size() - 1 - i) + " save(s) back";
          break;
        }
    ++outcomes[outcome];
    const bool untouched = outcome == "record kept" && keptFiles == 0;
    if (outcome == "another record" || (!untouched && !(told && keptWhole)))
      wrong.push_back(what + ": " + outcome + (told ? ", told" : ", not told") +
                      (keptWhole ? ", files kept" : ", files not kept whole"));
  }

  void report(const std::string& title, std::chrono::steady_clock::time_point began) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::cout << "[ sweep    ] " << title << ": " << starts << " starts in " << seconds << " s\n";
    for (const auto& [what, n] : outcomes) std::cout << "[ sweep    ]   " << n << "  " << what << '\n';
    EXPECT_TRUE(wrong.empty()) << wrong.size()
                               << " starts went wrong, the first: " << (wrong.empty() ? "" : wrong.front());
  }
};

constexpr std::size_t kPage = 4096;

TEST_F(StoreSweep, EveryFlippedByteOfTheRecordsPagesKeepsItOrIsToldWithTheFileKept) {
  {
    ff::SqliteStore store(file);
    play(store, 2);
  }
  const std::string sound = fftest::readBytes(file);
  const auto pages = fftest::tablePages(file, "prefs");
  ASSERT_GE(pages.size(), 2u);
  const auto began = std::chrono::steady_clock::now();
  for (const fftest::TablePage& page : pages) {
    const std::size_t from = static_cast<std::size_t>(page.number - 1) * kPage;
    for (std::size_t at = from; at < from + kPage; at += page.leaf ? 1 : 16) {
      std::string damaged = sound;
      damaged[at] = static_cast<char>(damaged[at] ^ 0xff);
      start({{"prefs.sqlite3", damaged}}, "byte " + std::to_string(at) + " of page " + std::to_string(page.number));
    }
  }
  report("flipped bytes of " + std::to_string(pages.size()) + " pages of the database", began);
}

// The schema: a byte of a table's definition changed (a column's name, a type, the SQL itself)
// may keep SQLite from preparing the store's statements. Such a store is damaged like any other:
// the record is read from the pages, a mended store is written and the file kept.
TEST_F(StoreSweep, EveryFlippedByteOfTheSchemaStartsTheGameWithTheRecord) {
  {
    ff::SqliteStore store(file);
    play(store, 2);
  }
  const std::string sound = fftest::readBytes(file);
  // The schema's rows fill page 1 from where its cells begin to the end of the page.
  const std::size_t cells = (static_cast<unsigned char>(sound[105]) << 8) | static_cast<unsigned char>(sound[106]);
  ASSERT_GT(cells, 100u);
  ASSERT_LT(cells, kPage);
  ASSERT_NE(sound.substr(cells, kPage - cells).find("CREATE TABLE"), std::string::npos);
  const auto began = std::chrono::steady_clock::now();
  for (std::size_t at = cells; at < kPage; ++at) {
    std::string damaged = sound;
    damaged[at] = static_cast<char>(damaged[at] ^ 0xff);
    start({{"prefs.sqlite3", damaged}}, "byte " + std::to_string(at) + " of the schema");
  }
  report("flipped bytes of the schema (" + std::to_string(kPage - cells) + " bytes)", began);
  EXPECT_EQ(outcomes.count("new game"), 0u) << "the pages still hold the record";
}

// The database cut short at many lengths, or gone: the player gets back the last save, or the
// one the copy beside the database holds (the first save of a run, a purchase on the progression
// pages or a rebirth writes it; the battle's saves in between do not), and is told; never a new
// game. Cut with its log beside it (a crash), or after a clean close.
TEST_F(StoreSweep, ACutOrDeletedDatabaseGivesBackTheLastSaveOrTheCopyBesideIt) {
  std::map<std::string, std::string> closed, crashed;
  {
    ff::SqliteStore store(file);
    game.prefs = &store;
    game.launch("SweepStart");
    std::int64_t now = 1'700'000'000;
    DataManager::SetClock([&now] { return now += 60; });  // a wave a minute
    GameData& g = DataManager::Instance().gameData;
    for (int i = 0; i < 6; ++i) {
      if (i == 3)
        g.HeroLv[0] += 1;  // a purchase: the copy beside the database follows
      else
        g.gold += 1000;  // a battle save: it does not
      g.MAX_KILLMONSTER += 17;
      ASSERT_TRUE(DataManager::Instance().SaveData());
      saves.push_back(g);
    }
    outsideSave = 3;
    for (const char* name : {"prefs.sqlite3", "prefs.sqlite3-wal", "prefs.saves", "prefs.copy"})
      crashed[name] = fftest::readBytes(dir.path / name);
    game.stop();
  }
  for (const char* name : {"prefs.sqlite3", "prefs.saves", "prefs.copy"})
    closed[name] = fftest::readBytes(dir.path / name);
  ASSERT_FALSE(fs::exists(file.string() + "-wal"));
  ASSERT_EQ(fftest::modeOf(ff::outsideFile(file)), 0600u);
  const auto began = std::chrono::steady_clock::now();
  for (const auto* profile : {&closed, &crashed}) {
    const std::string how = profile == &closed ? "closed" : "crashed";
    const std::size_t size = profile->at("prefs.sqlite3").size();
    ASSERT_GT(size, 2 * kPage);
    for (std::size_t cut = 0; cut < size; cut += cut < 2 * kPage ? 256 : 1024) {
      auto files = *profile;
      files["prefs.sqlite3"].resize(cut);
      start(files, how + ", the database cut at " + std::to_string(cut));
    }
    auto files = *profile;
    files.erase("prefs.sqlite3");
    start(files, how + ", the database deleted");
    files.erase("prefs.saves");
    start(files, how + ", the database and its count of saves deleted");
  }
  report("cut and deleted databases", began);
  EXPECT_EQ(outcomes.count("new game"), 0u);
  // With the copy gone too, a cut database is told as a new game: the copy is what gave it back.
  auto files = closed;
  files.erase("prefs.copy");
  files["prefs.sqlite3"].resize(kPage);
  start(files, "the database cut and the copy gone");
  EXPECT_EQ(outcomes["new game"], 1);
}

// A log holding the last saves, as a crash leaves it: a damaged frame or a cut never rolls
// the record back unseen.
TEST_F(StoreSweep, ADamagedOrCutLogNeverRollsTheRecordBackUnseen) {
  {
    ff::SqliteStore first(file);
    play(first, 1);
  }
  std::map<std::string, std::string> crashed;
  {
    ff::SqliteStore store(file);
    play(store, 3);
    for (const char* name : {"prefs.sqlite3", "prefs.sqlite3-wal", "prefs.saves"})
      crashed[name] = fftest::readBytes(dir.path / name);
  }
  const std::string log = crashed["prefs.sqlite3-wal"];
  ASSERT_GT(log.size(), 32 + 3 * (24 + kPage)) << "the last saves are in the log";
  const auto began = std::chrono::steady_clock::now();
  for (std::size_t at = 0; at < log.size(); at += 61) {
    auto files = crashed;
    files["prefs.sqlite3-wal"][at] = static_cast<char>(log[at] ^ 0xff);
    start(files, "byte " + std::to_string(at) + " of the log");
  }
  for (std::size_t cut = 0; cut < log.size(); cut += 1024) {
    auto files = crashed;
    files["prefs.sqlite3-wal"].resize(cut);
    start(files, "the log cut at " + std::to_string(cut));
  }
  report("flipped bytes and cuts of a log of " + std::to_string(log.size()) + " bytes", began);
}

}  // namespace
