/*
 * Runs the data check against a small but complete data folder and compares its report with what a
 * deliberate change should cause. The fixture holds the tables as lines in memory; a test edits
 * those lines, and check() writes them out, points the manager at them and returns the problems
 * and warnings. Problems make the report fail, warnings do not. Edits to the lines take effect
 * only if made before check(), while pictures are created on disk in SetUp and are changed there
 * directly.
 */
#include "tables/table_check.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/log.hpp"
#include "tables_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using ff::cat;
using namespace std::string_literals;

// These stand in the check for the texts the game shows. A gap in one of them is a problem, while
// a gap in another text, such as row 900 further down, is only a warning.
constexpr int kLanguageTexts[] = {1, 2};
constexpr int kDataTexts[] = {70};

// Gives the eleven language fields of a text row, each with a leading comma so that the key can be
// put straight in front: "1" + texts("a") starts "1,a0,a1" and ends in a10.
std::string texts(const std::string& word) {
  std::string row;
  for (int i = 0; i < 11; ++i) row += "," + word + std::to_string(i);
  return row;
}

// A complete data folder that passes the check, written line by line so that a case can
// change one line (1-based, the header is line 1) and look for that line in the report.
class CheckData : public fftest::TablesFixture {
 protected:
  fs::path dir;
  std::map<std::string, std::vector<std::string>> files;  // relative name -> lines

