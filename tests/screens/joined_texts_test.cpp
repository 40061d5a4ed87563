// Texts the battle screen joins from a table text and a number: spaced as the language writes
// them, and one form of the level wherever a level is shown. (The party damage's colon is in
// the menu's label tests.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/feedback.hpp"
#include "battle/monster_script.hpp"
#include "rules/data_base_script.hpp"
#include "screens/menu_fixture.hpp"
#include "screens/shop_script_ingame.hpp"

namespace {

using fftest::MenuFixture;

class JoinedTexts : public MenuFixture {
 protected:
  std::vector<std::string> messages() {
    std::vector<std::string> texts;
    for (const ff::Object* o : EffectManager::instance->UiRoot->children())
      if (o->name == "SystemMessage" && !o->destroyed()) texts.push_back(o->getInChildren<ff::Label>()->text);
    return texts;
  }
};

TEST_F(JoinedTexts, GoldBoughtWithGemsReadsAmountSpaceGold) {
  launch([](GameData& d) { d.gem = 100; });
  Shop_Script_InGame::instance->GetGold(0);
  const auto texts = messages();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find(" Gold"), std::string::npos) << texts[0];
  EXPECT_EQ(texts[0].rfind("+", 0), 0u) << texts[0];
}

TEST_F(JoinedTexts, LevelsReadTheSameInTheHeroListAndOverTheFighters) {
  launch([](GameData& d) { d.HeroLv[2] = 17; });
  frames(2);
  const std::string list = ui().Label_Lv_Player[2]->text;
  const ff::Object* plate = g().Hero(2)->Bar_Lv;
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(list, "LV.17");
  EXPECT_EQ(plate->getInChildren<ff::Label>()->text, list);
}

}  // namespace
