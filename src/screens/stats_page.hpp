#pragma once
// The statistics page, opened from the pause overlay: lifetime counters and three plots drawn by
// the game (the highest wave over play time of this run and the last ones, the gold earned per
// minute over the last hour, the time each rebirth took). A recorder in the battle keeps the
// samples (record/play_stats.hpp); it is made only in runs that draw, so the sim is unchanged.
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/widgets.hpp"

class Scroll_Page;

// A plot of its own: each line drawn as steps (a value held until the next point) or as bars,
// inside a frame, in thin rectangles.
class Stats_Plot : public ff::Component {
 public:
  struct Line {
    std::vector<std::pair<double, double>> points;  // (x, y), x rising
    ff::Color color = ff::colors::white;
    double until = -1;  // steps: where the last value ends; -1: at its point
  };
  std::vector<Line> lines;
  ff::Vec2 size{500, 200};
  bool bars = false;
  double maxX = 1, maxY = 1;
  float thickness = 3;
  int depth = 0;
  // The scales that fit every line (at least 1 each).
  void FitScales();
  bool draws() const override { return true; }
  void draw(ff::DrawList& list) const override;
};

namespace menu {
struct Builder;
// A row of the scrolling pause page that opens the statistics, and the page itself over the
// overlay; also the battle's recorder of the samples.
void AddStatsRow(Builder& b, Scroll_Page& page);
}  // namespace menu
