// The way into the game, headless against the real scenes: splash, consent, the start-up
// screen, the lobby, the stage selection, the loading screens and the lobby's page jumps.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/battle_states.hpp"
#include "flow/effect_sound.hpp"
#include "flow/loading.hpp"
#include "flow/loading_togame.hpp"
#include "flow/lobby_event.hpp"
#include "flow/lobby_script.hpp"
#include "flow/policy.hpp"
#include "flow/select_script.hpp"
#include "screens/game_script_ui.hpp"
#include "screens/pages_options.hpp"
#include "support/launcher.hpp"
#include "tables/data_table_manager.hpp"

namespace {

// Every test gets a fresh launcher from its own fixture, so nothing carries over between tests.
// Within one test the store outlives each launch, which lets a second launch show what the first
// one left saved.
class SceneFlow : public ::testing::Test {
 protected:
  fftest::GameLauncher game;

  // Frames until the scene is `name` (or the time is up); the seconds it took.
  float runUntilScene(const std::string& name, float limit) {
    // The name is checked before each frame, so a scene already there returns 0. The limit ends
    // the loop when the scene never comes, and the returned time then just reaches it. The time
    // alone does not prove arrival, so callers check the scene name as well.
    float t = 0;
    while (game.engine->sceneName() != name && t < limit) {
      game.frames(1);
      t += fftest::GameLauncher::kFrame;
    }
    return t;
  }
  void device(const char* language, const char* country) {
    game.device.language = language;
    game.device.countryCode = country;
  }
  // Inactive objects are found too, which the checks for hidden panels rely on. A wrong path
  // throws with the path in the message, so it fails the test by name instead of through a null
  // reference.
  ff::Object& find(const char* path) {
    ff::Object* o = game.engine->find(path);
    if (!o) throw std::runtime_error(std::string("no object ") + path);
    return *o;
  }
};

TEST_F(SceneFlow, SplashHoldsThenGoesToConsentUntilItIsGiven) {
  // The change is due at about 4.0 s. The first wait gives up at 3.9 s and must have used all of
  // it, since an early change would return a smaller time. The second wait must then see the scene
  // within 0.3 s more.
  game.launch("NextScene_Alpha_Main");
  // 2.5 s of fade and 1.5 s of hold.
  EXPECT_GT(runUntilScene("GDPR_CORVALUNE", 3.9f), 3.85f);
  EXPECT_NE(game.engine->sceneName(), "GDPR_CORVALUNE");
  EXPECT_LT(runUntilScene("GDPR_CORVALUNE", 1), 0.3f);

  // Only the stored consent differs from the first run, and it alone turns the way from the
  // consent screen to 1_AD. The 4.3 s again cover the 4 s of fade and hold.
  game.store.setInt("GDPR_COUNTY_AGREE", 1);
  game.launch("NextScene_Alpha_Main");
  runUntilScene("1_AD", 4.3f);
  EXPECT_EQ(game.engine->sceneName(), "1_AD");
}

TEST_F(SceneFlow, ConsentByLanguageAndNetwork) {
  struct Case {
    const char* language;
    const char* country;
    int shown;            // State_Policy once the scene has started
    bool europeanKeySet;  // "GDPR_COUNTY"
  };
  // A Korean device is asked the Korean terms first even on FR, so the European key is not set yet
  // there. English on "Fr" is asked nothing, because a country code in mixed case does not count.
  for (const Case& c : {Case{"Korean", "kr", 1, false}, Case{"German", "fr", 2, true}, Case{"English", "us", 0, false},
                        Case{"Korean", "FR", 1, false}, Case{"English", "Fr", 0, false}}) {
    SCOPED_TRACE(std::string(c.language) + " on " + c.country);
    // The store outlives the launch, so without this the GDPR_COUNTY written in the German case
    // would still be there for the cases after it, which expect no such key.
    game.store.deleteAll();
    device(c.language, c.country);
    game.launch("GDPR_CORVALUNE");
    ASSERT_NE(Policy_Main::instance, nullptr);
    EXPECT_EQ(Policy_Main::instance->State_Policy, c.shown);
    EXPECT_EQ(game.store.hasKey("GDPR_COUNTY"), c.europeanKeySet);
    EXPECT_EQ(find("UI_0_ALL/UI_CHECKIMG_KOREA").activeSelf(), c.shown == 1);
    EXPECT_EQ(find("UI_0_ALL/UI_CHECKING_GDPR").activeSelf(), c.shown == 2);
    if (c.shown == 0) {
      // With nothing to ask, the screen still stands for more than 0.15 s before it moves on by
      // itself, and leaves within 0.5 s.
      EXPECT_EQ(runUntilScene("1_AD", 0.5f) > 0.15f, true);
      EXPECT_EQ(game.engine->sceneName(), "1_AD");
    }
  }
}

TEST_F(SceneFlow, KoreanTermsPassOnOnceBothAreTickedAndNeverAgain) {
  device("Korean", "kr");
  game.launch("GDPR_CORVALUNE");
  auto& p = *Policy_Main::instance;
  // Each call toggles its box: box 0 goes on and off again, then box 1 goes on, so just one of the
  // two is ticked.
  p.btn_korea_check(0);
  p.btn_korea_check(0);  // unticked again
  p.btn_korea_check(1);
  // Half a second, as long as the move to 1_AD is given further down, so a screen that passed on
  // with one box would already have left.
  game.frames(30);
  ASSERT_EQ(game.engine->sceneName(), "GDPR_CORVALUNE");
  EXPECT_FALSE(game.store.hasKey("GDPR_AGREE_KOREA"));
  EXPECT_FALSE(find("UI_0_ALL/UI_CHECKIMG_KOREA/Box/Check_0/OB_CHECK_BTN_KOR").activeSelf());
  EXPECT_TRUE(find("UI_0_ALL/UI_CHECKIMG_KOREA/Box/Check_1/OB_CHECK_BTN_KOR").activeSelf());
  // The second tick completes the pair. Both keys are read before another frame runs, so the call
  // itself must store them. On a network that is not European, the general consent is given along
  // with the Korean one.
  p.btn_korea_check(0);
  EXPECT_EQ(game.store.getInt("GDPR_AGREE_KOREA"), 1);
  EXPECT_EQ(game.store.getInt("GDPR_COUNTY_AGREE"), 1);
  runUntilScene("1_AD", 0.5f);
  EXPECT_EQ(game.engine->sceneName(), "1_AD");

  // The store is kept on purpose: the saved agreement must leave nothing to show, and the screen
  // passes on without a tap.
  game.launch("GDPR_CORVALUNE");
  EXPECT_EQ(Policy_Main::instance->State_Policy, 0);
  runUntilScene("1_AD", 0.5f);
  EXPECT_EQ(game.engine->sceneName(), "1_AD");
}

// The terms the boxes accept are there to read, on a page that scrolls over all of them, before
// and beside the boxes; ticking is as before.
TEST_F(SceneFlow, TheKoreanTermsAreShownAboveTheirBoxes) {
  device("Korean", "kr");
  game.launch("GDPR_CORVALUNE");
  game.frames(1);
  ASSERT_EQ(Policy_Main::instance->State_Policy, 1);
  auto& window = find("UI_0_ALL/UI_CHECKIMG_KOREA/Box/Terms");
  auto* page = window.get<Scroll_Page>();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->Rows.size(), 5u);
  EXPECT_TRUE(page->Rows.front().object->activeSelf()) << "the first paragraph shows at once";
  // A limit above zero means that the text is longer than its window, so there is something to
  // scroll.
  EXPECT_GT(page->MaxOffset(), 0.0f);
  const ff::Label* first = page->Rows.front().object->find("Label")->get<ff::Label>();
  EXPECT_EQ(first->text, DataTableManager::instance->GetLanguageData(1870));
  // The arrows scroll to the last paragraph and back.
  page->Scroll(1);
  // Three steps are enough to reach the end from the top, and the offset must stop exactly at the
  // limit, not beyond it. Rows that leave the window are switched off, which is how the first one
  // is seen to be gone.
  page->Scroll(1);
  page->Scroll(1);
  EXPECT_EQ(page->Offset, page->MaxOffset());
  EXPECT_TRUE(page->Rows.back().object->activeSelf());
  EXPECT_FALSE(page->Rows.front().object->activeSelf());
  page->Scroll(-1);
  page->Scroll(-1);
  page->Scroll(-1);
  EXPECT_EQ(page->Offset, 0.0f);
  EXPECT_TRUE(find("UI_0_ALL/UI_CHECKIMG_KOREA/Box/Check_0").activeInHierarchy());
}

