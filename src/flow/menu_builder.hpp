#pragma once
// What every page of the in-game menu is built with: the layout of the lower panel, the depths,
// the colours and the builder of labels, captions, pictures, buttons, sub-tabs and overlays.
#include <string>
#include <vector>

#include "flow/menu_text.hpp"
#include "flow/relays.hpp"
#include "platform/engine.hpp"
#include "platform/widgets.hpp"

namespace menu {

// The menu's root sits at the centre of the lower panel; everything below is placed in
// reference pixels relative to it (the panel spans y 810..1280 of the 720 x 1280 screen).
inline constexpr ff::Vec2 kRootAt{360, 1045};
inline constexpr float kSubRowY = -205;  // sub-tab row
inline constexpr float kRowTop = -147;   // centre of the first hero row
inline constexpr float kRowStep = 66;
inline constexpr float kBarY = 195;      // bottom tab bar
inline constexpr float kPageMidY = -15;  // middle of a page under the sub-tabs
inline constexpr float kFieldY = -405;   // the screen's centre, for the overlays

// Depths: pages over the lower panel, the bar over the pages, buttons over the field stay
// above the fade between waves, overlays above everything but the battle's own popups.
inline constexpr int kPage = 30;
inline constexpr int kBar = 70;
inline constexpr int kFieldButtons = 710;
inline constexpr int kOverlay = 2500;

inline const ff::Color kGold = ff::Color::rgb(0xffe9a8);
inline const ff::Color kBlue = ff::Color::rgb(0x9fd8ff);
inline const ff::Color kDim = ff::Color::rgb(0xb9aeb4);

struct Builder {
  ff::Engine& e;
  ff::Object* ui = nullptr;      // the menu component's object
  ff::Object* battle = nullptr;  // the battle controller's object
  ff::Object* shop = nullptr;
  int font = 0;

  ff::Object& node(ff::Object& parent, std::string name, ff::Vec2 at) {
    auto& o = e.createUI(std::move(name), &parent);
    o.position = at;
    return o;
  }

  ff::Label& label(ff::Object& parent, std::string name, ff::Vec2 at, float size, ff::Align align, ff::Color color,
                   int depth, float width = 0) {
    auto& o = node(parent, std::move(name), at);
    auto& l = o.add<ff::Label>("", size, align);
    l.color = color;
    l.depth = depth;
    l.font = font;
    l.box(width);  // the label fits its texts to it
    return l;
  }

  // A caption from the text tables, set when the scene starts, in a box of that width.
  ff::Label& caption(ff::Object& parent, std::string name, ff::Vec2 at, float size, int num, float width,
                     ff::Align align, ff::Color color, int depth, bool dataText = false, std::string front = {}) {
    auto& l = label(parent, std::move(name), at, size, align, color, depth, width);
    auto& c = l.object().add<MenuCaption>();
    c.CSVNUM = num;
    c.DataText = dataText;
    c.String_Front = std::move(front);
    return l;
  }

  ff::Sprite& sprite(ff::Object& parent, std::string name, std::string pic, ff::Vec2 size, ff::Vec2 at, int depth) {
    auto& o = node(parent, std::move(name), at);
    return o.add<ff::Sprite>(std::move(pic), size, depth);
  }

  // A tappable object: the press shrinks it and the tap sends op(num) to the target.
  ff::Object& button(ff::Object& parent, std::string name, ff::Vec2 at, ff::Vec2 size, ff::Object* target,
                     const char* op, int num = 0, int order = 0) {
    auto& o = node(parent, std::move(name), at);
    o.add<ff::Collider>(size, order);
    o.add<ff::Button>();
    o.add<UIButtonMessageInt>(target, op, num);
    return o;
  }

  // A page whose content comes with a later update: it says so and nothing more.
  void notYet(ff::Object& page, float y, int depth = kPage + 2) {
    caption(page, "Label_NotYet", {0, y}, 24, 914, 660, ff::Align::Center, kDim, depth);
  }

  // A row of sub-tabs; tab k sends op(indices[k]) and its background lands at backs[indices[k]].
  void subTabs(ff::Object& parent, const std::vector<int>& nums, const std::vector<int>& indices, const char* op,
               std::vector<ff::Sprite*>& backs, std::size_t groupSize, std::vector<ff::Object*>* tabs = nullptr) {
    backs.assign(groupSize, nullptr);
    constexpr float w = 112, h = 40;
    for (std::size_t k = 0; k < nums.size(); ++k) {
      const float x = -356 + w / 2 + static_cast<float>(k) * (w + 4);
      auto& t = button(parent, "SubTab_" + std::to_string(indices[k]), {x, kSubRowY}, {w, h + 4}, ui, op, indices[k]);
      backs[static_cast<std::size_t>(indices[k])] = &t.add<ff::Sprite>("Tab_Bg", ff::Vec2{w, h}, kPage + 1);
      caption(t, "Label", {0, 0}, 19, nums[k], w - 10, ff::Align::Center, ff::colors::white, kPage + 2);
      if (tabs) tabs->push_back(&t);
    }
  }

  // A red dot in the corner of a sub-tab, dark until its page lights it.
  ff::Object& innerDot(ff::Object& tab, const char* name) {
    auto& d = node(tab, name, {44, -14});
    d.add<ff::Sprite>("Red_Dot", ff::Vec2{20, 20}, kPage + 4);
    d.setActive(false);
    return d;
  }

  ff::Object& page(ff::Object& parent, std::string name) { return node(parent, std::move(name), {0, 0}); }

  // A currency chip on the right of a sub-tab row: icon and amount.
  ff::Label& chip(ff::Object& parent, const char* name, const char* pic, float x) {
    sprite(parent, std::string("Icon_") + name, pic, {30, 30}, {x, kSubRowY}, kPage + 1);
    return label(parent, name, {x + 20, kSubRowY}, 21, ff::Align::Left, ff::colors::white, kPage + 2, 110);
  }
};

inline ff::Object& overlay(Builder& b, ff::Object& menu, const char* name, ff::Vec2 box) {
  auto& o = b.node(menu, name, {0, kFieldY});
  o.add<ff::Panel>(ff::Vec2{720, 1280}, ff::Color::rgb(0x000000, 170), kOverlay);
  // Swallows taps so nothing under an open overlay reacts.
  o.add<ff::Collider>(ff::Vec2{720, 1280}, 50);
  b.sprite(o, "Box", "Popup_Body", box, {0, 0}, kOverlay + 1);  // opaque: nothing behind shows through
  return o;
}

}  // namespace menu
