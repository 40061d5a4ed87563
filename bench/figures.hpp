#pragma once
// A figure: one cost measured beside its floor in the same run, the two timed alternately so
// the machine's noise falls on both. `fivefold-bench --figures` runs every figure registered
// with FIVEFOLD_FIGURE and prints one line each; the plain run is Google Benchmark's.
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Figure {
  std::string name;   // what is measured, e.g. "battle save"
  double now = 0;     // the cost measured, in `unit`
  double floor = 0;   // the floor measured in the same run (0: the figure has no floor)
  double target = 0;  // the ratio now / floor to stay under (or, with no floor, the least rate)
  std::string unit;   // "us", "ms", "% of a core", "game s per s", ...
  std::string note;   // what the floor is, and anything worth a word
};

using FigureRun = std::function<std::vector<Figure>()>;

// Registers a figure run; returns a dummy so it can initialise a namespace-scope variable.
int addFigures(const char* group, FigureRun run);

// Alternates a and b n times and returns the median of each, in microseconds.
struct Pair {
  double a = 0, b = 0;
};
Pair alternateMedians(int n, const std::function<void()>& a, const std::function<void()>& b);

}  // namespace bench

#define FIVEFOLD_FIGURE_CAT2(a, b) a##b
#define FIVEFOLD_FIGURE_CAT(a, b) FIVEFOLD_FIGURE_CAT2(a, b)
#define FIVEFOLD_FIGURE(group, fn) \
  [[maybe_unused]] static const int FIVEFOLD_FIGURE_CAT(figure_reg_, __LINE__) = ::bench::addFigures(group, fn)
