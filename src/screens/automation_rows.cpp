/*
 * Builds the options page's automation rows and the forecast row, and steps their settings. Each
 * row node carries its own component, and its button sends "Toggle" to that node; Toggle writes
 * the preference and Show then redraws from it. An Automation_Row knows its switch only by its
 * index into kKinds. An unlock is looked up when the row is enabled or tapped, so a row already on
 * show does not change by itself.
 */
#include "screens/automation_rows.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "flow/menu_builder.hpp"
#include "platform/widgets.hpp"
#include "record/data_manager.hpp"
#include "rules/data_base_script.hpp"
#include "screens/automation.hpp"
#include "screens/forecast.hpp"
#include "screens/pages_options.hpp"
#include "tables/data_table_manager.hpp"

namespace menu {

namespace {

using automation::Switch;

// What sets one row apart: the switch, its preference key, the node name, and the language numbers
// of its caption and of the line shown while locked.
struct Kind {
  Switch which;
  const char* key;
  const char* row;
  int name, lock;
};
constexpr std::array<Kind, 4> kKinds = {{{Switch::Level, automation::kLevelKey, "Row_AutoLevel", 2070, 2074},
                                         {Switch::Rebirth, automation::kRebirthKey, "Row_AutoRebirth", 2071, 2075},
                                         {Switch::Sweep, automation::kSweepKey, "Row_AutoSweep", 2072, 2076},
                                         {Switch::Quest, automation::kQuestKey, "Row_AutoQuest", 2073, 2077}}};

std::string Text(int n) {
  return DataTableManager::instance ? DataTableManager::instance->GetLanguageData(n) : std::string();
}

// Falls back to 50 while no rules are loaded, so the steps still have a starting floor.
int MinFloor() { return DataBaseScript::instance ? DataBaseScript::instance->MIN_REBIRTH_STAGE : 50; }

// One row: open, its button says the setting; locked, a dim line says what opens it.
class Automation_Row : public ff::Component {
 public:
  // AddAutomationRows fills these in after adding the component; until then the index points at
  // the first kind.
  int index = 0;
  ff::Object* button = nullptr;
  ff::Label* value = nullptr;
  ff::Label* lock = nullptr;