  void SetUp() override {
    // Process id and test name keep test runs that share the temporary directory out of each
    // other's folders.
    dir = fs::path(::testing::TempDir()) /
          cat("fivefold_check_", ::getpid(), "_", ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that broke off may have left files under the same name, and these would count as
    // present in a test about missing ones.
    fs::remove_all(dir);
    const std::string lang = "key,EN,KO,JP,CN,TI,IN,RU,VI,PO,GE,TU";
    files["tables/Weapon.csv"] = {
        "key,ITEM_NAME,ITEM_LVLIMIT,ITEM_RARITY,ITME_TYPE,ITEM_DAMAGE,ITEM_ATSPEED,ITEM_DPS,"
        "ITEM_SP_NUM,ITEM_SP_VALUE,ITEM_ATTACK_RANGE,ITEM_PRICE,ITEM_ETC",
        "1,Sword,1,1,0,10,1.0,10,0,0,0.5,100,"};
    files["text/Language.csv"] = {lang, "1" + texts("a"), "2" + texts("b"), "3" + texts("c")};
    auto& data = files["text/Language_Data.csv"];
    data = {lang};
    for (int n = 30; n < 30 + 36; ++n) data.push_back(cat(n) + texts("d"));
    data.push_back("70" + texts("e"));
    auto& level = files["tables/Level.csv"];
    level = {"key,MAP_LV,MAP_GR_IMG,MAP_M1,MAP_M2,MAP_M3,MAP_M4,MAP_M5,MAP_ETC"};
    // Stage k stands on line k + 1. Ten stages share a picture, and the tenth has monster 2, a
    // boss, in its last place: stage 20 has picture 2 and a boss, stage 21 starts picture 3.
    for (int k = 1; k <= 100; ++k)
      level.push_back(cat(k, ",", k, ",", (k - 1) / 10 + 1, ",1,1,1,1,", k % 10 ? 0 : 2, ",0"));
    for (int mode = 0; mode < 5; ++mode) {
      auto& d = files[cat("tables/Dungeon_b", mode + 1, ".csv")];
      d = {"key,MAP_LV,MAP_GR_IMG,MAP_M1,MAP_M2,MAP_M3,MAP_M4,MAP_M5,MAP_Drop_Item,MAP_Drop_Num,MAP_ETC"};
      // The boss sits in MAP_M2 of every dungeon stage, monster 3 or 2 depending on the mode. The
      // mode also serves as the material kind, which keeps it within 0 to 4.
      for (int k = 1; k <= 30; ++k)
        d.push_back(cat(k, ",", 10 * k, ",1,1,", mode % 2 ? 3 : 2, ",1,0,0,", mode, ",5,0"));
    }
    // The stage rows above refer to these three monsters by key, so removing one here would add
    // problems in the level and dungeon tables as well.
    files["tables/Monster.csv"] = {"key,E_NAME,E_RARE,E_TYPE,E_DAMAGE,E_ATSP,E_HP,E_DEF,E_GOLD,E_GEM,E_KEY",
                                   "1,Slime,1,0,10,300,100,0,5,0,0", "2,King,3,2,50,200,5000,0,100,1,0",
                                   "3,Dragon,4,4,80,200,9000,0,200,2,1"};
    auto& art = files["tables/Artifact.csv"];
    art = {
        "key,ITEM_Name_Int,ITEM_Infor_Int,ITEM_Type_Upgrade,ITEM_VALUE,ITEM_MAX_LV,ITEM_VALUE_MAX,ITEM_UPGRADE_PRICE,"
        "ITEM_ETC"};
    // Artifact n has key n + 1 and line n + 2; it is named by text 30 + 2n and described by text
    // 31 + 2n, so artifact 17 uses 64 and 65. The effect at the top is ITEM_VALUE times
    // ITEM_MAX_LV: artifact 0 reaches 2 * 50 = 100% here, which still passes.
    for (int n = 0; n < 18; ++n)
      art.push_back(cat(n + 1, ",", 30 + 2 * n, ",", 31 + 2 * n, ",", n % 2, ",", n == 0 ? 2 : 1, ",50,50,10,"));
    auto& fq = files["tables/Fastquest.csv"];
    fq = {
        "key,Q_NAME_STRING,Q_NAME,Q_QUEST_TYPE_1,Q_QUEST_TYPE_2,Q_QUEST_VALUE,Q_REWARD_TYPE_1,Q_REWARD_TYPE_2,Q_REWARD_"
        "VALUE,Q_ETC"};
    // Each entry is kind, sub-kind and value. The quests take them in turn by k % 7, so quest 1
    // gets "2,0,1" and quest 7 gets "1,0,10"; the kinds that the check refuses are left out.
    const char* goals[] = {"1,0,10", "2,0,1", "4,0,1", "5,0,30", "5,9,50", "7,0,5", "7,2,10"};
    for (int k = 1; k <= 99; ++k) fq.push_back(cat(k, ",q,0,", goals[k % 7], ",2,0,", 5 + k, ","));

    fs::create_directories(dir / "art");
    std::vector<std::string> pictures = {"Icon_Gem"};
    for (int i = 1; i <= 10; ++i) {
      pictures.push_back(cat("BG_", i));
      pictures.push_back(cat("Tile_", i));
    }
    for (int i = 1; i <= 3; ++i) pictures.push_back(cat("Mon_", i));
    for (int i = 0; i < 5; ++i) pictures.push_back(cat("icon_j_", i));
    for (int i = 0; i < 18; ++i) pictures.push_back(cat("ARTI_", i));
    // Names of odd length become .svg and the others .png, so that both endings are met: BG_1 is a
    // .png and BG_10 an .svg. One byte of content is enough, as the check is only asked whether
    // the picture is there.
    for (const auto& p : pictures) std::ofstream(dir / "art" / (p + (p.size() % 2 ? ".svg" : ".png"))) << "x";
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string path(const std::string& name) const { return (dir / name).string(); }

  // Writes the lines to disk, then checks them. It can be called repeatedly, since opening a file
  // for writing empties it first, but it deletes nothing: a table erased from the map after an
  // earlier call would still be found in the folder.
  tables::CheckReport check(const char* eol = "\n") {
    for (const auto& [name, lines] : files) {
      fs::create_directories((dir / name).parent_path());
      // Binary mode keeps the line ends exactly as passed in, which the CR LF case relies on.
      std::ofstream out(dir / name, std::ios::binary);
      for (const auto& l : lines) out << l << eol;
    }
    DataTableManager& m = manager();
    for (int t = 0; t < DataTableManager::kTableCount; ++t) {
      const auto table = static_cast<DataTableManager::Table>(t);
      // The manager starts out pointing at the shared fixture tables. Replacing every source keeps
      // those from being checked in place of this folder's files.
      m.Source(table) = path(DataTableManager::DefaultFile(table));
    }
    tables::CheckOptions o;
    o.languageTexts = kLanguageTexts;
    o.dataTexts = kDataTexts;
    o.artDir = (dir / "art").string();
    return tables::CheckTables(m, o);
  }

  static std::string all(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
  }
};

TEST_F(CheckData, CompleteDataPasses) {
  const auto r = check();
  EXPECT_TRUE(r.ok()) << all(r.problems);
  EXPECT_TRUE(r.warnings.empty()) << all(r.warnings);
  ASSERT_EQ(r.tables.size(), 12u);
  // The reports follow the manager's table order: 0 is the weapon table, 3 the stages, 9 the
  // monsters and 11 the fast quests.
  EXPECT_EQ(r.tables[3].source, "csv_Level");
  EXPECT_EQ(r.tables[3].rows, 100);
  EXPECT_EQ(r.tables[11].rows, 99);
  EXPECT_EQ(r.tables[3].path, path("tables/Level.csv"));
}

TEST_F(CheckData, ProblemsNameTheirFileAndLine) {
  struct Case {
    const char* file;
    int line;                     // the line to change
    // A std::string and not a char pointer, because some rows below contain a NUL byte, which
    // would end a C string early.
    std::string row;              // its new text; empty removes the line
    std::string says;             // expected in one problem, right after the path of the file named
    const char* named = nullptr;  // the file the problem names, when it is not the one changed
  };
  const Case cases[] = {
      {"tables/Level.csv", 13, "12,12,2,1,9,1,1,0,0", ":13: MAP_M2: monster 9 is not in"},
      {"tables/Level.csv", 21, "20,20,2,1,1,1,1,1,0", ":21: stage 20 ends a block of ten but has no boss"},
      {"tables/Level.csv", 58, "", ": stage 57 is missing"},
      {"tables/Level.csv", 6, "5,5,1,0,0,0,0,0,0", ":6: no monster in any of the five places"},
      {"tables/Level.csv", 7, "6,6,1,1,-3,1,1,0,0", ":7: MAP_M2: -3 is not a monster number"},
      {"tables/Dungeon_b3.csv", 6, "5,50,1,1,2,1,0,0,5,5,0",
       ":6: MAP_Drop_Item: 5 is not an armor material kind (0..4)"},
      {"tables/Dungeon_b2.csv", 5, "4,40,1,1,1,1,0,0,1,5,0", ":5: dungeon stage 4 has no boss"},
      {"tables/Dungeon_b1.csv", 3, "2,20,1,1,2,1,0,0,0,0,0", ":3: MAP_Drop_Num: a clear gives 0 material"},
      {"tables/Dungeon_b5.csv", 31, "", ": dungeon stage 30 is missing"},
      {"tables/Monster.csv", 2, "1,Slime,1,5,10,300,100,0,5,0,0", ":2: E_TYPE: 5 is not a monster kind (0..4)"},
      {"tables/Monster.csv", 2, "1,Slime,1,0,10,300,0,0,5,0,0", ":2: E_HP: 0 hit points"},
      {"tables/Artifact.csv", 2, "1,30,31,1,3,50,50,10,", ":2: artifact 0 would raise the game speed by 150%"},
      {"tables/Artifact.csv", 10, "9,46,47,0,2,50,50,10,", ":10: artifact 8 would cut hero level prices by 100%"},
      {"tables/Artifact.csv", 4, "3,34,35,0,1,50,50,2000000,", ":4: the price of level 49"},
      {"tables/Artifact.csv", 5, "4,999,37,1,1,50,50,10,", ": text 999 is missing (name of artifact 3)",
       "text/Language_Data.csv"},
      {"tables/Artifact.csv", 6, "5,38,39,2,1,50,50,10,", ":6: ITEM_Type_Upgrade: 2 is neither 0 (keys) nor 1 (gems)"},
      {"tables/Artifact.csv", 19, "", ": artifact 17 (key 18) is missing"},
      {"tables/Fastquest.csv", 2, "1,q,0,3,0,1,2,0,5,",
       ":2: Q_QUEST_TYPE_1: goal kind 3 (equipment draws) is never counted"},
      {"tables/Fastquest.csv", 3, "2,q,0,6,0,1,2,0,5,", ":3: Q_QUEST_TYPE_1: goal kind 6 reads a level that stays 0"},
      {"tables/Fastquest.csv", 4, "3,q,0,8,0,1,2,0,5,", ":4: Q_QUEST_TYPE_1: goal kind 8 counts nothing"},
      {"tables/Fastquest.csv", 5, "4,q,0,5,5,1,2,0,5,",
       ":5: Q_QUEST_TYPE_2: goal kind 5 with sub-kind 5 counts nothing"},
      {"tables/Fastquest.csv", 6, "5,q,0,5,2,31,2,0,5,",
       ":6: Q_QUEST_VALUE: needs stage 31 of dungeon 2, which has 30 stages"},
      {"tables/Fastquest.csv", 7, "6,q,0,7,0,6,2,0,5,",
       ":7: Q_QUEST_VALUE: max-up 0 stops at level 5, the goal asks 6"},
      {"tables/Fastquest.csv", 8, "7,q,0,7,3,1,2,0,5,",
       ":8: Q_QUEST_TYPE_2: goal kind 7 with sub-kind 3 counts nothing"},
      {"tables/Fastquest.csv", 9, "8,q,0,1,0,10,1,0,5,", ":9: Q_REWARD_TYPE_1: reward kind 1 grants nothing"},
      {"tables/Fastquest.csv", 10, "9,q,0,1,0,10,2,0,0,", ":10: Q_REWARD_VALUE: a reward of 0"},
      {"tables/Fastquest.csv", 100, "", ": fast quest 99 is missing"},
      {"text/Language.csv", 3, "2,b,b,b,b,,b,b,b,b, ,b", ":3: text 2 (the game shows it) is empty in TI GE"},
      {"text/Language.csv", 2, "9" + texts("a"), ": text 1 is missing (the game shows it)"},
      {"text/Language.csv", 4, "3,a,b,c,d,e,f,g,h,i,j,k,l",
       ":4: 13 fields where 12 are read (a comma inside a field?)"},
      {"text/Language.csv", 4, "3,a,b,c,d,e,f,\xff,h,i,j,k", ":4: RU: not valid UTF-8"},
      {"text/Language_Data.csv", 38, "70,e,e,e,e,e,e,e,e,e,e,", ":38: text 70 (the game shows it) is empty in TU"},
      {"tables/Monster.csv", 3, "2,King,3,2,50,fast,5000,0,100,1,0", ":3: E_ATSP: \"fast\" is not a number"},
      // Names and notes reach the screen and the logs as they stand.
      {"tables/Monster.csv", 2, "1,Sl\0ime,1,0,10,300,100,0,5,0,0"s, ":2: E_NAME: a NUL byte"},
      {"tables/Weapon.csv", 2, "1,Sw\xc3(rd,1,1,0,10,1.0,10,0,0,0.5,100,", ":2: ITEM_NAME: not valid UTF-8"},
      {"tables/Fastquest.csv", 3, "2,q\xed\xa0\x80,0,2,0,1,2,0,5,", ":3: Q_NAME_STRING: not valid UTF-8"},
      {"text/Language.csv", 3, "2,b,b\0,b,b,b,b,b,b,b,b,b"s, ":3: KO: a NUL byte"},
      {"tables/Fastquest.csv", 2, "1,q,0,1,0,-10,2,0,5,", ":2: Q_QUEST_VALUE: a negative goal (-10)"},
      {"tables/Weapon.csv", 2, "1,Sword,1,1,0,-10,1.0,10,0,0,0.5,100,", ":2: ITEM_DAMAGE: negative (-10)"},
      {"tables/Weapon.csv", 2, "", ": the table has no rows"},
  };
  const auto pristine = files;
  for (const Case& c : cases) {
    // Every case starts from the good data again, so that a change cannot be credited with a
    // problem left by the one before.
    files = pristine;
    // at() throws on a mistyped file name, where [] would quietly add an empty table.
    auto& lines = files.at(c.file);
    ASSERT_LE(static_cast<std::size_t>(c.line), lines.size()) << c.file;
    if (c.row.empty()) {
      lines.erase(lines.begin() + (c.line - 1));
    } else {
      lines[static_cast<std::size_t>(c.line - 1)] = c.row;
    }
    const auto r = check();
    const std::string want = path(c.named ? c.named : c.file) + c.says;
    bool found = false;
    // One matching problem is enough: a single change may break further rules, such as a stage
    // that refers to the changed row.
    for (const auto& p : r.problems) found |= p.find(want) != std::string::npos;
    EXPECT_TRUE(found) << "wanted: " << want << "\ngot:\n" << all(r.problems);
    EXPECT_FALSE(r.ok());
  }
}

TEST_F(CheckData, ABrokenTableDoesNotHideTheOthersNorBlameThem) {
  files["tables/Monster.csv"][2] = "2,King,3,2,50,fast,5000,0,100,1,0";
  files["tables/Fastquest.csv"][1] = "1,q,0,3,0,1,2,0,5,";
  const auto r = check();
  ASSERT_EQ(r.problems.size(), 2u) << all(r.problems);
  EXPECT_FALSE(r.tables[9].loaded);
  EXPECT_EQ(r.tables[9].rows, 1);
  // The quest table counts as loaded although it has a problem: goal kind 3 reads correctly as a
  // number and is refused only by the later check of its meaning.
  EXPECT_TRUE(r.tables[11].loaded);
  // The stages name monsters 2 and 3, which the broken table never reached: no blame for them.
  for (const auto& p : r.problems) EXPECT_EQ(p.find("Level.csv"), std::string::npos) << p;
}

TEST_F(CheckData, CrLfLineEndsBreakOnlyTheTextTables) {
  const auto r = check("\r\n");
  // Each text table reports its line ends once, at its first row, and not again for the rows
  // below. The number tables pass because blanks at the end of a number, CR included, are ignored.
  ASSERT_EQ(r.problems.size(), 2u) << all(r.problems);
  EXPECT_EQ(r.problems[0], path("text/Language.csv") +
                               ":2: CR LF line ends: the last language column keeps the CR (save with LF line ends)");
  EXPECT_NE(r.problems[1].find("Language_Data.csv:2: CR LF"), std::string::npos);
}

TEST_F(CheckData, PicturesAndSoftLimitsOnlyWarn) {
  // SetUp wrote each picture with only one of the two endings. Removing both spares the test from
  // knowing which, and removing a file that is not there is no error.
  for (const char* ext : {".svg", ".png"}) {
    fs::remove(dir / "art" / (std::string("ARTI_5") + ext));
    fs::remove(dir / "art" / (std::string("BG_3") + ext));
    fs::remove(dir / "art" / (std::string("Mon_2") + ext));
  }
  files["tables/Artifact.csv"][9] = "9,46,47,0,1,90,50,10,";           // -90 % level prices
  files["tables/Level.csv"][30] = "30,2,3,1,1,1,1,2,0";                // a level below the stage before
  files["tables/Level.csv"].push_back("101,1,1,1,1,1,1,1,0");          // never used
  files["text/Language.csv"].push_back("900,only English,,,,,,,,,,");  // not used by the code
  const auto r = check();
  EXPECT_TRUE(r.ok()) << all(r.problems);
  const std::string w = all(r.warnings);
  for (const std::string& want :
       {path("tables/Artifact.csv") + ":7: warning: no picture ARTI_5 (.svg or .png) in",
        path("tables/Level.csv") + ":22: warning: no picture BG_3",
        path("tables/Monster.csv") + ":3: warning: no picture Mon_2 (.svg or .png) in " + (dir / "art").string() +
            " (monster 2)",
        path("tables/Artifact.csv") + ":10: warning: artifact 8 cuts hero level prices by 90%",
        path("tables/Level.csv") + ":31: warning: MAP_LV 2 is below the level 29",
        path("tables/Level.csv") + ":102: warning: stage 101 is never used",
        path("text/Language.csv") + ":5: warning: text 900 is empty in KO JP CN TI IN RU VI PO GE TU"})
    EXPECT_NE(w.find(want), std::string::npos) << "wanted: " << want << "\ngot:\n" << w;
  EXPECT_EQ(r.warnings.size(), 7u) << w;
}

TEST_F(CheckData, WhatIsNotARegularFileIsNamedAndNotWaitedFor) {
  // Both tables leave the map so that check() does not write them itself: opening the pipe for
  // writing would hang until something read from it, and a directory cannot be opened as a file.
  files.erase("tables/Level.csv");
  files.erase("tables/Monster.csv");
  files["tables/Artifact.csv"].clear();  // zero bytes: not even a header
  // check() would create this folder only later, and mkfifo needs it to exist.
  fs::create_directories(dir / "tables");
  ASSERT_EQ(::mkfifo(path("tables/Level.csv").c_str(), 0600), 0);  // a reader would wait for a writer
  fs::create_directories(dir / "tables" / "Monster.csv");
  const auto r = check();
  const std::string got = all(r.problems);
  // The line feed that all() adds after each problem is part of the text looked for, so the
  // message has to end there.
  EXPECT_NE(got.find(path("tables/Level.csv") + ": is a pipe (FIFO), not a regular file\n"), std::string::npos) << got;
  EXPECT_NE(got.find(path("tables/Monster.csv") + ": is a directory, not a file\n"), std::string::npos) << got;
  EXPECT_NE(got.find(path("tables/Artifact.csv") + ": the table has no rows\n"), std::string::npos) << got;
  EXPECT_FALSE(r.tables[3].loaded);
  // "Missing" is kept for a path with nothing there; a pipe was found and could not be used.
  EXPECT_FALSE(r.tables[3].missing);
}

TEST_F(CheckData, MissingFilesAreReportedAsSuch) {
  files.erase("tables/Weapon.csv");
  const auto r = check();
  ASSERT_EQ(r.problems.size(), 1u) << all(r.problems);
  EXPECT_TRUE(r.tables[0].missing);
  // rfind from position 0 matches at the start only, so the message has to begin this way but may
  // go on with further detail. The single problem also shows that the other tables were still
  // accepted.
  EXPECT_EQ(r.problems[0].rfind(path("tables/Weapon.csv") + ": cannot open the table file", 0), 0u) << r.problems[0];
}

}  // namespace
