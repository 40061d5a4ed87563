// The battle save and a rebirth on a disk that fails: for every write and every sync they make,
// that one fails (or the disk fills there). After each, a crash would find the last record
// reported saved or the one under way (a rebirth's record only with its restore point), the
// game plays on, the player is told once, and the first save once the fault is gone lands. The
// folder turned read-only at the k-th write leaves the files as a kill at that write would: the
// rebirth's record, its restore point and the rebirth screen's hand-over keys land together.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "platform/store/sqlite_store.hpp"
#include "record/passphrase.hpp"
#include "record/pref_vault.hpp"
#include "record/restore_points.hpp"
#include "support/full_disk_vfs.hpp"
#include "support/launcher.hpp"
#include "support/store_files.hpp"

namespace fftest {
namespace {

namespace fs = std::filesystem;
using Fault = FullDiskVfs::Fault;

constexpr double kBefore = 1000;    // gold of the last record reported saved before the fault
constexpr double kUnderWay = 2000;  // gold of the battle save under way
constexpr double kAfter = 3000;     // gold of the first save once the fault is gone

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// What a crash at that moment would leave: the stored record and its restore points.
struct Stored {
  std::string damage;
  bool reads = false;
  GameData record;
  std::vector<record::RestorePoint> points;
  // The rebirth screen's hand-over keys, each absent or as stored.
  std::optional<int> stage, honor, keys;
  std::optional<std::string> keyText;
};

Stored readBack(const fs::path& profile) {
  Stored out;
  ff::SqliteStore s(ff::storeFile(profile));
  out.damage = s.damage();
  PrefVaultPro2::Scope vault(&s);
  PrefVaultPro2::Init(record::configuredPassphrase());
  try {
    out.record = PrefVaultPro2::GetClass<GameData>(DataManager::kRecordKey);
    out.reads = true;
  } catch (const std::exception&) {
  }
  out.points = record::restorePoints(s, record::slotKeys(DataManager::kRecordKey));
  auto integer = [&](const char* key) { return s.hasKey(key) ? std::optional<int>(s.getInt(key)) : std::nullopt; };
  out.stage = integer("REBIRTHSTAGE");
  out.honor = integer("HONER_INS");
  out.keys = integer("KEY_INS");
  if (s.hasKey("KEY_STRING_INS")) out.keyText = s.getString("KEY_STRING_INS");
  return out;
}

double pointGold(const record::RestorePoint& p) {
  return PrefVaultPro2::GetClass_String<GameData>(DataManager::kRecordKey, p.copy.value).gold;
}

class SaveFaults : public ::testing::Test {
 protected:
  FullDiskVfs vfs;
  std::unique_ptr<TempDir> dir;
  std::unique_ptr<ff::SqliteStore> store;
  GameLauncher game{5};

  void TearDown() override { stop(); }
  void stop() {
    game.stop();
    store.reset();
  }
  fs::path file() const { return ff::storeFile(dir->path); }
  Game_Script& battle() { return *Game_Script::instance; }

