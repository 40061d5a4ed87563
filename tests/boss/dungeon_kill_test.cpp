// A dungeon from the ticket to the return, on a disk that stops at each of its writes in turn (the
// folder turns read-only there, which leaves the files as a kill at that write would). Started
// again from those files, the player has never gained more than one fight's reward for each
// ticket spent, no clear without its ticket, and a fight cut short is never played again: its
// ticket stays spent, it pays nothing, and the player is told once.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "battle/fx_calls.hpp"
#include "boss/boss_fixture.hpp"
#include "boss/dungeon_script.hpp"
#include "platform/store/sqlite_store.hpp"
#include "support/full_disk_vfs.hpp"
#include "support/store_files.hpp"

namespace fftest {
namespace {

namespace fs = std::filesystem;

constexpr int kMaterialBefore = 40;
constexpr const char* kCutShort = "The dungeon fight was cut short; its ticket is used.";

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

enum class Way { WinDoubled, WinLeftBeforeDoubling, Loss, LeftMidFight };
const char* nameOf(Way w) {
  switch (w) {
    case Way::WinDoubled: return "win, doubled";
    case Way::WinLeftBeforeDoubling: return "win, left before the doubling";
    case Way::Loss: return "loss";
    case Way::LeftMidFight: return "left mid-fight";
  }
  return "";
}

class DungeonKill : public BossFixture {
 protected:
  FullDiskVfs vfs;
  std::unique_ptr<TempDir> dir;
  std::unique_ptr<ff::SqliteStore> disk;
  int itemType = -1, itemNumber = 0;

  void TearDown() override {
    game.stop();
    disk.reset();
  }
  Dungeon_Script& tab() { return *Dungeon_Script::instance; }
  bool inBattle() { return engine->sceneName() == "GamePlay" && Dungeon_Script::instance; }

  // A new profile in the battle with one ticket, its record saved.
  void begin() {
    game.stop();
    disk.reset();
    dir = std::make_unique<TempDir>("dungeon-kill", true);
    disk = std::make_unique<ff::SqliteStore>(ff::storeFile(dir->path));
    disk->setInt("HELP", 1);
    game.prefs = disk.get();
    fx::SetLooks(game.start(), false);
    game.load("GamePlay", [](GameData& r) {
      r.RaidTicket = 1;
      r.Dungeon_Clear = {0, 0, 0, 0, 0};
      r.Material_Armor.assign(30, kMaterialBefore);
    });
    frames(10);
    ASSERT_TRUE(disk->durable());
  }
  // The whole dungeon, from the entry to the battle again.
  void play(Way way) {
    ASSERT_TRUE(tab().enter_dungeon(0, 1));
    ASSERT_TRUE(runUntil([&] { return engine->sceneName() == "BossPlay" && Gamescript_Boss::instance; }, 4));
    fight();
    itemType = g().Item_Type;
    itemNumber = g().Item_Number;
    switch (way) {
      case Way::WinDoubled:
        killMonsters();
        ASSERT_TRUE(runUntil([&] { return g().Bool_Reward2x_Getted; }, 5));
        break;
      case Way::WinLeftBeforeDoubling:
        killMonsters();
        ASSERT_TRUE(runUntil([&] { return g().Game_State == boss_state::ClearScreen; }, 5));
        break;
      case Way::Loss:
        wipeParty();
        ASSERT_TRUE(runUntil([&] { return g().Game_State == boss_state::FailScreen; }, 5));
        break;
      case Way::LeftMidFight: break;
    }
    g().toexit();
    ASSERT_TRUE(runUntil([&] { return inBattle(); }, 5));
    frames(10);
  }
  std::unique_ptr<TempDir> crashCopy() {
    auto copy = std::make_unique<TempDir>("dungeon-kill-crash", true);
    for (const auto& p : filesIn(dir->path))
      if (fs::is_regular_file(p)) writeBytes(copy->path / p.filename(), readBytes(p));
    return copy;
  }
  // The game started on `profile`: the stderr of that start and its first second.
  std::string startOn(const fs::path& profile) {
    game.stop();
    disk.reset();
    disk = std::make_unique<ff::SqliteStore>(ff::storeFile(profile));
    game.prefs = disk.get();
    ::testing::internal::CaptureStderr();
    fx::SetLooks(game.start(), false);
    game.load("GamePlay");
    frames(60);
    return ::testing::internal::GetCapturedStderr();
  }
};

TEST_F(DungeonKill, AKillAtEveryWriteOfADungeonNeverPaysTwiceNorGivesAFightWithoutItsTicket) {
  for (Way way : {Way::WinDoubled, Way::WinLeftBeforeDoubling, Way::Loss, Way::LeftMidFight}) {
    begin();
    FullDiskVfs::arm(FullDiskVfs::Fault::None, 0);
    play(way);
    const int writes = FullDiskVfs::writes;
    ASSERT_GT(writes, 0);
    ASSERT_GE(itemType, 0);
    ASSERT_GT(itemNumber, 0);
    std::map<std::string, int> outcomes;
    for (int k = 1; k <= writes; ++k) {
      SCOPED_TRACE(std::string(nameOf(way)) + ", the disk stops at write " + std::to_string(k));
      begin();
      FullDiskVfs::arm(FullDiskVfs::Fault::ReadOnly, k);
      ::testing::internal::CaptureStderr();
      play(way);
      ::testing::internal::GetCapturedStderr();
      const std::unique_ptr<TempDir> crash = crashCopy();
      game.stop();
      disk.reset();
      FullDiskVfs::clear();
      const bool markLeft = [&] {
        ff::SqliteStore s(ff::storeFile(crash->path));
        return s.getInt(boss_pref::Pending) != 0;
      }();

      const std::string err = startOn(crash->path);
      const int spent = 1 - rec().RaidTicket;
      const int gained = material(itemType) - kMaterialBefore;
      const bool cleared = rec().Dungeon_Clear.at(0) >= 1;
      EXPECT_TRUE(spent == 0 || spent == 1) << spent;
      EXPECT_LE(gained, spent * 2 * itemNumber) << "more than one fight's reward for the tickets spent";
      EXPECT_GE(gained, 0);
      if (cleared) {
        EXPECT_EQ(spent, 1) << "a clear without its ticket";
      } else {
        EXPECT_EQ(gained, 0) << "material without a clear";
      }
      if (way == Way::Loss || way == Way::LeftMidFight) {
        EXPECT_FALSE(cleared);
      }
      EXPECT_EQ(engine->sceneName(), "GamePlay") << "a fight is never played again";
      EXPECT_FALSE(disk->hasKey(boss_pref::Pending));
      EXPECT_EQ(count(err, kCutShort), markLeft ? 1u : 0u) << err;
      if (markLeft) {
        EXPECT_EQ(spent, 1) << "a fight cut short keeps its ticket spent";
        EXPECT_FALSE(cleared);
      }
      // Told once: the next start says nothing more.
      const fs::path again = crash->path;
      EXPECT_EQ(count(startOn(again), kCutShort), 0u);
      EXPECT_EQ(engine->sceneName(), "GamePlay");
      game.stop();
      disk.reset();
      ++outcomes[!spent     ? "nothing spent"
                 : markLeft ? "cut short, told"
                 : cleared  ? (gained == 2 * itemNumber ? "won, doubled" : "won")
                            : "ended, nothing paid"];
    }
    std::cout << nameOf(way) << ", the disk stopped at write 1.." << writes << ":";
    for (const auto& [what, n] : outcomes) std::cout << " " << what << " " << n << ";";
    std::cout << "\n";
  }
}

}  // namespace
}  // namespace fftest
