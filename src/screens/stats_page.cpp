/*
 * Samples the battle's waves and gold against play time and shows them, with the running totals,
 * on a page of counters and plots. Stats_Recorder compares the battle with the previous frame and
 * notes the rises in the PlayStats that stats::Load gives to recorder and page alike. AddStatsRow
 * builds the recorder, the page and the row whose button sends Open; Open runs Refresh, which
 * rebuilds the plots' lines and calls FitScales. Stats_Plot::draw maps points by those scales, so
 * changed lines need a new FitScales before they are drawn.
 */
#include "screens/stats_page.hpp"

#include <algorithm>
#include <cmath>

#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "flow/menu_builder.hpp"
#include "flow/menu_text.hpp"
#include "record/data_manager.hpp"
#include "record/play_stats.hpp"
#include "rules/formatting.hpp"
#include "screens/away_panel.hpp"
#include "screens/pages_options.hpp"

// Stats_Plot ---------------------------------------------------------------------------------------

void Stats_Plot::FitScales() {
  // Starting at 1 keeps draw from dividing by zero when there are no points. It is also the
  // smallest scale: a greatest value of 0.5 reaches half the height.
  maxX = 1;
  maxY = 1;
  for (const Line& l : lines) {
    for (const auto& [x, y] : l.points) {
      maxX = std::max(maxX, x);
      maxY = std::max(maxY, y);
    }
    // A run can last beyond its last point, and the axis must reach its end.
    maxX = std::max(maxX, l.until);
  }
}

void Stats_Plot::draw(ff::DrawList& list) const {
  const float a = object().worldAlpha();
  if (a <= 0) return;
  // Screen y grows downwards, so the bottom is the positive half and greater values are subtracted
  // from it. With a height of 230 and maxY 50, a value of 25 lies at 115 - 115 = 0, the middle.
  const float left = -size.x / 2, bottom = size.y / 2;
  auto px = [&](double x) { return left + size.x * static_cast<float>(std::clamp(x / maxX, 0.0, 1.0)); };
  auto py = [&](double y) { return bottom - size.y * static_cast<float>(std::clamp(y / maxY, 0.0, 1.0)); };
  // A rectangle between two corners, in the plot's units.
  auto rect = [&](float x0, float y0, float x1, float y1, ff::Color c) {
    ff::DrawItem& d = list.add(object(), depth);
    d.kind = ff::DrawItem::Kind::Rect;
    // Middle and absolute size accept the corners in either order, which the upright joins below
    // rely on when a value falls.
    d.box = ff::screenBox(object(), {(x0 + x1) / 2, (y0 + y1) / 2}, {std::fabs(x1 - x0), std::fabs(y1 - y0)});
    d.color = c.withAlpha(a);
  };
  const float t = thickness / 2;
  for (const Line& l : lines) {
    if (bars) {
      // Bars are placed by their index, not by x. Ten points across 580 give slots of 58, the
      // first centred at -261, with bars 40.6 wide.
      const float slot = size.x / static_cast<float>(std::max<std::size_t>(1, l.points.size()));
      for (std::size_t i = 0; i < l.points.size(); ++i) {
        const float x = left + slot * (static_cast<float>(i) + 0.5f);
        const float w = std::max(1.0f, slot * 0.7f);
        // A value of zero still gets a bar one unit high, so its slot is not blank.
        const float top = std::min(py(l.points[i].second), bottom - 1);
        rect(x - w / 2, top, x + w / 2, bottom, l.color);
      }
      continue;
    }
    for (std::size_t i = 0; i < l.points.size(); ++i) {
      const auto [x, y] = l.points[i];
      // A point holds its value until the next one. The last holds until the line's end, or has no
      // length if that end lies before it, so nothing is drawn backwards.
      const double next = i + 1 < l.points.size() ? l.points[i + 1].first : std::max(x, l.until);
      rect(px(x) - t, py(y) - t, px(next) + t, py(y) + t, l.color);
      // The upright join to the next value. Both parts reach half a thickness past their ends, so
      // the corners close without a gap.
      if (i + 1 < l.points.size()) rect(px(next) - t, py(l.points[i + 1].second) - t, px(next) + t, py(y) + t, l.color);
    }
  }
}

