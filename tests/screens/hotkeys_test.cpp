// The battle's keys against the real battle scene: each acts where a tap would and nowhere else.
#include "screens/hotkeys.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/monster_script.hpp"
#include "record/data_stream_manager.hpp"
#include "rules/data_base_script.hpp"
#include "screens/menu_fixture.hpp"

namespace fftest {
namespace {

class HotkeyTest : public MenuFixture {
 protected:
  // The battle scene itself, as the game starts it.
  void start(const std::function<void(GameData&)>& edit = {}) {
    game.stop();
    store.setInt("HELP", 1);
    store.setInt("REVIEW", 1);
    fx::SetLooks(game.start(), true);
    game.load("GamePlay", edit);
  }
  void key(ff::Key k) {
    engine->keyPress(k);
    frames(1);
  }
  Hotkeys& keys() { return *object("Hotkeys").get<Hotkeys>(); }
  void charge(int h) {
    g().Skill_Time_Stream[static_cast<std::size_t>(h)] = g().Skill_Time[static_cast<std::size_t>(h)];
  }
  bool charged(int h) {
    return g().Skill_Time_Stream[static_cast<std::size_t>(h)] >= g().Skill_Time[static_cast<std::size_t>(h)];
  }
  MonsterScript& hero(int h) { return *g().Hero(h); }
  static ff::Key digit(int h) { return static_cast<ff::Key>(static_cast<int>(ff::Key::Digit1) + h); }
  // Every floor reached: no tab is locked.
  static void allTabsOpen(GameData& d) { d.MAX_DUNGEON = 200; }
};

// What covers the battle in each refusal, and how it is put there.
struct Cover {
  const char* what;
  std::function<void(Game_Script&, Game_Script_UI&)> put;
};
const std::vector<Cover>& covers() {
  static const std::vector<Cover> list = {
      {"the pause page", [](Game_Script&, Game_Script_UI& m) { m.topause_new(); }},
      {"the quests", [](Game_Script&, Game_Script_UI& m) { m.toquest(); }},
      {"the help, which freezes the game", [](Game_Script&, Game_Script_UI& m) { m.tohelp(); }},
      {"the battle's records popup", [](Game_Script& g, Game_Script_UI&) { g.toinfor(); }},
      {"the leave question", [](Game_Script& g, Game_Script_UI&) { g.toexit_inven(); }},
  };
  return list;
}

TEST_F(HotkeyTest, DigitsCastEachHerosChargedSkillAndNothingElse) {
  start();
  for (int h = 0; h < 5; ++h) {
    SCOPED_TRACE(h);
    for (int other = 0; other < 5; ++other) charge(other);
    key(digit(h));
    EXPECT_FALSE(charged(h)) << "the key casts its own hero's skill";
    for (int other = 0; other < 5; ++other) {
      if (other != h) {
        EXPECT_TRUE(charged(other)) << "and no other: " << other;
      }
    }
  }
  // Still charging: the key, like the tap, does nothing.
  g().Skill_Time_Stream[2] = 0;
  key(ff::Key::Digit3);
  EXPECT_FALSE(charged(2));
}

TEST_F(HotkeyTest, DigitsAreRefusedUnderEveryOverlayAndPopup) {
  for (const Cover& c : covers()) {
    SCOPED_TRACE(c.what);
    start();
    c.put(g(), ui());
    frames(1);
    charge(0);
    key(ff::Key::Digit1);
    EXPECT_TRUE(charged(0));
  }
}

TEST_F(HotkeyTest, ADigitRevivesAFallenHeroForASoulStoneAsATapOnItWould) {
  start([](GameData& d) { d.SoulStone = 2; });
  g().SoulStone = 2;
  hero(1).Death_Bool = true;
  key(ff::Key::Digit2);
  EXPECT_FALSE(hero(1).Death_Bool);
  EXPECT_EQ(g().SoulStone, 1);

  // Under an overlay the fallen hero stays down and the stone stays.
  hero(1).Death_Bool = true;
  ui().topause_new();
  frames(1);
  key(ff::Key::Digit2);
  EXPECT_TRUE(hero(1).Death_Bool);
  EXPECT_EQ(g().SoulStone, 1);

  // Without a stone nothing is spent and nobody rises.
  ui().tox_charinfor();
  g().SoulStone = 0;
  frames(1);
  key(ff::Key::Digit2);
  EXPECT_TRUE(hero(1).Death_Bool);
  EXPECT_EQ(g().SoulStone, 0);
}

// What the pause must hold still, read off the battle and its clocks.
struct Moving {
  int wave;
  double gold;
  float buff, ticket, charge, played;
  bool operator==(const Moving&) const = default;
};

TEST_F(HotkeyTest, SpaceHoldsTheWholeBattleStillUntilSpaceATapOrTheBackKey) {
  auto running = [](GameData& d) {
    d.BuffTime.assign(20, 0);
    d.BuffTime[0] = 500;  // a buff with time left
    d.RaidTicket = 0;     // the free ticket counting down
    d.RaidTime = 250;
  };
  auto now = [&] {
    const DataStreamManager& t = *DataStreamManager::instance;
    return Moving{g().NowWave, g().GOLD, t.TimeBuff[0], t.Time_raid_T, g().Skill_Time_Stream[0], g().TIME_STREAM};
  };
  // Ten game seconds of frames, from a battle already running.
  constexpr int kTenSeconds = 600;
  struct Way {
    const char* what;
    std::function<void()> goOn;
  };
  const Way ways[] = {{"Space again", [this] { key(ff::Key::Space); }},
                      {"a tap anywhere", [this] { tap("UI_POPUP_2"); }},
                      {"the back key", [this] {
                         engine->backKey();
                         frames(1);
                       }}};
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    start(running);
    frames(kTenSeconds);
    const Moving before = now();
    const float scale = engine->time().timeScale;
    ASSERT_GT(scale, 0.0f);
    key(ff::Key::Space);
    EXPECT_EQ(g().Popup_State, battle_popup::Pause);
    EXPECT_TRUE(shown("UI_POPUP_2"));
    EXPECT_TRUE(engine->audio().musicMuted()) << "the music stops";
    const Moving held = now();
    frames(kTenSeconds);
    EXPECT_EQ(now(), held) << "nothing moves while it holds";
    EXPECT_EQ(engine->time().timeScale, 0.0f);

    // The cover takes the other keys and every tap but its own.
    key(ff::Key::Digit1);
    key(ff::Key::Q);
    EXPECT_EQ(g().Popup_State, battle_popup::Pause);
    EXPECT_EQ(ui().UI_State_All, menu_overlay::None);

    way.goOn();
    EXPECT_EQ(g().Popup_State, battle_popup::None);
    EXPECT_EQ(engine->time().timeScale, scale) << "at the speed it had";
    EXPECT_FALSE(engine->audio().musicMuted());
    frames(kTenSeconds);
    const Moving after = now();
    EXPECT_LT(after.buff, held.buff) << "the clocks go on";
    EXPECT_LT(after.ticket, held.ticket);
    EXPECT_GT(after.played, held.played);
    EXPECT_NE(before, held) << "and the battle had been moving before the pause";
  }
}

TEST_F(HotkeyTest, SpaceDoesNotPauseUnderTheMenusPageWhichLetsTheBattleRunOn) {
  start();
  tap("UI_ALL_ACTIVE/Btn_Pause");
  ASSERT_EQ(ui().UI_State_All, menu_overlay::Pause);
  const float before = g().TIME_STREAM;
  frames(60);
  EXPECT_GT(g().TIME_STREAM, before) << "the menu's page freezes nothing";
  key(ff::Key::Space);
  EXPECT_EQ(g().Popup_State, battle_popup::None);
  EXPECT_GT(engine->time().timeScale, 0.0f);
}

TEST_F(HotkeyTest, QOpensTheQuestsAndClosesThemAgain) {
  start();
  key(ff::Key::Q);
  EXPECT_EQ(ui().UI_State_All, menu_overlay::Quests);
  key(ff::Key::Q);
  EXPECT_EQ(ui().UI_State_All, menu_overlay::None);
}

TEST_F(HotkeyTest, SpaceQTabAndMAreRefusedUnderWhatTheyDoNotOwn) {
  // Q may close only the quests; the others act under nothing (Space pauses only the bare field).
  const std::vector<std::pair<ff::Key, const char*>> keysAndOwnCover = {
      {ff::Key::Space, ""}, {ff::Key::Q, "the quests"}, {ff::Key::Tab, ""}, {ff::Key::ShiftTab, ""}, {ff::Key::M, ""}};
  for (const auto& [k, own] : keysAndOwnCover) {
    for (const Cover& c : covers()) {
      if (std::string(c.what) == own) continue;
      SCOPED_TRACE(std::string(ff::keyName(k)) + " under " + c.what);
      start();
      g().GOLD = 1e9;
      c.put(g(), ui());
      frames(1);
      const int overlay = ui().UI_State_All, popup = g().Popup_State, tab = ui().UI_State;
      const double gold = g().GOLD;
      key(k);
      EXPECT_EQ(ui().UI_State_All, overlay);
      EXPECT_EQ(g().Popup_State, popup);
      EXPECT_EQ(ui().UI_State, tab);
      EXPECT_EQ(g().GOLD, gold);
    }
  }
}

TEST_F(HotkeyTest, TabStepsThroughTheBottomTabsLeftToRightAndShiftTabBack) {
  start(allTabsOpen);
  std::vector<int> forward, back;
  for (std::size_t i = 0; i < Hotkeys::kTabOrder.size(); ++i) {
    key(ff::Key::Tab);
    forward.push_back(ui().UI_State);
  }
  EXPECT_EQ(forward, (std::vector<int>{6, 1, 5, 3, 2, 4, 0}));
  for (std::size_t i = 0; i < Hotkeys::kTabOrder.size(); ++i) {
    key(ff::Key::ShiftTab);
    back.push_back(ui().UI_State);
  }
  EXPECT_EQ(back, (std::vector<int>{4, 2, 3, 5, 1, 6, 0}));
  EXPECT_TRUE(ui().UI_INVEN[0]->activeInHierarchy());

  // From the rebirth page, which has no tab: Tab to the first, Shift+Tab to the last.
  ui().Select_Bot(bottom_tab::Rebirth);
  key(ff::Key::Tab);
  EXPECT_EQ(ui().UI_State, 0);
  ui().Select_Bot(bottom_tab::Rebirth);
  key(ff::Key::ShiftTab);
  EXPECT_EQ(ui().UI_State, 4);
}

TEST_F(HotkeyTest, TabPassesOverLockedTabs) {
  start();  // a new player: armor, artifacts and the dungeon are locked
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    key(ff::Key::Tab);
    seen.push_back(ui().UI_State);
  }
  EXPECT_EQ(seen, (std::vector<int>{6, 1, 4, 0}));
  key(ff::Key::ShiftTab);
  EXPECT_EQ(ui().UI_State, 4);
  key(ff::Key::ShiftTab);
  EXPECT_EQ(ui().UI_State, 1);
}

