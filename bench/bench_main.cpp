// The benchmarks' entry: Google Benchmark's run, or with --figures (optionally followed by group
// names) every registered figure beside its floor, one line each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/figures.hpp"
#include "platform/log.hpp"

namespace bench {
namespace {

// A function-local static, because FIVEFOLD_FIGURE calls addFigures from namespace-scope
// initialisers in other files, whose order across files is not fixed; the vector is built on first
// use, whichever file registers first.
std::vector<std::pair<std::string, FigureRun>>& registry() {
  static std::vector<std::pair<std::string, FigureRun>> runs;
  return runs;
}

// Takes its own copy since nth_element reorders it. An even count gives the upper of the two
// middle values, not their mean: of 600 times, index 300, the 301st smallest. No values give 0.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

void print(const Figure& f) {
  // rfind from position 0 tests for a prefix, so a zero figure whose note starts otherwise is not
  // shown as skipped.
  if (f.now == 0 && f.floor == 0 && f.note.rfind("skipped", 0) == 0) {
    std::printf("%-34s %s\n", f.name.c_str(), f.note.c_str());
  } else if (f.floor > 0) {
    // Lower is better here: 3 ms over a floor of 2 ms is 1.50, which is OVER a target of 1.15.
    const double ratio = f.now / f.floor;
    std::printf("%-34s now %10.2f %-4s floor %10.2f %-4s ratio %5.2f  target <= %4.2f  %s%s%s\n", f.name.c_str(), f.now,
                f.unit.c_str(), f.floor, f.unit.c_str(), ratio, f.target, ratio <= f.target ? "met" : "OVER",
                f.note.empty() ? "" : "  (", f.note.empty() ? "" : (f.note + ")").c_str());
  } else {
    // With no floor there is nothing to divide by, and the test turns round: the target is a
    // minimum.
    std::printf("%-34s now %10.0f %-12s target >= %.0f  %s%s%s\n", f.name.c_str(), f.now, f.unit.c_str(), f.target,
                f.now >= f.target ? "met" : "UNDER", f.note.empty() ? "" : "  (",
                f.note.empty() ? "" : (f.note + ")").c_str());
  }
  // Shows a finished figure at once even when stdout is a pipe, since the next group may run for
  // minutes.
  std::fflush(stdout);
}

}  // namespace

int addFigures(const char* group, FigureRun run) {
  registry().emplace_back(group, std::move(run));
  return 0;
}

// The reading t1 both ends a and starts b, and the bookkeeping falls outside both spans. n must
// not be negative, as the cast would ask reserve for a huge size.
Pair alternateMedians(int n, const std::function<void()>& a, const std::function<void()>& b) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> ta, tb;
  ta.reserve(static_cast<std::size_t>(n));
  tb.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    auto t0 = Clock::now();
    a();
    auto t1 = Clock::now();
    b();
    auto t2 = Clock::now();
    ta.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    tb.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
  }
  return {median(std::move(ta)), median(std::move(tb))};
}

}  // namespace bench

[[noreturn]] void bareWindowOnce();  // draw_bench.cpp

int main(int argc, char** argv) {
  // Checked first because startToFirstFrame times this process from its launch; the call loops
  // until the parent kills it.
  if (argc > 1 && std::strcmp(argv[1], "--bare-window") == 0) bareWindowOnce();
  if (argc > 1 && std::strcmp(argv[1], "--figures") == 0) {
    ff::log::setQuiet(true);
    std::vector<std::string> only(argv + 2, argv + argc);
    for (auto& [group, run] : bench::registry()) {
      // Names must match a group exactly; with none given, all groups run.
      if (!only.empty() && std::find(only.begin(), only.end(), group) == only.end()) continue;
      // run() finishes the whole group before its first line is printed.
      for (const auto& f : run()) bench::print(f);
    }
    return 0;
  }
  // Initialize takes the flags it knows out of argv, so whatever is left counts as unrecognised
  // and ends the run with 1.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
