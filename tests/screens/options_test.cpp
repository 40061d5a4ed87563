// The options page, its popups and the cloud copy against the real battle scene, with the
// services folder of our own on a temporary folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "activities/go_sheets.hpp"
#include "battle/battle_states.hpp"
#include "platform/game_services.hpp"
#include "platform/services_folder.hpp"
#include "record/gpc_save_load.hpp"
#include "record/pref_vault.hpp"
#include "record/restore_points.hpp"
#include "screens/game_script_option.hpp"
#include "screens/menu_fixture.hpp"
#include "screens/pages_options.hpp"
#include "support/full_disk_vfs.hpp"
#include "support/store_files.hpp"

namespace fftest {
namespace {

// Joins the menu scene to a services client working on a real temporary folder. A test launches,
// signs in, calls the page's handlers through opt(), lets settle() run frames until the client is
// idle, then reads the outcome from message(), the popup state or slotBytes().
class OptionsFixture : public MenuFixture {
 protected:
  // Declared before the client, so it is destroyed after it: members go in reverse order.
  TempDir folder{"services"};
  ff::FolderGameServices services;
  // Read through the lambda at each call, not copied, so a test can move the time by assigning
  // here.
  std::int64_t clockMs = 1'700'000'000'000;

  // Registered before any test body runs, so the scene a launch builds already finds this client.
  OptionsFixture() {
    services.clock = [this] { return clockMs; };
    services.machine = "first";
    services.timeout = std::chrono::milliseconds(2000);
    ff::setGameServices(&services);
  }
  // The game stops while the client is still registered and alive; only then is the global pointer
  // cleared, before the member it points to is destroyed.
  ~OptionsFixture() override {
    game.stop();
    ff::setGameServices(nullptr);
  }
  // Dereferences the scene's instance, so it needs a launch first.
  Game_Script_Option& opt() { return *Game_Script_Option::instance; }
  // Frames until the client has answered every call out (the answers need real time).
  void settle() {
    // Two frames run even when nothing is out; after that the loop ends as soon as the client is
    // idle. It sleeps only while a call is out, and 4000 rounds bound it should an answer never
    // come.
    for (int i = 0; i < 4000 && (services.Busy() || i < 2); ++i) {
      frames(1);
      if (services.Busy()) std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    // A fatal failure leaves only this helper; the calling test goes on with its next line.
    ASSERT_FALSE(services.Busy());
  }
  // Folder and name are written first because the sign-in takes them from the store. slotBytes()
  // reads the slot of "Ada", so a test using another name cannot check its slot with it.
  void signIn(const std::string& name = "Ada") {
    store.setString(services_pref::Folder, folder.path.string());
    store.setString(services_pref::Name, name);
    opt().tologin();
    settle();
    ASSERT_TRUE(services.IsLogined());
  }
  // Looks for the notice in both places it may hang, among the engine's roots and under "UI Root".
  // The last one found wins, one under "UI Root" over a root; destroyed ones still listed are
  // passed over. Empty if there is none.
  std::string message() {
    std::string last;
    for (ff::Object* o : engine->roots())
      if (o->name == "SystemMessage" && !o->destroyed())
        if (auto* l = o->getInChildren<ff::Label>()) last = l->text;
    for (ff::Object* o : object("UI Root").children())
      if (o->name == "SystemMessage" && !o->destroyed())
        if (auto* l = o->getInChildren<ff::Label>()) last = l->text;
    return last;
  }
  // Opens the folder apart from the client, so it shows what has reached the database and not what
  // the client remembers. A slot never written gives empty bytes.
  std::string slotBytes() {
    ff::ServicesFolder db(folder.path, false);
    return db.read("Ada", "My_Saved_Game").bytes;
  }
};

TEST_F(OptionsFixture, ANewPlayerSeesTheSettingsOfANewPlayer) {
  launch({}, true);
  frames(10);
  // The label counts from one and the setting from zero: 1 reads "2".
  EXPECT_EQ(opt().Label_Cam->text, "2");
  EXPECT_EQ(engine->prefs().getInt("WideCam"), 1);
  EXPECT_EQ(opt().Sprite_OnOff_Player_TimeSpeed->picture, "BTN_ON") << "the speed bonus applies";
  EXPECT_EQ(engine->time().targetFrameRate, 60);
  // Green marks the chosen rate and white the other; index 0 is 60 frames, index 1 is 45.
  EXPECT_EQ(opt().Sprite_Fps[0]->tint, ff::Color::rgb(0x3ad13a));
  EXPECT_EQ(opt().Sprite_Fps[1]->tint, ff::colors::white);
  EXPECT_EQ(opt().Sprite_Sound_Icon->picture, "volume-on");
  EXPECT_EQ(opt().Sprite_Effect_Icon->picture, "on");
  for (ff::Sprite* s : {opt().Sprite_DamageText, opt().Sprite_GoldObject, opt().Sprite_GlowObject})
    EXPECT_EQ(s->picture, "BTN_ON");
  EXPECT_EQ(opt().Label_Option_Upgrade_Multy[0]->text, "+100");
  EXPECT_EQ(opt().Sprite_Option_Upgrade_Multy[0]->tint, ff::Color::rgb(0x3ad13a));
  for (int h = 0; h < 5; ++h) {
    EXPECT_EQ(opt().Sprite_SkillAuto[static_cast<std::size_t>(h)]->picture, "BTN_OFF") << h;
    EXPECT_EQ(opt().Sprite_Potion_Auto[static_cast<std::size_t>(h)]->picture, "BTN_OFF") << h;
    // The threshold is kept as a fraction and shown as a percentage: 0.7 reads "70%".
    EXPECT_FLOAT_EQ(opt().Slider_Potion_Auto[static_cast<std::size_t>(h)]->value, 0.7f) << h;
    EXPECT_EQ(opt().Label_Potion_Value[static_cast<std::size_t>(h)]->text, "70%") << h;
  }
  // The page says that nobody is signed in, while the name asked of the cloud code falls back to
  // "Hero".
  EXPECT_EQ(opt().GPCNAME->text, "Not signed in");
  EXPECT_EQ(GPC_SaveLoad::Instance().Get_User_Name(), "Hero") << "a player not signed in";
  EXPECT_FALSE(shown("UI Root/UI_ALL_ACTIVE/UI_INVEN_ALL_2_Pause/Scroll/Group_Links_Box")) << "no link is set";
}

TEST_F(OptionsFixture, TheZoomButtonsWrapAndSwitchAsTheTableSays) {
  struct Case {
    int before;
    bool wide;  // Btn_wide, else tocam
    int after;
    const char* label;
  };
  // Btn_wide goes from 0 to 1 and from 1, 2 or 3 back to 0. tocam steps upward and wraps: 2 to 3,
  // then 3 to 0. In each row the label is the new value plus one.
  const Case kCases[] = {{2, true, 0, "1"},  {3, true, 0, "1"},  {0, true, 1, "2"}, {1, true, 0, "1"},
                         {3, false, 0, "1"}, {2, false, 3, "4"}, {0, false, 1, "2"}};
  launch();
  for (const Case& c : kCases) {
    // Written straight to the settings, so each row starts from its own value and not from where
    // the last row ended.
    engine->prefs().setInt("WideCam", c.before);
    c.wide ? opt().Btn_wide() : opt().tocam();
    EXPECT_EQ(engine->prefs().getInt("WideCam"), c.after) << c.before << (c.wide ? " wide" : " cam");
    EXPECT_EQ(opt().Label_Cam->text, c.label) << c.before;
  }
  // SetUI_WideCam brings the stored value to the camera; writing the setting alone is not enough
  // for the comparison. `narrow` holds the half height at setting 3, which has to be the larger of
  // the two.
  engine->prefs().setInt("WideCam", 3);
  opt().SetUI_WideCam();
  const float narrow = engine->camera().halfHeight;
  engine->prefs().setInt("WideCam", 0);
  opt().SetUI_WideCam();
  EXPECT_LT(engine->camera().halfHeight, narrow) << "zoom 1 shows less than zoom 4";
}

TEST_F(OptionsFixture, SettingsAreKeptAndTheLanguageReloadsThroughLoading) {
  launch();
  opt().BTN_toFPS(1);
  EXPECT_EQ(engine->time().targetFrameRate, 45);
  opt().BTN_upgrade_multy(4);
  EXPECT_EQ(opt().Sprite_Option_Upgrade_Multy[4]->tint, ff::Color::rgb(0x3ad13a));
  opt().autoskill(2);
  EXPECT_EQ(engine->prefs().getInt("SKILL_AUTO_2"), 1);
  EXPECT_EQ(opt().Sprite_SkillAuto[2]->picture, "BTN_ON");
  // 0.02 lies under the floor of 0.1. The handler must correct both the stored value and the
  // slider, or the page would show something other than what is used.
  opt().Slider_Potion_Auto[3]->Set(0.02f);
  opt().Change_Auto_Portion(3);
  EXPECT_FLOAT_EQ(engine->prefs().getFloat("POTION_USE_FLOAT_3"), 0.1f) << "raised to the floor";
  EXPECT_FLOAT_EQ(opt().Slider_Potion_Auto[3]->value, 0.1f);
  opt().BTN_DAMAGE_TEXT();
  EXPECT_EQ(opt().Sprite_DamageText->picture, "BTN_OFF");
  opt().Btn_Player_TimeSpeed();
  EXPECT_EQ(engine->time().timeScale, 1.0f);
  // Comes last because it leaves the battle scene, and the page's handlers belong to that scene.
  opt().BTN_LANGUAGE(6);
  EXPECT_EQ(engine->sceneName(), "Loading");
  EXPECT_EQ(engine->prefs().getInt("Language"), 6);
}

// Asked only where a review page is configured: once, at the first scene start after the first
// dungeon clear, with a button for the page and one to close.
TEST_F(OptionsFixture, TheReviewRequestOpensOnceAfterTheFirstDungeonClearWhereThereIsAPageToReview) {
  // Has to be set before the launch, which would otherwise store REVIEW as 1 and so count the
  // request as shown.
  reviewed = false;
  launch([](GameData& g) { g.Dungeon_Clear[0] = 1; });
  frames(2);
  EXPECT_EQ(ui().UI_State_All, menu_overlay::None) << "no page to review the game on: nothing asked";
  // The mark stays unset when nothing could be shown, so the request is still due once a page is
  // configured.
  EXPECT_EQ(engine->prefs().getInt("REVIEW"), 0);

  // Start and load are called apart, not through launch(), because the address must be set on the
  // new engine before the scene loads. No edit is passed: the dungeon clear carries over from the
  // first launch.
  game.start();
  PromotionSettings::Of(*engine).review_url = "https://example.org/review";
  game.load("MenuTest");
  frames(2);
  EXPECT_EQ(ui().UI_State_All, menu_overlay::Review);
  // Marked as soon as it opens, before any button is pressed, so leaving the game with the page
  // open does not bring it back.
  EXPECT_EQ(engine->prefs().getInt("REVIEW"), 1);
  EXPECT_TRUE(shown("UI_INVEN_ALL_5_Review/Btn_Review"));
  EXPECT_TRUE(shown("UI_INVEN_ALL_5_Review/Btn_Close"));
  ui().tox_charinfor();
  game.start();
  // Set again for the new start, so that the missing request below is due to the stored mark and
  // not to a missing address.
  PromotionSettings::Of(*engine).review_url = "https://example.org/review";
  game.load("MenuTest");
  frames(2);
  EXPECT_EQ(ui().UI_State_All, menu_overlay::None) << "never again";
}

TEST_F(OptionsFixture, TheSignedInNameIsStoredAtTheFirstPanelFillAndSavingNeedsFloorTen) {
  // One floor below the limit, the highest value that must still be refused.
  launch([](GameData& g) { g.MAX_DUNGEON = 9; });
  signIn();
  EXPECT_EQ(opt().GPCNAME->text, "Ada");
  EXPECT_EQ(rec().UserName.value_or(""), "Ada");
  EXPECT_EQ(engine->prefs().getInt("Auto_Login"), 1);
  // Refused before the question is asked, and again should the question be answered.
  opt().tosave_popup();
  EXPECT_NE(g().Popup_State, battle_popup::SaveConfirm);
  EXPECT_EQ(message(), "Reach floor 10 to save to the cloud");
  // Calls the answer's handler directly, past the question, to show that it checks the floor on
  // its own.
  opt().tosave();
  settle();
  EXPECT_TRUE(slotBytes().empty()) << "refused below floor 10";
}

// Signed out, under the pause overlay and with the game frozen, one tap signs in, opens the slot
// and writes it.
TEST_F(OptionsFixture, OneTapSignsInOpensTheSlotAndSavesWhilePaused) {
  // Floor 10 is the lowest that may save.
  launch([](GameData& g) { g.MAX_DUNGEON = 10; });
  // Only the store is filled; signIn() is not used because the tap itself has to do the signing
  // in.
  store.setString(services_pref::Folder, folder.path.string());
  store.setString(services_pref::Name, "Ada");
  g().topause();
  frames(2);
  // Frames still run but scaled time stands still, so the chain of sign-in, opening and writing
  // must not wait on scaled time.
  engine->time().timeScale = 0;
  opt().tosave_popup();
  EXPECT_EQ(g().Popup_State, battle_popup::SaveConfirm);
  opt().tosave();
  EXPECT_EQ(g().Popup_State, battle_popup::CloudWait);
  settle();
  EXPECT_TRUE(services.IsLogined());
  EXPECT_EQ(message(), "Data Save (Complete)");
  EXPECT_EQ(g().Popup_State, battle_popup::None);
  // Comparing with the live record works here because the battle is frozen. Where it runs on, the
  // record has to be taken at the moment of the save.
  EXPECT_EQ(slotBytes(), PrefVaultPro2::GetStringData("gameData", rec()));
  // Signed out again, with no folder: the one tap ends in the sign-in's refusal, and nothing waits.
  opt().tologout();
  store.setString(services_pref::Folder, "");
  opt().toload();
  settle();
  // A refused sign-in must also end the wait and its popup, or the player would be stuck behind
  // it.
  EXPECT_FALSE(GPC_SaveLoad::Instance().Waiting());
  EXPECT_NE(g().Popup_State, battle_popup::CloudWait);
}

TEST_F(OptionsFixture, AFirstSaveOnlyOpensTheSlotTheSecondWritesAndAnEmptyReadChangesNothing) {
  launch([](GameData& g) { g.MAX_DUNGEON = 10; });
  store.setString(services_pref::Folder, folder.path.string());
  store.setString(services_pref::Name, "Ada");
  // Signs in on the client itself and not through the page, so that nothing but the sign-in has
  // happened when the slot is checked.
  services.SignIn(folder.path.string(), "Ada");
  settle();
  ASSERT_FALSE(services.Check_Bool_Opend()) << "the slot opens on a call";
  DataManager::Instance().SaveData_Cloud();
  settle();
  EXPECT_TRUE(slotBytes().empty()) << "the first save only opened the slot";
  ASSERT_TRUE(services.Check_Bool_Opend());
  // An empty slot read back hands on an empty text, which changes nothing.
  opt().toload();
  EXPECT_EQ(g().Popup_State, battle_popup::CloudWait);
  settle();
  EXPECT_EQ(rec().MAX_DUNGEON, 10);
  // A restore point is made when a record is replaced, so an empty list shows that the load left
  // the record alone.
  EXPECT_TRUE(record::restorePoints(store, record::slotKeys("gameData")).empty()) << "nothing was replaced";
  EXPECT_FALSE(shown("UI_POPUP_11/Box/Compare"));
  EXPECT_EQ(g().Popup_State, battle_popup::None);
  EXPECT_EQ(message(), "Nothing could be loaded from the cloud.");
  opt().tosave();
  // The record as it went out: the battle runs on while the answer comes.
  const std::string written = PrefVaultPro2::GetStringData("gameData", rec());
  // No frame has run since the tap, so the wait popup is put up by tosave() itself and not by a
  // later update.
  EXPECT_EQ(g().Popup_State, battle_popup::CloudWait);
  settle();
  EXPECT_EQ(g().Popup_State, battle_popup::None);
  EXPECT_EQ(message(), "Data Save (Complete)");
  EXPECT_EQ(slotBytes(), written);
}

// Two machines (two profiles) on one services folder.
TEST_F(OptionsFixture, ASecondMachineLoadsTheFirstOnesRecordAfterTheComparison) {
  // The two values are unlike those of the second profile, so the comparison can tell which record
  // it shows.
  launch([](GameData& g) {
    g.MAX_DUNGEON = 40;
    g.gem = 777;
  });
  signIn();
  opt().tosave();  // opens the slot
  settle();
  opt().tosave();
  settle();
  // The battle runs on while the answer comes (for a number of frames that depends on the
  // clock), so the slot is compared with the record as it was written, not as it is now.
  const std::string first = slotBytes();
  ASSERT_FALSE(first.empty());
  // Read back into a record to check single values; gems and floor are compared because the
  // running battle is not expected to change them here.
  const GameData written = PrefVaultPro2::GetClass_String<GameData>("gameData", first);
  ASSERT_EQ(written.gem, rec().gem);
  ASSERT_EQ(written.MAX_DUNGEON, 40);
  // The scene instances and the data manager are shared by the whole process, so the first game
  // has to end before the second takes them over.
  game.stop();

  GameLauncher second{7};
  second.store.setInt("HELP", 1);
  fx::SetLooks(second.start(), true);
  second.load("MenuTest", [](GameData& g) { g.gem = 5; });
  // Both machines use the one client in turn. Signing out and renaming it makes the next calls
  // come from another machine that has yet to sign in.
  services.SignOut();
  services.machine = "second";
  second.store.setString(services_pref::Folder, folder.path.string());
  second.store.setString(services_pref::Name, "Ada");
  // Does the work of settle(), which cannot be used here because its frames drive the fixture's
  // own launcher.
  auto run = [&] {
    for (int i = 0; i < 4000 && (services.Busy() || i < 2); ++i) {
      second.frames(1);
      if (services.Busy()) std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  };
  Game_Script_Option::instance->tologin();
  run();
  // With the slot not yet open, the first call only opens it; the second one reads it and brings
  // up the comparison.
  Game_Script_Option::instance->toload();  // opens
  run();
  Game_Script_Option::instance->toload();
  run();
  EXPECT_EQ(Game_Script::instance->Popup_State, battle_popup::LoadConfirm);
  ASSERT_TRUE(Game_Script_Option::instance->OB_LOAD_COMPARE->activeSelf());
  // Column 0 is the record in play and column 1 the one from the cloud; row 6 is the gems, 5
  // against 777.
  EXPECT_EQ(Game_Script_Option::instance->Label_Compare[0][6]->text, "5");
  EXPECT_EQ(Game_Script_Option::instance->Label_Compare[1][6]->text, "777");
  EXPECT_EQ(DataManager::Instance().gameData.gem, 5) << "nothing changes before the choice";
  Game_Script_Option::instance->to_cloud_apply();
  EXPECT_EQ(second.engine->sceneName(), "Loading");
  EXPECT_EQ(DataManager::Instance().gameData.gem, 777);
  // No frame has run since the choice, so the record written out again must match the slot byte
  // for byte. A field lost in reading or writing would show here.
  EXPECT_EQ(PrefVaultPro2::GetStringData("gameData", DataManager::Instance().gameData), first);
  // The record it replaced is a restore point.
  ASSERT_FALSE(record::restorePoints(second.store, record::slotKeys("gameData")).empty());
  second.stop();
}

// The folder misbehaves while the game runs: each cloud save then fails with one message, the
// battle plays on and no frame waits on the folder.
TEST_F(OptionsFixture, AFolderThatMisbehavesWhileTheGameRunsFailsTheSaveAndNothingWaits) {
  // The faults are static flags, so they hold from one case to the next until clear() takes them
  // back.
  FullDiskVfs vfs;
  namespace fs = std::filesystem;
  const fs::path db = folder.path / ff::ServicesFolder::kFileName;
  // The error_code forms do not throw when the path is missing, so it can be called whether the
  // last case left a directory, a file, a link or nothing.
  auto clearFolder = [&] {
    std::error_code ec;
    fs::remove_all(folder.path, ec);
    fs::remove(folder.path, ec);
  };
  struct Case {
    // `spoil` runs between a save that worked and one that must fail.
    const char* name;
    std::function<void()> spoil;
  } cases[] = {
      {"deleted", clearFolder},
      {"replaced by a file",
       [&] {
         clearFolder();
         writeBytes(folder.path, "not a folder");
       }},
      {"a symlink loop",
       [&] {
         clearFolder();
         // The link points at itself, so resolving the path fails although an entry by that name
         // exists.
         fs::create_symlink(folder.path, folder.path);
       }},
      {"another program's database",
       [&] {
         clearFolder();
         fs::create_directories(folder.path);
         sqlite3* other = nullptr;
         ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
         // A sound SQLite file with a table the game does not know: it opens as a database, so the
         // refusal has to come from looking at its contents.
         ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE notes(x)", nullptr, nullptr, nullptr), SQLITE_OK);
         sqlite3_close(other);
       }},
      {"read-only", [] { FullDiskVfs::readOnly = true; }},
      {"on a full disk", [] { FullDiskVfs::full = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearFolder();
    FullDiskVfs::clear();
    // The client outlives each launch, so it is signed out before the next case begins.
    services.SignOut();
    launch([](GameData& g) { g.MAX_DUNGEON = 10; });
    signIn();
    opt().tosave();
    settle();
    // Shows that the folder worked in this case, so the failure below comes from the spoiling.
    ASSERT_EQ(message(), "Data Save (Complete)");
    c.spoil();
    const int wave = g().NowWave;
    opt().tosave();
    // The loop of settle() written out, in order to time each frame. The sleep lies outside the
    // measured span.
    std::chrono::steady_clock::duration longest{};
    for (int i = 0; i < 4000 && (services.Busy() || i < 2); ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      frames(1);
      longest = std::max(longest, std::chrono::steady_clock::now() - t0);
      if (services.Busy()) std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    ASSERT_FALSE(services.Busy());
    EXPECT_EQ(message(), "The cloud save failed.");
    EXPECT_EQ(g().Popup_State, battle_popup::None);
    // The client's time-out is 2000 ms, so a frame that sat through a blocked call would go far
    // past 100 ms.
    EXPECT_LT(longest, std::chrono::milliseconds(100)) << "a frame waited on the folder";
    frames(300);
    EXPECT_GE(g().NowWave, wave) << "the battle plays on";
    FullDiskVfs::clear();
  }
  clearFolder();
  // Leaves a real, empty directory at the path that the fixture's folder member still holds.
  fs::create_directories(folder.path);
}

TEST(ServicesFolderTest, TwoMachinesWritingTheSlotEndWithOneWinnerAndOneConflictCopy) {
  TempDir dir{"services-conflict"};
  ff::ServicesFolder a(dir.path, true);
  // The number is the revision the writer last saw, 0 for a slot it has not seen; the next is the
  // time of writing. The folder compares the first to find a conflict and the second to settle it.
  const auto first = a.write("Ada", "My_Saved_Game", "one", 0, 1000, "A");
  EXPECT_FALSE(first.conflict);
  // Both machines have seen revision 1; A writes again, then B, later, from what it saw.
  const auto fromA = a.write("Ada", "My_Saved_Game", "two-A", first.revision, 2000, "A");
  ff::ServicesFolder b(dir.path, false);
  // B still names the first revision although A has written since, which makes the conflict. 3000
  // is later than 2000, so "two-B" takes the slot and A's text is set aside.
  const auto fromB = b.write("Ada", "My_Saved_Game", "two-B", first.revision, 3000, "B");
  EXPECT_FALSE(fromA.conflict);
  EXPECT_TRUE(fromB.conflict);
  EXPECT_TRUE(fromB.kept) << "the newer write wins";
  EXPECT_EQ(b.read("Ada", "My_Saved_Game").bytes, "two-B");
  auto copies = b.conflicts("Ada");
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].machine, "A");
  // An older write arriving late is the one kept aside.
  const auto late = a.write("Ada", "My_Saved_Game", "stale", fromA.revision, 2500, "A");
  // A builds on its own second write, which B has replaced, and 2500 is earlier than 3000. The
  // slot keeps "two-B" and "stale" becomes the second copy.
  EXPECT_FALSE(late.kept);
  EXPECT_EQ(a.read("Ada", "My_Saved_Game").bytes, "two-B");
  EXPECT_EQ(a.conflicts("Ada").size(), 2u) << "nothing lost";
}

TEST(ServicesFolderTest, BoardsKeepEachPlayersBestAndRankThem) {
  TempDir dir{"services-boards"};
  ff::ServicesFolder db(dir.path, true);
  db.report("b", "Ada", 50, 1);
  db.report("b", "Bo", 70, 2);
  db.report("b", "Ada", 40, 3);  // lower: kept at 50
  db.unlock("x", "Ada", 10);
  db.unlock("x", "Ada", 20);  // the first time stays
  // Boards come back in the order asked for, including one that has no scores.
  const auto boards = db.boards("Ada", {"b", "empty"});
  ASSERT_EQ(boards.size(), 2u);
  ASSERT_EQ(boards[0].best.size(), 2u);
  EXPECT_EQ(boards[0].best[0].player, "Bo");
  // 70 for Bo stands above 50 for Ada, so Ada is second. Had the later 40 replaced the 50, the own
  // score would show it.
  EXPECT_EQ(boards[0].own, 50);
  EXPECT_EQ(boards[0].rank, 2);
  // Rank 0 means that the player has no score on the board; real ranks start at 1.
  EXPECT_EQ(boards[1].rank, 0);
  const auto list = db.achievements("Ada", {"x", "y"});
  EXPECT_TRUE(list[0].unlocked);
  EXPECT_EQ(list[0].at, 10);
  EXPECT_FALSE(list[1].unlocked);
}

// Another machine or program may write anything into the folder: what is read back is held to
// the bounds of what the game writes, and a row outside them is skipped and counted.
TEST(ServicesFolderTest, RowsWrittenOutOfBoundsByAnotherProgramAreSkippedAndCounted) {
  TempDir dir{"services-hostile"};
  {
    // The game's own code makes the tables, so the raw rows below go into the real layout. The
    // block closes it before the other connection opens.
    ff::ServicesFolder db(dir.path, true);
    db.report("b", "Ada", 50, 1);
    db.report("b", "Bo", 40, 2);
    db.write("Ada", "My_Saved_Game", "ok", 0, 1000, "A");
  }
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path / ff::ServicesFolder::kFileName).c_str(), &raw), SQLITE_OK);
  auto exec = [&](const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  };
  const std::string huge(1 << 20, 'x');
  exec("INSERT INTO scores VALUES('b', '" + huge + "', 999, 0)");            // a 1 MB name at the top
  exec("INSERT INTO scores VALUES('b', 'Eve' || char(10) || 'x', 998, 0)");  // a line feed in it
  exec("INSERT INTO scores VALUES('b', CAST(x'c0af' AS TEXT), 997, 0)");     // not UTF-8
  exec("INSERT INTO scores VALUES('b', 'Neg', -5, 0)");
  // One character over the limit of 40; the next row is exactly at it and has to stay.
  exec("INSERT INTO scores VALUES('b', '" + std::string(41, 'y') + "', 996, 0)");
  exec("INSERT INTO scores VALUES('b', '" + std::string(40, 'z') + "', 10, 0)");  // at the bound: kept
  // zeroblob makes a 2 MiB value inside SQLite, with no need to spell it out in the statement.
  exec("INSERT INTO slots VALUES('Bo', 'My_Saved_Game', 1, 5, 'B', zeroblob(2097152))");
  exec("INSERT INTO conflicts(player, name, machine, written_at, kept_at, data) VALUES('Ada', 'My_Saved_Game', '" +
       std::string(300, 'm') + "', 1, 1, 'x')");
  exec("INSERT INTO achievements VALUES('a', 'Ada', -1)");
  sqlite3_close(raw);

