#include "app/tool/tool.hpp"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#include "app/options.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"

namespace ff {

std::string printable(std::string_view bytes) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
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
