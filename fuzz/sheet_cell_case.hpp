#pragma once
// One case for the sheet's cell reader, shared by the fuzz target and its regression test: the
// first two bytes pick the column and row (as signed numbers, so 0 and below are tried too), the
// rest is the sheet. A cell found is a piece of its row's line: no line feed in it, and there.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "activities/go_sheets.hpp"

namespace fuzzcase {

enum class SheetOutcome { None, Found, NotInSheet };

inline SheetOutcome sheetCase(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return SheetOutcome::None;
  const int column = static_cast<std::int8_t>(data[0]);
  const int row = static_cast<std::int8_t>(data[1]);
  const std::string_view sheet(reinterpret_cast<const char*>(data) + 2, size - 2);
  const auto cell = GoSheets::ReadCell(sheet, column, row);
  if (!cell) return SheetOutcome::None;
  if (column < 1 || row < 1 || cell->find('\n') != std::string::npos) return SheetOutcome::NotInSheet;
  if (!cell->empty() && sheet.find(*cell) == std::string_view::npos) return SheetOutcome::NotInSheet;
  return SheetOutcome::Found;
}

}  // namespace fuzzcase
