#pragma once
// Reading the comma-separated reference tables: splitting, number parsing, and errors that
// say where the table went wrong.
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A table that cannot be read. what() is one line: "file:line: field: message", or
// "file: message" when no line is to blame (a missing file).
class TableError : public std::runtime_error {
 public:
  TableError(std::string file, int line, std::string field, const std::string& message);
  const std::string& file() const { return file_; }
  int line() const { return line_; }  // 1-based, the header is line 1; 0 for none
  const std::string& field() const { return field_; }
  const std::string& message() const { return message_; }

 private:
  std::string file_;
  int line_;
  std::string field_;
  std::string message_;
};

// A field that does not parse; the loader adds the file and line.
class FieldError : public std::runtime_error {
 public:
  FieldError(std::string field, std::string message);
  const std::string& field() const { return field_; }
  const std::string& message() const { return message_; }

 private:
  std::string field_;
  std::string message_;
};

// The fields of one row, as written (no quoting, no trimming).
using CsvFields = std::vector<std::string>;
// A row handler: parses one row into its record and files it.
using AddDictionary = std::function<void(const CsvFields& fields)>;

class MADUtils {
 public:
  // Splits the table at every line feed and hands each line after the header, split at every
  // comma, to the handler. A carriage return before a line feed stays at the end of the last field.
  // Empty lines (nothing, or only the CR of a CR LF line end) are skipped rather than handed on,
  // so a table may end with a line break and be spaced out with blank lines.
  // A FieldError from the handler becomes a TableError naming the source and line.
  static void CSVLoad(std::string_view text, const AddDictionary& handler, std::string_view source = {});
  // The same, telling the handler the 1-based line number of each row.
  static void CSVLoad(std::string_view text, const std::function<void(const CsvFields&, int line)>& handler,
                      std::string_view source);

  // A key: decimal, white space on either side and a leading sign allowed.
  static int ParseKey(std::string_view text);
  // An int field: decimal, white space around it (a trailing CR, say) and a leading sign allowed.
  static int ParseInt(std::string_view text);
  // A byte field: as an int, within 0..255.
  static std::uint8_t ParseByte(std::string_view text);
  // A float field: decimal with "." as the separator (an exponent allowed), white space around it.
  static float ParseFloat(std::string_view text);
  // Throws std::invalid_argument with the reason; the row reader turns it into a FieldError.
};

// Reads the fields of one row by column, naming the column when a field is wrong.
class CsvRow {
 public:
  // columns: the names of every column, the key first. Fewer fields than columns is an error.
  CsvRow(const CsvFields& fields, std::span<const char* const> columns);
  int Key() const;
  int Int(std::size_t column) const;
  std::uint8_t Byte(std::size_t column) const;
  float Float(std::size_t column) const;
  const std::string& Text(std::size_t column) const { return fields_[column]; }

 private:
  template <class F>
  auto parse(std::size_t column, F f) const;
  const CsvFields& fields_;
  std::span<const char* const> columns_;
};
