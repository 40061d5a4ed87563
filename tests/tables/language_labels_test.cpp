/*
 * Checks the label components that choose text and font by the stored "Language" index. A test
 * writes the index, builds labels and sets their fields, then calls frames(), where the components
 * start and rewrite the ff::Label on their own object. SetUp loads the fixture tables first,
 * because the Csv components look their texts up by number. Fields and language have to be in
 * place before the first frame, since a label that has started keeps what it shows.
 */
#include "tables/language_labels.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/markup.hpp"
#include "platform/widgets.hpp"
#include "tables/font_manager.hpp"
#include "tables_fixture.hpp"

namespace {

class LanguageLabels : public fftest::TablesFixture {
 protected:
  void SetUp() override { loaded(); }

  // Puts an ff::Label and the component under test on one object and returns the component, so its
  // fields can be set before it starts. Font 7 is none of the fonts a component is expected to set
  // here, so finding it afterwards shows that the font was left alone.
  template <class C>
  C& label(const char* name = "Label") {
    auto& o = engine.createUI(name);
    o.add<ff::Label>("scene text", 28).font = 7;
    return o.add<C>();
  }
  static ff::Label& of(ff::Component& c) { return *c.object().get<ff::Label>(); }
};

TEST_F(LanguageLabels, EachComponentComposesItsText) {
  store.setInt("Language", 1);
  auto& csv = label<Language_Set_Csv>();
  csv.CSVNUM = 4;
  auto& plus = label<Language_Set_Csv_Plus>();
  plus.CSVNUM = 1;
  plus.String_Front = "[99ff00]+";
  plus.String_Back = "[-]";
  auto& data = label<Language2_Set_Csv_Plus>();
  data.CSVNUM = 32;
  data.String_Back = " Lv.";
  auto& mix = label<Language_Set_Csv_Mix>();
  mix.String_Front = "(";
  mix.CSVNUM_1 = 1;
  mix.String_Middle = " / ";
  mix.CSVNUM_2 = 4;
  mix.String_Back = ")";
  EXPECT_EQ(of(csv).text, "scene text");  // nothing happens before the scene starts
  frames(1);
  EXPECT_EQ(of(csv).text, "안녕");
  EXPECT_EQ(of(plus).text, "[99ff00]+골드[-]");
  EXPECT_EQ(of(data).text, "황금 열쇠 Lv.");
  EXPECT_EQ(of(mix).text, "(골드 / 안녕)");
  for (ff::Component* c : {static_cast<ff::Component*>(&csv), static_cast<ff::Component*>(&mix)})
    EXPECT_EQ(of(*c).font, 1);
}

TEST_F(LanguageLabels, AbsentLanguageIsEnglishAndShownLabelsStayPut) {
  auto& csv = label<Language_Set_Csv>();
  csv.CSVNUM = 2;
  frames(1);
  EXPECT_EQ(of(csv).text, "Two lines\\nhere");
  EXPECT_EQ(of(csv).font, 0);
  // The "\n" written in the table breaks the line where the label shows it.
  const auto runs = ff::parseMarkup(of(csv).text, ff::colors::white);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].text, "here");
  EXPECT_TRUE(runs[1].lineBreak);
  // The first label has already started in English, so index 3 reaches only the label added
  // afterwards.
  store.setInt("Language", 3);
  frames(2);
  EXPECT_EQ(of(csv).text, "Two lines\\nhere");  // they translate when their scene starts again
  auto& later = label<Language_Set_Csv>();
  later.CSVNUM = 2;
  frames(1);
  EXPECT_EQ(of(later).text, "两行\\n这里");
}

