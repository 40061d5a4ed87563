// The catch-up of a day away, timed from the executable as a start does it: the game started
// headless a day later (faketime) on a copy of a saved profile, so start-up, the store copy, the
// 24 game hours at 1/60 s, the battle saved and the changed keys written back are all in it. Its
// floor is the bare sim of the same span with the same policy (idle, auto skills on), started the
// same way, from the tool.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "bench/figures.hpp"
#include "record/away_clock.hpp"

namespace {

namespace fs = std::filesystem;

// The wall seconds of a shell command, or a negative figure when it fails.
double timed(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  const int rc = std::system((command + " >/dev/null 2>&1").c_str());
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return rc == 0 ? s : -1;
}

// Pieces of a command put together by appending (GCC warns falsely on chains of `+`).
std::string cat(std::initializer_list<std::string_view> parts) {
  std::string s;
  for (std::string_view p : parts) s.append(p);
  return s;
}

std::string quoted(const fs::path& p) {
  const std::string s = p.string();
  return cat({"'", s, "'"});
}

std::vector<bench::Figure> awayFigures() {
  const std::string name = "catch-up, a day away, from the executable";
  if (std::system("command -v faketime >/dev/null 2>&1") != 0)
    return {{name, 0, 0, 1.15, "s", "skipped: faketime is not installed (apt-get install faketime)"}};
  const fs::path dir = fs::temp_directory_path() / ("fivefold-away-bench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path saved = dir / "saved", copy = dir / "copy";
  const std::string data = cat({" --data '", FIVEFOLD_SOURCE_DATA_DIR, "'"});
  const std::string game = quoted(FIVEFOLD_GAME_EXE), tool = quoted(FIVEFOLD_TOOL_EXE);
  // A new player's record saved a moment ago, with the idle policy's auto skills.
  bool ok = timed(cat({game, " --headless --seconds 1 --seed 3 --profile ", quoted(saved), data})) >= 0;
  for (int h = 0; ok && h < 5; ++h)
    ok = timed(cat({tool, " pref set --profile ", quoted(saved), " SKILL_AUTO_", std::to_string(h), " 1"})) >= 0;
  const long long span = static_cast<long long>(away::kCapSeconds);
  double best = 1e9, floor = 1e9;
  for (int round = 0; ok && round < 2; ++round) {  // the two alternately, the best of each
    fs::remove_all(copy);
    fs::copy(saved, copy, fs::copy_options::recursive);
    const double catchUp = timed(cat({"faketime -f +", std::to_string(span / 3600), "h ", game,
                                      " --headless --seconds 0.05 --seed 3 --profile ", quoted(copy), data}));
    const double bare = timed(cat({tool, " sim --policy idle --seed 3 --seconds ", std::to_string(span), data}));
    ok = catchUp >= 0 && bare >= 0;
    best = std::min(best, catchUp);
    floor = std::min(floor, bare);
  }
  fs::remove_all(dir);
  if (!ok) return {{name, 0, 0, 1.15, "s", "failed: the game or the tool did not run"}};
  return {{name, best, floor, 1.15, "s",
           "floor: fivefold-tool sim --policy idle for the same 24 game hours, start-up included"}};
}

FIVEFOLD_FIGURE("away", awayFigures);

}  // namespace
