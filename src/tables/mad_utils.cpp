/*
 * Cuts table text into rows of string fields and turns those fields into range-checked numbers.
 * The row loop calls the handler synchronously for one row at a time, and a handler can wrap its
 * fields in a CsvRow to read them by column. An error gains context on its way up: a number parser
 * throws std::invalid_argument with the reason, CsvRow turns that into a FieldError with the
 * column name, and the loop turns that into a TableError with source and line. Nothing is kept
 * between calls.
 */
#include "tables/mad_utils.hpp"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

std::string joinWhere(const std::string& file, int line, const std::string& field, const std::string& message) {
  std::string out;
  out.reserve(file.size() + field.size() + message.size() + 16);
  out.append(file);
  if (line > 0) out.append(":").append(std::to_string(line));
  out.append(": ");
  if (!field.empty()) out.append(field).append(": ");
  out.append(message);
  return out;
}

// White space as the number parsers of the tables' authoring tools count it.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The result is a view into the caller's characters, so it must not outlive them. Text of white
// space alone comes back empty, which both number parsers report as "empty number".
std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// The field as it stands, quoted, with control characters made visible (a CR shows as \r).
std::string quoted(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      // The cast in the test above keeps bytes of 0x80 and up, as in UTF-8 text, from counting as
      // negative and ending up here.
      out += '?';
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// A decimal integer with an optional sign, white space around it; within [lo, hi].
long long parseInteger(std::string_view text, long long lo, long long hi) {
  std::string_view s = trim(text);
  if (s.empty()) throw std::invalid_argument("empty number");
  bool negative = false;
  if (s.front() == '+' || s.front() == '-') {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) throw std::invalid_argument(quoted(text) + " is not a number");
  unsigned long long magnitude = 0;
  bool tooBig = false;
  for (char c : s) {
    if (c < '0' || c > '9') throw std::invalid_argument(quoted(text) + " is not a number");
    // Tests before multiplying, so the accumulator cannot wrap. Once set, the flag stays set but
    // the scan goes on, so a stray letter after too many digits is still reported as "not a
    // number".
    if (magnitude > (std::numeric_limits<unsigned long long>::max() - 9) / 10) tooBig = true;
    if (!tooBig) magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
  }
  // The limit is a magnitude: for int it is 2147483648 with a minus sign and 2147483647 without.
  // For a byte lo is 0, so "-0" passes and "-1" is refused.
  const auto limit = static_cast<unsigned long long>(negative ? -lo : hi);
  if (tooBig || magnitude > limit) {
    throw std::invalid_argument(quoted(text) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
  }
  return negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
}

}  // namespace

// The base class is initialised first, so joinWhere reads file and field before they are moved
// into the members.
TableError::TableError(std::string file, int line, std::string field, const std::string& message)
    : std::runtime_error(joinWhere(file, line, field, message)),
      file_(std::move(file)),
      line_(line),
      field_(std::move(field)),
      message_(message) {}

FieldError::FieldError(std::string field, std::string message)
    : std::runtime_error(field + ": " + message), field_(std::move(field)), message_(std::move(message)) {}

void MADUtils::CSVLoad(std::string_view text, const AddDictionary& handler, std::string_view source) {
  CSVLoad(
      text, [&handler](const CsvFields& fields, int) { handler(fields); }, source);
}

void MADUtils::CSVLoad(std::string_view text, const std::function<void(const CsvFields&, int)>& handler,
                       std::string_view source) {
  CsvFields fields;
  int line = 0;
  std::size_t begin = 0;
  // "<=" allows one last pass at the very end: text ending in a line feed yields an empty row
  // there, which is skipped below.
  while (begin <= text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view row = text.substr(begin, end - begin);
    ++line;
    // Must advance before the skips below, or a skipped line would be read again forever.
    begin = end + 1;
    if (line == 1) continue;                   // the header
    if (row.empty() || row == "\r") continue;  // blank lines, the final line break included
    // One vector serves all rows, so a handler must copy whatever it wants to keep.
    fields.clear();
    std::size_t from = 0;
    for (;;) {
      const std::size_t comma = row.find(',', from);
      if (comma == std::string_view::npos) {
        // The rest of the row is a field even when empty: "7,a," gives "7", "a" and "".
        fields.emplace_back(row.substr(from));
        break;
      }
      fields.emplace_back(row.substr(from, comma - from));
      from = comma + 1;
    }
    try {
      handler(fields, line);
    } catch (const FieldError& e) {
      throw TableError(std::string(source), line, e.field(), e.message());
    }
  }
}

int MADUtils::ParseKey(std::string_view text) { return ParseInt(text); }

int MADUtils::ParseInt(std::string_view text) {
  return static_cast<int>(parseInteger(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::uint8_t MADUtils::ParseByte(std::string_view text) {
  return static_cast<std::uint8_t>(parseInteger(text, 0, 255));
}

float MADUtils::ParseFloat(std::string_view text) {
  std::string_view s = trim(text);
  if (s.empty()) throw std::invalid_argument("empty number");
  // The sign is taken off here because from_chars does not accept a leading "+".
  bool negative = false;
  if (s.front() == '+' || s.front() == '-') {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // Only digits, one point and an exponent: from_chars alone would also take "inf" and "nan".
  if (s.empty() || !((s.front() >= '0' && s.front() <= '9') || s.front() == '.'))
    throw std::invalid_argument(quoted(text) + " is not a number");
  float value = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) throw std::invalid_argument(quoted(text) + " is out of the float range");
  // The end pointer check refuses trailing characters: "1.5x" parses as 1.5 but stops at the x.
  if (r.ec != std::errc{} || r.ptr != s.data() + s.size() || !std::isfinite(value))
    throw std::invalid_argument(quoted(text) + " is not a number");
  return negative ? -value : value;
}

// Only a reference to the fields is kept, so they must outlive this object. Extra fields are
// ignored. With 3 fields for 5 columns, the error names columns[3], the first one missing.
CsvRow::CsvRow(const CsvFields& fields, std::span<const char* const> columns) : fields_(fields), columns_(columns) {
  if (fields.size() < columns.size()) {
    throw FieldError(columns[fields.size()], "missing: the row has " + std::to_string(fields.size()) + " fields, " +
                                                 std::to_string(columns.size()) + " are needed");
  }
}

// The column is not range-checked here: it must be below the number of column names, which the
// constructor has matched against the fields.
template <class F>
auto CsvRow::parse(std::size_t column, F f) const {
  try {
    return f(fields_[column]);
  } catch (const std::invalid_argument& e) {
    throw FieldError(columns_[column], e.what());
  }
}

int CsvRow::Key() const {
  return parse(0, [](const std::string& s) { return MADUtils::ParseKey(s); });
}
int CsvRow::Int(std::size_t column) const {
  return parse(column, [](const std::string& s) { return MADUtils::ParseInt(s); });
}
std::uint8_t CsvRow::Byte(std::size_t column) const {
  return parse(column, [](const std::string& s) { return MADUtils::ParseByte(s); });
}
float CsvRow::Float(std::size_t column) const {
  return parse(column, [](const std::string& s) { return MADUtils::ParseFloat(s); });
}
