// Every text the game draws stays inside its label's box, in all eleven languages, for a new
// player and for a record of extreme values: each scene, each page, overlay and popup, the
// combat feedback, and the header's counters, which must never touch each other or their icons.
// Measured with the real fonts through the offscreen software renderer (no display needed).
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "activities/fast_quest.hpp"
#include "activities/reward_history.hpp"
#include "battle/battle_states.hpp"
#include "battle/game_script.hpp"
#include "battle/plus_script.hpp"
#include "boss/gamescript_boss.hpp"
#include "flow/lobby_script.hpp"
#include "flow/policy.hpp"
#include "flow/select_script.hpp"
#include "platform/sdl/renderer.hpp"
#include "platform/widgets.hpp"
#include "record/data_manager.hpp"
#include "record/purse.hpp"
#include "record/record_limits.hpp"
#include "screens/game_script_ui.hpp"
#include "screens/pages_options.hpp"
#include "screens/upgrade_rows.hpp"
#include "support/launcher.hpp"
#include "tables/data_table_manager.hpp"
#include "tables/text_numbers.hpp"

namespace fftest {
namespace {

// The device languages that make a new player's language index 0..10.
constexpr const char* kLanguages[11] = {"English", "Korean",     "Japanese",   "Chinese", "Thai",   "Indonesian",
                                        "Russian", "Vietnamese", "Portuguese", "German",  "Turkish"};

// A whole pixel of rounding either way is not an overflow.
constexpr float kSlack = 1.0f;
// The smallest a text may be set to fit, as a share of the size its label is made for.
constexpr float kReadableShare = 0.6f;

struct Rect {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool overlaps(const Rect& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
  bool inside(const Rect& o) const {
    return left >= o.left - kSlack && right <= o.right + kSlack && top >= o.top - kSlack && bottom <= o.bottom + kSlack;
  }
};

std::string show(const Rect& r) {
  std::ostringstream s;
  s << "[" << r.left << ", " << r.top << " .. " << r.right << ", " << r.bottom << "]";
  return s.str();
}

Rect around(ff::Vec2 anchor, ff::Vec2 size, ff::Align align) {
  const float left = align == ff::Align::Left    ? anchor.x
                     : align == ff::Align::Right ? anchor.x - size.x
                                                 : anchor.x - size.x / 2;
  return {left, anchor.y - size.y / 2, left + size.x, anchor.y + size.y / 2};
}

// A record as far as the game lets it go: amounts past 10^15, levels and counters at their limits.
void Extreme(GameData& g) {
  g.gold = 9.87654321e17;
  g.gem = 1.2345678901234e15;
  g.bone = 5.55e16;
  g.key = 3.3e15;
  g.Honer = 1e300;
  for (std::size_t h = 0; h < 5; ++h) {
    g.HeroLv[h] = h == 0 ? 20725 : h == 1 ? INT_MAX - 1 : 1'000'000 * static_cast<int>(h);
    g.HeroRank[h] = 10;
    g.HeroPlus[h] = 9999;
    g.Material_Armor[h] = INT_MAX;
  }
  g.ClearStage = record::kMaxWave;
  g.MAX_DUNGEON = record::kMaxWave;
  g.MAX_REBIRTH = g.MAX_TIME = g.MAX_KILLMONSTER = g.MAX_CLEARNUMB = g.MAX_VIEWVIDEO = INT_MAX;
  g.PotionHave = INT_MAX;
  g.SoulStone = INT_MAX;
  g.RaidTicket = INT_MAX;
  for (int k = 0; k < 3; ++k) g.UpgradeLv[static_cast<std::size_t>(k)] = 1'000'000;
  for (int k = 0; k < 8; ++k) g.UpgradeLv_PowerUp[static_cast<std::size_t>(k)] = 1'000'000;
  for (int k = 0; k < 18; ++k) g.ArtipactLv[static_cast<std::size_t>(k)] = 1'000'000;
  // Every buff and every offer's wait running, the longest a purchase can make them.
  g.BuffTime.assign(20, 0);
  for (int k = 0; k < 10; ++k) g.BuffTime[static_cast<std::size_t>(k)] = 3.0e6f;
}

// A player some way in, below every cap: what shows only while something can still be bought
// or filled (the soul stones' "+3 Free", the potions' and tickets' refills) is on screen.
void BelowEveryCap(GameData& g) {
  g.gold = 123456;
  g.gem = 321;
  g.bone = 4567;
  g.key = 89;
  g.Honer = 12;
  for (std::size_t h = 0; h < 5; ++h) {
    g.HeroLv[h] = 40 + 7 * static_cast<int>(h);
    g.HeroRank[h] = 2;
    g.HeroPlus[h] = 3;
    g.Material_Armor[h] = 25;
  }
  g.ClearStage = 57;
  g.MAX_DUNGEON = 12;
  g.PotionHave = 1;
  g.SoulStone = 1;
  g.RaidTicket = 1;
}

class TextFitTest : public ::testing::Test {
 protected:
  GameLauncher game{3};
  std::unique_ptr<ff::sdl::SdlRenderer> renderer =
      ff::sdl::makeSoftwareRenderer(FIVEFOLD_SOURCE_DATA_DIR, ff::kRefWidth, ff::kRefHeight);
  std::vector<std::string> failures;
  std::string where;
  int checked = 0, smaller = 0, shortened = 0;
  int textStep = 0;  // the player's text size (ff::kTextSizeKey): 0 is 100 %, 2 is 150 %

