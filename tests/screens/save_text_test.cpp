// The save as text on the options page: exported to the clipboard (a headless run keeps one of
// its own) and to the save file, imported back after the comparison with a restore point, and
// every text the store's import refuses refused with the reason and nothing changed.
#include <gtest/gtest.h>

#include "battle/battle_states.hpp"
#include "platform/clipboard.hpp"
#include "platform/files.hpp"
#include "record/pref_vault.hpp"
#include "record/record_limits.hpp"
#include "record/restore_points.hpp"
#include "screens/game_script_option.hpp"
#include "screens/menu_fixture.hpp"
#include "support/store_files.hpp"

namespace fftest {
namespace {

class SaveTextFixture : public MenuFixture {
 protected:
  TempDir folder{"save-text"};
  SaveTextFixture() { ff::setSaveTextFile(folder.path / "exported-save.txt"); }
  ~SaveTextFixture() override {
    game.stop();
    ff::setSaveTextFile({});
    ff::setClipboardText("");
  }
  Game_Script_Option& opt() { return *Game_Script_Option::instance; }
  std::string message() {
    std::string last;
    for (ff::Object* o : object("UI Root").children())
      if (o->name == "SystemMessage" && !o->destroyed())
        if (auto* l = o->getInChildren<ff::Label>()) last = l->text;
    return last;
  }
  std::size_t restorePoints() { return record::restorePoints(store, record::slotKeys("gameData")).size(); }
  std::string stored(const GameData& g) { return PrefVaultPro2::GetStringData("gameData", g); }
};

TEST_F(SaveTextFixture, AnExportedSaveComesBackThroughTheClipboardAfterTheComparison) {
  launch([](GameData& g) {
    g.gem = 777;
    g.MAX_DUNGEON = 30;
  });
  for (const char* button : {"toexport_save", "toexport_file", "toimport_save"})
    EXPECT_NE(engine->find(std::string("UI Root/UI_ALL_ACTIVE/UI_INVEN_ALL_2_Pause/Scroll/Row_SaveText/") + button),
              nullptr)
        << button;
  opt().toexport_save();
  EXPECT_EQ(message(), "The save is on the clipboard.");
  const std::string text = ff::clipboardText();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(PrefVaultPro2::GetClass_String<GameData>("gameData", text).gem, 777);

  // Played on: the record here moves away from the exported one.
  launch([](GameData& g) { g.gem = 5; });
  const std::size_t pointsBefore = restorePoints();
  // A paste keeps the line breaks a mail or a chat put into it.
  ff::setClipboardText("  " + text.substr(0, 40) + "\r\n" + text.substr(40) + "\n");
  opt().toimport_save();
  frames(2);  // the popup's captions take their texts as it first shows
  EXPECT_EQ(g().Popup_State, battle_popup::LoadConfirm);
  ASSERT_TRUE(opt().OB_LOAD_COMPARE->activeSelf());
  EXPECT_EQ(opt().Label_Load_Title->text, "Load the imported save here?");
  EXPECT_EQ(opt().Label_Compare[0][6]->text, "5");
  EXPECT_EQ(opt().Label_Compare[1][6]->text, "777");
  EXPECT_EQ(opt().Label_Compare_Other->text, "Imported save");
  EXPECT_EQ(opt().Label_Compare_Apply->text, "Use the imported save");
  EXPECT_EQ(rec().gem, 5) << "nothing changes before the choice";
  EXPECT_EQ(restorePoints(), pointsBefore);

  opt().to_cloud_apply();
  EXPECT_EQ(engine->sceneName(), "Loading");
  EXPECT_EQ(DataManager::Instance().gameData.gem, 777);
  EXPECT_EQ(restorePoints(), pointsBefore + 1) << "the record it replaced is a restore point";
}

TEST_F(SaveTextFixture, TheSaveFileIsThePlayersAndIsReadWhenTheClipboardIsEmpty) {
  launch([](GameData& g) { g.gem = 321; });
  opt().toexport_file();
  const auto file = folder.path / "exported-save.txt";
  EXPECT_EQ(message(), "The save is written to " + file.string());
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  launch([](GameData& g) { g.gem = 1; });
  ff::setClipboardText("");
  opt().toimport_save();
  ASSERT_EQ(g().Popup_State, battle_popup::LoadConfirm);
  EXPECT_EQ(opt().Label_Compare[0][6]->text, "1");
  EXPECT_EQ(opt().Label_Compare[1][6]->text, "321");
  opt().to_cloud_apply();
  EXPECT_EQ(DataManager::Instance().gameData.gem, 321);

  // The cloud's comparison afterwards is titled for the cloud again.
  launch();
  opt().loadend(stored(rec()));
  frames(2);
  EXPECT_EQ(opt().Label_Compare_Other->text, "Cloud save");
  EXPECT_EQ(opt().Label_Load_Title->text, "Load the cloud save here?");
}

TEST_F(SaveTextFixture, WhatTheStoresImportRefusesIsRefusedNamingWhyWithNothingChanged) {
  launch([](GameData& g) { g.gem = 50; });
  GameData wrong;
  wrong.gem = -1;
  GameData good;
  good.gem = 3;
  const std::string goodText = PrefVaultPro2::GetStringData("gameData", good);
  struct Case {
    const char* name;
    std::string text;
    std::string said;  // the start of the message
  };
  const Case cases[] = {
      {"nothing", "", "There is no save on the clipboard or in the save file."},
      {"white space only", " \n\t", "There is no save on the clipboard or in the save file."},
      {"too large", std::string(record::kMaxStoredValue + 1, 'A'), "The save is larger than the game reads"},
      {"not Base64", "this is not a save", "The save could not be read; nothing was changed. ("},
      {"cut short", goodText.substr(0, goodText.size() / 2), "The save could not be read; nothing was changed. ("},
      {"out of range", PrefVaultPro2::GetStringData("gameData", wrong),
       "The save holds what the game cannot use; nothing was changed. (gem"},
  };
  const std::size_t pointsBefore = restorePoints();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ff::setClipboardText(c.text);
    opt().toimport_save();
    EXPECT_EQ(message().rfind(c.said, 0), 0u) << message();
    EXPECT_NE(g().Popup_State, battle_popup::LoadConfirm);
    EXPECT_TRUE(opt().Cloud_Text.empty());
    opt().to_cloud_apply();  // a stray tap applies nothing
    EXPECT_EQ(rec().gem, 50);
    EXPECT_EQ(engine->sceneName(), "MenuTest");
  }
  EXPECT_EQ(restorePoints(), pointsBefore);
  // A save file larger than the game reads is refused as the clipboard's is.
  ff::setClipboardText("");
  ff::writePrivateFile(folder.path / "exported-save.txt", std::string(record::kMaxStoredValue + 10, 'A'));
  opt().toimport_save();
  EXPECT_EQ(message().rfind("The save is larger than the game reads", 0), 0u) << message();
}

}  // namespace
}  // namespace fftest
