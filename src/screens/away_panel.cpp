/*
 * Tells the player once what a catch-up brought, and builds the switch that allows progress while
 * away. BuildAwayPanel takes the engine's report, marks it as told, and lays its figures out as
 * rows under a root node whose Away_Panel hides everything on Close. Away_Switch keeps no state of
 * its own: a tap flips the stored setting and Show writes the label from it.
 */
#include "screens/away_panel.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "battle/fx_calls.hpp"
#include "flow/menu_builder.hpp"
#include "record/away_clock.hpp"
#include "rules/formatting.hpp"
#include "tables/data_table_manager.hpp"
#include "tables/language_labels.hpp"

namespace menu {

namespace {

// Closes the panel; the report was told.
class Away_Panel : public ff::Component {
 public:
  // The component sits on the panel's root, so this hides the box and all its rows together. The
  // node itself stays.
  void Close(int) { object().setActive(false); }
  std::span<const ff::OpEntry> ops() const override {
    static constexpr ff::OpEntry table[] = {ff::op<&Away_Panel::Close>("Close")};
    return table;
  }
};

// Zero may format to an empty text, which would leave the row's value blank.
std::string Amount(double v) {
  const std::string text = rules::FormatAmount(v, ff::Engine::current().device().groupSeparator);
  return text.empty() ? "0" : text;
}

// The switch's label says the setting; a tap flips it.
class Away_Switch : public ff::Component {
 public:
  ff::Label* label = nullptr;
  void start() override { Show(); }
  void Toggle(int) {
    away::SetEnabled(engine().prefs(), !away::Enabled(engine().prefs()));
    Show();
  }
  void Show() {
    if (!label || !DataTableManager::instance) return;
    const bool on = away::Enabled(engine().prefs());
    label->setText(DataTableManager::instance->GetLanguageData(1412) + ": " +
                   DataTableManager::instance->GetLanguageData(on ? 1413 : 1414));
  }
  std::span<const ff::OpEntry> ops() const override {
    static constexpr ff::OpEntry table[] = {ff::op<&Away_Switch::Toggle>("Toggle")};
    return table;
  }
};

}  // namespace

void AddAwaySwitch(Builder& b, ff::Object& parent, ff::Vec2 at, int depth) {
  auto& o = b.node(parent, "Away_Switch", at);
  auto& s = o.add<Away_Switch>();
  auto& button = b.button(o, "Btn_Toggle", {0, 0}, {440, 46}, &o, "Toggle", 0, 60);
  button.add<ff::Panel>(ff::Vec2{440, 44}, ff::Color::rgb(0x2a3550), depth);
  s.label = &b.label(button, "Label", {0, 0}, 22, ff::Align::Center, ff::colors::white, depth + 1, 420);
}

// Rounds to whole seconds before splitting, so 59.6 becomes 0:01:00 and never shows 60 seconds.
// 11109 gives 3:05:09, 90000 gives 25:00:00 as hours do not wrap into days, and negative input
// counts as 0.
std::string AwayDuration(double seconds) {
  const long long s = std::llround(std::max(0.0, seconds));
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  return text;
}

ff::Object* BuildAwayPanel(ff::Engine& e, ff::Object& uiRoot) {
  away::Report& r = away::ReportOf(e);
  if (!r.pending || !fx::Looks()) return nullptr;
  // The report is held by reference, so this keeps a later scene from telling it again. It comes
  // after the checks: a run without looks leaves the report pending.
  r.pending = false;
  Builder b{e};
  const int lang = CurrentLanguageIndex();
  b.font = LanguageSetFontSlot(lang) >= 0 ? lang : 0;
  auto& root = b.node(uiRoot, "Away_Panel", {360, 640});
  root.add<Away_Panel>();
  auto& o = overlay(b, root, "Box_Root", {620, 700});
  // The root already stands at the place for the panel, so the box goes to its origin.
  o.position = {0, 0};
  // Over every button of the scene below (the lobby's sit at 60 and up), under its own.
  constexpr int kSwallow = 700;
  // The box's collider catches taps meant for the scene beneath. The close button is ordered 10
  // higher, or the box would take its taps too.
  if (auto* c = o.get<ff::Collider>()) c->order = kSwallow;
  constexpr int d = kOverlay + 600;
  b.caption(o, "Title", {0, -290}, 36, 1401, 560, ff::Align::Center, kGold, d);
  struct Line {
    int text;
    std::string value;
  };
  // Built by appending: g++ 12 warns falsely (-Wrestrict) on "+" + a temporary once inlined.
  const auto plus = [](std::string tail) {
    std::string text = "+";
    text += tail;
    return text;
  };
  // Waves get a plus only above zero, while gold, bones and gems always carry one. Kills and
  // defeats are plain counts.
  const Line lines[] = {{1402, AwayDuration(r.due.seconds)},
                        {1403, r.waves > 0 ? plus(std::to_string(r.waves)) : std::to_string(r.waves)},
                        {1404, plus(Amount(r.gold))},
                        {1405, plus(Amount(r.bones))},
                        {1406, plus(Amount(r.gems))},
                        {1407, Amount(r.kills)},
                        {1408, Amount(r.defeats)}};
  // Seven rows, 52 apart, run from -200 to 112 and leave y at 164. The note then sits at 174,
  // above the button, whose top edge is at 240. Another row would push the note towards it.
  float y = -200;
  int i = 0;
  for (const auto& line : lines) {
    b.caption(o, "Caption_" + std::to_string(i), {-250, y}, 26, line.text, 330, ff::Align::Left, ff::colors::white, d);
    auto& v =
        b.label(o, "Value_" + std::to_string(i), {250, y}, 26, ff::Align::Right, ff::Color::rgb(0x99ff00), d, 180);
    v.text = line.value;
    v.font = 0;
    y += 52;
    ++i;
  }
  // When the report is both capped and wentBack, the text for wentBack wins; with neither, the
  // note is built but hidden.
  auto& note = b.caption(o, "Note", {0, y + 10}, 22, r.due.wentBack ? 1415 : 1410, 540, ff::Align::Center,
                         ff::Color::rgb(0xffb070), d);
  note.box(540, 2);
  note.object().setActive(r.due.capped || r.due.wentBack);
  auto& ok = b.button(o, "Btn_Close", {0, 280}, {240, 80}, &root, "Close", 0, kSwallow + 10);
  ok.add<ff::Sprite>("Btn_Green_On", ff::Vec2{240, 78}, d);
  b.caption(ok, "Label", {0, -3}, 30, 1411, 200, ff::Align::Center, ff::colors::white, d + 1);
  return &root;
}

}  // namespace menu