TEST_F(HotkeyTest, MBuysManyLevelsOfTheCheapestHeroFromAnyPage) {
  // Hero 3 is far behind the others, so its next level is the cheapest.
  start([](GameData& d) { d.HeroLv = {300, 300, 300, 0, 300}; });
  const int many = DataBaseScript::instance->Get_Upgrade_Multy_Numb(store.getInt("UPGRADE_MULTY"));
  ASSERT_GT(many, 1);
  ui().Select_Bot(bottom_tab::Shop);
  g().GOLD = 1e15;
  const std::vector<int> before = rec().HeroLv;
  key(ff::Key::M);
  std::vector<int> expected = before;
  expected[3] += many;
  EXPECT_EQ(rec().HeroLv, expected);
  EXPECT_LT(g().GOLD, 1e15);

  // No gold for even one level: nothing is bought.
  g().GOLD = 0;
  key(ff::Key::M);
  EXPECT_EQ(rec().HeroLv, expected);
}

TEST_F(HotkeyTest, KeysDoNothingWhileTheMenuIsHiddenForADefeat) {
  start();
  g().GOLD = 1e9;
  ui().HideMenu();
  frames(1);
  for (ff::Key k : {ff::Key::Q, ff::Key::Tab, ff::Key::M}) key(k);
  EXPECT_EQ(ui().UI_State_All, menu_overlay::None);
  EXPECT_EQ(ui().UI_State, 0);
  EXPECT_EQ(g().GOLD, 1e9);
}