  void fail(std::string what) {
    if (failures.size() < 60)
      failures.push_back(where + ": " + std::move(what));
    else if (failures.size() == 60)
      failures.push_back("...");
  }

  ff::Engine& launch(int language, std::string_view scene, const GameLauncher::Edit& edit = {}) {
    game.stop();
    game.store.deleteAll();
    game.store.setInt("HELP", 1);
    if (textStep != 0) game.store.setInt(ff::kTextSizeKey, textStep);
    game.device.language = kLanguages[language];
    game.start().setTextMetrics(renderer.get());
    game.load(scene, edit);
    return *game.engine;
  }
  void frames(int n) { game.frames(n); }

  // What one label draws: its text item as the renderer gets it, placed as it lands.
  struct Drawn {
    ff::DrawItem item;
    Rect rect;
  };
  std::optional<Drawn> drawnOf(const ff::Label& l) {
    ff::DrawList list;
    l.draw(list);
    if (list.items.empty() || !list.items.front().name) return std::nullopt;
    Drawn d{list.items.front(), {}};
    const ff::Vec2 size = renderer->measureText(*d.item.name, d.item.font, d.item.fontSize, d.item.wrapWidth);
    if (size.x <= 0) return std::nullopt;
    d.rect = around(d.item.box.center, size, d.item.align);
    return d;
  }

  // The box a label's text must stay in, in reference pixels; nothing when it declares none.
  static std::optional<Rect> boxOf(const ff::Label& l) {
    if (l.width <= 0) return std::nullopt;
    const ff::Box b = l.boxOnScreen();
    return around(b.center, b.size, ff::Align::Center);
  }

  static void walk(const ff::Object& o, const std::function<void(const ff::Object&)>& visit) {
    if (!o.activeSelf() || o.destroyed()) return;
    visit(o);
    for (const ff::Object* c : o.children()) walk(*c, visit);
  }
  void eachObject(const std::function<void(const ff::Object&)>& visit) {
    for (const ff::Object* r : game.engine->roots()) walk(*r, visit);
  }

  // Every label on screen draws within its box.
  void checkLabels() {
    eachObject([&](const ff::Object& o) {
      for (const auto& c : o.components()) {
        const auto* l = dynamic_cast<const ff::Label*>(c.get());
        if (!l || !l->activeAndEnabled()) continue;
        const auto d = drawnOf(*l);
        if (!d) continue;
        const auto box = boxOf(*l);
        if (!box) {
          fail(o.path() + " has no box for \"" + *d->item.name + "\"");
          continue;
        }
        ++checked;
        const ff::TextFit& f = l->fitted();
        if (f.size < l->fontSize) ++smaller;
        if (f.shortForm) ++shortened;
        if (f.cut) fail(o.path() + " \"" + l->text + "\" is cut to \"" + f.markup + "\"");
        if (!d->rect.inside(*box))
          fail(o.path() + " \"" + *d->item.name + "\" draws " + show(d->rect) + " past its box " + show(*box));
        // Set smaller to fit, it stays readable: the size the label is made for is its own
        // font size (the player's text size only adds to it).
        if (f.size < kReadableShare * l->fontSize - 0.01f) {
          std::ostringstream what;
          what << o.path() << " \"" << l->text << "\" is set at " << f.size / l->fontSize * 100 << " % of its size";
          fail(what.str());
        }
      }
    });
  }

