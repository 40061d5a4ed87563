/*
 * Checks the table manager against small CSV fixtures: what a good load holds, which odd layouts
 * are accepted, how a bad file is reported, and what the weapon and text lookups return. Tests of
 * a good load call loaded() and read the tables. The others take manager(), point one table at
 * another file and then load that table alone with LoadTable(), or all of them with loaded(). The
 * manager is also reachable through static pointers, and the last test checks that these stay with
 * the first manager when the scene changes.
 */
#include "tables/data_table_manager.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tables_fixture.hpp"

namespace {

using fftest::fixture;

class Tables : public fftest::TablesFixture {};

TEST_F(Tables, LoadsEveryTableWhenItComesAlive) {
  DataTableManager& m = loaded();
  EXPECT_EQ(DataTableManager::instance, &m);
  EXPECT_EQ(DataTableManager::Instance, &m);
  EXPECT_EQ(m.refWeapon.size(), 2u);
  EXPECT_EQ(m.refLanguage.size(), 4u);
  EXPECT_EQ(m.refLevel.size(), 3u);
  EXPECT_EQ(m.refMonster.size(), 3u);
  EXPECT_EQ(m.refArtifact.size(), 2u);
  EXPECT_EQ(m.refFastquest.size(), 2u);
  // Modes 0 to 4 each have a dungeon table; a mode past them gives a null pointer rather than an
  // exception, so callers must check.
  for (int mode = 0; mode < 5; ++mode) EXPECT_EQ(m.Dungeon(mode)->size(), 2u) << mode;
  EXPECT_EQ(m.Dungeon(5), nullptr);

  const RefWeapon& w = m.refWeapon.at(2);
  EXPECT_EQ(w.ITEM_NAME, "Long Bow");
  EXPECT_EQ(w.ITEM_LVLIMIT, 5);
  EXPECT_EQ(w.ITEM_RARITY, 3);
  EXPECT_EQ(w.ITME_TYPE, 1);
  EXPECT_FLOAT_EQ(w.ITEM_ATSPEED, 0.8f);
  EXPECT_EQ(w.ITEM_SP_VALUE, 10);
  EXPECT_FLOAT_EQ(w.ITEM_ATTACK_RANGE, 4.5f);
  EXPECT_EQ(w.ITEM_PRICE, 250);
  EXPECT_EQ(w.ITEM_ETC, "");

  const RefLevel& s = m.refLevel.at(10);
  EXPECT_EQ(s.MAP_LV, 20);
  EXPECT_EQ(s.MAP_GR_IMG, 2);
  EXPECT_EQ(s.Monsters(), (std::array<int, 5>{2, 2, 3, 2, 2}));
  const RefLevel_boss& d = m.refLevel_b4.at(2);
  EXPECT_EQ(d.MAP_LV, 45);
  EXPECT_EQ(d.MAP_Drop_Item, 3);
  EXPECT_EQ(d.MAP_Drop_Num, 22);
  const RefMonster& boss = m.refMonster.at(3);
  EXPECT_EQ(boss.E_NAME, "Ogre King");
  EXPECT_EQ(boss.E_TYPE, 2);
  EXPECT_EQ(boss.E_HP, 2000);
  EXPECT_EQ(boss.E_KEY, 1);
  const RefArtifact& a = m.refArtifact.at(1);
  EXPECT_EQ(a.ITEM_Name_Int, 30);
  EXPECT_EQ(a.ITEM_MAX_LV, 20);
  EXPECT_EQ(a.ITEM_UPGRADE_PRICE, 50);
  EXPECT_EQ(a.ITEM_ETC, "speed");
  const RefFastquest& q = m.refFastquest.at(2);
  EXPECT_EQ(q.Q_NAME_STRING, "Clear dungeon 1");
  EXPECT_EQ(q.Q_QUEST_TYPE_1, 5);
  EXPECT_EQ(q.Q_REWARD_VALUE, 20);
  // Texts are kept as written: the two characters of "\n" stay for the label to break at.
  EXPECT_EQ(m.refLanguage.at(2).EN, "Two lines\\nhere");
  EXPECT_EQ(m.refLanguage_Data.at(33).TU, "Yeniden doğuş anahtarı");
  EXPECT_EQ(m.LineOf(Table::Monster, 3), 4);
}

TEST_F(Tables, EdgeCasesOfTheLayout) {
  DataTableManager& m = manager();
  // A table without rows is valid and loads as 0, whether or not the header ends in a newline.
  for (const char* name : {"edge/header_only.csv", "edge/header_only_no_newline.csv"}) {
    m.csv_Level = fixture(name);
    EXPECT_EQ(m.LoadTable(Table::Level), 0) << name;
  }

  m.csv_Level = fixture("edge/level_lf.csv");
  m.LoadTable(Table::Level);
  // A copy, because the next LoadTable() fills the same refLevel; a reference would compare the
  // CRLF rows with themselves.
  const auto lf = m.refLevel;
  m.csv_Level = fixture("edge/level_crlf.csv");
  // ASSERT rather than EXPECT, since the at() calls below would throw if a row were absent.
  ASSERT_EQ(m.LoadTable(Table::Level), 2);
  EXPECT_EQ(m.refLevel.at(2).MAP_ETC, 7);  // " 7\r": white space around a number is allowed
  for (int k : {1, 2}) EXPECT_EQ(m.refLevel.at(k).Monsters(), lf.at(k).Monsters());
  m.csv_Language = fixture("edge/language_crlf.csv");
  m.LoadTable(Table::Language);
  EXPECT_EQ(m.refLanguage.at(1).TU, "Altın\r");  // the last text column keeps the CR
  EXPECT_EQ(m.refLanguage.at(1).GE, "Gold");

  m.csv_Level = fixture("edge/level_padded_key.csv");
  m.LoadTable(Table::Level);
  // Keys are parsed as numbers, not kept as text, and may be negative.
  EXPECT_EQ(m.refLevel.at(7).MAP_LV, 5);
  EXPECT_EQ(m.refLevel.at(8).MAP_LV, 6);
  EXPECT_EQ(m.refLevel.at(-9).MAP_LV, 7);

  m.csv_Level = fixture("edge/level_blank_lines.csv");
  EXPECT_EQ(m.LoadTable(Table::Level), 2);
  EXPECT_EQ(m.LineOf(Table::Level, 2), 6);

  m.csv_Level = fixture("edge/level_extra_fields.csv");
  // Fields beyond those a row needs are no error, unlike missing ones.
  EXPECT_EQ(m.LoadTable(Table::Level), 1);
}

// Each case loads one faulty file and checks the parts of the TableError separately, then the text
// built from them.
TEST_F(Tables, EveryErrorNamesFileLineAndField) {
  struct Case {
    const char* file;
    Table table;
    int line;
    const char* field;
    // A fragment to be found within the message, not the whole of it.
    const char* says;
  };
  // The limits follow the type of the column: 32-bit for int, 0..255 for byte, and a float must be
  // a real number, so "nan" is refused. A repeated key is reported on its second line, with the
  // first one in the message.
  const Case cases[] = {
      {"edge/level_quoted.csv", Table::Level, 2, "MAP_LV", "\"\"1\" is not a number"},
      {"errors/level_short_row.csv", Table::Level, 3, "MAP_M5", "the row has 7 fields, 9 are needed"},
      {"errors/level_empty_number.csv", Table::Level, 3, "MAP_GR_IMG", "empty number"},
      {"errors/level_not_number.csv", Table::Level, 3, "MAP_M3", "\"x1\" is not a number"},
      {"errors/level_decimal_int.csv", Table::Level, 3, "MAP_LV", "\"3.5\" is not a number"},
      {"errors/level_int_range.csv", Table::Level, 3, "MAP_LV", "outside -2147483648..2147483647"},
      {"errors/level_bad_key.csv", Table::Level, 3, "key", "\"two\" is not a number"},
      {"errors/level_blank_key.csv", Table::Level, 3, "key", "empty number"},
      {"errors/level_repeated_key.csv", Table::Level, 4, "key", "1 appears twice (first on line 2)"},
      {"errors/weapon_byte_range.csv", Table::Weapon, 2, "ITEM_RARITY", "outside 0..255"},
      {"errors/weapon_negative_byte.csv", Table::Weapon, 2, "ITME_TYPE", "outside 0..255"},
      {"errors/weapon_float_comma.csv", Table::Weapon, 2, "ITEM_ATSPEED", "\"1;25\" is not a number"},
      {"errors/weapon_float_nan.csv", Table::Weapon, 2, "ITEM_ATTACK_RANGE", "\"nan\" is not a number"},
      {"errors/language_short_row.csv", Table::Language, 2, "CN", "the row has 4 fields, 12 are needed"},
  };
  DataTableManager& m = manager();
  for (const Case& c : cases) {
    const std::string path = fixture(c.file);
    // Source() returns a reference, so the assignment changes the path that LoadTable() reads
    // next.
    m.Source(c.table) = path;
    try {
      m.LoadTable(c.table);
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << c.file << " loaded";
    } catch (const TableError& e) {
      EXPECT_EQ(e.file(), path) << c.file;
      EXPECT_EQ(e.line(), c.line) << c.file;
      EXPECT_EQ(e.field(), c.field) << c.file;
      const std::string want = path + ":" + std::to_string(c.line) + ": " + c.field + ": ";
      // rfind with position 0 can match only at the start, so this tests a prefix of the form
      // "path:3: MAP_LV: ".
      EXPECT_EQ(std::string(e.what()).rfind(want, 0), 0u) << e.what();
      EXPECT_NE(e.message().find(c.says), std::string::npos) << e.what();
    }
  }
  // A file that cannot be opened has no line or field to name, so the reason follows the path
  // directly.
  m.csv_Monster = fixture("good/tables/None.csv");
  try {
    m.LoadTable(Table::Monster);
    ADD_FAILURE();
  } catch (const TableError& e) {
    EXPECT_EQ(std::string(e.what()).rfind(m.csv_Monster + ": cannot open the table file", 0), 0u) << e.what();
  }
}

TEST_F(Tables, AFaultStopsTheLoadWhereItIs) {
  DataTableManager& m = manager();
  m.csv_Level = fixture("errors/level_not_number.csv");
  EXPECT_THROW(loaded(), TableError);
  EXPECT_EQ(m.refLanguage_Data.size(), 4u);  // tables before the stages are in
  ASSERT_EQ(m.refLevel.size(), 1u);          // the rows before the fault stay
  EXPECT_EQ(m.refLevel.count(1), 1u);
  EXPECT_TRUE(m.refLevel_b1.empty());  // nothing after it is read
  EXPECT_TRUE(m.refFastquest.empty());
}

TEST_F(Tables, RelativeSourcesAreUnderTheDataFolder) {
  DataTableManager& m = manager();
  m.csv_Level = "tables/Level.csv";
  EXPECT_EQ(m.TablePath(Table::Level), std::string(FIVEFOLD_SOURCE_DATA_DIR) + "/tables/Level.csv");
  // The fixture's full path comes back unchanged; only relative ones get the data folder in front.
  EXPECT_EQ(m.TablePath(Table::Monster), fixture("good/tables/Monster.csv"));
}

TEST_F(Tables, WeaponData) {
  DataTableManager& m = loaded();
  // 40 + 3 × 40 × 0.1 × rarity 2
  EXPECT_FLOAT_EQ(m.GetWeaponData(3, 1)[0], 64.0f);
  EXPECT_FLOAT_EQ(m.GetWeaponData(3, 1)[1], 1.25f);
  // At level 0 the bonus term is zero, which leaves the base of 30.
  EXPECT_FLOAT_EQ(m.GetWeaponData(0, 2)[0], 30.0f);
  // The bonus is a tenth of the base for each level, times the rarity: 30 + 10 × 30 × 0.1 × 3 =
  // 120.
  EXPECT_FLOAT_EQ(m.GetWeaponData(10, 2)[0], 30.0f + 10 * 30 * 0.1f * 3);
  // Only weapons 1 and 2 are loaded; an unknown key throws instead of giving zeros.
  EXPECT_THROW(m.GetWeaponData(1, 3), std::out_of_range);
}

TEST_F(Tables, TextLookupsFollowTheStoredLanguage) {
  DataTableManager& m = loaded();
  EXPECT_EQ(m.GetLanguageData(1), "Gold");  // "Language" absent reads as English
  // Indices 0 to 10 select a language. One outside that range, negative ones included, gives an
  // empty text rather than falling back to English.
  const std::pair<int, const char*> main[] = {{0, "Gold"},   {1, "골드"}, {4, "ทอง"}, {9, "Gold"},
                                              {10, "Altın"}, {11, ""},    {-1, ""},   {99, ""}};
  for (auto [index, want] : main) {
    // The tables are not loaded again after this, so the lookup has to read the stored index at
    // each call for the text to change.
    store.setInt("Language", index);
    EXPECT_EQ(m.GetLanguageData(1), want) << index;
  }
  store.setInt("Language", 6);
  EXPECT_EQ(m.GetLanguageData_Data(32), "Золотой ключ");
  EXPECT_EQ(m.GetLanguageData(3), "");                     // an empty cell is an empty text; only labels fall back
  // The main and the data texts are separate tables with their own numbers, and a number missing
  // from the one asked throws.
  EXPECT_THROW(m.GetLanguageData(30), std::out_of_range);  // a data text number, not a main one
  EXPECT_THROW(m.GetLanguageData_Data(1), std::out_of_range);
  store.setInt("Language", 11);
  EXPECT_EQ(m.GetLanguageData(5), "") << "outside 0..10 the language decides before the row is looked up";
}

// Creates nothing, so a manager found after loading this scene can only be the one from before.
void setupEmptyScene(ff::Engine&) {}

TEST_F(Tables, TheFirstManagerServesTheWholeRun) {
  DataTableManager& first = loaded();
  engine.registerScene("TablesTest_Next", &setupEmptyScene);
  engine.loadScene("TablesTest_Next");
  // Must stop the test on failure: if the scene change had destroyed the first manager, reading
  // `first` below would use a dangling reference.
  ASSERT_EQ(DataTableManager::instance, &first);
  EXPECT_EQ(first.refLevel.size(), 3u);
  // A manager of a later scene leaves the tables to the first one and reads nothing.
  auto& second = engine.create("Another").add<DataTableManager>();
  // Adding the second manager must not move the static pointer, or callers would from then on read
  // its empty tables.
  EXPECT_EQ(DataTableManager::instance, &first);
  EXPECT_TRUE(second.refLevel.empty());
}

}  // namespace
