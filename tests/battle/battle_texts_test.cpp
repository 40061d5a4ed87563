// The battle's own words come from the text table in the player's language, and a wiped
// party's defeat is watched without the menu in the way.
#include <string>

#include "battle/fx_calls.hpp"
#include "battle_fixture.hpp"
#include "platform/widgets.hpp"
#include "screens/game_script_ui.hpp"
#include "tables/data_table_manager.hpp"
#include "tables/font_manager.hpp"

namespace fftest {
namespace {

class BattleTexts : public BattleFixture {
 protected:
  const ff::Label& label(const char* path) {
    const ff::Object* o = engine->find(path);
    EXPECT_NE(o, nullptr) << path;
    static const ff::Label none{};
    const ff::Label* l = o ? o->get<ff::Label>() : nullptr;
    EXPECT_NE(l, nullptr) << path;
    return l ? *l : none;
  }
  std::string L(int n) { return DataTableManager::instance->GetLanguageData(n); }
};

TEST_F(BattleTexts, KoreanPlayerReadsStageAndPopupsInKorean) {
  // A new record takes the device's language, so the player switches to Korean afterwards.
  launch([&](GameData& d) {
    d.ClearStage = 27;
    store.setInt("Language", 1);
  });
  ASSERT_NE(DataTableManager::instance, nullptr);
  EXPECT_EQ(label("UI Root/Stage/Label_Stage").text, "스테이지 3 - 7");
  EXPECT_EQ(label("UI Root/Stage/Label_Stage").font, FontManager::Font(1)) << "Hangul needs its own font";

  struct Row {
    const char* path;
    int text;
  } rows[] = {
      {"UI Root/UI_POPUP_2/Box/Title", 1900},
      {"UI Root/UI_POPUP_2/Box/Hint", 1901},
      {"UI Root/UI_POPUP_5/Box/Title", 939},
      {"UI Root/UI_POPUP_5/Box/Rebirths", 940},
      {"UI Root/UI_POPUP_5/Box/Best floor", 941},
      {"UI Root/UI_POPUP_5/Box/Play time", 942},
      {"UI Root/UI_POPUP_5/Box/Monsters defeated", 943},
      {"UI Root/UI_POPUP_5/Box/Floors cleared", 944},
      {"UI Root/UI_POPUP_5/Box/Rewards claimed", 945},
      {"UI Root/UI_POPUP_8/Box/Title", 946},
      {"UI Root/UI_POPUP_8/Box/Hint", 947},
  };
  // A popup reads its texts when it is first shown.
  for (int p : {2, 5, 8}) g().UI_POPUP[static_cast<std::size_t>(p)]->setActive(true);
  frames(1);
  for (const auto& r : rows) {
    const ff::Label& l = label(r.path);
    EXPECT_EQ(l.text, L(r.text)) << r.path;
    EXPECT_EQ(l.font, FontManager::Font(1)) << r.path;
  }
  EXPECT_EQ(label("UI Root/UI_POPUP_5/Box/Title").text, "기록");
}

TEST_F(BattleTexts, BossWaveKeepsItsRedMarkInTheTableWord) {
  launch([&](GameData& d) {
    d.ClearStage = 30;
    store.setInt("Language", 1);
  });
  EXPECT_EQ(label("UI Root/Stage/Label_Stage").text, "스테이지 3 [FF5A4A]" + L(373) + "[-]");
}

TEST_F(BattleTexts, AWipedPartyHidesTheMenuUntilTheReload) {
  launch();
  ASSERT_NE(Game_Script_UI::instance, nullptr);
  ff::Object* menu = Game_Script_UI::instance->UI_ALL_ACTIVE;
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->activeSelf());
  wipeParty();
  ASSERT_TRUE(runUntil([&] { return g().Bool_GameOver; }, 2));
  EXPECT_FALSE(menu->activeSelf());
  ASSERT_TRUE(runUntil(
      [&] {
        return engine->sceneName() == "GamePlay" && Game_Script::instance && Game_Script::instance->started() &&
               !Game_Script::instance->Bool_GameOver;
      },
      12));
  frames(1);
  ASSERT_NE(Game_Script_UI::instance, nullptr);
  ASSERT_NE(Game_Script_UI::instance->UI_ALL_ACTIVE, nullptr);
  EXPECT_TRUE(Game_Script_UI::instance->UI_ALL_ACTIVE->activeSelf()) << "the reload brings the menu back";
}

// The same wipe in a run that draws nothing has no menu to hide and must not trip over it.
TEST_F(BattleTexts, AWipeWithoutAMenuOnlyEndsTheFight) {
  looks = false;
  launch();
  wipeParty();
  EXPECT_TRUE(runUntil([&] { return g().Bool_GameOver; }, 2));
}

}  // namespace
}  // namespace fftest
