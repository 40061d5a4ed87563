/*
 * Loads the game's CSV tables into dictionaries keyed by each row's number and answers lookups in
 * them. One entry of kTables per table ties its file name, columns and row handler together;
 * LoadTable empties the dictionary, reads the file and has the CSV reader call the handler for
 * each row, which builds a record and hands it to file. loadingLine_ carries the current line from
 * the reader's callback to file, which remembers it per key, so a duplicate can name the line of
 * the first. The first awake publishes the instance and loads everything, so lookups need that to
 * have run.
 */
#include "tables/data_table_manager.hpp"

#include <cstdint>
#include <filesystem>

#include "platform/debug_log.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"

namespace {

using Table = DataTableManager::Table;

// A column's position here is the index its handler passes to CsvRow, with the key at 0. Inserting
// or moving a column therefore means renumbering the reads in AddDictionaryRefWeapon; the same
// holds for the lists below and their handlers.
constexpr const char* kWeaponColumns[] = {
    "key",      "ITEM_NAME",   "ITEM_LVLIMIT",  "ITEM_RARITY",       "ITME_TYPE",  "ITEM_DAMAGE", "ITEM_ATSPEED",
    "ITEM_DPS", "ITEM_SP_NUM", "ITEM_SP_VALUE", "ITEM_ATTACK_RANGE", "ITEM_PRICE", "ITEM_ETC"};
// Shared by both text tables. The order after the key is also the order of the saved language
// index: 0 reads EN, 1 KO, 2 JP.
constexpr const char* kLanguageColumns[] = {"key", "EN", "KO", "JP", "CN", "TI", "IN", "RU", "VI", "PO", "GE", "TU"};
constexpr const char* kLevelColumns[] = {"key",    "MAP_LV", "MAP_GR_IMG", "MAP_M1", "MAP_M2",
                                         "MAP_M3", "MAP_M4", "MAP_M5",     "MAP_ETC"};
// Shared by the five dungeon tables, which addBoss reads; the two MAP_Drop columns push MAP_ETC
// from index 8, where the level table has it, to 10.
constexpr const char* kBossColumns[] = {"key",    "MAP_LV", "MAP_GR_IMG",    "MAP_M1",       "MAP_M2", "MAP_M3",
                                        "MAP_M4", "MAP_M5", "MAP_Drop_Item", "MAP_Drop_Num", "MAP_ETC"};
constexpr const char* kMonsterColumns[] = {"key",  "E_NAME", "E_RARE", "E_TYPE", "E_DAMAGE", "E_ATSP",
                                           "E_HP", "E_DEF",  "E_GOLD", "E_GEM",  "E_KEY"};
constexpr const char* kArtifactColumns[] = {"key",        "ITEM_Name_Int", "ITEM_Infor_Int", "ITEM_Type_Upgrade",
                                            "ITEM_VALUE", "ITEM_MAX_LV",   "ITEM_VALUE_MAX", "ITEM_UPGRADE_PRICE",
                                            "ITEM_ETC"};
constexpr const char* kFastquestColumns[] = {
    "key",           "Q_NAME_STRING",   "Q_NAME",          "Q_QUEST_TYPE_1", "Q_QUEST_TYPE_2",
    "Q_QUEST_VALUE", "Q_REWARD_TYPE_1", "Q_REWARD_TYPE_2", "Q_REWARD_VALUE", "Q_ETC"};

// What the loader needs to know of one table. The two member pointers let one LoadTable serve all
// tables: file picks the string that holds the table's path, handler the method that turns a row
// into a record.
struct TableDef {
  const char* source;
  const char* defaultFile;
  // The path in use, which starts as defaultFile and can be changed through Source; a change takes
  // effect at the next LoadTable.
  std::string DataTableManager::*file;
  std::span<const char* const> columns;
  void (DataTableManager::*handler)(const CsvFields&);
};

// Indexed by the value of Table, so the entries must stand in the order of that enum; a swapped
// pair would read one table's file under the other's name.
const TableDef kTables[DataTableManager::kTableCount] = {
    {"csv", "tables/Weapon.csv", &DataTableManager::csv, kWeaponColumns, &DataTableManager::AddDictionaryRefWeapon},
    {"csv_Language", "text/Language.csv", &DataTableManager::csv_Language, kLanguageColumns,
     &DataTableManager::AddDictionaryRefLanguage},
    {"csv_Language_Data", "text/Language_Data.csv", &DataTableManager::csv_Language_Data, kLanguageColumns,
     &DataTableManager::AddDictionaryRefLanguage_Data},
    {"csv_Level", "tables/Level.csv", &DataTableManager::csv_Level, kLevelColumns,
     &DataTableManager::AddDictionaryRefLevel},
    {"csv_dungeon_b1", "tables/Dungeon_b1.csv", &DataTableManager::csv_dungeon_b1, kBossColumns,
     &DataTableManager::AddDictionaryRefLevel_b1},
    {"csv_dungeon_b2", "tables/Dungeon_b2.csv", &DataTableManager::csv_dungeon_b2, kBossColumns,
     &DataTableManager::AddDictionaryRefLevel_b2},
    {"csv_dungeon_b3", "tables/Dungeon_b3.csv", &DataTableManager::csv_dungeon_b3, kBossColumns,
     &DataTableManager::AddDictionaryRefLevel_b3},
    {"csv_dungeon_b4", "tables/Dungeon_b4.csv", &DataTableManager::csv_dungeon_b4, kBossColumns,
     &DataTableManager::AddDictionaryRefLevel_b4},
    {"csv_dungeon_b5", "tables/Dungeon_b5.csv", &DataTableManager::csv_dungeon_b5, kBossColumns,
     &DataTableManager::AddDictionaryRefLevel_b5},
    {"csv_Monster", "tables/Monster.csv", &DataTableManager::csv_Monster, kMonsterColumns,
     &DataTableManager::AddDictionaryRefMonster},
    {"csv_Artifact", "tables/Artifact.csv", &DataTableManager::csv_Artifact, kArtifactColumns,
     &DataTableManager::AddDictionaryRefArtifact},
    {"csv_Fastquest", "tables/Fastquest.csv", &DataTableManager::csv_Fastquest, kFastquestColumns,
     &DataTableManager::AddDictionaryRefFastquest},
};

const TableDef& def(Table t) { return kTables[static_cast<int>(t)]; }

std::string readWhole(const std::string& path) {
  try {
    return ff::readRegularFile(path, DataTableManager::kMaxTableBytes);
  } catch (const ff::FileError& e) {
    if (e.notFound()) throw TableError(path, 0, "", "cannot open the table file (No such file or directory)");
    throw TableError(path, 0, "", e.reason());
  }
}

}  // namespace

