/*
 * Finds which parts of the target differ from the last frame by comparing two grids of tile
 * hashes. A frame runs begin, then add for the items in drawing order, then finish, which joins
 * differing tiles into rectangles and swaps the grids so this frame becomes the next one's
 * reference. The list finish returns is a member, overwritten by the next finish.
 */
#include "platform/sdl/damage.hpp"

#include <algorithm>

namespace ff::sdl {

namespace {
constexpr std::uint64_t kEmptyTile = 0x243f6a8885a308d3ull;

// The running hash is multiplied before the next signature goes in, so the same items in another
// order give another value.
std::uint64_t fold(std::uint64_t h, std::uint64_t v) {
  h = (h ^ v) * 0x9e3779b97f4a7c15ull;
  return h ^ (h >> 32);
}
}  // namespace

PixelRect PixelRect::intersect(const PixelRect& o) const {
  const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  const int x1 = std::min(right(), o.right()), y1 = std::min(bottom(), o.bottom());
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect PixelRect::unite(const PixelRect& o) const {
  // Empty operands are skipped, not merged: the default rectangle at (0, 0) would otherwise
  // stretch finish's bounds to the origin.
  if (empty()) return o;
  if (o.empty()) return *this;
  const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
  return {x0, y0, std::max(right(), o.right()) - x0, std::max(bottom(), o.bottom()) - y0};
}

void DamageGrid::begin(int width, int height) {
  if (width != width_ || height != height_) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // Rounded up so a partial tile counts: a width of 100 gives 131 / 32 = 4 columns, the last 4
    // pixels wide.
    cols_ = (width_ + kTile - 1) / kTile;
    rows_ = (height_ + kTile - 1) / kTile;
    before_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), kEmptyTile);
    whole_ = true;
  }
  now_.assign(before_.size(), kEmptyTile);
}

void DamageGrid::add(const PixelRect& rect, std::uint64_t signature) {
  const PixelRect r = rect.intersect({0, 0, width_, height_});
  if (r.empty()) return;
  // The last pixel covered is right() - 1, so a rectangle from 0 to 32 touches column 0 only.
  const int c0 = r.x / kTile, c1 = (r.right() - 1) / kTile;
  const int r0 = r.y / kTile, r1 = (r.bottom() - 1) / kTile;
  for (int row = r0; row <= r1; ++row) {
    std::uint64_t* tile = now_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_);
    for (int col = c0; col <= c1; ++col) tile[col] = fold(tile[col], signature);
  }
}

const std::vector<PixelRect>& DamageGrid::finish() {
  rects_.clear();
  lastWhole_ = whole_;
  if (whole_) {
    whole_ = false;
    // Swapped on a whole repaint too, or the next frame would be compared with stale hashes.
    now_.swap(before_);
    if (width_ > 0 && height_ > 0) rects_.push_back({0, 0, width_, height_});
    return rects_;
  }
  // Runs of changed tiles along each row; a run with the same span as one in the row above
  // lengthens that rectangle instead of starting another.
  open_.clear();
  long long area = 0;
  PixelRect bounds;
  for (int row = 0; row < rows_; ++row) {
    next_.clear();
    const std::size_t base = static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_);
    for (int col = 0; col < cols_;) {
      if (now_[base + static_cast<std::size_t>(col)] == before_[base + static_cast<std::size_t>(col)]) {
        ++col;
        continue;
      }
      const int start = col;
      while (col < cols_ && now_[base + static_cast<std::size_t>(col)] != before_[base + static_cast<std::size_t>(col)])
        ++col;
      const int x = start * kTile, y = row * kTile;
      PixelRect run{x, y, std::min(col * kTile, width_) - x, std::min(y + kTile, height_) - y};
      area += static_cast<long long>(run.w) * run.h;
      bounds = bounds.unite(run);
      auto above = std::find_if(open_.begin(), open_.end(), [&](const PixelRect& o) {
        return o.x == run.x && o.w == run.w && o.bottom() == run.y;
      });
      if (above != open_.end()) {
        run = {above->x, above->y, above->w, run.bottom() - above->y};
        open_.erase(above);
      }
      next_.push_back(run);
    }
    // Rectangles not continued in this row are finished.
    rects_.insert(rects_.end(), open_.begin(), open_.end());
    open_.swap(next_);
  }
  rects_.insert(rects_.end(), open_.begin(), open_.end());
  now_.swap(before_);
  // On 640 x 480 (300 tiles), 225 changed tiles are exactly 0.75 and keep their rectangles; 226
  // give the bounding box.
  const double share = static_cast<double>(area) / (static_cast<double>(width_) * static_cast<double>(height_));
  if (rects_.size() > kMaxRects || share > kWholeShare) {
    rects_.clear();
    rects_.push_back(bounds);
  }
  return rects_;
}

}  // namespace ff::sdl
