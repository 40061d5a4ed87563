// Every test of the binary must leave the process as it found it: no engine running, no
// component registered in a static `instance`, and the few process-wide settings at their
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
#include "platform/debug_log.hpp"
#include "flow/country_code.hpp"
#include "flow/device_facts.hpp"
#include "flow/lobby_script.hpp"
#include "flow/policy.hpp"
#include "flow/select_script.hpp"
#include "flow/frame_rate.hpp"
#include "flow/music.hpp"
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
  const char* what;     // what was left behind, as the failure says it
  bool (*clean)();      // true when the state is at its default
  void (*reset)();      // puts the default back; null when nothing safe can (it is then
                        // reported once, until it is clean again)
};

// A static `instance` member still naming a component after its engine is gone.
template <auto Member> StateCheck instanceCheck(const char* what) {
  return {what, [] { return *Member == nullptr; }, [] { *Member = nullptr; }};
}

const std::vector<StateCheck>& checks() {
  static const std::vector<StateCheck> table{
      {"an engine is still current (ff::Engine::exists())", [] { return !ff::Engine::exists(); }, nullptr},
      {"a PrefVaultPro2::Scope is still open", [] { return !PrefVaultPro2::ScopeOpen(); }, nullptr},
      {"DataManager is still registered (ff::Singleton<DataManager>)", [] { return !DataManager::HasInstance(); }, nullptr},
      {"game services are still installed (ff::setGameServices)",
       [] { return dynamic_cast<ff::OfflineGameServices*>(&ff::gameServices()) != nullptr; },
       [] { ff::setGameServices(nullptr); }},
      {"Game_Script::Game_State is not 0", [] { return Game_Script::Game_State == 0; }, [] { Game_Script::Game_State = 0; }},
      instanceCheck<&Game_Script::instance>("Game_Script::instance"),
      instanceCheck<&Plus_Script::instance>("Plus_Script::instance"),
      instanceCheck<&UIEF_W_Script::instance>("UIEF_W_Script::instance"),
      instanceCheck<&Manager_Effect::instance>("Manager_Effect::instance"),
      instanceCheck<&Manager_Effect2::instance>("Manager_Effect2::instance"),
      instanceCheck<&InGame_ObjectManager::instance>("InGame_ObjectManager::instance"),
      instanceCheck<&EffectManager::instance>("EffectManager::instance"),
      instanceCheck<&InGameBgm::instance>("InGameBgm::instance"),
      instanceCheck<&ItemManager::instance>("ItemManager::instance"),
      instanceCheck<&Game_Script_UI::instance>("Game_Script_UI::instance"),
      instanceCheck<&Shop_Script_InGame::instance>("Shop_Script_InGame::instance"),
      instanceCheck<&DataBaseScript::instance>("DataBaseScript::instance"),
      instanceCheck<&DataStreamManager::instance>("DataStreamManager::instance"),
      instanceCheck<&DataTableManager::instance>("DataTableManager::instance"),
      instanceCheck<&FontManager::Instance>("FontManager::Instance"),
      instanceCheck<&DebugManager::instance>("DebugManager::instance"),
      instanceCheck<&Main_Vip::instance>("Main_Vip::instance"),
      instanceCheck<&BGM_MANAGER::instance>("BGM_MANAGER::instance"),
      instanceCheck<&FrameManager::instance>("FrameManager::instance"),
      instanceCheck<&RewardManager::instance>("RewardManager::instance"),
      instanceCheck<&Lobby_Script::instance>("Lobby_Script::instance"),
      instanceCheck<&GPC_SaveLoad::instance>("GPC_SaveLoad::instance"),
      instanceCheck<&SocialManager::instance>("SocialManager::instance"),
      instanceCheck<&Game_Script_Option::instance>("Game_Script_Option::instance"),
      instanceCheck<&Services_Screen::instance>("Services_Screen::instance"),
      instanceCheck<&Select_Script::instance>("Select_Script::instance"),
      instanceCheck<&Policy_Main::instance>("Policy_Main::instance"),
      instanceCheck<&GetCountryCode::instance>("GetCountryCode::instance"),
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
      if (c.reset) c.reset();
      else reported_[i] = true;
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
