#pragma once
// The reference tables: every balance table and both text tables, read once and kept in one
// dictionary per table, keyed by the integer in each row's first column.
#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/engine.hpp"
#include "tables/mad_utils.hpp"
#include "tables/records.hpp"

class DataTableManager : public ff::Component {
 public:
  FF_PER_ENGINE(DataTableManager*, instance) = nullptr;
  static inline thread_local DataTableManager*& Instance = instance;

  // The tables in loading order.
  enum class Table {
    Weapon,
    Language,
    Language_Data,
    Level,
    Dungeon_b1,
    Dungeon_b2,
    Dungeon_b3,
    Dungeon_b4,
    Dungeon_b5,
    Monster,
    Artifact,
    Fastquest
  };
  static constexpr int kTableCount = 12;
  // A table file larger than this is refused rather than read (the largest ships at 35 kB).
  static constexpr std::size_t kMaxTableBytes = 16u << 20;

  // Table sources, set with the scene: file names under the data folder, or absolute paths.
  std::string csv;
  std::string csv_Language;
  std::string csv_Language_Data;
  std::string csv_Level;
  std::string csv_dungeon_b1;
  std::string csv_dungeon_b2;
  std::string csv_dungeon_b3;
  std::string csv_dungeon_b4;
  std::string csv_dungeon_b5;
  std::string csv_Monster;
  std::string csv_Artifact;
  std::string csv_Fastquest;

  std::unordered_map<int, RefWeapon> refWeapon;
  std::unordered_map<int, RefLanguage> refLanguage;
  std::unordered_map<int, RefLanguage_Data> refLanguage_Data;
  std::unordered_map<int, RefLevel> refLevel;
  std::unordered_map<int, RefLevel_boss> refLevel_b1;
  std::unordered_map<int, RefLevel_boss> refLevel_b2;
  std::unordered_map<int, RefLevel_boss> refLevel_b3;
  std::unordered_map<int, RefLevel_boss> refLevel_b4;
  std::unordered_map<int, RefLevel_boss> refLevel_b5;
  std::unordered_map<int, RefMonster> refMonster;
  std::unordered_map<int, RefArtifact> refArtifact;
  std::unordered_map<int, RefFastquest> refFastquest;

  DataTableManager();

  // Loads the tables as the scene comes alive, so that every component of the same scene can
  // read them when it starts. A manager already alive from an earlier scene keeps the tables.
  void awake() override;
  void onDestroy() override;

  // Reads every table in loading order. The first bad row throws a TableError naming its file,
  // line and field; the rows before it stay and later tables are not read.
  void Initialize();

  // [0] damage at the weapon level, [1] attack speed. Throws std::out_of_range for an unknown weapon.
  std::array<float, 2> GetWeaponData(int level, int number) const;

  // Text n of the main / data text table in the current language ("Language"); empty for a
  // language index outside 0..10. Throws std::out_of_range when the table has no text n.
  const std::string& GetLanguageData(int n) const;
  const std::string& GetLanguageData_Data(int n) const;

  // Row handlers: parse one row and file the record under its key.
  void AddDictionaryRefWeapon(const CsvFields& fields);
  void AddDictionaryRefLanguage(const CsvFields& fields);
  void AddDictionaryRefLanguage_Data(const CsvFields& fields);
  void AddDictionaryRefLevel(const CsvFields& fields);
  void AddDictionaryRefLevel_b1(const CsvFields& fields);
  void AddDictionaryRefLevel_b2(const CsvFields& fields);
  void AddDictionaryRefLevel_b3(const CsvFields& fields);
  void AddDictionaryRefLevel_b4(const CsvFields& fields);
  void AddDictionaryRefLevel_b5(const CsvFields& fields);
  void AddDictionaryRefMonster(const CsvFields& fields);
  void AddDictionaryRefArtifact(const CsvFields& fields);
  void AddDictionaryRefFastquest(const CsvFields& fields);

  // Loads one table on its own (emptying its dictionary first); returns its row count.
  // The table check reads each table this way so that one bad table does not hide the others.
  int LoadTable(Table table);
  // The source member of a table ("csv_Level"), its file as opened, its column names (key first).
  static const char* SourceName(Table table);
  static std::span<const char* const> Columns(Table table);
  static const char* DefaultFile(Table table);
  std::string& Source(Table table);
  std::string TablePath(Table table) const;
  // The line a key was read from (0 when it was not read from the file), and the row count.
  int LineOf(Table table, int key) const;
  int RowCount(Table table) const;
  // The dictionary of a dungeon mode 0..4, or nullptr.
  const std::unordered_map<int, RefLevel_boss>* Dungeon(int mode) const;

 private:
  template <class Rec>
  void file(std::unordered_map<int, Rec>& dict, Table table, int key, Rec&& rec);
  void addBoss(std::unordered_map<int, RefLevel_boss>& dict, Table table, const CsvFields& fields);
  template <class Rec>
  const std::string& lookup(const std::unordered_map<int, Rec>& dict, Table table, int n) const;

  std::array<std::unordered_map<int, int>, kTableCount> lines_;  // per table: key -> line read from
  int loadingLine_ = 0;
};

// A text with the game's numbers put in: "{0}", "{1}", ... stand for values[0], values[1], ...
// wherever a language puts them; a mark the text does not hold is left out.
std::string FillText(std::string text, std::initializer_list<std::string_view> values);