TEST_F(SceneFlow, KoreanDeviceOnAEuropeanNetworkIsAskedBoth) {
  // The German network is what sets this apart from the Korean test above: ticking both boxes
  // leads to the European question (state 2) instead of out of the screen. GDPR_COUNTY is marked,
  // but the general consent stays unset until that question is answered.
  device("Korean", "de");
  game.launch("GDPR_CORVALUNE");
  auto& p = *Policy_Main::instance;
  p.btn_korea_check(0);
  p.btn_korea_check(1);
  EXPECT_EQ(p.State_Policy, 2);
  EXPECT_EQ(game.store.getInt("GDPR_COUNTY"), 1);
  EXPECT_FALSE(game.store.hasKey("GDPR_COUNTY_AGREE"));
  // The back key asks to quit and takes the question back.
  game.engine->backKey();
  game.frames(1);
  EXPECT_FALSE(find("UI_0_ALL").activeSelf());
  EXPECT_TRUE(find("UI_1_EXIT").activeSelf());
  game.engine->backKey();
  game.frames(1);
  EXPECT_TRUE(find("UI_0_ALL").activeSelf());
}

TEST(EuropeanCodes, EitherWholeCaseCounts) {
  // A code counts all in lower case or all in upper case: "fr" and "FR" do, "Fr" and "fR" do not.
  // The empty string and the three letters "fra" match nothing, so there is no matching by prefix.
  // Language names must match in case as well, so "german" fails.
  for (const char* yes : {"fr", "FR", "de", "GB", "ee", "no"}) EXPECT_TRUE(IsEuropeanCountry(yes)) << yes;
  for (const char* no : {"Fr", "fR", "us", "kr", "", "fra"}) EXPECT_FALSE(IsEuropeanCountry(no)) << no;
  EXPECT_TRUE(IsEuropeanLanguage("German"));
  EXPECT_TRUE(IsEuropeanLanguage("Letzebuergesch"));
  EXPECT_FALSE(IsEuropeanLanguage("English"));
  EXPECT_FALSE(IsEuropeanLanguage("german"));
}