namespace {

using namespace menu;

// The page's depths start well above those of the row that opens it, which uses kOverlay + 2 to
// kOverlay + 4.
constexpr int kDepth = kOverlay + 100;
const ff::Color kNow = ff::Color::rgb(0x99ff00);
const ff::Color kEarlier[] = {ff::Color::rgb(0x5aa7ff), ff::Color::rgb(0xffb347), ff::Color::rgb(0xc49bff),
                              ff::Color::rgb(0xff6f91)};
const ff::Color kGoldBar = ff::Color::rgb(0xf2c94c);
const ff::Color kRebirthBar = ff::Color::rgb(0xc49bff);

std::string amount(double v) {
  const std::string s = rules::FormatAmount(v, ff::Engine::current().device().groupSeparator);
  // An empty result from the formatter is shown as "0", so a counter is not left blank.
  return s.empty() ? "0" : s;
}

// Keeps the samples while the battle runs: the waves it climbs and the gold it earns, each
// against the play time the battle counts.
class Stats_Recorder : public ff::Component {
 public:
  // Set on waking, before the first sample; the samples themselves wait until the battle has
  // started.
  void awake() override { stats::Load(engine()).recording = true; }
  void update(float) override {
    Game_Script* g = Game_Script::instance;
    if (!g || !g->started()) return;
    stats::PlayStats& s = stats::Load(engine());
    // The first frame of a started battle sets the baselines and gains nothing. Without it, a
    // battle that begins at wave 120 would add 120 waves, and the gold already held would count as
    // earned.
    if (!begun_) {
      begun_ = true;
      lastWave_ = g->NowWave;
      lastGold_ = g->GOLD;
      // The run is opened before its first wave is noted.
      stats::NoteRunStart(s, g->TIME_STREAM, DataManager::Instance().gameData.MAX_REBIRTH);
      stats::NoteWave(s, g->TIME_STREAM, g->NowWave);
      return;
    }
    // From wave 12 to 15 adds 3. A fall adds nothing and moves the baseline down, so waves climbed
    // again after it count again.
    if (g->NowWave > lastWave_) {
      s.waves += g->NowWave - lastWave_;
      stats::NoteWave(s, g->TIME_STREAM, g->NowWave);
    }
    lastWave_ = g->NowWave;
    // Spending lowers the baseline without being noted: 500 falling to 200 records nothing, and a
    // rise to 260 then records 60.
    if (g->GOLD > lastGold_) stats::NoteGold(s, g->TIME_STREAM, g->GOLD - lastGold_);
    lastGold_ = g->GOLD;
  }

 private:
  bool begun_ = false;
  int lastWave_ = 0;
  double lastGold_ = 0;
};

// The page: filled as it opens, from the battle's live counters and the samples.
class Stats_Page : public ff::Component {
 public:
  std::vector<ff::Label*> Values;  // kills, waves, rebirths, offers, time played, highest wave
  Stats_Plot* Plot_Wave = nullptr;
  Stats_Plot* Plot_Gold = nullptr;
  Stats_Plot* Plot_Rebirth = nullptr;
  ff::Label* Label_Wave_Top = nullptr;
  ff::Label* Label_Wave_Right = nullptr;
  ff::Label* Label_Gold_Top = nullptr;
  ff::Label* Label_Rebirth_Top = nullptr;
  ff::Object* OB_NO_REBIRTH = nullptr;

  void Open(int) {
    fx::Sound(fx::sound::Click);
    // Shown first and filled in the same call, so the page opens with current figures.
    object().setActive(true);
    Refresh();
  }
  void Close(int) {
    fx::Sound(fx::sound::Click);
    object().setActive(false);
  }