TEST_F(HotkeyTest, TheKeysHelpPageOpensFromThePausePageAndClosesBackToIt) {
  start();
  tap("UI_ALL_ACTIVE/Btn_Pause");
  tap("Row_Keys/tohelp_keys");
  EXPECT_EQ(ui().UI_State_All, menu_overlay::Help);
  EXPECT_EQ(ui().UI_Inven_all_help_state, keys().Help_Page);
  EXPECT_EQ(keys().Help_Page + 1, static_cast<int>(ui().UI_INVEN_ALL_HELP_INVEN.size())) << "the last page";
  EXPECT_TRUE(shown("UI_INVEN_ALL_4_Help/Help_Keys"));
  EXPECT_EQ(engine->time().timeScale, 0.0f);
  tap("UI_INVEN_ALL_4_Help/OB_BTN_HELP_RIGHT_X");
  frames(1);
  EXPECT_EQ(ui().UI_State_All, menu_overlay::Pause);
  EXPECT_GT(engine->time().timeScale, 0.0f);

  // The help's own button reaches the page too, and closing it there goes back to the battle.
  ui().tox_charinfor();
  tap("UI_ALL_ACTIVE/Btn_Help");
  for (int i = 0; i < keys().Help_Page; ++i) tap("UI_INVEN_ALL_4_Help/OB_BTN_HELP_RIGHT");
  EXPECT_TRUE(shown("UI_INVEN_ALL_4_Help/Help_Keys"));
  tap("UI_INVEN_ALL_4_Help/OB_BTN_HELP_RIGHT_X");
  frames(1);
  EXPECT_EQ(ui().UI_State_All, menu_overlay::None);
}

}  // namespace
}  // namespace fftest