  // A new profile, the battle at floor 50 (a rebirth is open), and a record reported saved.
  void begin() {
    stop();
    dir = std::make_unique<TempDir>("save-faults", true);
    store = std::make_unique<ff::SqliteStore>(file());
    store->setInt("HELP", 1);
    game.prefs = store.get();
    fx::SetLooks(game.start(), false);
    game.load("GamePlay", [](GameData& g) {
      g.ClearStage = 50;
      g.MAX_DUNGEON = 50;
    });
    game.frames(30);
    battle().GOLD = kBefore;
    battle().PLAYDATASAVE();
    ASSERT_TRUE(store->durable());
  }
  // The profile's files as a crash would leave them, in a folder of their own.
  std::unique_ptr<TempDir> crashCopy() {
    auto copy = std::make_unique<TempDir>("save-faults-crash", true);
    for (const auto& p : filesIn(dir->path))
      if (fs::is_regular_file(p)) writeBytes(copy->path / p.filename(), readBytes(p));
    return copy;
  }
  bool reach(std::string_view scene, int frames) {
    for (int i = 0; i < frames && game.engine->sceneName() != scene; ++i) game.frames(1);
    return game.engine->sceneName() == scene;
  }
};

struct Op {
  const char* name;
  void (*run)(Game_Script&);
  bool rebirth;
};

const Op kOps[] = {
    {"battle save",
     [](Game_Script& g) {
       g.GOLD = kUnderWay;
       g.PLAYDATASAVE();
     },
     false},
    {"rebirth", [](Game_Script& g) { g.rebirth(); }, true},
};

TEST_F(SaveFaults, EveryWriteAndSyncOfABattleSaveAndARebirthFailsInTurnAndNothingReportedIsLost) {
  for (const Op& op : kOps) {
    // How many writes and syncs the whole step makes when nothing fails.
    begin();
    FullDiskVfs::arm(Fault::None, 0);
    op.run(battle());
    if (op.rebirth) {
      ASSERT_TRUE(reach("GamePlay", 600));
    }
    const int writes = FullDiskVfs::writes, syncs = FullDiskVfs::syncs;
    ASSERT_GT(writes, 0);
    ASSERT_GT(syncs, 0);

    struct Case {
      Fault fault;
      const char* name;
      int upTo;
    };
    const Case kCases[] = {{Fault::Write, "write", writes},
                           {Fault::Sync, "sync", syncs},
                           {Fault::Full, "full disk", writes},
                           {Fault::ReadOnly, "read-only folder", writes}};
    for (const Case& c : kCases) {
      std::map<std::string, int> outcomes;
      for (int k = 1; k <= c.upTo; ++k) {
        SCOPED_TRACE(std::string(op.name) + ", " + c.name + " at " + std::to_string(k));
        begin();
        ::testing::internal::CaptureStderr();
        FullDiskVfs::arm(c.fault, k);
        ASSERT_NO_THROW(op.run(battle()));
        if (op.rebirth) {
          ASSERT_TRUE(reach("GamePlay", 600)) << "the rebirth screen hands back to the battle";
        }
        const bool reported = store->durable();
        const std::unique_ptr<TempDir> crash = crashCopy();
        // Plays on, fault or not.
        ASSERT_NO_THROW(game.frames(120));
        ASSERT_NE(Game_Script::instance, nullptr);
        const bool struck = FullDiskVfs::struck;
        FullDiskVfs::clear();

        const Stored stored = readBack(crash->path);
        EXPECT_EQ(stored.damage, "");
        ASSERT_TRUE(stored.reads);
        const bool isNew = op.rebirth ? stored.record.MAX_REBIRTH == 1 : stored.record.gold == kUnderWay;
        if (op.rebirth) {
          EXPECT_TRUE(isNew || (stored.record.MAX_REBIRTH == 0 && stored.record.gold == kBefore)) << stored.record.gold;
          // The restore point lands with the record after the rebirth, never without it.
          ASSERT_EQ(stored.points.size(), isNew ? 1u : 0u);
          if (isNew) {
            EXPECT_EQ(pointGold(stored.points[0]), kBefore);
          }
          // The hand-over keys land with the record after the rebirth, never before or after it.
          if (isNew) {
            EXPECT_EQ(stored.stage, std::optional<int>(50));
            EXPECT_EQ(stored.keys, std::optional<int>(static_cast<int>(stored.record.key)));
            EXPECT_EQ(stored.honor, std::optional<int>(static_cast<int>(stored.record.Honer)));
            EXPECT_TRUE(stored.keyText && !stored.keyText->empty());
          } else {
            EXPECT_FALSE(stored.stage || stored.honor || stored.keys || stored.keyText)
                << "a hand-over key of a rebirth whose record did not land";
          }
        } else {
          EXPECT_TRUE(isNew || stored.record.gold == kBefore) << stored.record.gold;
        }
        if (reported) {
          EXPECT_TRUE(isNew) << "reported saved, yet a crash loses it";
        }

        battle().GOLD = kAfter;
        battle().PLAYDATASAVE();
        EXPECT_TRUE(store->durable()) << "the first save once the fault is gone lands";
        const std::string err = ::testing::internal::GetCapturedStderr();
        const std::size_t toldFails = count(err, "cannot be saved") + count(err, "cannot be written");
        EXPECT_LE(toldFails, 1u) << err;
        if (!reported) {
          EXPECT_EQ(toldFails, 1u) << "a save that did not land is told: " << err;
        }
        if (toldFails == 1) {
          EXPECT_EQ(count(err, "Saving works again."), 1u) << err;
        }
        stop();
        EXPECT_EQ(readBack(dir->path).record.gold, kAfter);
        ++outcomes[std::string(!struck    ? "no fault reached"
                               : reported ? "saved"
                               : isNew    ? "not reported, landed"
                                          : "not reported, kept before")];
      }
      std::cout << op.name << ", " << c.name << " at 1.." << c.upTo << ":";
      for (const auto& [what, n] : outcomes) std::cout << " " << what << " " << n << ";";
      std::cout << "\n";
    }
  }
}

// The profile folder vanishes under a running game (a cleaner, a drive taken out): saving fails
// and the player is told once; with the folder back the next save lands in it. The store looks
// before each commit whether the file it holds open is still the one at its path.
TEST_F(SaveFaults, AProfileFolderThatVanishesIsToldOnceAndSavedAgainWhenItIsBack) {
  begin();
  ::testing::internal::CaptureStderr();
  fs::remove_all(dir->path);
  battle().GOLD = kUnderWay;
  battle().PLAYDATASAVE();
  EXPECT_FALSE(store->durable()) << "a save with no folder to hold it is not reported saved";
  ASSERT_NO_THROW(game.frames(120));
  fs::create_directories(dir->path);
  battle().GOLD = kAfter;
  battle().PLAYDATASAVE();
  EXPECT_TRUE(store->durable());
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(count(err, "cannot be saved"), 1u) << err;
  stop();
  const Stored stored = readBack(dir->path);
  ASSERT_TRUE(stored.reads);
  EXPECT_EQ(stored.record.gold, kAfter);
}

}  // namespace
}  // namespace fftest