DataTableManager::DataTableManager() {
  // Set in the constructor, so a path assigned between creation and awake is kept and used by the
  // first load.
  for (const auto& t : kTables) this->*t.file = t.defaultFile;
}

void DataTableManager::awake() {
  // A second manager stays passive: it neither loads nor replaces the first, so its own
  // dictionaries remain empty.
  if (instance && instance != this) return;
  instance = this;
  object().keepAlive();  // the dictionaries serve the whole run
  Initialize();
}

void DataTableManager::onDestroy() {
  // Only the published manager clears the pointer; destroying a passive second one leaves the
  // first reachable.
  if (instance == this) instance = nullptr;
}

// Loads in the order of the enum. An exception from one table ends the loop, so the tables after
// it are not loaded.
void DataTableManager::Initialize() {
  for (int t = 0; t < kTableCount; ++t) LoadTable(static_cast<Table>(t));
  DebugLine("csv...LOAD done");
}

// Loads one table anew and returns its number of rows. Old contents go before the file is read, so
// a failed read leaves the table empty rather than stale, and rows filed before a bad one stay.
// References handed out by the text lookups die with the clearing.
int DataTableManager::LoadTable(Table table) {
  const TableDef& d = def(table);
  const std::string path = TablePath(table);
  const int t = static_cast<int>(table);
  // Must be emptied together with the dictionary, or the line numbers would describe rows of the
  // previous load.
  lines_[t].clear();
  switch (table) {
    case Table::Weapon: refWeapon.clear(); break;
    case Table::Language: refLanguage.clear(); break;
    case Table::Language_Data: refLanguage_Data.clear(); break;
    case Table::Level: refLevel.clear(); break;
    case Table::Dungeon_b1: refLevel_b1.clear(); break;
    case Table::Dungeon_b2: refLevel_b2.clear(); break;
    case Table::Dungeon_b3: refLevel_b3.clear(); break;
    case Table::Dungeon_b4: refLevel_b4.clear(); break;
    case Table::Dungeon_b5: refLevel_b5.clear(); break;
    case Table::Monster: refMonster.clear(); break;
    case Table::Artifact: refArtifact.clear(); break;
    case Table::Fastquest: refFastquest.clear(); break;
  }
  const std::string text = readWhole(path);
  // Sets the line back to 0 on every way out, also when a row throws, so a later call to file
  // outside a load does not record an old line.
  struct LineScope {
    int& line;
    ~LineScope() { line = 0; }
  } scope{loadingLine_};
  MADUtils::CSVLoad(
      text,
      [this, &d](const CsvFields& fields, int line) {
        // Set before the handler runs, because file reads it while the handler is at work.
        loadingLine_ = line;
        (this->*d.handler)(fields);
      },
      path);
  return RowCount(table);
}