// The older screen, on a scene of its own: shown by the device language, skipped once accepted.
void placeOldConsent(ff::Engine& e) {
  auto& g = e.create("GDPR_Script").add<GDPR_Script>();
  g.NextScene = "After";
  // All four panels carry the same name, so the test reaches them through the script's own
  // pointers and not by a path.
  for (auto* slot : {&g.UI_NONE, &g.UI_EXIST, &g.UI_GDPR_1, &g.UI_GDPR_2}) *slot = &e.createUI("Panel");
}
void registerOldConsent(ff::Engine& e) {
  e.registerScene("Old", &placeOldConsent);
  // The scene after is empty, since the test only asks whether it has become the current one.
  e.registerScene("After", [](ff::Engine&) {});
}

TEST(OldConsent, ShownByLanguageSkippedOnceAccepted) {
  fftest::GameLauncher game(1, &registerOldConsent);
  game.device.language = "German";
  game.launch("Old");
  // Half a second is more than twice the time the skipped screen is given below, so still being
  // here means that it waits for an answer.
  game.frames(30);
  ASSERT_EQ(game.engine->sceneName(), "Old");
  auto* g = game.engine->findComponent<GDPR_Script>();
  EXPECT_TRUE(g->UI_EXIST->activeSelf());
  g->toaccept();
  EXPECT_EQ(game.store.getInt("GDPR"), 1);
  EXPECT_TRUE(g->UI_GDPR_2->activeSelf());
  game.launch("Old");
  // With the frame that launch runs, this makes 14 frames, about 0.23 s, for the screen to pass on
  // by itself.
  game.frames(13);
  EXPECT_EQ(game.engine->sceneName(), "After");

  // The acceptance stored above would skip the screen for any language. Clearing it leaves the
  // language alone to decide.
  game.store.deleteAll();
  game.device.language = "English";
  game.launch("Old");
  game.frames(13);
  EXPECT_EQ(game.engine->sceneName(), "After");
}

