#pragma once
// What a frame draws: widgets add items in reference pixels; the renderer sorts and draws them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/text_layout.hpp"

namespace ff {

enum class Align : std::uint8_t { Left, Center, Right };
// How a partial fill cuts a picture: from the left edge, from the bottom edge, or clockwise from the top.
enum class FillMode : std::uint8_t { Horizontal, Vertical, Radial };

struct DrawItem {
  enum class Kind : std::uint8_t { Picture, Text, Rect } kind = Kind::Rect;
  Layer layer = Layer::World;
  int depth = 0;
  std::uint32_t seq = 0;
  Box box;      // reference pixels: centre and size
  Color color;  // tint, text colour or rectangle colour, alpha included
  float fill = 1;
  FillMode fillMode = FillMode::Horizontal;
  float rotation = 0;
  bool flipX = false;
  const std::string* name = nullptr;  // picture name or label text (markup)
  int font = 0;
  float fontSize = 0;  // reference pixels
  Align align = Align::Center;
  float wrapWidth = 0;  // 0: lines break only where the text says
  bool shadow = false;
};

struct DrawList {
  std::vector<DrawItem> items;
  std::uint32_t nextSeq = 0;
  void clear() {
    items.clear();
    nextSeq = 0;
  }
  DrawItem& add(const Object& o, int depth) {
    DrawItem& d = items.emplace_back();
    d.layer = o.layer;
    d.depth = depth;
    d.seq = nextSeq++;
    return d;
  }
};

// The drawing backend. Everything arrives in reference pixels; the backend scales to its target.
// Labels fit their texts with its measures (reference pixels); one without fonts estimates.
class Renderer : public TextMetrics {
 public:
  virtual ~Renderer() = default;
  // Draws a sorted frame.
  virtual void render(const DrawList& list, Color clear) = 0;
  virtual bool saveScreenshot(const std::string& path) = 0;
  // Size of a text as it would be drawn (reference pixels), for layout.
  virtual Vec2 measureText(const std::string& markup, int font, float fontSize, float wrapWidth) = 0;

  int fontFor(std::string_view text, int slot) override { return estimatedMetrics().fontFor(text, slot); }
  float width(std::string_view text, int font, float size) override {
    return estimatedMetrics().width(text, font, size);
  }
  float height(int lines, int font, float size) override { return estimatedMetrics().height(lines, font, size); }
};

}  // namespace ff
