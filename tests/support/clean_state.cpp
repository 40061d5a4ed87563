// Every test of the binary must leave the process as it found it: no engine running, no
// component registered in a static `instance` (on the test's thread), and the few process-wide settings at their
// defaults. A listener checks that after each test and fails the test that left something
// behind; it then puts back what it can, so the next test is judged on its own.
//
// To watch another piece of process-wide state, add a row to checks().
#include <gtest/gtest.h>

#include <vector>

#include "activities/reward_history.hpp"
#include "battle/feedback.hpp"
#include "battle/game_script.hpp"
#include "battle/plus_script.hpp"
#include "battle/uief_w_script.hpp"
#include "flow/country_code.hpp"
#include "flow/device_facts.hpp"
#include "flow/frame_rate.hpp"
#include "flow/lobby_script.hpp"
#include "flow/music.hpp"
#include "flow/policy.hpp"
#include "flow/select_script.hpp"
#include "platform/debug_log.hpp"
#include "platform/engine.hpp"
#include "platform/game_services.hpp"
#include "record/data_manager.hpp"
#include "record/data_stream_manager.hpp"
#include "record/gpc_save_load.hpp"
#include "record/pref_vault.hpp"
#include "rules/data_base_script.hpp"
#include "screens/game_script_option.hpp"
#include "screens/game_script_ui.hpp"
#include "screens/pages_options.hpp"
#include "screens/shop_script_ingame.hpp"
#include "tables/data_table_manager.hpp"
#include "tables/font_manager.hpp"

namespace fftest {
namespace {

struct StateCheck {
  const char* what;  // what was left behind, as the failure says it
  bool (*clean)();   // true when the state is at its default
  void (*reset)();   // puts the default back; null when nothing safe can (it is then
                     // reported once, until it is clean again)
};

// A static `instance` member still naming a component on this thread after its engine is gone.
// The members are per thread (FF_PER_ENGINE), so each row names its member in code of its own.
#define FF_INSTANCE_CHECK(member)                                       \
  StateCheck {                                                          \
#member, [] { return member == nullptr; }, [] { member = nullptr; } \
  }

const std::vector<StateCheck>& checks() {
  static const std::vector<StateCheck> table{
      {"an engine is still current (ff::Engine::exists())", [] { return !ff::Engine::exists(); }, nullptr},
      {"a PrefVaultPro2::Scope is still open", [] { return !PrefVaultPro2::ScopeOpen(); }, nullptr},
      {"DataManager is still registered (ff::Singleton<DataManager>)", [] { return !DataManager::HasInstance(); },
       nullptr},
      {"game services are still installed (ff::setGameServices)",
       [] { return dynamic_cast<ff::OfflineGameServices*>(&ff::gameServices()) != nullptr; },
       [] { ff::setGameServices(nullptr); }},
      {"Game_Script::Game_State is not 0", [] { return Game_Script::Game_State == 0; },
       [] { Game_Script::Game_State = 0; }},
      FF_INSTANCE_CHECK(Game_Script::instance),
      FF_INSTANCE_CHECK(Plus_Script::instance),
      FF_INSTANCE_CHECK(UIEF_W_Script::instance),
      FF_INSTANCE_CHECK(Manager_Effect::instance),
      FF_INSTANCE_CHECK(Manager_Effect2::instance),
      FF_INSTANCE_CHECK(InGame_ObjectManager::instance),
      FF_INSTANCE_CHECK(EffectManager::instance),
      FF_INSTANCE_CHECK(InGameBgm::instance),
      FF_INSTANCE_CHECK(ItemManager::instance),
      FF_INSTANCE_CHECK(Game_Script_UI::instance),
      FF_INSTANCE_CHECK(Shop_Script_InGame::instance),
      FF_INSTANCE_CHECK(DataBaseScript::instance),
      FF_INSTANCE_CHECK(DataStreamManager::instance),
      FF_INSTANCE_CHECK(DataTableManager::instance),
      FF_INSTANCE_CHECK(FontManager::Instance),
      FF_INSTANCE_CHECK(DebugManager::instance),
      FF_INSTANCE_CHECK(Main_Vip::instance),
      FF_INSTANCE_CHECK(BGM_MANAGER::instance),
      FF_INSTANCE_CHECK(FrameManager::instance),
      FF_INSTANCE_CHECK(RewardManager::instance),
      FF_INSTANCE_CHECK(Lobby_Script::instance),
      FF_INSTANCE_CHECK(GPC_SaveLoad::instance),
      FF_INSTANCE_CHECK(SocialManager::instance),
      FF_INSTANCE_CHECK(Game_Script_Option::instance),
      FF_INSTANCE_CHECK(Services_Screen::instance),
      FF_INSTANCE_CHECK(Select_Script::instance),
      FF_INSTANCE_CHECK(Policy_Main::instance),
      FF_INSTANCE_CHECK(GetCountryCode::instance),
  };
  return table;
}

class CleanStateListener final : public ::testing::EmptyTestEventListener {
 public:
  CleanStateListener() : reported_(checks().size(), false) {}

  // Runs before the printer reports the test, so a failure here counts for this test.
  void OnTestEnd(const ::testing::TestInfo&) override {
    const auto& table = checks();
    for (std::size_t i = 0; i < table.size(); ++i) {
      const StateCheck& c = table[i];
      if (c.clean()) {
        reported_[i] = false;
        continue;
      }
      if (reported_[i]) continue;
      ADD_FAILURE() << "the test left process-wide state behind: " << c.what;
      if (c.reset)
        c.reset();
      else
        reported_[i] = true;
    }
  }

 private:
  std::vector<bool> reported_;
};

// Registered for the whole binary before main runs; the listener list owns it.
[[maybe_unused]] const bool kRegistered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new CleanStateListener);
  return true;
}();

}  // namespace
}  // namespace fftest