TEST_F(SceneFlow, StartUpScreenWithoutABannerMovesOnAfterTwoSeconds) {
  game.launch("1_AD");
  // The limit lies a second past the expected time, so a screen that never moves on returns about
  // 3 and fails the check below.
  const float t = runUntilScene("3_Lobby", 3);
  EXPECT_NEAR(t, 2.0f, 0.05f);
}

TEST_F(SceneFlow, MapLoadingScreenPicksTheMapByStageAndRestoresMusic) {
  // The stages fit ten to a map: 10 is the last of Map_1 and 11 the first of Map_2, while 25 falls
  // in 21 to 30 and so in Map_3. The first pair spells out its type, and the others are converted
  // to it.
  for (auto [stage, map] : {std::pair{10, "Map_1"}, {11, "Map_2"}, {25, "Map_3"}, {50, "Map_5"}}) {
    game.store.setInt("STAGE", stage);
    // Set again in each round, because the launch turns it to 0. Otherwise the later rounds would
    // pass on the value left by the first.
    game.store.setInt("bgm", 1);
    game.launch("8_Loading_togame");
    EXPECT_EQ(game.store.getInt("bgm"), 0) << stage;
    runUntilScene(map, 2.2f);
    EXPECT_EQ(game.engine->sceneName(), map) << stage;
    // The map fades in and the battle begins.
    runUntilScene("GamePlay", 1.5f);
    EXPECT_EQ(game.engine->sceneName(), "GamePlay") << stage;
  }
  EXPECT_EQ(MapIndexForStage(51), -1);
  game.store.setInt("STAGE", 51);  // names no map: the screen stays
  game.launch("8_Loading_togame");
  // More than three seconds, well past the 2.2 s in which a stage with a map has moved on.
  game.frames(200);
  EXPECT_EQ(game.engine->sceneName(), "8_Loading_togame");
}

// A loading screen of Time_Next 3 between two scenes, the second counting its loads.
struct Loads {
  int after = 0;
};
void registerTimed(ff::Engine& e) {
  e.registerScene("Timed", [](ff::Engine& en) {
    auto& l = en.create("L").add<loading>();
    l.Time_Next = 3;
    l.NextScene = "Next";
  });
  // The count goes up in the function that builds the scene, so it counts loads, not frames. It is
  // kept in the engine's context, where it outlives the scenes.
  e.registerScene("Next", [](ff::Engine& en) { ++en.context<Loads>().after; });
}

TEST(TimedLoading, SwitchesOnceInTheFirstFrameAtThreeSeconds) {
  fftest::GameLauncher game(1, &registerTimed);
  game.launch("Timed");  // one frame of 1/60 s ran
  // Starts at 1 for the frame that launch already ran: 3 s at 60 frames a second make 180 in all.
  // The bound of 400 ends the loop if the switch never comes.
  int frames = 1;
  while (game.engine->sceneName() == "Timed" && frames < 400) {
    game.frames(1);
    ++frames;
  }
  // Frame 180 brings the time to 3 s (within a float's rounding: one frame either way).
  EXPECT_NEAR(frames, 180, 1);
  // Five more seconds, longer than the timer itself, so a second switch would show as a count of
  // 2.
  game.frames(300);
  EXPECT_EQ(game.engine->context<Loads>().after, 1);
}