const char* DataTableManager::SourceName(Table table) { return def(table).source; }
std::span<const char* const> DataTableManager::Columns(Table table) { return def(table).columns; }
const char* DataTableManager::DefaultFile(Table table) { return def(table).defaultFile; }
// A reference to the member itself, so a caller can point the table at another file before loading
// it.
std::string& DataTableManager::Source(Table table) { return this->*def(table).file; }

// An absolute path is taken as it is; a relative one is resolved from the engine's data directory,
// so with "data" there, tables/Weapon.csv becomes data/tables/Weapon.csv.
std::string DataTableManager::TablePath(Table table) const {
  const std::string& name = this->*def(table).file;
  std::filesystem::path p(name);
  if (p.is_absolute()) return name;
  return (std::filesystem::path(engine().dataDir()) / p).string();
}

// The line the key was read from, for error messages; 0 when the key was not filed.
int DataTableManager::LineOf(Table table, int key) const {
  const auto& lines = lines_[static_cast<int>(table)];
  auto it = lines.find(key);
  return it == lines.end() ? 0 : it->second;
}

int DataTableManager::RowCount(Table table) const {
  // Without a default, compilers can warn when a table added to the enum lacks its case;
  // LoadTable's switch needs the same addition.
  switch (table) {
    case Table::Weapon: return static_cast<int>(refWeapon.size());
    case Table::Language: return static_cast<int>(refLanguage.size());
    case Table::Language_Data: return static_cast<int>(refLanguage_Data.size());
    case Table::Level: return static_cast<int>(refLevel.size());
    case Table::Dungeon_b1: return static_cast<int>(refLevel_b1.size());
    case Table::Dungeon_b2: return static_cast<int>(refLevel_b2.size());
    case Table::Dungeon_b3: return static_cast<int>(refLevel_b3.size());
    case Table::Dungeon_b4: return static_cast<int>(refLevel_b4.size());
    case Table::Dungeon_b5: return static_cast<int>(refLevel_b5.size());
    case Table::Monster: return static_cast<int>(refMonster.size());
    case Table::Artifact: return static_cast<int>(refArtifact.size());
    case Table::Fastquest: return static_cast<int>(refFastquest.size());
  }
  return 0;
}

// Modes count from 0 while the tables count from 1, so mode 0 is refLevel_b1 and mode 4
// refLevel_b5. Other modes give null, which the caller must test.
const std::unordered_map<int, RefLevel_boss>* DataTableManager::Dungeon(int mode) const {
  switch (mode) {
    case 0: return &refLevel_b1;
    case 1: return &refLevel_b2;
    case 2: return &refLevel_b3;
    case 3: return &refLevel_b4;
    case 4: return &refLevel_b5;
    default: return nullptr;
  }
}

std::array<float, 2> DataTableManager::GetWeaponData(int level, int number) const {
  auto it = refWeapon.find(number);
  if (it == refWeapon.end()) throw std::out_of_range(ff::cat("no weapon ", number, " in ", TablePath(Table::Weapon)));
  const RefWeapon& w = it->second;
  // Levels and table values are 32-bit integers that wrap; the factors are 32-bit floats.
  const auto product =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(level) * static_cast<std::uint32_t>(w.ITEM_DAMAGE));
  // The product is multiplied as unsigned because signed overflow is undefined; it turns signed
  // again before it becomes a float, so a wrapped product can lower the damage.
  const float damage =
      static_cast<float>(w.ITEM_DAMAGE) + static_cast<float>(product) * 0.1f * static_cast<float>(w.ITEM_RARITY);
  return {damage, w.ITEM_ATSPEED};
}

// Finds text n in the language saved in the preferences, read on each call so that a language
// change shows at the next lookup. The reference points into the dictionary and holds until that
// table is loaded again.
template <class Rec>
const std::string& DataTableManager::lookup(const std::unordered_map<int, Rec>& dict, Table table, int n) const {
  static const std::string none;
  const int index = engine().prefs().getInt("Language");
  // Tested before the search, so with an index outside the languages even an unknown n gives the
  // empty text instead of throwing.
  if (index < 0 || index >= RefLanguage::kLanguages) return none;
  auto it = dict.find(n);
  if (it == dict.end()) throw std::out_of_range(ff::cat("no text ", n, " in ", TablePath(table)));
  return it->second.Text(index);
}

