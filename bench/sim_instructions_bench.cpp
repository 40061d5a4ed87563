// The sim's instructions per game second, counted by callgrind (the same on every machine): the
// levels policy, seed 3, 1500 game seconds less 300, so start-up and the first waves fall out.
// Shown as game seconds per billion instructions, so more is better like the other rates.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "bench/figures.hpp"

namespace {

namespace fs = std::filesystem;

std::string cat(std::initializer_list<std::string_view> parts) {
  std::string s;
  for (std::string_view p : parts) s.append(p);
  return s;
}

// The instructions callgrind counted for one run of the sim, or 0 when it did not run.
double instructions(const fs::path& dir, int seconds) {
  const std::string n = std::to_string(seconds);
  const fs::path out = dir / ("cg." + n), log = dir / ("log." + n);
  const std::string command = cat({"valgrind --tool=callgrind --callgrind-out-file='", out.string(), "' '",
                                   FIVEFOLD_TOOL_EXE, "' sim --policy levels --seed 3 --seconds ", n, " --data '",
                                   FIVEFOLD_SOURCE_DATA_DIR, "' >/dev/null 2>'", log.string(), "'"});
  if (std::system(command.c_str()) != 0) return 0;
  std::ifstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    const auto at = line.find("refs:");
    if (at == std::string::npos) continue;
    std::string digits;
    for (char c : line.substr(at + 5))
      if (c >= '0' && c <= '9') digits += c;
    return digits.empty() ? 0 : std::stod(digits);
  }
  return 0;
}

std::vector<bench::Figure> instructionFigures() {
  const std::string name = "sim, game s per 1e9 instructions";
  constexpr double kGoalPerGameSecond = 150'000;
  if (std::system("command -v valgrind >/dev/null 2>&1") != 0)
    return {{name, 0, 0, 1e9 / kGoalPerGameSecond, "", "skipped: valgrind is not installed"}};
  const fs::path dir = fs::temp_directory_path() / ("fivefold-cg-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const double early = instructions(dir, 300), late = instructions(dir, 1500);
  fs::remove_all(dir);
  if (early <= 0 || late <= early)
    return {{name, 0, 0, 1e9 / kGoalPerGameSecond, "", "skipped: callgrind did not run"}};
  const double perGameSecond = (late - early) / 1200;
  char note[96];
  std::snprintf(note, sizeof note, "%.0f k instructions per game second; goal <= %.0f k", perGameSecond / 1000,
                kGoalPerGameSecond / 1000);
  return {{name, 1e9 / perGameSecond, 0, 1e9 / kGoalPerGameSecond, "game s", note}};
}

FIVEFOLD_FIGURE("instructions", instructionFigures);

}  // namespace