TEST_F(LanguageLabels, FontSlots) {
  // Index 9: a Language_Set label shares slot 0, the table labels take slot 9. Thai has its own.
  const std::pair<int, std::pair<int, int>> cases[] = {{0, {0, 0}}, {1, {1, 1}}, {2, {2, 2}}, {3, {3, 3}},
                                                       {4, {4, 4}}, {6, {0, 6}}, {9, {0, 9}}, {10, {0, 10}}};
  // Fresh labels are made for every index because started ones do not follow a change. With no
  // FontManager the slot number itself becomes the font: index 6 gives 0 for Language_Set and 6
  // for the table label.
  for (auto [index, slots] : cases) {
    store.setInt("Language", index);
    auto& set = label<Language_Set>();
    auto& csv = label<Language_Set_Csv>();
    csv.CSVNUM = 1;
    frames(1);
    EXPECT_EQ(of(set).font, slots.first) << index;
    EXPECT_EQ(set.Font_Numb, slots.first) << index;
    EXPECT_EQ(of(csv).font, slots.second) << index;
  }
  // The scene's FontManager maps a slot to the renderer's font.
  auto& fonts = engine.create("Fonts").add<FontManager>();
  // Different numbers in slots 0 and 9 let index 9 show which slot each kind of label went
  // through.
  fonts.Font_UI[0] = 5;
  fonts.Font_UI[9] = 8;
  store.setInt("Language", 9);
  auto& set = label<Language_Set>();
  auto& csv = label<Language_Set_Csv>();
  csv.CSVNUM = 1;
  frames(1);
  EXPECT_EQ(of(set).font, 5);
  EXPECT_EQ(of(csv).font, 8);
}

TEST_F(LanguageLabels, LanguageSetFillsEmptyFieldsWithEnglish) {
  store.setInt("Language", 6);
  auto& only = label<Language_Set>();
  only.ENG = "Fivefold";
  auto& both = label<Language_Set>();
  both.ENG = "Start";
  both.RUA = "Старт";
  auto& font = label<Language_Set>();
  font.JUSTFONT = true;
  font.ENG = "ignored";
  store.setInt("Language", 2);
  auto& jp = label<Language_Set>();
  jp.ENG = "Start";
  jp.JAP = "スタート";
  // The index stored when the frame runs is what counts. The 2 written above is gone, so jp passes
  // over its Japanese text and, its Russian field being empty, shows the English one.
  store.setInt("Language", 6);
  frames(1);
  EXPECT_EQ(of(only).text, "Fivefold");
  EXPECT_EQ(only.TUR, "Fivefold");
  EXPECT_EQ(of(both).text, "Старт");
  EXPECT_EQ(of(font).text, "scene text");  // JUSTFONT changes the font only
  EXPECT_EQ(of(font).font, 0);
  EXPECT_EQ(font.KOR, "");
  EXPECT_EQ(of(jp).text, "Start");
}

TEST_F(LanguageLabels, LanguageOutsideTheTableLeavesFontsAlone) {
  // The valid indexes run from 0 to 10, so 11 is the first one past the end.
  store.setInt("Language", 11);
  auto& set = label<Language_Set>();
  set.ENG = "Start";
  auto& plus = label<Language_Set_Csv_Plus>();
  plus.CSVNUM = 1;
  plus.String_Front = "<";
  plus.String_Back = ">";
  frames(1);
  EXPECT_EQ(of(set).text, "scene text");
  EXPECT_EQ(of(set).font, 7);
  EXPECT_EQ(of(plus).text, "<>");  // the lookup gives an empty text
  EXPECT_EQ(of(plus).font, 7);
}

TEST_F(LanguageLabels, MissingTextStopsTheScene) {
  label<Language_Set_Csv>().CSVNUM = 777;
  EXPECT_THROW(frames(1), std::out_of_range);
}

TEST_F(LanguageLabels, TimeAndDeviceLanguage) {
  engine.device().language = "Korean";
  auto& clock = label<LABEL_TIME_LANG>();
  frames(1);
  const std::string& t = of(clock).text;
  EXPECT_GT(t.size(), std::string(" - Korean").size());
  EXPECT_EQ(t.substr(t.size() - 9), " - Korean");
}

TEST_F(LanguageLabels, TestSwitchWritesTheLanguageAsItComesAlive) {
  auto& off = engine.create("Off").add<Language_Test>();
  (void)off;
  EXPECT_FALSE(store.hasKey("Language"));
  auto& o = engine.create("On");
  // The object is switched off before the component is added, so TestMode and Language can be set
  // before it comes alive. Activation alone then writes Japanese as 2, with no frame run.
  o.setActive(false);
  auto& on = o.add<Language_Test>();
  on.TestMode = true;
  on.Language = Language_Test::Japanese;
  o.setActive(true);
  EXPECT_EQ(store.getInt("Language"), 2);
}

}  // namespace
