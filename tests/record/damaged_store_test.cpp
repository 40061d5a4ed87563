// The game-data manager on the real SQLite store, on profiles damaged as a player's can be: a
// damaged page, a record and backup that both fail, a full disk. The player is never made new
// while a copy of the record reads, is always told, and the damaged files are kept in damaged/.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "platform/debug_log.hpp"
#include "platform/store/sqlite_store.hpp"
#include "record/passphrase.hpp"
#include "record/record_fixture.hpp"
#include "record/restore_points.hpp"
#include "support/full_disk_vfs.hpp"
#include "support/store_files.hpp"

namespace {

namespace fs = std::filesystem;

void placeStart(ff::Engine& e) {
  e.create("Debug").add<DebugManager>();
  e.create("DataManager").add<DataManager>().ThisScene = "RecordStart";
}
void registerStart(ff::Engine& e) { e.registerScene("RecordStart", &placeStart); }

class RealStore : public ::testing::Test {
 protected:
  fftest::TempDir dir{"record-store"};
  fs::path file = ff::storeFile(dir.path);
  std::unique_ptr<ff::SqliteStore> store;
  fftest::GameLauncher game{7, &registerStart};
  const record::SlotKeys slot = record::slotKeys("gameData");

  void SetUp() override { game.device.uniqueId = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"; }
  void TearDown() override { stop(); }

  void launch() {
    stop();
    store = std::make_unique<ff::SqliteStore>(file);
    game.prefs = store.get();
    game.launch("RecordStart");
  }
  void stop() {
    game.stop();
    store.reset();
  }
  GameData& record() { return DataManager::Instance().gameData; }
  void save(double gold) {
    record().gold = gold;
    ASSERT_TRUE(DataManager::Instance().SaveData());
  }
  // The lines the player was told in this run.
  std::string told() const {
    std::string all;
    if (DebugManager::instance)
      for (const std::string& line : DebugManager::instance->DebugText) all += line + "\n";
    return all;
  }
  void flip(std::size_t at) {
    std::string bytes = fftest::readBytes(file);
    bytes[at] = static_cast<char>(bytes[at] ^ 0xff);
    fftest::writeBytes(file, bytes);
  }
};

TEST_F(RealStore, ADamagedPageHoldingTheRecordNeverStartsANewPlayer) {
  launch();
  save(777);
  save(888);
  stop();
  const std::string before = fftest::readBytes(file);
  const std::size_t key = before.find("POTION_USE_FLOAT_4");
  ASSERT_NE(key, std::string::npos);
  flip(key / 4096 * 4096);  // the type of the page with the settings and the record: SQLite refuses it
  const std::string damaged = fftest::readBytes(file);

  launch();
  EXPECT_EQ(record().gold, 888);
  EXPECT_NE(told().find("The save file was damaged"), std::string::npos) << told();
  EXPECT_FLOAT_EQ(store->getFloat("POTION_USE_FLOAT_4"), 0.7f);
  const auto kept = fftest::filesIn(ff::damagedDir(file));
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(fftest::readBytes(kept[0]), damaged);
  save(999);
  launch();
  EXPECT_EQ(record().gold, 999) << "the mended store saves and loads as before";
  EXPECT_EQ(told().find("damaged"), std::string::npos) << told();
}

TEST_F(RealStore, ARecordAndBackupThatBothFailPutBackAnEarlierStateTheLogHolds) {
  launch();
  save(1);
  save(2);
  launch();  // the log starts afresh: what follows stays in it, short of a checkpoint
  save(3);
  store->setString(slot.value, "garbage");
  store->setString(slot.backup, "more garbage");
  std::map<std::string, std::string> crashed;  // as a crash leaves the profile
  for (const auto& p : fftest::filesIn(dir.path)) crashed[p.filename().string()] = fftest::readBytes(p);
  stop();
  for (const auto& [name, bytes] : crashed) fftest::writeBytes(dir.path / name, bytes);
  fs::remove(file.string() + "-shm");

  launch();
  EXPECT_EQ(record().gold, 3);
  EXPECT_NE(told().find("as it was 2 writes earlier was put back"), std::string::npos) << told();
  EXPECT_EQ(PrefVaultPro2::GetClass<GameData>("gameData").gold, 3);
  const auto kept = fftest::filesIn(ff::damagedDir(file));
  ASSERT_EQ(kept.size(), 2u) << "the database and its log";
  EXPECT_EQ(fftest::readBytes(kept[0]), crashed["prefs.sqlite3"]);
  EXPECT_EQ(fftest::readBytes(kept[1]), crashed["prefs.sqlite3-wal"]);
}

TEST_F(RealStore, WhenNoCopyReadsTheDamagedFileIsKeptBesideTheStoreAndANewGameIsTold) {
  launch();
  save(5);
  store->setString(slot.value, "garbage");
  store->setString(slot.backup, "more garbage");
  stop();                             // a clean close: the log is folded into the file, no earlier state is left
  fs::remove(ff::outsideFile(file));  // nor the copy beside it
  const std::string damaged = fftest::readBytes(file);

  launch();
  EXPECT_EQ(record().gold, 0);
  EXPECT_EQ(record().PotionHave, 2);
  EXPECT_NE(told().find("a new game begins"), std::string::npos) << told();
  const auto kept = fftest::filesIn(ff::damagedDir(file));
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(fftest::readBytes(kept[0]), damaged);
  EXPECT_EQ(fftest::modeOf(kept[0]), 0600u);
  for (const auto& e : store->entries())
    EXPECT_EQ(e.key.find("gameData.damaged."), std::string::npos) << "nothing kept inside the store";
}

// The copy beside the database: written after the first save of a run, a purchase on the
// progression pages (a level changes), a rebirth and once the minutes have passed; not by the
// battle's saves between them. A database that is gone gives back the save it holds, with the
// restore points.
TEST_F(RealStore, TheCopyBesideTheDatabaseFollowsPurchasesRebirthsAndTheMinutesAndGivesTheSaveBack) {
  const fs::path copy = ff::outsideFile(file);
  std::int64_t now = 1'700'000'000;
  auto heldGold = [&] {
    const auto rows = ff::readOutsideCopy(file);
    for (const auto& e : rows)
      if (e.key == slot.value) return PrefVaultPro2::GetClass_String<GameData>("gameData", e.s).gold;
    return -1.0;
  };
  launch();
  DataManager::SetClock([&] { return now; });
  save(10);
  EXPECT_EQ(heldGold(), 10) << "the first save of a run";
  EXPECT_EQ(fftest::modeOf(copy), 0600u);
  save(20);
  now += 60;
  save(30);
  EXPECT_EQ(heldGold(), 10) << "the battle's saves leave it";
  record().HeroLv[2] += 1;
  save(40);
  EXPECT_EQ(heldGold(), 40) << "a purchase";
  now += 3;
  record().HeroLv[2] += 1;
  save(45);
  EXPECT_EQ(heldGold(), 40) << "a run of purchases writes it at most every few seconds";
  now += DataManager::kOutsideCopyGap;
  save(50);
  EXPECT_EQ(heldGold(), 50) << "the last purchase of the run, at the first save after the gap";
  save(55);
  EXPECT_EQ(heldGold(), 50);
  now += DataManager::kOutsideCopySeconds;
  save(60);
  EXPECT_EQ(heldGold(), 60) << "the minutes passed";
  DataManager::Instance().KeepRestorePointWithNextSave();
  save(70);
  EXPECT_EQ(heldGold(), 70) << "a rebirth";
  save(80);
  const auto points = record::restorePoints(*store, slot);
  ASSERT_EQ(points.size(), 1u);
  stop();

  fs::remove(file);
  fs::remove(ff::counterFile(file));
  launch();
  EXPECT_EQ(record().gold, 70);
  EXPECT_NE(told().find("in the copy kept beside the save file was put back"), std::string::npos) << told();
  EXPECT_EQ(record::restorePoints(*store, slot).size(), 1u) << "the restore points come back with it";
  EXPECT_EQ(PrefVaultPro2::GetClass<GameData>("gameData").gold, 70);
  save(90);
  stop();
  launch();
  EXPECT_EQ(record().gold, 90);
  EXPECT_EQ(told().find("damaged"), std::string::npos) << told();
}

// An older save file put in the database's place: the copy beside it is newer and is taken.
TEST_F(RealStore, AnOlderDatabasePutInPlaceGivesWayToTheNewerCopyBesideIt) {
  launch();
  save(1);
  save(2);
  stop();
  const std::string older = fftest::readBytes(file);
  launch();
  record().HeroLv[0] += 1;  // a purchase: the copy follows
  save(3);
  stop();
  fftest::writeBytes(file, older);
  launch();
  EXPECT_EQ(record().gold, 3);
  EXPECT_NE(told().find("went back to an older save"), std::string::npos) << told();
}

// The game itself on a disk that fills up: battle reloads write their plain settings, saves
// fail, the game goes on, is told once, and saves again when there is room.
TEST(FullDisk, TheGamePlaysOnThroughBattleReloadsAndSavesAgainWhenSpaceReturns) {
  fftest::FullDiskVfs vfs;
  fftest::TempDir dir{"full-disk"};
  const fs::path file = ff::storeFile(dir.path);
  fftest::GameLauncher game;
  auto store = std::make_unique<ff::SqliteStore>(file);
  game.prefs = store.get();
  game.launch("GamePlay");
  game.frames(60);

  ::testing::internal::CaptureStderr();
  fftest::FullDiskVfs::full = true;
  for (int reload = 0; reload < 3; ++reload) {
    EXPECT_NO_THROW(game.load("GamePlay"));
    DataManager::Instance().gameData.gold = 4242 + reload;
    EXPECT_FALSE(DataManager::Instance().SaveData());
    game.frames(120);
  }
  EXPECT_FALSE(store->durable());
  fftest::FullDiskVfs::full = false;
  game.load("GamePlay");
  DataManager::Instance().gameData.gold = 5000;
  EXPECT_TRUE(DataManager::Instance().SaveData());
  const std::string err = ::testing::internal::GetCapturedStderr();
  std::size_t cannot = 0;
  for (std::size_t at = err.find("cannot be saved"); at != std::string::npos; at = err.find("cannot be saved", at + 1))
    ++cannot;
  EXPECT_EQ(cannot, 1u) << err;
  EXPECT_NE(err.find("Saving works again."), std::string::npos) << err;
  game.stop();
  store.reset();

  ff::SqliteStore again(file);
  PrefVaultPro2::Scope vault(&again);
  PrefVaultPro2::Init(record::configuredPassphrase());
  EXPECT_EQ(PrefVaultPro2::GetClass<GameData>("gameData").gold, 5000);
  EXPECT_EQ(again.getInt("bgm"), 1);
}

}  // namespace