  ff::ServicesFolder db(dir.path, ff::ServicesFolder::ReadOnly{});
  const ff::Board b = db.boards("Ada", {"b"}).front();
  // Of the eight rows on the board three are left: Ada with 50, Bo with 40 and the 40-letter name
  // with 10. The other five are counted as skipped.
  ASSERT_EQ(b.best.size(), 3u);
  EXPECT_EQ(b.best[0].player, "Ada");
  EXPECT_EQ(b.best[2].player, std::string(40, 'z'));
  // Four of the skipped rows have scores above 50; if they were only hidden and still counted, Ada
  // would rank fifth.
  EXPECT_EQ(b.rank, 1) << "rows out of bounds take no place";
  EXPECT_EQ(b.skipped, 5);
  for (const std::string& p : db.players()) EXPECT_TRUE(ff::services_bounds::PlayerName(p)) << p.size();
  // An error and not empty bytes, which would read as a slot never saved.
  EXPECT_THROW(db.read("Bo", "My_Saved_Game"), ff::ServicesError) << "larger than any saved game: not fetched";
  EXPECT_EQ(db.read("Ada", "My_Saved_Game").bytes, "ok");
  EXPECT_TRUE(db.conflicts().empty());
  for (const auto& [name, slot] : db.slots()) EXPECT_NE(name, "Bo/My_Saved_Game");
  // The row exists, but its time is negative, so it does not count as unlocked.
  EXPECT_FALSE(db.achievements("Ada", {"a"}).front().unlocked);
  // The total goes on past the board's five, since the other tables hold bad rows too.
  EXPECT_GT(db.skipped(), 5);
}

TEST(ServicesFolderTest, PrintableTextIsValidUtf8WithoutControls) {
  using ff::services_bounds::Printable;
  // The refused texts are the empty one, control characters and bytes that are not well-formed
  // UTF-8. Hangul and a four-byte character pass, so the check is not limited to ASCII.
  struct Case {
    std::string text;
    bool ok;
  } cases[] = {{"Ada", true},
               {"", false},
               {"a\tb", false},
               {"\x7f", false},
               {"한국어", true},
               {"\xc0\xaf", false},
               {"\xe2\x82", false},
               {"\xed\xa0\x80", false},
               {"\xc2\x85", false},
               {"\xf4\x90\x80\x80", false},
               {"\xf0\x9f\x98\x80", true}};
  for (const Case& c : cases) EXPECT_EQ(Printable(c.text, 40), c.ok) << c.text;
  // The limit itself is allowed: 40 passes and 41 does not.
  EXPECT_TRUE(Printable(std::string(40, 'a'), 40));
  EXPECT_FALSE(Printable(std::string(41, 'a'), 40));
}

TEST(ServicesFolderTest, ADamagedOrForeignDatabaseIsRefusedAndLeftAsItWas) {
  TempDir dir{"services-damaged"};
  {
    ff::ServicesFolder db(dir.path, true);
    db.report("b", "Ada", 5, 1);
  }
  const auto file = dir.path / ff::ServicesFolder::kFileName;
  std::string bytes = readBytes(file);
  ASSERT_GT(bytes.size(), 4096u);
  // The first 4096 bytes, SQLite's header among them, stay as they were. The file still looks like
  // a database, so the damage has to be found further in.
  for (std::size_t i = 4096; i < 4096 + 400; ++i) bytes[i] = static_cast<char>(0xA5);
  writeBytes(file, bytes);
  EXPECT_THROW(ff::ServicesFolder(dir.path, true), ff::ServicesError);
  EXPECT_EQ(readBytes(file), bytes) << "refused without harm";
  // Here even the header is missing, the plainer case of a foreign file.
  writeBytes(file, "not a database at all, just text that goes on for a while............");
  EXPECT_THROW(ff::ServicesFolder(dir.path, true), ff::ServicesError);
}

TEST(ServicesFolderTest, AFileWhoseMakingWasCutShortIsMadeAgainAndAForeignOneStaysRefused) {
  TempDir dir{"services-cut-short"};
  const auto file = dir.path / ff::ServicesFolder::kFileName;
  // A game killed between creating the file and committing its tables leaves it empty.
  writeBytes(file, "");
  {
    ff::ServicesFolder db(dir.path, false);
    db.report("b", "Ada", 5, 1);
  }
  // The remade file opens again, and a slot nobody wrote reads as empty and not as an error.
  EXPECT_EQ(ff::ServicesFolder(dir.path, false).read("Ada", "My_Saved_Game").bytes, "");
  // Another program's database, tables and all, is not ours to take over.
  std::filesystem::remove(file);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // One table is what sets this file apart from the empty one above: it holds somebody's data, so
  // it must be neither remade nor changed.
  ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE notes(x)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  const std::string before = readBytes(file);
  EXPECT_THROW(ff::ServicesFolder(dir.path, false), ff::ServicesError);
  EXPECT_EQ(readBytes(file), before);
}

TEST(ServicesFolderTest, TheFolderAndItsDatabaseAreThePlayersAloneWhateverTheUmask) {
  TempDir dir{"services-modes"};
  // Gives the nine permission bits, or -1 if the path cannot be read, so a missing file fails the
  // comparison.
  const auto mode = [](const std::filesystem::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
  };
  // With a mask of 0 nothing is taken away from the modes asked for, so what is seen is the code's
  // own doing. The mask belongs to the whole process and is put back at the end.
  const mode_t old = ::umask(0);
  {
    ff::ServicesFolder db(dir.path / "made", true);
    db.report("b", "Ada", 5, 1);
    EXPECT_EQ(mode(dir.path / "made"), 0700);
    EXPECT_EQ(mode(dir.path / "made" / ff::ServicesFolder::kFileName), 0600);
    // Checked while the database is open, because SQLite removes the -wal file when the last
    // connection closes.
    EXPECT_EQ(mode(dir.path / "made" / (std::string(ff::ServicesFolder::kFileName) + "-wal")), 0600);
  }
  // An older start's database is tightened; the folder the player made keeps its mode.
  const auto file = dir.path / "made" / ff::ServicesFolder::kFileName;
  ::chmod(file.c_str(), 0644);
  ::chmod((dir.path / "made").c_str(), 0755);
  { ff::ServicesFolder db(dir.path / "made", false); }
  // Opening tightens the file from 0644 to 0600, while the existing folder stays at 0755.
  EXPECT_EQ(mode(file), 0600);
  EXPECT_EQ(mode(dir.path / "made"), 0755);
  ::umask(old);
}

TEST_F(OptionsFixture, AFolderThatDoesNotAnswerFailsWithinTheTimeOutAndTheBattleRunsOn) {
  // Shortened from the fixture's 2000 ms so that the test need not wait long for the client to
  // give up.
  services.timeout = std::chrono::milliseconds(300);
  launch([](GameData& g) { g.MAX_DUNGEON = 10; });
  signIn();
  // The database turns into a FIFO nobody writes: reading it blocks for good.
  const auto file = folder.path / ff::ServicesFolder::kFileName;
  std::filesystem::remove(file);
  // SQLite's side files belong to the database just removed and must not be left beside its
  // replacement.
  std::filesystem::remove(folder.path / "services.sqlite3-wal");
  std::filesystem::remove(folder.path / "services.sqlite3-shm");
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  const auto t0 = std::chrono::steady_clock::now();
  const int wave = g().NowWave;
  opt().tosave();  // opens the slot
  // Ends once the client gives up on the call, even though the thread reading the FIFO is still
  // blocked.
  settle();
  const auto waited = std::chrono::steady_clock::now() - t0;
  // Well above the 300 ms time-out, to leave room for a slow machine, yet it still fails if the
  // call waits for good.
  EXPECT_LT(waited, std::chrono::seconds(3));
  EXPECT_FALSE(services.Check_Bool_Opend());
  frames(600);
  EXPECT_GE(g().NowWave, wave) << "the battle keeps running";
  EXPECT_EQ(g().Popup_State, battle_popup::None);
  // A writer lets the stuck thread go.
  const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
  // Opened without blocking, so the test does not hang itself: with no reader the open fails and
  // there is nothing to release. Otherwise one byte and the close end the blocked read.
  if (fd >= 0) {
    (void)!::write(fd, "x", 1);
    ::close(fd);
  }
}

TEST(OpenLinkTest, OnlyWebAddressesAreOpened) {
  // Two of these have a web scheme and are refused for the space or line feed in them, so checking
  // the scheme alone would not pass.
  for (const char* bad : {"", "file:///etc/passwd", "javascript:alert(1)", "https://a b", "http://x\n", "ftp://host"})
    EXPECT_FALSE(OpenLink(bad)) << bad;
}

}  // namespace
}  // namespace fftest