const std::string& DataTableManager::GetLanguageData(int n) const { return lookup(refLanguage, Table::Language, n); }
const std::string& DataTableManager::GetLanguageData_Data(int n) const {
  return lookup(refLanguage_Data, Table::Language_Data, n);
}

// Files a finished record under its key and notes its line. Rec is deduced from the dictionary and
// the record alike, so passing an lvalue does not compile; callers move their record in.
template <class Rec>
void DataTableManager::file(std::unordered_map<int, Rec>& dict, Table table, int key, Rec&& rec) {
  // try_emplace leaves the existing entry untouched when the key is taken, so the first row stays
  // filed while the second is reported.
  auto [it, fresh] = dict.try_emplace(key, std::move(rec));
  auto& lines = lines_[static_cast<int>(table)];
  if (!fresh) {
    // Still the first row's line, since the new one is stored only after this test; 0 if that row
    // was filed outside a load, and then the message leaves the line out.
    const int first = LineOf(table, key);
    throw FieldError(
        "key", first > 0 ? ff::cat(key, " appears twice (first on line ", first, ")") : ff::cat(key, " appears twice"));
  }
  lines[key] = loadingLine_;
}

// The key goes to file as the dictionary's key and is not written into the record. A field that
// cannot be read must fail before file is reached, so a record is filed whole or not at all.
void DataTableManager::AddDictionaryRefWeapon(const CsvFields& fields) {
  CsvRow r(fields, kWeaponColumns);
  const int key = r.Key();
  RefWeapon w;
  w.ITEM_NAME = r.Text(1);
  w.ITEM_LVLIMIT = r.Byte(2);
  w.ITEM_RARITY = r.Byte(3);
  w.ITME_TYPE = r.Byte(4);
  w.ITEM_DAMAGE = r.Int(5);
  w.ITEM_ATSPEED = r.Float(6);
  w.ITEM_DPS = r.Int(7);
  w.ITEM_SP_NUM = r.Byte(8);
  w.ITEM_SP_VALUE = r.Byte(9);
  w.ITEM_ATTACK_RANGE = r.Float(10);
  w.ITEM_PRICE = r.Int(11);
  w.ITEM_ETC = r.Text(12);
  file(refWeapon, Table::Weapon, key, std::move(w));
}

namespace {
template <class Rec>
Rec readTexts(const CsvRow& r) {
  Rec t;
  // Column 0 is the key, so language i stands in column i + 1.
  for (int i = 0; i < RefLanguage::kLanguages; ++i) t.Text(i) = r.Text(static_cast<std::size_t>(i) + 1);
  return t;
}
}  // namespace

void DataTableManager::AddDictionaryRefLanguage(const CsvFields& fields) {
  CsvRow r(fields, kLanguageColumns);
  const int key = r.Key();
  file(refLanguage, Table::Language, key, readTexts<RefLanguage>(r));
}

void DataTableManager::AddDictionaryRefLanguage_Data(const CsvFields& fields) {
  CsvRow r(fields, kLanguageColumns);
  const int key = r.Key();
  file(refLanguage_Data, Table::Language_Data, key, readTexts<RefLanguage_Data>(r));
}

void DataTableManager::AddDictionaryRefLevel(const CsvFields& fields) {
  CsvRow r(fields, kLevelColumns);
  const int key = r.Key();
  RefLevel l;
  l.MAP_LV = r.Int(1);
  l.MAP_GR_IMG = r.Int(2);
  l.MAP_M1 = r.Int(3);
  l.MAP_M2 = r.Int(4);
  l.MAP_M3 = r.Int(5);
  l.MAP_M4 = r.Int(6);
  l.MAP_M5 = r.Int(7);
  l.MAP_ETC = r.Int(8);
  file(refLevel, Table::Level, key, std::move(l));
}