TEST_F(SceneFlow, SelectionOpensOnTheStagesMapWithItsArrows) {
  game.store.setInt("STAGE", 35);
  game.store.setInt("DIFFICULT", 3);
  game.launch("7_Select");
  auto& s = *Select_Script::instance;
  // Maps are counted from 0, ten stages each: stage 35 lies in 31 to 40, which is index 3. That is
  // neither the first nor the last map, so both arrows show.
  EXPECT_EQ(s.MAPNUM, 3);
  EXPECT_TRUE(s.BTN_LEFT->activeSelf());
  EXPECT_TRUE(s.BTN_RIGHT->activeSelf());
  EXPECT_TRUE(s.UIOB_MAP[3]->activeSelf());
  EXPECT_EQ(s.Label_Dif->text, "HELL");
  s.toright();
  EXPECT_FALSE(s.BTN_RIGHT->activeSelf());
  EXPECT_TRUE(s.UIOB_MAP[4]->activeSelf());
  EXPECT_FALSE(s.UIOB_MAP[3]->activeSelf());
  // From the last map, index 4, four steps lead to index 0, where the left arrow goes and the
  // right one is back.
  for (int i = 0; i < 4; ++i) s.toleft();
  EXPECT_FALSE(s.BTN_LEFT->activeSelf());
  EXPECT_TRUE(s.BTN_RIGHT->activeSelf());
  s.SetDifficult(4);
  EXPECT_EQ(s.Label_Dif->text, "HELL FIRE");
  EXPECT_EQ(s.Sprite_Dif[4]->tint, ff::colors::green);
  EXPECT_EQ(s.Sprite_Dif[3]->tint, ff::colors::white);
}

TEST_F(SceneFlow, LockedStagesAreGrayAndOnlySoundTheError) {
  game.store.setInt("STAGE", 1);
  game.launch("7_Select", [](GameData& g) { g.MAX_DUNGEON = 10; });  // stages 1 and 2 open
  auto* two = find("UIOB_MAP_0/Stage_2").get<Select_StageButton>();
  auto* three = find("UIOB_MAP_0/Stage_3").get<Select_StageButton>();
  EXPECT_EQ(two->Sprite_Btn->picture, "Btn_SS");
  EXPECT_EQ(three->Sprite_Btn->picture, "Btn_SS_Gray");
  // The call gives a reference to a value shared by the class, so it can be assigned. The tap on
  // the open stage below writes it to DIFFICULT.
  Select_Script::Difficult_Int() = 2;
  // Sounds from the start of the scene are dropped, so the single entry expected below can only
  // come from the tap.
  game.audio.played.clear();
  three->onPointer(ff::PointerEvent::Click);
  game.frames(1);
  EXPECT_EQ(game.engine->sceneName(), "7_Select");
  ASSERT_EQ(game.audio.played.size(), 1u);
  EXPECT_EQ(game.audio.played[0], EffectClipName(2));
  // The locked stage carries a lock, and the tap says what opens it, for a while.
  EXPECT_TRUE(three->Sprite_Lock->activeSelf());
  EXPECT_FALSE(two->Sprite_Lock->activeSelf());
  EXPECT_TRUE(find("Label_Locked").activeSelf());
  EXPECT_EQ(find("Label_Locked").get<ff::Label>()->text, "Clear stage 2 first");
  // The time shown is turned into frames at 60 a second, with two to spare for rounding.
  game.frames(static_cast<int>(Select_Script::kLockedShown * 60) + 2);
  EXPECT_FALSE(find("Label_Locked").activeSelf());
  two->onPointer(ff::PointerEvent::Click);
  game.frames(1);
  EXPECT_EQ(game.engine->sceneName(), "8_Loading_togame");
  EXPECT_EQ(game.store.getInt("STAGE"), 2);
  EXPECT_EQ(game.store.getInt("DIFFICULT"), 2);
}

