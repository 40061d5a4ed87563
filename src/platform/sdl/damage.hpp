#pragma once
// What changed on the target since the last frame. The target is cut into square tiles; each tile
// keeps a hash of the items drawn over it, in drawing order, and a tile whose hash differs from
// the last frame's is redrawn. An item that moves, changes or goes away changes the hash of every
// tile it covered or covers, so only those are drawn again. Pure bookkeeping: no SDL here.
#include <cstdint>
#include <vector>

namespace ff::sdl {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  int right() const { return x + w; }
  int bottom() const { return y + h; }
  bool overlaps(const PixelRect& o) const { return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom(); }
  PixelRect intersect(const PixelRect& o) const;
  PixelRect unite(const PixelRect& o) const;
};

class DamageGrid {
 public:
  static constexpr int kTile = 32;
  // Past this many separate rectangles, or this share of the target, one bounding box is redrawn:
  // each rectangle costs a pass over the items.
  static constexpr std::size_t kMaxRects = 48;
  static constexpr double kWholeShare = 0.75;

  // Starts a frame over a target of this size. A new size repaints everything.
  void begin(int width, int height);
  // The next frame repaints everything (the target's pixels were lost or never drawn).
  void invalidate() { whole_ = true; }
  // An item covering rect, whose looks and place hash to signature.
  void add(const PixelRect& rect, std::uint64_t signature);
  // Ends the frame: the rectangles to redraw (empty when nothing changed), in target pixels.
  const std::vector<PixelRect>& finish();
  // Whether the last finish() asked for the whole target.
  bool wasWhole() const { return lastWhole_; }

 private:
  int width_ = 0, height_ = 0, cols_ = 0, rows_ = 0;
  std::vector<std::uint64_t> now_, before_;
  std::vector<PixelRect> rects_, open_, next_;
  bool whole_ = true, lastWhole_ = false;
};

}  // namespace ff::sdl
