/*
 * Runs the command-line tool and holds what its subcommands share: escaping bytes for one-line
 * output, reading record files, and copying a database for inspection. toolMain registers every
 * group of subcommands first and then parses, and the parse itself runs the chosen callback, so an
 * error thrown deep in a subcommand surfaces there and becomes the exit status. LookCopy takes its
 * snapshot by repeated reading, without a lock, and its folder lives exactly as long as the
 * object.
 */
#include "app/tool/tool.hpp"

#include <stdlib.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <thread>

#include "app/options.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"

namespace ff {

std::string printable(std::string_view bytes) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  // Unsigned, so bytes from 0x80 up pass through as UTF-8 text; as negative chars they would count
  // as control bytes and index hex out of range.
  for (unsigned char c : bytes) {
    // A backslash is doubled so that a literal \x00 in the text can be told from an escaped zero
    // byte.
    if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string readRecordFile(const std::string& path) {
  try {
    return readRegularFile(path, kMaxRecordFileBytes);
  } catch (const FileError& e) {
    throw ToolError("cannot read " + std::string(e.what()));
  }
}

namespace {
// The largest save file a look copies.
constexpr std::size_t kMaxLookBytes = 256u << 20;

std::optional<std::string> readIfThere(const std::filesystem::path& file) {
  try {
    return readRegularFile(file, kMaxLookBytes);
  } catch (const FileError& e) {
    // Only absence is an ordinary answer, as a database may have no log; any other failure ends
    // the look.
    if (e.notFound()) return std::nullopt;
    throw ToolError("cannot read " + std::string(e.what()));
  }
}
}  // namespace

LookCopy::LookCopy(const std::filesystem::path& database, const std::vector<std::string>& besides)
    : name_(database.filename().string()) {
  // mkdtemp writes the chosen name over the X's in place, so pattern is the real folder
  // afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "fivefold-look-XXXXXX").string();
  if (!::mkdtemp(pattern.data()))
    throw ToolError("cannot make a folder for a copy of " + database.string() + " in " + pattern);
  folder_ = pattern;
  // The files beside it first: the save counter is written after each commit, so read before the
  // database it can only be behind it, as the game reads it.
  std::vector<std::string> names = besides;
  names.push_back(name_);
  names.push_back(name_ + "-wal");
  std::vector<std::optional<std::string>> read;
  for (int attempt = 0;; ++attempt) {
    std::vector<std::optional<std::string>> again;
    // The names end with the database and its log, hence size() - 2 and back() in the comparison
    // below.
    for (const auto& n : names) again.push_back(readIfThere(database.parent_path() / n));
    // The database and its log as they were at the reading before: nothing committed between.
    if (!read.empty() && again[names.size() - 2] == read[names.size() - 2] && again.back() == read.back()) break;
    // With 20 ms between readings, this gives up after about one second.
    if (attempt == 50) throw ToolError("cannot read " + database.string() + ": it changes at every reading");
    if (!read.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    read = std::move(again);
  }
  // Writes the earlier of the two matching readings; a file that was absent stays absent in the
  // copy.
  for (std::size_t i = 0; i < names.size(); ++i)
    if (read[i]) writePrivateFile(folder_ / names[i], *read[i]);
}

LookCopy::~LookCopy() {
  std::error_code ec;
  // The error_code form does not throw on a failed removal, which in a destructor would end the
  // program.
  std::filesystem::remove_all(folder_, ec);
}

int toolMain(int argc, char** argv) {
  CLI::App tool{"fivefold-tool: look into and mend Fivefold's saves, tables and rules."};
  tool.require_subcommand(1);
  tool.set_version_flag("--version", std::string("fivefold-tool ") + FIVEFOLD_VERSION);
  addPrefCommands(tool);
  addSaveCommands(tool);
  addTablesCommands(tool);
  addSoundCommands(tool);
  addRulesCommands(tool);
  addSimCommands(tool);
  addServicesCommands(tool);
  // ParseError is itself a std::exception, so it must be caught first; --help and --version also
  // arrive as one.
  try {
    tool.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return options::exitStatus(tool, e);
  } catch (const std::exception& e) {
    std::cerr << "fivefold-tool: " << e.what() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace ff