  void Refresh() {
    const GameData& rec = DataManager::Instance().gameData;
    const Game_Script* g = Game_Script::instance;
    // The battle's clock, by which the recorder also stamps its samples; without a battle the
    // saved time stands in. The run's end and the last hour's gold are both measured from it.
    const double played = g ? g->TIME_STREAM : rec.MAX_TIME;
    stats::PlayStats& s = stats::Load(engine());
    // Live counters are preferred to the saved ones. The order has to match the labels in Values
    // and the captions in AddStatsRow. The highest wave is the greater of the record and the
    // current wave, since the battle may have passed the record.
    const double values[6] = {static_cast<double>(g ? g->Q_KILLMONSTER : rec.MAX_KILLMONSTER),
                              static_cast<double>(s.waves),
                              static_cast<double>(rec.MAX_REBIRTH),
                              static_cast<double>(g ? g->Q_VIEWVIDEO : rec.MAX_VIEWVIDEO),
                              played,
                              static_cast<double>(std::max(rec.MAX_DUNGEON, g ? g->NowWave : 0))};
    // Entry 4 is the time played, in seconds, so it is written as a duration.
    for (std::size_t i = 0; i < Values.size() && i < 6; ++i)
      SetFitted(Values[i], i == 4 ? AwayDuration(values[i]) : amount(values[i]));

    // The runs, the current one in its own colour up to now, the earlier ones up to their rebirths.
    if (Plot_Wave) {
      Plot_Wave->lines.clear();
      const std::size_t n = s.runs.size();
      for (std::size_t r = 0; r < n; ++r) {
        Stats_Plot::Line line;
        for (const stats::Point& p : s.runs[r]) line.points.emplace_back(p.seconds, p.wave);
        const bool current = r + 1 == n;
        const std::size_t back = n - 1 - r;  // runs before the current one
        // Ends are measured from the run's own start: 5000 seconds played with a start at 4200
        // gives 800. Earlier runs are matched to rebirths from the back, so with four runs and
        // three rebirths the second run has back 2 and takes entry 1. A run with no matching
        // rebirth keeps the line's default end, and the size test keeps the subtraction from
        // wrapping.
        if (current)
          line.until = std::max(0.0, played - s.runStart);
        else if (back <= s.rebirthSeconds.size())
          line.until = s.rebirthSeconds[s.rebirthSeconds.size() - back];
        // back is at least 1 for an earlier run, so the index cannot wrap. The latest earlier run
        // takes the first colour, and the fifth one back takes it again.
        line.color = current ? kNow : kEarlier[(back - 1) % std::size(kEarlier)];
        Plot_Wave->lines.push_back(std::move(line));
      }
      // Drawn oldest first so the current run lies on top.
      Plot_Wave->FitScales();
      // Both labels read the fitted scales, so they come after FitScales.
      SetFitted(Label_Wave_Top, amount(Plot_Wave->maxY));
      SetFitted(Label_Wave_Right, AwayDuration(Plot_Wave->maxX));
    }
    if (Plot_Gold) {
      Stats_Plot::Line line;
      const std::vector<double> hour = stats::GoldLastHour(s, played);
      // x is just the position in the list; bars do not use it for their place.
      for (std::size_t i = 0; i < hour.size(); ++i) line.points.emplace_back(static_cast<double>(i), hour[i]);
      line.color = kGoldBar;
      // Assigning a new list replaces the old bars, so repeated openings do not pile them up.
      Plot_Gold->lines = {std::move(line)};
      Plot_Gold->FitScales();
      SetFitted(Label_Gold_Top, amount(Plot_Gold->maxY));
    }
    if (Plot_Rebirth) {
      Stats_Plot::Line line;
      for (std::size_t i = 0; i < s.rebirthSeconds.size(); ++i)
        line.points.emplace_back(static_cast<double>(i), s.rebirthSeconds[i]);
      line.color = kRebirthBar;
      Plot_Rebirth->lines = {std::move(line)};
      Plot_Rebirth->FitScales();
      // With no rebirths maxY is still its floor of 1, which would read as a real duration, so the
      // label is emptied and the note shown instead.
      SetFitted(Label_Rebirth_Top, s.rebirthSeconds.empty() ? std::string() : AwayDuration(Plot_Rebirth->maxY));
      if (OB_NO_REBIRTH) OB_NO_REBIRTH->setActive(s.rebirthSeconds.empty());
    }
  }

