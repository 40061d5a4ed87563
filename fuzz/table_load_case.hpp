#pragma once
// One case for the table loader, shared by the fuzz target and its regression test: the first
// byte picks the table, the rest is its text. The loader files every row or stops with a
// TableError naming the line; it never throws anything else, and files no more rows than lines.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tables/data_table_manager.hpp"
#include "tables/mad_utils.hpp"

namespace fuzzcase {

enum class TableOutcome { Rejected, Loaded, TooManyRows };

inline TableOutcome tableCase(const std::uint8_t* data, std::size_t size) {
  using T = DataTableManager::Table;
  static constexpr T kTables[] = {T::Weapon,     T::Language,   T::Language_Data, T::Level,
                                  T::Dungeon_b1, T::Dungeon_b2, T::Dungeon_b3,    T::Dungeon_b4,
                                  T::Dungeon_b5, T::Monster,    T::Artifact,      T::Fastquest};
  using Handler = void (DataTableManager::*)(const CsvFields&);
  static constexpr Handler kHandlers[] = {
      &DataTableManager::AddDictionaryRefWeapon,        &DataTableManager::AddDictionaryRefLanguage,
      &DataTableManager::AddDictionaryRefLanguage_Data, &DataTableManager::AddDictionaryRefLevel,
      &DataTableManager::AddDictionaryRefLevel_b1,      &DataTableManager::AddDictionaryRefLevel_b2,
      &DataTableManager::AddDictionaryRefLevel_b3,      &DataTableManager::AddDictionaryRefLevel_b4,
      &DataTableManager::AddDictionaryRefLevel_b5,      &DataTableManager::AddDictionaryRefMonster,
      &DataTableManager::AddDictionaryRefArtifact,      &DataTableManager::AddDictionaryRefFastquest};
  if (size == 0) return TableOutcome::Rejected;
  const std::size_t pick = data[0] % std::size(kTables);
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  DataTableManager tables;
  std::size_t rows = 0;
  try {
    MADUtils::CSVLoad(
        text,
        [&](const CsvFields& fields) {
          (tables.*kHandlers[pick])(fields);
          ++rows;
        },
        "fuzz.csv");
  } catch (const TableError&) {
    return TableOutcome::Rejected;
  }
  const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  if (static_cast<std::size_t>(tables.RowCount(kTables[pick])) > rows || rows > lines) return TableOutcome::TooManyRows;
  return TableOutcome::Loaded;
}

}  // namespace fuzzcase