  // The header's counters and icons: none touches another.
  void checkHeader() {
    ff::Object* header = game.engine->find("Header");
    if (!header || !header->activeInHierarchy()) return;
    struct Part {
      std::string name;
      Rect rect;
    };
    std::vector<Part> parts;
    for (const ff::Object* c : header->children()) {
      if (!c->activeSelf()) continue;
      if (auto* l = c->get<ff::Label>()) {
        if (auto d = drawnOf(*l)) parts.push_back({c->name, d->rect});
      } else if (auto* s = c->get<ff::Sprite>()) {
        const ff::Box b = ff::screenBox(*c, s->offset, s->size);
        parts.push_back({c->name, around(b.center, b.size, ff::Align::Center)});
      }
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
      if (parts[i].rect.left < 0 || parts[i].rect.right > ff::kRefWidth)
        fail("the header's " + parts[i].name + " leaves the screen " + show(parts[i].rect));
      for (std::size_t k = i + 1; k < parts.size(); ++k)
        if (parts[i].rect.overlaps(parts[k].rect))
          fail("the header's " + parts[i].name + " " + show(parts[i].rect) + " touches " + parts[k].name + " " +
               show(parts[k].rect));
    }
  }

  void check(const std::string& state) {
    frames(1);
    where = state;
    checkLabels();
    checkHeader();
  }

  // Every page of the lists shown a page at a time (and of the lists within them), then back
  // to the first.
  void tourRowPages(const std::string& state, ff::Object& under) {
    std::vector<Row_Pages*> pagers;
    walk(under, [&](const ff::Object& o) {
      if (auto* p = o.get<Row_Pages>()) pagers.push_back(p);
    });
    for (Row_Pages* p : pagers) {
      for (std::size_t i = 1; i < p->Pages.size(); ++i) {
        p->Show(static_cast<int>(i));
        check(state + " page " + std::to_string(i));
        for (ff::Object* page : p->Pages)
          if (page->activeSelf()) tourRowPages(state + " page " + std::to_string(i), *page);
      }
      p->Show(0);
    }
  }

  // Every page, overlay and popup of the battle scene and its menu.
  void tourBattle(const std::string& run) {
    Game_Script_UI& m = *Game_Script_UI::instance;
    Game_Script& g = *Game_Script::instance;
    check(run + " battle");
    const struct {
      int tab;
      std::vector<int> subTabs;
      void (Game_Script_UI::*select)(int);
    } kTabs[] = {{0, {0, 1, 2, 3}, &Game_Script_UI::Select_Top_Hero},
                 {1, {0, 1}, &Game_Script_UI::Select_Top_POWER},
                 {2, {}, nullptr},
                 {3, {0}, &Game_Script_UI::Select_Top_Artifact},
                 {4, {3, 4}, &Game_Script_UI::Select_Top_Shop},
                 {5, {0}, &Game_Script_UI::Select_Top_Armor},
                 {6, {0}, &Game_Script_UI::Select_Top_Skill},
                 {7, {}, nullptr}};
    for (const auto& t : kTabs) {
      m.Select_Bot(t.tab);
      check(run + " tab " + std::to_string(t.tab));
      if (t.subTabs.empty())
        tourRowPages(run + " tab " + std::to_string(t.tab), *m.UI_INVEN[static_cast<std::size_t>(t.tab)]);
      for (int sub : t.subTabs) {
        (m.*t.select)(sub);
        check(run + " tab " + std::to_string(t.tab) + "." + std::to_string(sub));
        tourRowPages(run + " tab " + std::to_string(t.tab) + "." + std::to_string(sub),
                     *m.UI_INVEN[static_cast<std::size_t>(t.tab)]);
      }
    }
    m.Select_Bot(0);
    for (int h = 0; h < 5; ++h)
      for (int p = 0; p < 2; ++p) {
        m.tocharinfor(h);
        m.Select_Top_plus(p);
        check(run + " hero " + std::to_string(h) + " page " + std::to_string(p));
      }
    // A special draw's result popup over the special page.
    m.tocharinfor(0);
    m.Select_Top_plus(1);
    Purse::Current().Amount(Coin::Honer) = 10;
    Plus_Script::instance->Buy_Openability();
    check(run + " special draw popup");
    m.tox_charinfor();
    FastQuest::instance->toopenclose(FastQuest::Folded);
    check(run + " fast quest folded");
    FastQuest::instance->toopenclose(FastQuest::Open);
    m.topause_new();
    check(run + " pause");
    // The options page scrolls: every stretch of it, then back to the top.
    Scroll_Page* options = nullptr;
    eachObject([&](const ff::Object& o) {
      if (auto* p = o.get<Scroll_Page>(); p && !options) options = p;
    });
    if (options) {
      for (int k = 1; options->Offset < options->MaxOffset() && k < 20; ++k) {
        options->Scroll(1);
        check(run + " pause, options scrolled " + std::to_string(k));
      }
      options->Offset = 0;
      options->Place();
    }
    m.tox_charinfor();
    m.toquest();
    check(run + " quests");
    m.tox_charinfor();
    m.tohelp();
    for (std::size_t p = 0; p < m.UI_INVEN_ALL_HELP_INVEN.size(); ++p) {
      m.UI_Inven_all_help_state = static_cast<int>(p);
      m.SETUI();
      check(run + " help " + std::to_string(p));
    }
    m.tox_help();
    m.UI_State_All = menu_overlay::Review;
    m.SETUI();
    check(run + " review");
    m.tox_charinfor();
    for (int p = 1; p <= battle_popup::Last; ++p) {
      if (!g.UI_POPUP[static_cast<std::size_t>(p)]) continue;
      if (p == battle_popup::Statistics) g.toinfor();
      g.Popup_State = p;
      check(run + " popup " + std::to_string(p));
    }
    g.Popup_State = battle_popup::None;
    frames(1);
  }