// Dictionary and table are passed separately and must belong together: the record goes into dict,
// while its line is kept under table.
void DataTableManager::addBoss(std::unordered_map<int, RefLevel_boss>& dict, Table table, const CsvFields& fields) {
  CsvRow r(fields, kBossColumns);
  const int key = r.Key();
  RefLevel_boss l;
  l.MAP_LV = r.Int(1);
  l.MAP_GR_IMG = r.Int(2);
  l.MAP_M1 = r.Int(3);
  l.MAP_M2 = r.Int(4);
  l.MAP_M3 = r.Int(5);
  l.MAP_M4 = r.Int(6);
  l.MAP_M5 = r.Int(7);
  l.MAP_Drop_Item = r.Int(8);
  l.MAP_Drop_Num = r.Int(9);
  l.MAP_ETC = r.Int(10);
  file(dict, table, key, std::move(l));
}

// One handler per dungeon, because the handler pointer in kTables takes only the fields; each adds
// the dictionary and table that addBoss needs.
void DataTableManager::AddDictionaryRefLevel_b1(const CsvFields& f) { addBoss(refLevel_b1, Table::Dungeon_b1, f); }
void DataTableManager::AddDictionaryRefLevel_b2(const CsvFields& f) { addBoss(refLevel_b2, Table::Dungeon_b2, f); }
void DataTableManager::AddDictionaryRefLevel_b3(const CsvFields& f) { addBoss(refLevel_b3, Table::Dungeon_b3, f); }
void DataTableManager::AddDictionaryRefLevel_b4(const CsvFields& f) { addBoss(refLevel_b4, Table::Dungeon_b4, f); }
void DataTableManager::AddDictionaryRefLevel_b5(const CsvFields& f) { addBoss(refLevel_b5, Table::Dungeon_b5, f); }

void DataTableManager::AddDictionaryRefMonster(const CsvFields& fields) {
  CsvRow r(fields, kMonsterColumns);
  const int key = r.Key();
  RefMonster m;
  m.E_NAME = r.Text(1);
  m.E_RARE = r.Int(2);
  m.E_TYPE = r.Int(3);
  m.E_DAMAGE = r.Int(4);
  m.E_ATSP = r.Int(5);
  m.E_HP = r.Int(6);
  m.E_DEF = r.Int(7);
  m.E_GOLD = r.Int(8);
  m.E_GEM = r.Int(9);
  m.E_KEY = r.Int(10);
  file(refMonster, Table::Monster, key, std::move(m));
}

void DataTableManager::AddDictionaryRefArtifact(const CsvFields& fields) {
  CsvRow r(fields, kArtifactColumns);
  const int key = r.Key();
  RefArtifact a;
  a.ITEM_Name_Int = r.Int(1);
  a.ITEM_Infor_Int = r.Int(2);
  a.ITEM_Type_Upgrade = r.Int(3);
  a.ITEM_VALUE = r.Int(4);
  a.ITEM_MAX_LV = r.Int(5);
  a.ITEM_VALUE_MAX = r.Int(6);
  a.ITEM_UPGRADE_PRICE = r.Int(7);
  a.ITEM_ETC = r.Text(8);
  file(refArtifact, Table::Artifact, key, std::move(a));
}

// Q_NAME_STRING is read as text and Q_NAME as a number, although both stand for a name.
void DataTableManager::AddDictionaryRefFastquest(const CsvFields& fields) {
  CsvRow r(fields, kFastquestColumns);
  const int key = r.Key();
  RefFastquest q;
  q.Q_NAME_STRING = r.Text(1);
  q.Q_NAME = r.Int(2);
  q.Q_QUEST_TYPE_1 = r.Int(3);
  q.Q_QUEST_TYPE_2 = r.Int(4);
  q.Q_QUEST_VALUE = r.Int(5);
  q.Q_REWARD_TYPE_1 = r.Int(6);
  q.Q_REWARD_TYPE_2 = r.Int(7);
  q.Q_REWARD_VALUE = r.Int(8);
  q.Q_ETC = r.Text(9);
  file(refFastquest, Table::Fastquest, key, std::move(q));
}

// Replaces the marks {0}, {1} and so on by the values in turn: "{0} / {1}" with "3" and "10" gives
// "3 / 10". Only the first occurrence of each mark is filled, and a mark the text lacks is
// skipped.
std::string FillText(std::string text, std::initializer_list<std::string_view> values) {
  int n = 0;
  for (std::string_view v : values) {
    // Appended, not "{" + n + "}": g++ 12 warns falsely (-Wrestrict) on that once inlined.
    std::string mark = "{";
    // Counts on even when the mark is not found, so each value keeps the number of its place in
    // the list.
    mark += std::to_string(n++);
    mark += '}';
    const std::size_t at = text.find(mark);
    if (at != std::string::npos) text.replace(at, mark.size(), v);
  }
  return text;
}