  std::span<const ff::OpEntry> ops() const override {
    static constexpr ff::OpEntry table[] = {ff::op<&Stats_Page::Open>("Open"), ff::op<&Stats_Page::Close>("Close")};
    return table;
  }
};

// A framed plot with its title, its greatest value at the top left and a caption under each end.
Stats_Plot& framedPlot(Builder& b, ff::Object& parent, const char* name, float y, int title, ff::Vec2 size,
                       ff::Label*& top) {
  // Everything hangs on this holder, centred on the plot. The caller reaches it again as the
  // returned plot's parent.
  auto& holder = b.node(parent, name, {0, y});
  b.caption(holder, "Title", {-size.x / 2, -size.y / 2 - 24}, 22, title, size.x, ff::Align::Left, kGold, kDepth + 2);
  holder.add<ff::Panel>(ff::Vec2{size.x + 8, size.y + 8}, ff::Color::rgb(0x10141f, 230), kDepth + 1);
  // The grid: a quarter line each, faint.
  for (int i = 1; i < 4; ++i) {
    // For a height of 230 the lines lie at -57.5, 0 and 57.5.
    auto& grid = b.node(holder, "Grid_" + std::to_string(i), {0, -size.y / 2 + size.y * static_cast<float>(i) / 4});
    grid.add<ff::Panel>(ff::Vec2{size.x, 1}, ff::Color::rgb(0x3a4560), kDepth + 2);
  }
  auto& axis = b.node(holder, "Axis", {0, size.y / 2});
  axis.add<ff::Panel>(ff::Vec2{size.x + 8, 2}, ff::Color::rgb(0xc9a24a, 200), kDepth + 2);
  // Stored through the reference into the page's own field, where Refresh later finds it to write
  // the scale.
  top = &b.label(holder, "Label_Top", {-size.x / 2 + 6, -size.y / 2 + 12}, 16, ff::Align::Left, kDim, kDepth + 4, 160);
  top->font = 0;
  auto& plot = b.node(holder, "Plot", {0, 0}).add<Stats_Plot>();
  plot.size = size;
  // Above the frame and grid, below the greatest-value label at kDepth + 4, which stays readable
  // over the lines.
  plot.depth = kDepth + 3;
  return plot;
}

}  // namespace