  void onEnable() override { Show(); }
  void Toggle(int) {
    const Kind& k = kKinds[static_cast<std::size_t>(index)];
    // A locked switch keeps its stored value, even if the operation is called while the button is
    // hidden.
    if (!automation::Unlocked(k.which)) return;
    ff::PrefStore& prefs = engine().prefs();
    const int now = prefs.getInt(k.key);
    int next = now != 0 ? 0 : 1;
    // Auto-rebirth goes round instead of flipping. With a rebirth floor of 50 and MAX_DUNGEON 250
    // it runs 0, -1, 50, 60, 70, 80, 90, 100, 200 and back to 0, since 300 lies past the top. The
    // top is never under the rebirth floor, and a stored floor below it is raised before stepping.
    if (k.which == Switch::Rebirth) {
      const int top = std::max(MinFloor(), rec().MAX_DUNGEON);
      if (now == 0)
        next = automation::kRebirthBest;
      else if (now < 0)
        next = MinFloor();
      else
        next = NextRebirthFloor(automation::RebirthFloor(now), top);
    }
    prefs.setInt(k.key, next);
    Show();
  }
  // Shows either the button or the lock line, which share the right end of the row. The value is
  // left alone while locked.
  void Show() {
    const Kind& k = kKinds[static_cast<std::size_t>(index)];
    const bool open = automation::Unlocked(k.which);
    ff::show(button, open);
    if (lock) ff::show(&lock->object(), !open);
    if (!open || !value) return;
    const int v = engine().prefs().getInt(k.key);
    if (k.which != Switch::Rebirth || v == 0) {
      value->setText(Text(v != 0 ? 1413 : 1414));
    } else if (v < 0) {
      value->setText(Text(2078));
    } else {
      // Shows the floor that will apply, which may be higher than the stored one. A text without a
      // place for the number, or no text at all, gives way to the bare number.
      const std::string s = Text(2079), floor = std::to_string(automation::RebirthFloor(v));
      value->setText(s.find("{0}") == std::string::npos ? floor : FillText(s, {floor}));
    }
  }
  std::span<const ff::OpEntry> ops() const override {
    static constexpr ff::OpEntry table[] = {ff::op<&Automation_Row::Toggle>("Toggle")};
    return table;
  }
};

// The rebirth panel's forecast, on unless turned off.
class Forecast_Switch : public ff::Component {
 public:
  ff::Label* value = nullptr;
  void onEnable() override { Show(); }
  void Toggle(int) {
    // A missing key counts as on, so turning the forecast off has to write an explicit 0.
    engine().prefs().setInt(forecast::kKey, forecast::Enabled(engine().prefs()) ? 0 : 1);
    Show();
  }
  void Show() {
    if (value) value->setText(Text(forecast::Enabled(engine().prefs()) ? 1413 : 1414));
  }
  std::span<const ff::OpEntry> ops() const override {
    static constexpr ff::OpEntry table[] = {ff::op<&Forecast_Switch::Toggle>("Toggle")};
    return table;
  }
};

}  // namespace

// The step depends on the current floor, and the integer division lands on the next multiple of
// it: 55 gives 60, 90 gives 100, 950 gives 1000 and 1000 gives 2000.
int NextRebirthFloor(int floor, int top) {
  const int step = floor < 100 ? 10 : floor < 1000 ? 100 : 1000;
  const int next = (floor / step + 1) * step;
  return next > top ? 0 : next;
}

// Places are measured from the row's centre. For a width of 580 the caption starts at -276 and the
// button spans 120 to 280, just inside the edge at 290.
void AddAutomationRows(Builder& b, Scroll_Page& page, float rowWidth, int depth) {
  for (std::size_t n = 0; n < kKinds.size(); ++n) {
    const Kind& k = kKinds[n];
    auto& row = ScrollRow(b, page, k.row, 60);
    row.add<ff::Sprite>("Row_Frame", ff::Vec2{rowWidth, 54}, depth);
    auto& r = row.add<Automation_Row>();
    r.index = static_cast<int>(n);
    b.caption(row, "Caption", {-rowWidth / 2 + 14, 0}, 23, k.name, 250, ff::Align::Left, ff::colors::white, depth + 1);
    // The target must be the row node, because that is where the component with "Toggle" sits.
    auto& button = b.button(row, "Btn_Toggle", {rowWidth / 2 - 90, 0}, {160, 50}, &row, "Toggle", 0, 60);
    button.add<ff::Sprite>("Btn_Blue_On", ff::Vec2{152, 44}, depth + 1);
    r.button = &button;
    r.value = &b.label(button, "Label", {0, -2}, 21, ff::Align::Center, ff::colors::white, depth + 2, 140);
    // Right-aligned over the button's place; two lines let a longer condition fit the 290 width.
    r.lock = &b.caption(row, "Locked", {rowWidth / 2 - 12, 0}, 18, k.lock, 290, ff::Align::Right, kDim, depth + 1);
    r.lock->lines = 2;
  }
  auto& row = ScrollRow(b, page, "Row_Forecast", 60);
  row.add<ff::Sprite>("Row_Frame", ff::Vec2{rowWidth, 54}, depth);
  auto& f = row.add<Forecast_Switch>();
  b.caption(row, "Caption", {-rowWidth / 2 + 14, 0}, 23, 2082, 360, ff::Align::Left, ff::colors::white, depth + 1);
  auto& button = b.button(row, "Btn_Toggle", {rowWidth / 2 - 90, 0}, {160, 50}, &row, "Toggle", 0, 60);
  button.add<ff::Sprite>("Btn_Blue_On", ff::Vec2{152, 44}, depth + 1);
  f.value = &b.label(button, "Label", {0, -2}, 21, ff::Align::Center, ff::colors::white, depth + 2, 140);
}

}  // namespace menu