  void report() {
    // The tour reached the texts, and some had to be set smaller to fit.
    EXPECT_GT(checked, 1000);
    EXPECT_GT(smaller, 0);
    std::string all;
    for (const auto& f : failures) all += f + "\n";
    EXPECT_TRUE(failures.empty()) << failures.size() << " texts out of their boxes:\n" << all;
  }
};

TEST_F(TextFitTest, EveryPageOverlayAndPopupKeepsItsTextsInTheirBoxes) {
  for (int lang = 0; lang < 11; ++lang) {
    const std::string name = kLanguages[lang];
    launch(lang, "GamePlay");
    tourBattle(name + " new player");
    launch(lang, "GamePlay", Extreme);
    tourBattle(name + " extreme record");
    launch(lang, "GamePlay", BelowEveryCap);
    tourBattle(name + " record below every cap");
  }
  report();
}

// The largest text size: every label is set half as large again, and still fits its box.
TEST_F(TextFitTest, AtTheLargestTextSizeEveryPageOverlayAndPopupKeepsItsTexts) {
  textStep = ff::kTextSizeSteps - 1;
  for (int lang = 0; lang < 11; ++lang) {
    const std::string name = kLanguages[lang];
    launch(lang, "GamePlay");
    ASSERT_FLOAT_EQ(ff::textScale(*game.engine), 1.5f);
    tourBattle(name + " new player at 150 %");
    launch(lang, "GamePlay", Extreme);
    tourBattle(name + " extreme record at 150 %");
    launch(lang, "GamePlay", BelowEveryCap);
    tourBattle(name + " record below every cap at 150 %");
    for (const char* scene : {"Loading", "10_Mine"}) {
      launch(lang, scene);
      check(name + " " + scene + " at 150 %");
    }
  }
  report();
}

TEST_F(TextFitTest, EveryOtherSceneAndEveryPieceOfFeedbackKeepsItsTexts) {
  for (int lang = 0; lang < 11; ++lang) {
    const std::string name = kLanguages[lang];
    for (const char* scene : {"Showcase", "LanguageTest", "Loading", "10_Mine"}) {
      launch(lang, scene);
      frames(10);  // the language test builds a block a frame
      check(name + " " + scene);
    }
    // The reward history with no line yet; a rebirth from the extreme record, its screen as the
    // gains count up and once they have landed, and a history full of such lines.
    launch(lang, "RewardHistory");
    check(name + " reward history, empty");
    launch(lang, "GamePlay", Extreme);
    Game_Script::instance->rebirth();
    for (int step = 0; step < 4; ++step) {
      frames(20);
      check(name + " rebirth screen at " + std::to_string(step));
    }
    for (int i = 1; i < RewardManager::kLines; ++i)
      game.store.setString(RewardManager::Key(i), game.store.getString(RewardManager::Key(0)));
    game.engine->loadScene("RewardHistory");
    check(name + " reward history, full");
    // The feedback scene plays every banner, message, number and caption within ten seconds.
    launch(lang, "FeedbackTest");
    for (int step = 0; step < 40; ++step) {
      frames(14);
      check(name + " feedback at " + std::to_string(step / 4.0) + " s");
    }
  }
  report();
}

TEST_F(TextFitTest, TheBossFightAndItsScreensKeepTheirTexts) {
  for (int lang = 0; lang < 11; ++lang) {
    const std::string name = kLanguages[lang];
    for (const auto& edit : {GameLauncher::Edit{}, GameLauncher::Edit{Extreme}}) {
      launch(lang, "Loading_toboss", edit);
      check(name + " boss loading");
      launch(lang, "BossPlay", edit);
      frames(200);
      auto& g = *Gamescript_Boss::instance;
      check(name + " boss fight");
      for (int state : {boss_state::Paused, boss_state::Recovery, boss_state::FailScreen, boss_state::ClearScreen}) {
        g.Game_State = state;
        g.SetUI();
        if (state == boss_state::ClearScreen) g.SetUI_Clear();
        check(name + " boss state " + std::to_string(state));
      }
      g.to2x_end();
      check(name + " boss doubled");
    }
  }
  report();
}

TEST_F(TextFitTest, TheWayIntoTheGameKeepsItsTexts) {
  for (int lang = 0; lang < 11; ++lang) {
    const std::string name = kLanguages[lang];
    for (const char* scene : {"NextScene_Alpha_Main", "1_AD", "8_Loading_togame", "Map_3"}) {
      launch(lang, scene);
      check(name + " " + scene);
    }
    launch(lang, "GDPR_CORVALUNE");
    for (int panel : {1, 2}) {
      Policy_Main::instance->State_Policy = panel;
      Policy_Main::instance->SetUI_Policy();
      frames(1);
      check(name + " consent panel " + std::to_string(panel));
    }
    // The Korean terms, scrolled through to their last paragraph.
    if (auto* terms = game.engine->find("UI_0_ALL/UI_CHECKIMG_KOREA/Box/Terms"); terms && terms->get<Scroll_Page>()) {
      Policy_Main::instance->State_Policy = 1;
      Policy_Main::instance->SetUI_Policy();
      for (int page = 0; page < 3; ++page) {
        terms->get<Scroll_Page>()->Scroll(1);
        frames(1);
        check(name + " Korean terms scrolled " + std::to_string(page + 1));
      }
    }
    Policy_Main::instance->toexit();
    frames(1);
    check(name + " consent exit question");
    launch(lang, "3_Lobby");
    for (int state = lobby_state::Normal; state <= lobby_state::Load; ++state) {
      Lobby_Script::instance->Lobby_State = state;
      frames(1);
      check(name + " lobby state " + std::to_string(state));
    }
    // Every message the game can show, in the lobby's toast and on the sign-in panel's line.
    Lobby_Script::instance->Btn_Lobby_(lobby_state::SignIn);
    for (int n : tables::MessageTexts()) {
      const std::string& said = DataTableManager::instance->GetLanguageData(n);
      Lobby_Script::instance->Toast(said);
      Lobby_Script::instance->Label_Found->setText(said);
      frames(1);
      check(name + " message " + std::to_string(n));
    }
    Lobby_Script::instance->tox_gpc();
    Lobby_Script::instance->tomine();
    frames(1);
    check(name + " lobby message");
    launch(lang, "7_Select");
    for (int map = 0; map < 5; ++map) {
      check(name + " stage selection map " + std::to_string(map));
      for (int d = 0; d < 5; ++d) {
        Select_Script::instance->SetDifficult(d);
        frames(1);
        check(name + " difficulty " + std::to_string(d));
      }
      Select_Script::instance->toright();
      frames(1);
    }
  }
  report();
}

TEST_F(TextFitTest, TheHeaderCountersNeverTouchAtAnyAmount) {
  constexpr double kAmounts[] = {0, 999, 123456789, 999999999, 1e10, 1e15, 9.99e17, 1e21, 1e100, DBL_MAX};
  for (int lang = 0; lang < 11; ++lang) {
    launch(lang, "GamePlay");
    for (double gold : kAmounts)
      for (double other : {gold, 1.0}) {
        Purse& p = Purse::Current();
        p.Amount(Coin::Gold) = gold;
        p.Amount(Coin::Gem) = other;
        p.Amount(Coin::Bone) = gold;
        std::ostringstream s;
        s << kLanguages[lang] << " gold " << gold << " gems " << other;
        check(s.str());
      }
  }
  EXPECT_GT(shortened, 0) << "amounts past their room are abbreviated";
  report();
}

}  // namespace
}  // namespace fftest