namespace menu {

void AddStatsRow(Builder& b, Scroll_Page& page) {
  // The recorder gets an object of its own, apart from the page, which is switched off at the end
  // of its building.
  auto& recorder = b.e.create("Stats_Recorder");
  recorder.add<Stats_Recorder>();

  // The page, over the pause overlay it opens from.
  ff::Object& overlayRoot = *page.object().parent();
  // Hung on the scroll page's parent rather than in the scrolled content. That parent is used
  // unchecked, so the scroll page must already be placed under one.
  auto& root = b.node(overlayRoot, "Stats_Page", {0, 0});
  auto& p = root.add<Stats_Page>();
  root.add<ff::Panel>(ff::Vec2{720, 1280}, ff::Color::rgb(0x000000, 190), kDepth - 1);
  root.add<ff::Collider>(ff::Vec2{720, 1280}, 75);
  b.sprite(root, "Box", "Popup_Body", {680, 1180}, {0, 0}, kDepth);
  b.caption(root, "Title", {0, -540}, 36, 1580, 560, ff::Align::Center, kGold, kDepth + 2);

  // The counters, two columns of three.
  constexpr int kCounters[6] = {1581, 1582, 1583, 1584, 1585, 1586};
  for (int i = 0; i < 6; ++i) {
    const float x = i % 2 == 0 ? -160.0f : 160.0f;
    // The integer division gives the row: counter 3 goes to the right column at -478 + 54 = -424.
    const float y = -478 + 54.0f * static_cast<float>(i / 2);
    auto& cell = b.node(root, "Counter_" + std::to_string(i), {x, y});
    cell.add<ff::Sprite>("Row_Frame", ff::Vec2{308, 48}, kDepth + 1);
    b.caption(cell, "Caption", {-142, 0}, 19, kCounters[i], 170, ff::Align::Left, ff::colors::white, kDepth + 2);
    auto& v = b.label(cell, "Value", {142, 0}, 21, ff::Align::Right, kNow, kDepth + 2, 110);
    v.font = 0;
    // The push order decides which figure a label gets in Refresh.
    p.Values.push_back(&v);
  }

  // The runs: the current one and the earlier ones, with a legend.
  constexpr ff::Vec2 kWave{580, 230};
  p.Plot_Wave = &framedPlot(b, root, "Plot_Wave", -172, 1587, kWave, p.Label_Wave_Top);
  // The frame's holder, so the captions below are placed from the plot's centre.
  ff::Object& wave = *p.Plot_Wave->object().parent();
  b.caption(wave, "Label_Left", {-kWave.x / 2, kWave.y / 2 + 16}, 16, 1593, 160, ff::Align::Left, kDim, kDepth + 2);
  // Kept in the page because the time at this end changes with the runs; the left end is a fixed
  // caption.
  p.Label_Wave_Right =
      &b.label(wave, "Label_Right", {kWave.x / 2, kWave.y / 2 + 16}, 16, ff::Align::Right, kDim, kDepth + 2, 160);
  p.Label_Wave_Right->font = 0;
  auto legend = [&](const char* name, float x, ff::Color c, int num) {
    auto& o = b.node(wave, name, {x, kWave.y / 2 + 40});
    o.add<ff::Panel>(ff::Vec2{22, 6}, c, kDepth + 2);
    b.caption(o, "Label", {18, 0}, 17, num, 200, ff::Align::Left, ff::colors::white, kDepth + 2);
  };
  legend("Legend_Now", -kWave.x / 2 + 12, kNow, 1588);
  // The colour Refresh gives the run just before the current one stands for all the earlier runs.
  legend("Legend_Earlier", 20, kEarlier[0], 1589);

  constexpr ff::Vec2 kBars{580, 150};
  p.Plot_Gold = &framedPlot(b, root, "Plot_Gold", 128, 1590, kBars, p.Label_Gold_Top);
  // framedPlot leaves the drawing style alone; this turns the steps into bars.
  p.Plot_Gold->bars = true;
  ff::Object& gold = *p.Plot_Gold->object().parent();
  b.caption(gold, "Label_Left", {-kBars.x / 2, kBars.y / 2 + 16}, 16, 1591, 200, ff::Align::Left, kDim, kDepth + 2);
  b.caption(gold, "Label_Right", {kBars.x / 2, kBars.y / 2 + 16}, 16, 1592, 160, ff::Align::Right, kDim, kDepth + 2);

  p.Plot_Rebirth = &framedPlot(b, root, "Plot_Rebirth", 362, 1594, kBars, p.Label_Rebirth_Top);
  p.Plot_Rebirth->bars = true;
  ff::Object& rebirth = *p.Plot_Rebirth->object().parent();
  // Lies over the middle of the empty plot; its object is kept so Refresh can switch it with the
  // list of rebirths.
  auto& none = b.caption(rebirth, "Label_None", {0, 0}, 20, 1595, 500, ff::Align::Center, kDim, kDepth + 4);
  p.OB_NO_REBIRTH = &none.object();

  // The message name has to match an entry in the page's ops table, as "Open" does for the row's
  // button.
  auto& close = b.button(root, "Btn_Close", {0, 530}, {240, 70}, &root, "Close", 0, 80);
  close.add<ff::Sprite>("Btn_Gray_Off", ff::Vec2{240, 66}, kDepth + 2);
  b.caption(close, "Label", {0, -2}, 26, 920, 200, ff::Align::Center, ff::colors::white, kDepth + 3);
  // Hidden once all its parts are in place; Open switches it on.
  root.setActive(false);

  // The row that opens it.
  ScrollGroup(b, page, "Group_Stats", 1580);
  auto& row = ScrollRow(b, page, "Row_Stats", 60);
  row.add<ff::Sprite>("Row_Frame", ff::Vec2{580, 54}, kOverlay + 2);
  b.caption(row, "Caption", {-276, 0}, 23, 1596, 400, ff::Align::Left, ff::colors::white, kOverlay + 3);
  // Sent to the page's root, not to the row, since Stats_Page sits there.
  auto& open = b.button(row, "tostats", {226, 0}, {104, 50}, &root, "Open", 0, 60);
  open.add<ff::Sprite>("Btn_Blue_On", ff::Vec2{96, 44}, kOverlay + 3);
  b.sprite(open, "Arrow", "Arrow_Right", {22, 26}, {0, 0}, kOverlay + 4);
}

}  // namespace menu
