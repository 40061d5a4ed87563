// A kill at every write of a cloud save and of a cloud load, each run in a child process that
// ends at that write: afterwards the local record reads and is the one before or the one after,
// the slot reads and holds a whole record, a restore point lands only with the cloud copy it
// was kept for, and nothing half-written is left in the services folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <thread>

#include "battle/battle_states.hpp"
#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "platform/game_services.hpp"
#include "platform/services_folder.hpp"
#include "platform/store/sqlite_store.hpp"
#include "record/gpc_save_load.hpp"
#include "record/passphrase.hpp"
#include "record/pref_vault.hpp"
#include "record/restore_points.hpp"
#include "screens/game_script_option.hpp"
#include "support/full_disk_vfs.hpp"
#include "support/launcher.hpp"
#include "support/store_files.hpp"

namespace fftest {
namespace {

namespace fs = std::filesystem;
using Fault = FullDiskVfs::Fault;

constexpr int kLocalGem = 5, kCloudGem = 777;
constexpr const char* kSlot = "My_Saved_Game";

std::string stored(const GameData& g) { return PrefVaultPro2::GetStringData(DataManager::kRecordKey, g); }
GameData decoded(const std::string& value) {
  return PrefVaultPro2::GetClass_String<GameData>(DataManager::kRecordKey, value);
}

// One run of the step in a child: the game on a real store, signed in, then the step with the
// fault armed at write k. The child's exit status: 0 when the step ended before write k came.
int runChild(const fs::path& profile, const fs::path& folder, int k,
             const std::function<void(Game_Script_Option&)>& step, const std::function<void(GameLauncher&)>& after) {
  const pid_t pid = ::fork();
  if (pid != 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  int code = 0;
  {
    ff::SqliteStore store(ff::storeFile(profile));
    ff::FolderGameServices services;
    services.machine = "here";
    services.timeout = std::chrono::milliseconds(5000);
    ff::setGameServices(&services);
    GameLauncher game{5};
    game.prefs = &store;
    store.setInt("HELP", 1);
    store.setInt("REVIEW", 1);
    store.setString(services_pref::Folder, folder.string());
    store.setString(services_pref::Name, "Ada");
    fx::SetLooks(game.start(), true);
    game.load("MenuTest", [](GameData& g) {
      g.MAX_DUNGEON = 10;
      g.gem = kLocalGem;
    });
    auto settle = [&] {
      for (int i = 0; i < 20000 && (services.Busy() || i < 2); ++i) {
        game.frames(1);
        if (services.Busy()) std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    };
    Game_Script_Option::instance->tologin();
    settle();
    if (!services.IsLogined()) code = 3;
    if (code == 0) {
      FullDiskVfs::arm(Fault::Exit, k);
      step(*Game_Script_Option::instance);
      settle();
      after(game);
      settle();
    }
    ff::setGameServices(nullptr);
  }
  ::_exit(code);
}

struct Scenario {
  const char* name;
  std::function<void(Game_Script_Option&)> step;
  std::function<void(GameLauncher&)> after;
  bool loads;
};

TEST(CloudKill, AKillAtEveryWriteOfACloudSaveAndACloudLoadLeavesBothSidesWhole) {
  FullDiskVfs vfs;
  const Scenario scenarios[] = {
      {"cloud save", [](Game_Script_Option& o) { o.tosave(); }, [](GameLauncher&) {}, false},
      {"cloud load", [](Game_Script_Option& o) { o.toload(); },
       [](GameLauncher& game) {
         if (Game_Script_Option::instance) Game_Script_Option::instance->to_cloud_apply();
         game.frames(30);
       },
       true},
  };
  for (const Scenario& sc : scenarios) {
    int kills = 0;
    bool finished = false;
    for (int k = 1; k < 400 && !finished; ++k) {
      SCOPED_TRACE(std::string(sc.name) + ", killed at write " + std::to_string(k));
      TempDir profile{"cloud-kill-profile"}, folder{"cloud-kill-services"};
      {
        // The slot holds another machine's copy of the player's record.
        ff::MemoryStore keys;
        PrefVaultPro2::Scope vault(&keys);
        PrefVaultPro2::Init(record::configuredPassphrase());
        GameData cloud;
        cloud.MAX_DUNGEON = 10;
        cloud.gem = kCloudGem;
        ff::ServicesFolder db(folder.path, true);
        db.write("Ada", kSlot, stored(cloud), 0, 1000, "there");
      }
      const int code = runChild(profile.path, folder.path, k, sc.step, sc.after);
      ASSERT_TRUE(code == 0 || code == FullDiskVfs::kKilled) << "child ended with " << code;
      finished = code == 0;
      kills += code == FullDiskVfs::kKilled;

      ff::SqliteStore store(ff::storeFile(profile.path));
      EXPECT_EQ(store.damage(), "");
      PrefVaultPro2::Scope vault(&store);
      PrefVaultPro2::Init(record::configuredPassphrase());
      GameData local;
      ASSERT_NO_THROW(local = PrefVaultPro2::GetClass<GameData>(DataManager::kRecordKey));
      const auto points = record::restorePoints(store, record::slotKeys(DataManager::kRecordKey));
      ASSERT_TRUE(local.gem == kLocalGem || (sc.loads && local.gem == kCloudGem)) << local.gem;
      // A restore point only with the cloud copy it was kept for, holding the record it replaced.
      ASSERT_EQ(points.size(), local.gem == kCloudGem ? 1u : 0u);
      if (!points.empty()) {
        EXPECT_EQ(decoded(points[0].copy.value).gem, kLocalGem);
      }
      if (sc.loads && finished) {
        EXPECT_EQ(local.gem, kCloudGem) << "the load that ran to its end took the cloud copy";
      }

      ff::ServicesFolder db(folder.path, ff::ServicesFolder::ReadOnly{});
      const std::string slot = db.read("Ada", kSlot).bytes;
      GameData cloud;
      ASSERT_NO_THROW(cloud = decoded(slot));
      EXPECT_TRUE(cloud.gem == kCloudGem || (!sc.loads && cloud.gem == kLocalGem)) << cloud.gem;
      if (!sc.loads && finished) {
        EXPECT_EQ(cloud.gem, kLocalGem) << "the save that ran to its end wrote the slot";
      }
      EXPECT_EQ(db.skipped(), 0);
      for (const ff::ConflictCopy& c : db.conflicts()) EXPECT_GT(c.bytes, 0u);
    }
    std::cout << sc.name << ": killed at each of its " << kills << " writes\n";
    EXPECT_TRUE(finished) << sc.name << " never ran to its end";
    EXPECT_GT(kills, 2) << sc.name << ": too few writes to be a test";
  }
}

}  // namespace
}  // namespace fftest