TEST_F(SceneFlow, LobbyBackKeyAndPanels) {
  game.launch("3_Lobby");
  auto& l = *Lobby_Script::instance;
  game.engine->backKey();
  game.frames(1);
  EXPECT_EQ(l.Lobby_State, lobby_state::Exit);
  EXPECT_TRUE(l.UI_EXIT->activeSelf());
  EXPECT_FALSE(l.UI_NORMAL->activeSelf());
  // A second back leaves the question open; only its own button, called next, takes it back.
  game.engine->backKey();
  game.frames(1);
  EXPECT_EQ(l.Lobby_State, lobby_state::Exit);
  l.tox();
  game.frames(1);
  EXPECT_TRUE(l.UI_NORMAL->activeSelf());
  EXPECT_FALSE(l.UI_EXIT->activeSelf());
  // Below floor 10 the cloud save is refused before its question is asked.
  l.to_s_save();
  game.frames(1);
  EXPECT_FALSE(l.UI_R_SAVE->activeSelf());
  EXPECT_EQ(l.Lobby_State, lobby_state::Option);
  // The review panel leaves the load panel as it was.
  l.to_s_load();
  game.frames(1);
  // Review opens over the load panel without closing it, so both are active at once.
  l.Btn_Lobby_(lobby_state::Review);
  game.frames(1);
  EXPECT_TRUE(l.UI_R_LOAD->activeSelf());
  EXPECT_TRUE(l.UI_REVIEW->activeSelf());
  l.Btn_Lobby_(9);  // no such state: nothing changes
  game.frames(1);
  EXPECT_TRUE(l.UI_REVIEW->activeSelf());
}

