#pragma once
// The rows of the preference store read straight from the bytes of its SQLite database and
// write-ahead log, page by page, without SQLite. SQLite refuses a whole table, and the log after
// its first damaged frame, where most rows are still there to read; this reader takes every cell
// that still parses, and lists each state the files hold: the database file, then the file with
// the log's transactions applied one by one (also those after a damaged frame, which SQLite
// drops). Rows are recognised by their shape (key, kind 0-2, value), the save counter by its own
// (one integer beside a null key), so a damaged schema or interior page loses nothing more.
// A row is taken only when its record fills its cell exactly and has that shape.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.hpp"

namespace ff::pages {

struct State {
  int commit = 0;             // 0: the database file alone; n: with the log's first n transactions
  bool beyondDamage = false;  // after a damaged log frame: SQLite does not see this state
  std::vector<PrefStore::Entry> rows;
  std::optional<std::int64_t> saves;  // the store's save counter in this state
};

struct Reading {
  std::vector<State> states;    // oldest first; never empty
  std::size_t sqliteState = 0;  // the state SQLite itself opens
  bool logDamaged = false;      // a log frame of the current log fails its checksum
};

// Reads the files' bytes (the log may be empty). Never throws on damaged input. Carving also
// looks for rows between the rows the pages point to (a damaged pointer hides one), at the
// cost of trying every free byte.
Reading read(std::string_view database, std::string_view log, bool carve = false);

}  // namespace ff::pages
