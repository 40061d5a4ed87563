// The back key walked through every scene and what can be open in it: it closes the topmost
// popup or panel, and with nothing open leads back one scene, where the scene has one to go to.
// The battle keeps its own rules: the help, the cloud wait and the save and load questions stay.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/battle_states.hpp"
#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "boss/gamescript_boss.hpp"
#include "flow/lobby_script.hpp"
#include "flow/policy.hpp"
#include "record/away_clock.hpp"
#include "screens/game_script_ui.hpp"
#include "support/launcher.hpp"

namespace {

class BackKey : public ::testing::Test {
 protected:
  fftest::GameLauncher game;

  void back() {
    game.engine->backKey();
    game.frames(1);
  }
  // Frames until the scene is `name`, at most `seconds` of them.
  void runUntilScene(const std::string& name, float seconds) {
    for (float t = 0; game.engine->sceneName() != name && t < seconds; t += fftest::GameLauncher::kFrame)
      game.frames(1);
  }
  void battle() {
    game.store.setInt("HELP", 1);
    game.store.setInt("REVIEW", 1);
    game.launch("GamePlay");
  }
  Game_Script& g() { return *Game_Script::instance; }
  Game_Script_UI& ui() { return *Game_Script_UI::instance; }
};

// With nothing open, back leaves for the scene before: the one its arrow or back button leads to.
TEST_F(BackKey, LeadsBackOneSceneWhereNothingIsOpen) {
  struct Case {
    const char* scene;
    const char* after;
  } cases[] = {{"10_Mine", "Lobby"},  {"7_Select", "3_Lobby"}, {"8_Loading_togame", "7_Select"},
               {"Map_1", "7_Select"}, {"Map_5", "7_Select"},   {"RewardHistory", "GamePlay"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    game.launch(c.scene);
    game.frames(2);
    back();
    game.frames(1);
    EXPECT_EQ(game.engine->sceneName(), c.after);
  }
}

// The timed screens between a battle and the next move on by themselves; there is nothing to go
// back to (the battle or the boss fight they come from has ended), so back waits with them.
TEST_F(BackKey, LeavesTheTimedLoadingScreensToTheirWay) {
  for (const char* scene : {"Loading", "Loading_toboss", "Loading_Rebirth"}) {
    SCOPED_TRACE(scene);
    game.launch(scene);
    back();
    EXPECT_EQ(game.engine->sceneName(), scene);
  }
}

// In the battle, each popup and overlay by what is on top, as the battle's rules have it.
TEST_F(BackKey, InTheBattleClosesThePopupOrOverlayOnTop) {
  struct Case {
    const char* what;
    std::function<void(Game_Script&, Game_Script_UI&)> open;
    int popupAfter, overlayAfter;
  };
  using P = std::function<void(Game_Script&, Game_Script_UI&)>;
  const Case cases[] = {
      {"nothing: the leave question opens", P([](Game_Script&, Game_Script_UI&) {}), battle_popup::ExitConfirm,
       menu_overlay::None},
      {"the leave question", P([](Game_Script& g, Game_Script_UI&) { g.toexit_inven(); }), battle_popup::None,
       menu_overlay::None},
      {"the pause, which goes on", P([](Game_Script& g, Game_Script_UI&) { g.topause(); }), battle_popup::None,
       menu_overlay::None},
      {"the records", P([](Game_Script& g, Game_Script_UI&) { g.toinfor(); }), battle_popup::None, menu_overlay::None},
      {"the reset question", P([](Game_Script& g, Game_Script_UI&) { g.toreset_inven(); }), battle_popup::None,
       menu_overlay::None},
      {"the language popup", P([](Game_Script& g, Game_Script_UI&) { g.tolang(); }), battle_popup::None,
       menu_overlay::None},
      {"the data popup", P([](Game_Script& g, Game_Script_UI&) { g.toinfor_data(); }), battle_popup::None,
       menu_overlay::None},
      {"the save question stays", P([](Game_Script& g, Game_Script_UI&) { g.tosave_popup(); }),
       battle_popup::SaveConfirm, menu_overlay::None},
      {"the load question stays", P([](Game_Script& g, Game_Script_UI&) { g.toload_popup(); }),
       battle_popup::LoadConfirm, menu_overlay::None},
      {"the cloud wait stays", P([](Game_Script& g, Game_Script_UI&) { g.Popup_State = battle_popup::CloudWait; }),
       battle_popup::CloudWait, menu_overlay::None},
      {"a hero's page", P([](Game_Script&, Game_Script_UI& m) { m.tocharinfor(2); }), battle_popup::None,
       menu_overlay::None},
      {"a hero's special page", P([](Game_Script&, Game_Script_UI& m) {
         m.tocharinfor(1);
         m.Select_Top_plus(1);
       }),
       battle_popup::None, menu_overlay::None},
      {"the menu page", P([](Game_Script&, Game_Script_UI& m) { m.topause_new(); }), battle_popup::None,
       menu_overlay::None},
      {"the quests", P([](Game_Script&, Game_Script_UI& m) { m.toquest(); }), battle_popup::None, menu_overlay::None},
      {"the help stays: it closes by its own button", P([](Game_Script&, Game_Script_UI& m) { m.tohelp(); }),
       battle_popup::None, menu_overlay::Help},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    battle();
    c.open(g(), ui());
    game.frames(1);
    back();
    EXPECT_EQ(g().Popup_State, c.popupAfter);
    EXPECT_EQ(ui().UI_State_All, c.overlayAfter);
    EXPECT_EQ(game.engine->sceneName(), "GamePlay");
  }
}

// What the time away brought lies over the whole battle: back closes it first, and only then
// reaches the battle's own popups.
TEST_F(BackKey, InTheBattleClosesTheTimeAwayPanelFirst) {
  ff::Engine& e = game.start();
  fx::SetLooks(e, true);
  away::Report& r = away::ReportOf(e);
  r.pending = true;
  r.due = {600, 600, false};
  game.store.setInt("HELP", 1);
  game.store.setInt("REVIEW", 1);
  game.load("GamePlay");
  ff::Object* panel = e.find("Away_Panel");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->activeInHierarchy());
  back();
  EXPECT_FALSE(panel->activeInHierarchy());
  EXPECT_EQ(g().Popup_State, battle_popup::None);
  back();
  EXPECT_EQ(g().Popup_State, battle_popup::ExitConfirm);
}

// The boss fight pauses and goes on by back, and closes its revival popup; its intro and its
// end screens wait for their own buttons.
TEST_F(BackKey, InTheBossFightPausesClosesAndWaits) {
  game.launch("BossPlay");
  Gamescript_Boss& b = *Gamescript_Boss::instance;
  ASSERT_EQ(b.Game_State, boss_state::Intro);
  back();
  EXPECT_EQ(b.Game_State, boss_state::Intro);
  for (int i = 0; i < 240 && b.Game_State != boss_state::Fighting; ++i) game.frames(1);
  ASSERT_EQ(b.Game_State, boss_state::Fighting);
  back();
  EXPECT_EQ(b.Game_State, boss_state::Paused);
  back();
  EXPECT_EQ(b.Game_State, boss_state::Fighting);
  b.Recovery_Hero(0);
  ASSERT_EQ(b.Game_State, boss_state::Recovery);
  back();
  EXPECT_EQ(b.Game_State, boss_state::Fighting);
  EXPECT_EQ(game.engine->sceneName(), "BossPlay");
}

// The consent screen asks whether to leave and takes the question back; the lobby asks whether
// to quit from its main view only.
TEST_F(BackKey, OnTheConsentScreenAndTheLobbyAsksAndTakesItBack) {
  game.launch("GDPR_CORVALUNE");
  Policy_Main& p = *Policy_Main::instance;
  ASSERT_EQ(p.State_All, 0);
  back();
  EXPECT_EQ(p.State_All, 1);
  back();
  EXPECT_EQ(p.State_All, 0);

  game.launch("3_Lobby");
  Lobby_Script& l = *Lobby_Script::instance;
  back();
  EXPECT_EQ(l.Lobby_State, lobby_state::Exit);
  back();
  EXPECT_EQ(l.Lobby_State, lobby_state::Exit);
}

}  // namespace
