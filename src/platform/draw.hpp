#pragma once
// What a frame draws: widgets add items in reference pixels; the renderer sorts and draws them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.hpp"

namespace ff {

enum class Align : std::uint8_t { Left, Center, Right };
// How a partial fill cuts a picture: from the left edge, from the bottom edge, or clockwise from the top.
enum class FillMode : std::uint8_t { Horizontal, Vertical, Radial };

struct DrawItem {
  enum class Kind : std::uint8_t { Picture, Text, Rect } kind = Kind::Rect;
  Layer layer = Layer::World;
  int depth = 0;
  std::uint32_t seq = 0;
  Box box;                    // reference pixels: centre and size
  Color color;                // tint, text colour or rectangle colour, alpha included
  float fill = 1;
  FillMode fillMode = FillMode::Horizontal;
  float rotation = 0;
  bool flipX = false;
  const std::string* name = nullptr;  // picture name or label text (markup)
  int font = 0;
  float fontSize = 0;         // reference pixels
  Align align = Align::Center;
  float wrapWidth = 0;        // 0: no wrapping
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
class Renderer {
 public:
  virtual ~Renderer() = default;
  // Draws a sorted frame.
  virtual void render(const DrawList& list, Color clear) = 0;
  virtual bool saveScreenshot(const std::string& path) = 0;
  // Size of a text as it would be drawn (reference pixels), for layout.
  virtual Vec2 measureText(const std::string& markup, int font, float fontSize, float wrapWidth) = 0;
};

}  // namespace ff
