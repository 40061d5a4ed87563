#pragma once
// The options page's accessibility group: text size (100 %, 125 %, 150 %), reduced motion and
// clear rank colours. Each is kept in the store and off by default.
#include <array>
#include <span>

#include "platform/engine.hpp"
#include "platform/widgets.hpp"

namespace menu {
struct Builder;
}  // namespace menu
class Scroll_Page;

// The group's switches: a tap changes the setting, keeps it and shows it at once.
class Access_Options : public ff::Component {
 public:
  std::array<ff::Sprite*, ff::kTextSizeSteps> Sprite_TextSize{};
  ff::Sprite* Sprite_ReduceMotion = nullptr;
  ff::Sprite* Sprite_ClearRanks = nullptr;
  std::array<ff::Panel*, 6> Panel_Rank{};  // the six rank colours, as the frames show them

  void start() override { SetUI(); }
  void BTN_TEXT_SIZE(int step);
  void BTN_REDUCE_MOTION(int);
  void BTN_CLEAR_RANKS(int);
  void SetUI();
  std::span<const ff::OpEntry> ops() const override;
};

namespace menu {
// Adds the group's title and rows to the options page.
void AddAccessRows(Builder& b, Scroll_Page& page);
}  // namespace menu
