/*
 * Checks the game's reference tables for content that would fail later in play, and gathers the
 * findings as text in one report. A Checker first loads every table and records whether each load
 * succeeded, then runs the content checks, which cross-reference tables: stages look up monsters,
 * artifacts look up texts, and fast quests look up dungeon rows. The later checks depend on those
 * load results, so a table that failed to load is reported once and is not blamed again by each
 * table that refers to it. Problems make the report fail, while warnings only inform. CheckTables
 * works on a manager it is given, and CheckDataFolder builds a temporary one for the engine's data
 * folder.
 */
#include "tables/table_check.hpp"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <set>
#include <unordered_set>

#include "platform/files.hpp"
#include "platform/log.hpp"
#include "tables/data_table_manager.hpp"
#include "tables/text_numbers.hpp"

namespace tables {

namespace {

using Table = DataTableManager::Table;
using ff::cat;

// What the rest of the game reads, and so what the tables must hold.
constexpr int kStages = 100;        // waves run through stages 1..100
constexpr int kDungeonStages = 30;  // the dungeon quests and leaderboards run to stage 30
constexpr int kArtifacts = 18;      // artifacts 0..17, keyed 1..18
constexpr int kFastQuests = 99;     // the chain is rows 1..99
constexpr int kArmorKinds = 5;      // one armor material per hero
constexpr int kGemReward = 2;       // the only fast-quest reward that grants anything
constexpr int kSpeedArtifact = 0;   // game speed, %
constexpr int kReduceArtifact = 8;  // hero level-up price reduction, %
// Indexed by the same 0..10 as RefLanguage::Text, so the order must match the columns there or a
// message would name the wrong language.
constexpr const char* kLanguageNames[] = {"EN", "KO", "JP", "CN", "TI", "IN", "RU", "VI", "PO", "GE", "TU"};

// The text columns of a table (names, notes, the texts of each language): they reach the
// screen or the logs as they stand, so they must be UTF-8 without NUL bytes.
std::span<const std::size_t> textColumns(Table t) {
  // Indexes count the key as column 0, so the first record member is column 1: ITEM_NAME is 1 and
  // ITEM_ETC, the twelfth member, is 12. The arrays are static because the returned span only
  // points at them. Adding or moving a column in a record means updating its list here.
  static constexpr std::size_t weapon[] = {1, 12};
  static constexpr std::size_t monster[] = {1};
  static constexpr std::size_t artifact[] = {8};
  static constexpr std::size_t fastquest[] = {1, 9};
  static constexpr std::size_t language[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  switch (t) {
    case Table::Weapon: return weapon;
    case Table::Monster: return monster;
    case Table::Artifact: return artifact;
    case Table::Fastquest: return fastquest;
    case Table::Language:
    case Table::Language_Data: return language;
    // The stage and dungeon tables hold numbers only, so they have no text to check.
    default: return {};
  }
}

// Both conditions are needed: a monster of type 2 with rarity 2 does not count as a boss here, nor
// does a rarity 5 monster of type 1.
bool isBoss(const RefMonster& m) { return (m.E_TYPE == 2 || m.E_TYPE == 4) && m.E_RARE >= 3; }

// Decodes each sequence to its code point instead of only matching byte patterns, because overlong
// forms and surrogates look well formed byte by byte. An empty string is valid, and so is a NUL
// byte, which is why checkLayout looks for NUL separately.
bool validUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      // The lead byte tells how many continuation bytes follow and supplies the top bits of the
      // code point. For C3 A9, extra is 1 and cp starts as 3; the loop below then makes it (3 <<
      // 6) | 0x29 = 0xE9.
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      // A continuation byte without a lead byte, or a byte from F8 up, cannot start a sequence.
      return false;
    }
    // The last byte of the sequence is at i + extra, so this rejects a text cut off in the middle
    // of a character before the loop reads past its end.
    if (i + static_cast<std::size_t>(extra) >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Smallest code point that needs each number of extra bytes. C0 AF decodes to 0x2F, below the
    // 0x80 a two-byte form must reach, so it is rejected as overlong. The next line also refuses
    // the UTF-16 surrogates and values above the Unicode limit.
    static constexpr std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (cp < least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

// True for an empty text as well as for one of only ASCII white space, so a cell holding a single
// space counts as untranslated. The range from tab to carriage return also covers line feed,
// vertical tab and form feed.
bool blank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// Holds references to the manager, the options and the report, so all three must outlive it. It is
// meant for a single run(): a second one would append another set of table lines and findings to
// the same report.
class Checker {
 public:
  Checker(DataTableManager& m, const CheckOptions& o, CheckReport& r) : m_(m), o_(o), r_(r) {}

  void run() {
    // All tables load before any check, in enum order, because load() appends one line per table
    // and loaded() uses the enum value as the index into that list. It also lets a check consult a
    // table whose own check comes later, as the stages do with monsters.
    for (int t = 0; t < DataTableManager::kTableCount; ++t) load(static_cast<Table>(t));
    checkTexts();
    checkWeapons();
    checkStages();
    // Modes 0..4 are the five dungeon tables, which follow one another in the enum from
    // Dungeon_b1.
    for (int mode = 0; mode < 5; ++mode) checkDungeon(mode);
    checkMonsters();
    checkArtifacts();
    checkFastQuests();
  }

 private:
  // Where ------------------------------------------------------------------------------------
  std::string at(Table t, int key) const {
    // A line of 0 or less means the manager has no line for this key, so the message names the
    // file alone.
    const int line = m_.LineOf(t, key);
    return line > 0 ? cat(m_.TablePath(t), ":", line) : m_.TablePath(t);
  }
  void problem(const std::string& where, const std::string& what) { r_.problems.push_back(where + ": " + what); }
  void warning(const std::string& where, const std::string& what) {
    r_.warnings.push_back(where + ": warning: " + what);
  }
  // Valid only once load() has run for t, since it indexes the lines load() appends.
  bool loaded(Table t) const { return r_.tables[static_cast<std::size_t>(t)].loaded; }

  // Keys in file order, for a report that reads top to bottom.
  template <class Map>
  std::vector<int> keysInFileOrder(Table t, const Map& dict) const {
    // The dictionary's own order need not follow the file, so the keys are copied out and sorted
    // by the line each row came from.
    std::vector<int> keys;
    keys.reserve(dict.size());
    for (const auto& [k, v] : dict) keys.push_back(k);
    std::sort(keys.begin(), keys.end(), [&](int a, int b) { return m_.LineOf(t, a) < m_.LineOf(t, b); });
    return keys;
  }

  // Loading ----------------------------------------------------------------------------------
  void load(Table t) {
    // Starts as not loaded with no rows, so a failed load still leaves a complete line in the
    // report.
    CheckReport::TableLine line{DataTableManager::SourceName(t), m_.TablePath(t), 0, false};
    try {
      line.rows = m_.LoadTable(t);
      line.loaded = true;
    } catch (const TableError& e) {
      // Keeps the number of rows the manager holds after the failure, so the report can show how
      // far the table got.
      line.rows = m_.RowCount(t);
      std::error_code ec;
      // An error with no line number may concern the file as a whole, so the path itself is looked
      // up to tell an absent file from one that is present but unusable. symlink_status does not
      // follow links, so a link whose target is gone still counts as present.
      line.missing = e.line() == 0 && !std::filesystem::exists(std::filesystem::symlink_status(line.path, ec));
      r_.problems.push_back(e.what());
    }
    // Appended on failure too: skipping it would shift the index of each later table and break
    // loaded().
    r_.tables.push_back(line);
    if (!line.loaded) return;
    // Every table is read by some part of the game, which finds nothing in an empty one.
    if (line.rows == 0) problem(line.path, "the table has no rows");
    // Reached only after a successful load, so a broken file gets the loader's error and not a
    // second list of complaints about the same rows.
    checkLayout(t);
  }

  // What the loader lets pass: extra fields (a comma inside a text shifts everything after it),
  // a header that does not match, text columns with NUL bytes or broken UTF-8, and for the text
  // tables CR LF line ends (the Turkish column would keep the CR).
  void checkLayout(Table t) {
    const std::string path = m_.TablePath(t);
    std::string text;
    try {
      // The file is read again as raw text because the loaded records no longer show surplus
      // fields, the header or line ends.
      text = ff::readRegularFile(path, DataTableManager::kMaxTableBytes);
    } catch (const ff::FileError& e) {
      problem(path, e.reason());  // replaced since it was loaded
      return;
    }
    const auto names = DataTableManager::Columns(t);
    const auto textCols = textColumns(t);
    const std::size_t columns = names.size();
    const bool texts = t == Table::Language || t == Table::Language_Data;
    const std::string header = text.substr(0, text.find('\n'));
    // Fields are one more than the commas: a header "a,b,c" has two commas and three columns. A
    // mismatch is only a warning, as the rows themselves are checked separately below.
    const auto headerFields = static_cast<std::size_t>(std::count(header.begin(), header.end(), ',')) + 1;
    if (headerFields != columns)
      warning(path + ":1", cat("the header has ", headerFields, " columns, the table ", columns));
    // CR LF normally affects every row of a file, so one report per table is enough.
    bool crReported = false;
    MADUtils::CSVLoad(
        text,
        [&](const CsvFields& fields, int line) {
          const std::string where = cat(path, ":", line);
          if (fields.size() > columns)
            problem(where, cat(fields.size(), " fields where ", columns, " are read (a comma inside a field?)"));
          if (texts && !crReported && !fields.empty() && !fields.back().empty() && fields.back().back() == '\r') {
            problem(where, "CR LF line ends: the last language column keeps the CR (save with LF line ends)");
            crReported = true;
          }
          for (std::size_t i : textCols) {
            // A row may have fewer fields than the table has columns; a text column beyond its end
            // has nothing to check.
            if (i >= fields.size()) continue;
            // Tested before UTF-8 because validUtf8 accepts a NUL byte.
            if (fields[i].find('\0') != std::string::npos) {
              problem(where, cat(names[i], ": a NUL byte"));
            } else if (!validUtf8(fields[i])) {
              problem(where, cat(names[i], ": not valid UTF-8"));
            }
          }
        },
        path);
  }

  // Texts ------------------------------------------------------------------------------------
  template <class Map>
  void requireText(Table t, const Map& dict, int n, const std::string& usedBy) {
    auto it = dict.find(n);
    if (it == dict.end()) {
      problem(m_.TablePath(t), cat("text ", n, " is missing (", usedBy, ")"));
      return;
    }
    // Collects all the blank languages, separated by spaces, so one row gives one message such as
    // "is empty in JP TU" and not one per language.
    std::string empty;
    for (int i = 0; i < RefLanguage::kLanguages; ++i)
      if (blank(it->second.Text(i))) empty += std::string(empty.empty() ? "" : " ") + kLanguageNames[i];
    if (!empty.empty()) problem(at(t, n), cat("text ", n, " (", usedBy, ") is empty in ", empty));
  }

  template <class Map>
  void checkTextTable(Table t, const Map& dict, std::span<const int> required, const char* usedBy) {
    if (!loaded(t)) return;
    // Texts the code asks for are held to a stricter rule: a missing row or a blank language is a
    // problem. Other rows can only earn a warning, so required numbers are skipped in the second
    // loop to avoid reporting them twice.
    std::unordered_set<int> needed(required.begin(), required.end());
    for (int n : required) requireText(t, dict, n, usedBy);
    for (int n : keysInFileOrder(t, dict)) {
      if (needed.count(n)) continue;
      const auto& row = dict.at(n);
      std::string empty;
      int filled = 0;
      for (int i = 0; i < RefLanguage::kLanguages; ++i) {
        if (blank(row.Text(i))) {
          empty += std::string(empty.empty() ? "" : " ") + kLanguageNames[i];
        } else {
          ++filled;
        }
      }
      // Only a partly translated row is reported. A row blank in all eleven languages is taken as
      // an unused number and passes silently; with ten filled and TU blank, the warning names TU.
      if (filled > 0 && !empty.empty()) warning(at(t, n), cat("text ", n, " is empty in ", empty));
    }
  }

  void checkTexts() {
    checkTextTable(Table::Language, m_.refLanguage, o_.languageTexts, "the game shows it");
    checkTextTable(Table::Language_Data, m_.refLanguage_Data, o_.dataTexts, "the game shows it");
  }

  // Weapons ----------------------------------------------------------------------------------
  void checkWeapons() {
    const Table t = Table::Weapon;
    if (!loaded(t)) return;
    for (int k : keysInFileOrder(t, m_.refWeapon)) {
      const RefWeapon& w = m_.refWeapon.at(k);
      // The values are held as double so that the integer columns and the two float columns can
      // share one loop.
      const std::pair<const char*, double> amounts[] = {{"ITEM_DAMAGE", w.ITEM_DAMAGE},
                                                        {"ITEM_ATSPEED", w.ITEM_ATSPEED},
                                                        {"ITEM_DPS", w.ITEM_DPS},
                                                        {"ITEM_ATTACK_RANGE", w.ITEM_ATTACK_RANGE},
                                                        {"ITEM_PRICE", w.ITEM_PRICE}};
      for (const auto& [name, v] : amounts)
        if (v < 0) problem(at(t, k), cat(name, ": negative (", v, ")"));
    }
  }

  // Monsters named by stages and dungeons ----------------------------------------------------------
  void checkPlaces(Table t, int key, const std::array<int, 5>& places, bool needsBoss, const std::string& bossWhy) {
    // Same order as RefLevel::Monsters(), so names[i] is the column that places[i] came from.
    static constexpr const char* names[] = {"MAP_M1", "MAP_M2", "MAP_M3", "MAP_M4", "MAP_M5"};
    const std::string where = at(t, key);
    bool any = false, boss = false;
    for (std::size_t i = 0; i < places.size(); ++i) {
      const int mon = places[i];
      if (mon == 0) continue;
      // Set for a wrong number as well, so a row whose only entry is -3 is reported for that
      // number and not also as having no monster.
      any = true;
      if (mon < 0) {
        problem(where, cat(names[i], ": ", mon, " is not a monster number"));
        continue;
      }
      // Without the monster table nothing can be looked up, and each stage would seem to name
      // unknown monsters. The boss test below is skipped for the same reason.
      if (!loaded(Table::Monster)) continue;
      auto it = m_.refMonster.find(mon);
      if (it == m_.refMonster.end()) {
        problem(where, cat(names[i], ": monster ", mon, " is not in ", m_.TablePath(Table::Monster)));
      } else if (isBoss(it->second)) {
        boss = true;
      }
    }
    if (!any) problem(where, "no monster in any of the five places");
    if (needsBoss && any && loaded(Table::Monster) && !boss)
      problem(where, cat(bossWhy, " has no boss (a monster of type 2 or 4 with rarity 3 or more)"));
  }

  // The caller keeps previous across calls and starts it at the lowest int, so the first stage
  // cannot warn. Equal levels pass.
  void checkLevels(Table t, int key, int level, int& previous) {
    if (level < 0) problem(at(t, key), cat("MAP_LV: a negative level (", level, ")"));
    if (level < previous)
      warning(at(t, key), cat("MAP_LV ", level, " is below the level ", previous, " of the stage before"));
    // Updated even after a drop, so each row is compared with its direct predecessor: levels 40,
    // 38, 39 warn once, at 38.
    previous = level;
  }

  void checkStages() {
    const Table t = Table::Level;
    if (!loaded(t)) return;
    for (int k = 1; k <= kStages; ++k)
      if (!m_.refLevel.count(k))
        problem(m_.TablePath(t), cat("stage ", k, " is missing (waves use stages 1..", kStages, ")"));
    int previous = std::numeric_limits<int>::min();
    std::set<int> backgrounds;
    // Walks by stage number and not by file order, so the level comparison follows the order of
    // play even when the rows are shuffled. A missing stage was reported above and is skipped; the
    // next one is compared with the last stage present.
    for (int k = 1; k <= kStages; ++k) {
      auto it = m_.refLevel.find(k);
      if (it == m_.refLevel.end()) continue;
      const RefLevel& s = it->second;
      // Stages 10, 20 and so on up to 100 must hold a boss; the others may hold any monsters.
      checkPlaces(t, k, s.Monsters(), k % 10 == 0, cat("stage ", k, " ends a block of ten but"));
      checkLevels(t, k, s.MAP_LV, previous);
      // insert() says whether the background number is new, so its two pictures are looked up once
      // and a missing one is reported at the first stage that uses it.
      if (backgrounds.insert(s.MAP_GR_IMG).second) {
        picture(cat("BG_", s.MAP_GR_IMG), at(t, k), "background");
        picture(cat("Tile_", s.MAP_GR_IMG), at(t, k), "ground tile");
      }
    }
    for (int k : keysInFileOrder(t, m_.refLevel))
      if (k < 1 || k > kStages) warning(at(t, k), cat("stage ", k, " is never used (stages are 1..", kStages, ")"));
  }

  void checkDungeon(int mode) {
    // Adds the mode to the first dungeon's enum value, so the five dungeon tables must stay
    // consecutive and in mode order.
    const Table t = static_cast<Table>(static_cast<int>(Table::Dungeon_b1) + mode);
    if (!loaded(t)) return;
    const auto& dict = *m_.Dungeon(mode);
    for (int k = 1; k <= kDungeonStages; ++k)
      if (!dict.count(k))
        problem(m_.TablePath(t), cat("dungeon stage ", k, " is missing (dungeons run to stage ", kDungeonStages, ")"));
    int previous = std::numeric_limits<int>::min();
    std::set<int> icons;
    // Unlike the normal stages, this goes through all rows in file order, including those above
    // stage 30. The level comparison therefore follows the file, and each row must have a boss.
    for (int k : keysInFileOrder(t, dict)) {
      const RefLevel_boss& s = dict.at(k);
      if (k < 1) warning(at(t, k), cat("dungeon stage ", k, " is never used (stages start at 1)"));
      checkPlaces(t, k, s.Monsters(), true, cat("dungeon stage ", k));
      checkLevels(t, k, s.MAP_LV, previous);
      // The icon is looked up only for a valid kind, 0..4, and once per kind, so a bad number
      // yields one message and no complaint about a picture.
      if (s.MAP_Drop_Item < 0 || s.MAP_Drop_Item >= kArmorKinds) {
        problem(at(t, k),
                cat("MAP_Drop_Item: ", s.MAP_Drop_Item, " is not an armor material kind (0..", kArmorKinds - 1, ")"));
      } else if (icons.insert(s.MAP_Drop_Item).second) {
        picture(cat("icon_j_", s.MAP_Drop_Item), at(t, k), "clear reward icon");
      }
      if (s.MAP_Drop_Num < 1) problem(at(t, k), cat("MAP_Drop_Num: a clear gives ", s.MAP_Drop_Num, " material"));
    }
  }

  void checkMonsters() {
    const Table t = Table::Monster;
    if (!loaded(t)) return;
    for (int k : keysInFileOrder(t, m_.refMonster)) {
      const RefMonster& mon = m_.refMonster.at(k);
      const std::string where = at(t, k);
      if (k < 1) problem(where, cat("monster ", k, ": monster numbers start at 1 (0 is an empty place)"));
      // The picture name is built from the key, so each monster row expects its own Mon_ picture,
      // whether or not a stage uses it.
      picture(cat("Mon_", k), where, cat("monster ", k));
      if (mon.E_TYPE < 0 || mon.E_TYPE > 4)
        problem(where, cat("E_TYPE: ", mon.E_TYPE, " is not a monster kind (0..4)"));
      if (mon.E_HP < 1) problem(where, cat("E_HP: ", mon.E_HP, " hit points"));
      const std::pair<const char*, int> amounts[] = {
          {"E_RARE", mon.E_RARE}, {"E_DAMAGE", mon.E_DAMAGE}, {"E_ATSP", mon.E_ATSP}, {"E_DEF", mon.E_DEF},
          {"E_GOLD", mon.E_GOLD}, {"E_GEM", mon.E_GEM},       {"E_KEY", mon.E_KEY}};
      for (const auto& [name, v] : amounts)
        if (v < 0) problem(where, cat(name, ": negative (", v, ")"));
    }
  }

  void checkArtifacts() {
    const Table t = Table::Artifact;
    if (!loaded(t)) return;
    for (int n = 0; n < kArtifacts; ++n) {
      // Artifact numbers start at 0 but table keys at 1, so artifact 8 is the row with key 9.
      // Messages about a missing row give both numbers.
      auto it = m_.refArtifact.find(n + 1);
      if (it == m_.refArtifact.end()) {
        problem(m_.TablePath(t),
                cat("artifact ", n, " (key ", n + 1, ") is missing (artifacts are 0..", kArtifacts - 1, ")"));
        continue;
      }
      const RefArtifact& a = it->second;
      const std::string where = at(t, n + 1);
      if (a.ITEM_Type_Upgrade != 0 && a.ITEM_Type_Upgrade != 1)
        problem(where, cat("ITEM_Type_Upgrade: ", a.ITEM_Type_Upgrade, " is neither 0 (keys) nor 1 (gems)"));
      if (a.ITEM_MAX_LV < 1) problem(where, cat("ITEM_MAX_LV: ", a.ITEM_MAX_LV, " leaves nothing to buy"));
      if (a.ITEM_VALUE < 0) problem(where, cat("ITEM_VALUE: negative (", a.ITEM_VALUE, ")"));
      if (a.ITEM_UPGRADE_PRICE < 1) problem(where, cat("ITEM_UPGRADE_PRICE: ", a.ITEM_UPGRADE_PRICE, " makes it free"));
      // The price of level L is c + L² × (c / 2); the last one bought is at level MAX_LV - 1.
      if (a.ITEM_MAX_LV >= 1 && a.ITEM_UPGRADE_PRICE >= 1) {
        // The terms are 64-bit so that a price beyond the int range can be computed and shown in
        // the message. The halving is integer division: a base price of 5 with 11 levels gives
        // last = 10 and 5 + 100 × 2 = 205.
        const long long c = a.ITEM_UPGRADE_PRICE;
        const long long last = a.ITEM_MAX_LV - 1;
        const long long price = c + last * last * (c / 2);
        if (price > std::numeric_limits<int>::max())
          problem(where, cat("the price of level ", last, " (", price, ") does not fit a 32-bit integer"));
      }
      // The effect at the highest level. A value of 5 over 20 levels is 100%: still allowed for
      // the speed artifact, but a problem for the price reduction, where 100% would leave nothing
      // to pay. For the reduction, 76..99% draws only a warning.
      const long long total = static_cast<long long>(a.ITEM_VALUE) * a.ITEM_MAX_LV;
      if (n == kSpeedArtifact && total > 100)
        problem(where, cat("artifact 0 would raise the game speed by ", total, "% (at most 100%)"));
      if (n == kReduceArtifact && total >= 100) {
        problem(where, cat("artifact 8 would cut hero level prices by ", total, "% (they must stay well below 100%)"));
      } else if (n == kReduceArtifact && total > 75) {
        warning(where, cat("artifact 8 cuts hero level prices by ", total, "% at its highest level"));
      }
      // The text numbers come from the artifact row itself, so they are checked here and not with
      // the fixed lists in checkTexts.
      if (loaded(Table::Language_Data)) {
        requireText(Table::Language_Data, m_.refLanguage_Data, a.ITEM_Name_Int, cat("name of artifact ", n));
        requireText(Table::Language_Data, m_.refLanguage_Data, a.ITEM_Infor_Int, cat("description of artifact ", n));
      }
      picture(cat("ARTI_", n), where, cat("artifact ", n));
    }
    for (int k : keysInFileOrder(t, m_.refArtifact))
      if (k < 1 || k > kArtifacts)
        warning(at(t, k), cat("key ", k, " is never used (artifacts are keyed 1..", kArtifacts, ")"));
  }

  // The highest stage of a dungeon a player can clear: its rows run without a gap from 1.
  int dungeonReach(int mode) const {
    const auto& dict = *m_.Dungeon(mode);
    // Counts up while the next stage exists, so rows 1, 2 and 4 give 2, and a table without stage
    // 1 gives 0.
    int k = 0;
    while (dict.count(k + 1)) ++k;
    return k;
  }

  // Tests whether a quest's goal can ever be reached. The chain runs in order, so one impossible
  // goal would hold up the quests after it. The meaning of sub and value depends on kind, and a
  // kind or sub-kind that nothing counts is a problem whatever its amount.
  void checkGoal(const std::string& where, const RefFastquest& q) {
    const int kind = q.Q_QUEST_TYPE_1, sub = q.Q_QUEST_TYPE_2, value = q.Q_QUEST_VALUE;
    if (value < 0) problem(where, cat("Q_QUEST_VALUE: a negative goal (", value, ")"));
    switch (kind) {
      case 1:
      case 2:
      case 4: return;  // kills, boss kills, reward offers taken
      case 3: problem(where, "Q_QUEST_TYPE_1: goal kind 3 (equipment draws) is never counted"); return;
      case 5:
        // Sub-kind 9 has no upper limit here, while 0..4 name a dungeon whose rows limit the goal:
        // stage 31 of a dungeon with rows 1..30 is a problem.
        if (sub == 9) return;  // the highest wave
        if (sub >= 0 && sub <= 4) {
          const Table t = static_cast<Table>(static_cast<int>(Table::Dungeon_b1) + sub);
          // The reach of a dungeon that failed to load may be too low, so it is used only if that
          // table loaded.
          const int reach = dungeonReach(sub);
          if (loaded(t) && value > reach)
            problem(where,
                    cat("Q_QUEST_VALUE: needs stage ", value, " of dungeon ", sub, ", which has ", reach, " stages"));
          return;
        }
        problem(where, cat("Q_QUEST_TYPE_2: goal kind 5 with sub-kind ", sub,
                           " counts nothing (0..4 dungeons, 9 the highest wave)"));
        return;
      case 6: problem(where, "Q_QUEST_TYPE_1: goal kind 6 reads a level that stays 0"); return;
      case 7: {
        // Max-up levels: the soul-stone and potion caps go to level 5, the raid-ticket cap to 10.
        static constexpr int highest[] = {5, 5, 10};
        if (sub >= 0 && sub <= 2) {
          if (value > highest[sub])
            problem(where,
                    cat("Q_QUEST_VALUE: max-up ", sub, " stops at level ", highest[sub], ", the goal asks ", value));
          return;
        }
        problem(where,
                cat("Q_QUEST_TYPE_2: goal kind 7 with sub-kind ", sub, " counts nothing (0..2 are the max-ups)"));
        return;
      }
      default: problem(where, cat("Q_QUEST_TYPE_1: goal kind ", kind, " counts nothing"));
    }
  }

  void checkFastQuests() {
    const Table t = Table::Fastquest;
    if (!loaded(t)) return;
    // The gem icon is shared by all gem rewards, so it is looked up once, at the first quest that
    // grants gems.
    bool gemIcon = false;
    for (int k = 1; k <= kFastQuests; ++k) {
      auto it = m_.refFastquest.find(k);
      if (it == m_.refFastquest.end()) {
        problem(m_.TablePath(t), cat("fast quest ", k, " is missing (the chain is 1..", kFastQuests, ")"));
        continue;
      }
      const RefFastquest& q = it->second;
      const std::string where = at(t, k);
      checkGoal(where, q);
      if (q.Q_REWARD_TYPE_1 != kGemReward) {
        problem(where, cat("Q_REWARD_TYPE_1: reward kind ", q.Q_REWARD_TYPE_1, " grants nothing (only 2, gems, does)"));
      } else if (!gemIcon) {
        gemIcon = true;
        picture("Icon_Gem", where, "gem reward icon");
      }
      if (q.Q_REWARD_VALUE < 1) problem(where, cat("Q_REWARD_VALUE: a reward of ", q.Q_REWARD_VALUE));
    }
    for (int k : keysInFileOrder(t, m_.refFastquest))
      if (k < 1 || k > kFastQuests)
        warning(at(t, k), cat("fast quest ", k, " is never reached (the chain is 1..", kFastQuests, ")"));
  }

  // Pictures -----------------------------------------------------------------------------------
  void picture(const std::string& name, const std::string& where, const std::string& what) {
    // With no art folder the check is off. Otherwise each name is looked up once per run, so a
    // missing picture used by many rows gives one warning, placed at its first use.
    if (o_.artDir.empty() || !seenPictures_.insert(name).second) return;
    const std::filesystem::path dir(o_.artDir);
    for (const char* ext : {".svg", ".png"})
      if (std::filesystem::exists(dir / (name + ext))) return;
    warning(where, cat("no picture ", name, " (.svg or .png) in ", o_.artDir, " (", what, ")"));
  }

  DataTableManager& m_;
  const CheckOptions& o_;
  CheckReport& r_;
  // Names already looked up, whether or not they were found.
  std::set<std::string> seenPictures_;
};

}  // namespace

CheckReport CheckTables(DataTableManager& manager, const CheckOptions& options) {
  CheckReport report;
  // The Checker is a temporary that writes straight into report, so the findings are complete when
  // this statement ends.
  Checker(manager, options, report).run();
  return report;
}

CheckReport CheckDataFolder(ff::Engine& engine) {
  ff::Object& o = engine.create("DataTableManager (check)");
  // Must come before add(), which would otherwise bring the manager to life and load the tables
  // before the check could handle each failure by itself.
  o.setActive(false);  // the manager loads as it comes alive; the check loads each table on its own
  DataTableManager& manager = o.add<DataTableManager>();
  CheckOptions options;
  // The options hold spans over constant arrays that last for the whole program, so nothing has to
  // be kept alive for them here.
  options.languageTexts = RequiredLanguageTexts();
  options.dataTexts = RequiredDataTexts();
  options.artDir = engine.dataDir() + "/art";
  CheckReport report;
  try {
    report = CheckTables(manager, options);
  } catch (...) {
    // The object belongs to the engine and would outlive this function, so it is destroyed on this
    // path too before the exception goes on to the caller. The report holds its own strings and
    // needs nothing from the manager afterwards.
    o.destroy();
    throw;
  }
  o.destroy();
  return report;
}

}  // namespace tables
