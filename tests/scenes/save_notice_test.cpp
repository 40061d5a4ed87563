// A saved game found damaged at start-up is told to the player on the battle screen, once, in
// their language, with what was played instead.
#include "scenes/save_notice.hpp"

#include <gtest/gtest.h>

#include <string>

#include "battle/battle_fixture.hpp"
#include "record/data_manager.hpp"
#include "record/pref_vault.hpp"
#include "tables/data_table_manager.hpp"

namespace {

class SaveNoticeTest : public fftest::BattleFixture {
 protected:
  const record::SlotKeys slot = record::slotKeys(DataManager::kRecordKey);

  bool shown() const { return Save_Notice::instance && Save_Notice::instance->OB_NOTICE->activeInHierarchy(); }
  std::string text() const { return Save_Notice::instance->Label_Notice->text; }
  std::string table(int n) const { return DataTableManager::instance->GetLanguageData(n); }
  // Two saves, then the newer one damaged: one flipped character only the checksum notices.
  void damageTheNewestOfTwoSaves() {
    launch();
    DataManager::Instance().gameData.gold = 100;
    ASSERT_TRUE(DataManager::Instance().SaveData());
    DataManager::Instance().gameData.gold = 200;
    ASSERT_TRUE(DataManager::Instance().SaveData());
    game.stop();
    std::string value = store.getString(slot.value);
    value[value.size() / 2] = value[value.size() / 2] == 'A' ? 'B' : 'A';
    store.setString(slot.value, value);
  }
};

TEST_F(SaveNoticeTest, ARecordThatReadsIsNotMentioned) {
  launch();
  frames(2);
  EXPECT_FALSE(shown());
  launch();
  frames(2);
  EXPECT_FALSE(shown());
}

TEST_F(SaveNoticeTest, AnEarlierSaveTakingTheDamagedOnesPlaceIsToldOnce) {
  damageTheNewestOfTwoSaves();
  launch();
  frames(2);
  EXPECT_EQ(DataManager::Instance().gameData.gold, 100);
  ASSERT_TRUE(shown());
  EXPECT_EQ(text(), table(980));
  EXPECT_EQ(text().rfind("A damaged save was kept aside.", 0), 0u) << text();

  // The battle loaded again in the same run (after a defeat, a language change) says nothing more.
  engine->loadScene("GamePlay");
  frames(2);
  EXPECT_FALSE(shown());
  // Nor does the next start: the store was mended.
  launch();
  frames(2);
  EXPECT_FALSE(shown());
}

TEST_F(SaveNoticeTest, ANewGameInPlaceOfAnUnreadableOneIsToldInThePlayersLanguage) {
  store.setString(slot.value, "this is not a stored record");
  store.setInt("Language", 1);
  launch();
  frames(2);
  ASSERT_TRUE(shown());
  EXPECT_EQ(text(), table(981));
  EXPECT_NE(text().find("새 게임"), std::string::npos) << text();
  EXPECT_EQ(DataManager::Instance().gameData.SoulStone, 5) << "a new player's record";
}

TEST_F(SaveNoticeTest, ATapOrTenSecondsOfPlayPutItAway) {
  for (const bool tap : {true, false}) {
    SCOPED_TRACE(tap ? "tap" : "time");
    store.deleteAll();
    store.setString(slot.value, "broken");
    launch();
    frames(2);
    ASSERT_TRUE(shown());
    if (tap) {
      const ff::Vec2 at = Save_Notice::instance->OB_NOTICE->get<ff::Collider>()->worldBox().center;
      engine->pointerMove(at);
      engine->pointerDown(at);
      engine->pointerUp(at);
      frames(1);
      EXPECT_FALSE(shown());
    } else {
      seconds(9);
      EXPECT_TRUE(shown());
      seconds(1.1);
      EXPECT_FALSE(shown());
    }
  }
}

}  // namespace