// The back key leads out of each scene that has a way out: the one its arrow or its back button
// leads to.
TEST_F(SceneFlow, TheBackKeyLeadsOutOfEveryScene) {
  struct Case {
    const char* scene;
    const char* after;
  } cases[] = {{"10_Mine", "Lobby"}, {"7_Select", "3_Lobby"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    game.launch(c.scene);
    game.frames(2);
    game.engine->backKey();
    game.frames(2);
    EXPECT_EQ(game.engine->sceneName(), c.after);
  }
}

// A tap that lands in the lobby's first frame reaches its button before the components start;
// the lobby's own start must not undo it (a script that taps at once relies on it).
TEST_F(SceneFlow, ATapInTheLobbysFirstFrameStays) {
  game.start();
  // Loaded by hand because launch would already run the first frame. Loading builds the objects at
  // once, so the button can be found and its box measured before a component has started.
  game.engine->loadScene("3_Lobby");
  ff::Object* button = game.engine->find("UI_NORMAL/UI_TOPFORM/Btn_Option");
  ASSERT_NE(button, nullptr) << "the scene is built before its first frame";
  ff::Collider* option = button->get<ff::Collider>();
  const ff::Vec2 at = option->worldBox().center;
  // The whole tap is given before the one frame runs, so that frame has to handle both the tap and
  // the start of the lobby.
  game.engine->pointerMove(at);
  game.engine->pointerDown(at);
  game.engine->pointerUp(at);
  game.frames(1);
  EXPECT_EQ(Lobby_Script::instance->Lobby_State, lobby_state::Option);
  EXPECT_TRUE(Lobby_Script::instance->UI_OPTION->activeSelf());
  EXPECT_FALSE(Lobby_Script::instance->UI_NORMAL->activeSelf());
}

TEST_F(SceneFlow, LobbyMusicOffStaysOffInLaterScenes) {
  game.launch("3_Lobby");
  EXPECT_FALSE(game.audio.musicMuted());
  Lobby_Script::instance->BTN_BGM();
  EXPECT_TRUE(game.audio.musicMuted());
  EXPECT_EQ(Lobby_Script::instance->SPRITE_BGM->picture, "BTN_OFF");
  Lobby_Script::instance->toplay();
  game.frames(1);
  game.store.setInt("STAGE", 1);
  // A new scene brings a new lobby script, so the instance is fetched again after this. The music
  // must still be muted here without another tap.
  game.engine->loadScene("Lobby");
  game.frames(1);
  EXPECT_TRUE(game.audio.musicMuted());
  Lobby_Script::instance->BTN_EFFECT();
  EXPECT_EQ(game.store.getInt("effectoff"), 1);
  EXPECT_EQ(Lobby_Script::instance->SPRITE_EFFECT->picture, "BTN_OFF");
}

TEST_F(SceneFlow, LobbyNoticeLanguageAndMissingScenes) {
  game.launch("3_Lobby");
  auto* notice = game.engine->findComponent<Lobby_Event>();
  EXPECT_EQ(notice->Label_Event->text, "");
  game.store.setString("NOTICE1", "Double gold this weekend");
  // Launched again so that the notice is read from the store. The component is looked up anew as
  // well, since the earlier pointer belongs to the scene that was replaced.
  game.launch("3_Lobby");
  EXPECT_EQ(game.engine->findComponent<Lobby_Event>()->Label_Event->text, "Double gold this weekend");

  Lobby_Script::instance->BTN_LANGUAGE(1);
  game.frames(1);
  EXPECT_EQ(game.store.getInt("Language"), 1);
  EXPECT_EQ(game.engine->sceneName(), "3_Lobby");
  EXPECT_EQ(find("UI_NORMAL/Btn_Play/Label").get<ff::Label>()->text, "플레이");

  // Runs only where the engine has no such scene: the button then keeps the lobby and shows a
  // message instead of loading.
  if (!game.engine->hasScene("10_Mine")) {
    Lobby_Script::instance->tomine();
    game.frames(1);
    EXPECT_EQ(game.engine->sceneName(), "3_Lobby");
    EXPECT_TRUE(Lobby_Script::instance->Label_Toast->object().activeInHierarchy());
  }
}

TEST_F(SceneFlow, LobbyJumpsOpenTheirPageInTheBattle) {
  game.store.setInt("HELP", 1);
  struct Case {
    const char* scene;
    std::function<bool(const Game_Script_UI&)> opened;
  };
  // The jumps end in different places: most open a tab, two of them with a page inside it, but the
  // character jump opens an overlay and so is read from UI_State_All.
  const Case cases[] = {
      {"4_Shop", [](const Game_Script_UI& m) { return m.UI_State == bottom_tab::Shop; }},
      {"11_Upgrade", [](const Game_Script_UI& m) { return m.UI_State == bottom_tab::Power && m.UI_State_Power == 1; }},
      {"12_Armor", [](const Game_Script_UI& m) { return m.UI_State == bottom_tab::Armor; }},
      {"5_Weapon", [](const Game_Script_UI& m) { return m.UI_State == bottom_tab::Hero && m.UI_State_Hero == 1; }},
      {"6_Character", [](const Game_Script_UI& m) { return m.UI_State_All == menu_overlay::HeroInfo; }},
  };
  game.store.setInt("UPGRADE", 1);
  for (const Case& c : cases) {
    game.launch(c.scene);
    runUntilScene("GamePlay", 0.5f);
    game.frames(2);
    ASSERT_EQ(game.engine->sceneName(), "GamePlay") << c.scene;
    ASSERT_NE(Game_Script_UI::instance, nullptr);
    EXPECT_TRUE(c.opened(*Game_Script_UI::instance)) << c.scene;
  }
  // Entered straight, the battle opens on its first page.
  game.launch("GamePlay");
  game.frames(2);
  EXPECT_EQ(Game_Script_UI::instance->UI_State, bottom_tab::Hero);
  EXPECT_EQ(Game_Script_UI::instance->UI_State_All, menu_overlay::None);
}

}  // namespace
